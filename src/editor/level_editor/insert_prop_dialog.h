#pragma once
// CInsertPropDialog: asks for the class and the name of a new prop and puts it at the point where
// the mouse was when the dialog opened, into the current layer of the edited layout. The classes
// are offered in a tree whose folders are their categories. Opened on
// top of the level editor, which owns it as a child.

#include <cstdint>

#include "app/gui/dialog.h"
#include "foundation/math/points.h"
#include "objects/files/folder_tree.h"
#include "objects/lists/dynamic_virtual_array.h"

class CJButton;
class CJComboBox;
class CJTextEdit;
class CLevelEditorWindow;

class CInsertPropDialog : public CJDialog {
public:
    static constexpr int kWidth = 140;
    static constexpr const char* kDefaultName = "please give me a name";
    // The data of the "(none)" entry.
    static constexpr std::uintptr_t kNoClass = static_cast<std::uintptr_t>(-1);

    CInsertPropDialog(CJWindow* editor, IntPoint at);

    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;

    // Makes the prop of the chosen class (nothing for "(none)") and closes the dialog.
    void Insert();
    const DynamicVirtualArray& GetClassList() const { return m_Classes; }
    CJComboBox* GetClassChooser() const { return m_ClassChooser; }
    CJTextEdit* GetNameEdit() const { return m_NameEdit; }

private:
    void FillClassList();

    DynamicVirtualArray m_Classes;
    // The classes under their categories, as the chooser shows them.
    FolderTree m_Tree{m_Classes};
    CJComboBox* m_ClassChooser = nullptr;
    CJButton* m_OkButton = nullptr;
    CJButton* m_CancelButton = nullptr;
    CJTextEdit* m_NameEdit = nullptr;
    IntPoint m_At;
};

// At the mouse, on top of the editor.
CInsertPropDialog* OpenInsertPropDialog(CLevelEditorWindow& editor);
