#pragma once
// CLevelSetEditorWindow: the modal "Levels" dialog that lists the levels of the current level set
// and lets a designer jump to a level, reorder, insert, delete, copy and paste levels. The set is
// written to its file when the window closes (not while the program shuts down); a failed save is
// shown. The root window owns the dialog. CStatementOpenLevelSetEditorWindow opens it from a
// screen's script.

#include <cstdint>
#include <vector>

#include "app/gui/dialog.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "script/statement.h"

class CJButton;
class CJHeader;
class CJListBox;
class CPropParvelLevelSet;

class CLevelSetEditorWindow : public CJDialog {
public:
    static constexpr const char* kTitle = "Levels";
    // Rows above this are not levels (a stale selection).
    static constexpr std::int32_t kLastEditableRow = 999;

    explicit CLevelSetEditorWindow(CJWindow* parent);
    ~CLevelSetEditorWindow() override;

    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;

    void EditLevel();
    void MoveUp();
    void MoveDown();
    void InsertLevel();
    void DeleteLevel();
    void CopyLevel();
    void CopyAll();
    void PasteLevels();
    void RefreshRows();
    void SwapLevels(std::uint32_t a, std::uint32_t b);

    bool IsEditable() const { return m_Editable; }
    CJListBox* GetList() const { return m_List; }
    // Its column widths are kept in the window's settings section between openings.
    CJHeader* GetHeader() const { return m_Header; }
    const DynamicVirtualArray& GetRows() const { return m_Rows; }
    // The selected row's level index, -1 for none.
    std::int32_t GetSelectedRow() const;
    void SelectRow(std::int32_t row);

private:
    void AddButton(CJButton*& button, const DString& label, void (CLevelSetEditorWindow::*run)(),
                   bool first);
    // Where an insertion or a paste goes: the selected row, else the end.
    std::uint32_t InsertionIndex() const;
    // Levels put in at index move the current level down when it lies at index or after it.
    void ShiftCurrentLevel(std::uint32_t index, std::uint32_t count);

    struct ButtonAction {
        CJWindow* button;
        void (CLevelSetEditorWindow::*run)();
    };

    DynamicVirtualArray m_Rows;
    std::vector<ButtonAction> m_ButtonActions;
    CJHeader* m_Header = nullptr;
    CJListBox* m_List = nullptr;
    CJButton* m_MoveUpButton = nullptr;
    CJButton* m_MoveDownButton = nullptr;
    CJButton* m_InsertButton = nullptr;
    CJButton* m_DeleteButton = nullptr;
    CJButton* m_EditButton = nullptr;
    CJButton* m_CopyButton = nullptr;
    CJButton* m_CopyAllButton = nullptr;
    CJButton* m_PasteButton = nullptr;
    bool m_Editable = false;
};

class CStatementOpenLevelSetEditorWindow : public CStatement {
    PARVEL_CLASS(CStatementOpenLevelSetEditorWindow, CStatement);

public:
    void Execute(ScriptContext& context) override;
};
