#pragma once

// CJMessageBox: a modal dialog that shows a message and a row of buttons, centred in its owner.
// The first button answers Enter and Escape; a button without a command closes the box. The box
// is freed after the dispatch that closed it, so a button may close it from its own click.

#include <memory>
#include <vector>

#include "app/gui/command.h"
#include "app/gui/dialog.h"

class CJMessageBox : public CJDialog {
public:
    // The owner is the parent; one "OK" button.
    CJMessageBox(CJWindow* parent, const char* title, const char* message);
    // A null owner leaves the attaching to the caller; a null label gives "OK". With closeAfter
    // the callback runs and the box then closes at the next update.
    CJMessageBox(CJWindow* parent, const DString& title, const DString& message, CJWindow* owner,
                 const DString* label, std::unique_ptr<CJCommand> callback, bool closeAfter);

    bool OnKeyDown(std::uint32_t key) override;
    // A click (code Activated) from any child closes the box.
    void OnChildCommand(CJWindow* child, int code) override;

    // With a callback, the button runs it and then closes the box.
    CJButton* AddButton(const DString& label, std::unique_ptr<CJCommand> callback);
    // At the right end of the button row; only the row is laid out again.
    void AddToButtonRow(CJWindow* window);

    CJButton* GetDefaultButton() const { return m_DefaultButton; }

private:
    void Build(const DString& message, CJWindow* owner, const DString* label,
               std::unique_ptr<CJCommand> callback, bool closeAfter);
    std::unique_ptr<CJCommand> ThenClose(std::unique_ptr<CJCommand> callback);
    void LayoutButtonRow();

    CJButton* m_DefaultButton = nullptr;
    bool m_EqualWidths = true;
    // The button row, left to right; children of the box.
    std::vector<CJWindow*> m_Row;
};
