#pragma once

// CJNumberEdit: a numeric text edit with two small arrow buttons that step its value, stepping
// also by the Up and Down keys, the mouse wheel and a right-button drag; it keeps a range, runs
// its change command and notifies its parent (NotifyCode::Changed) on every change. Integer and
// float ranges both work. The edit and the buttons are its children; it owns its command.

#include <memory>

#include "app/gui/command.h"
#include "app/gui/window.h"

class CJButton;
class CJTextEdit;

class CJNumberEdit : public CJWindow {
public:
    // The sample's width sizes the edit.
    explicit CJNumberEdit(CJWindow* parent);
    CJNumberEdit(CJWindow* parent, const char* title, const char* sample);
    CJNumberEdit(CJWindow* parent, const DString& title, const char* sample);

    bool OnMouseUp(int button, IntPoint point) override;
    // A right-button drag steps by the vertical movement (up raises the value).
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    bool OnMouseWheel(int steps, IntPoint point) override;
    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;
    // The focus always goes to the edit.
    void SetFocusWindow(CJWindow* child) override;
    // The title is the edit's text.
    void SetTitle(const DString& title) override;
    using CJWindow::SetTitle;
    const char* GetTitleText() const override;
    DString& GetTitle() override;
    bool ShowToolTip(IntPoint point) override;

    // Both limits 0: no range.
    void SetRange(int minimum, int maximum, int step);
    void SetRange(float minimum, float maximum, float step);
    void SetToolTip(const DString& text, int option);
    void SetAction(std::unique_ptr<CJCommand> command) { m_Action = std::move(command); }
    void StepUp() { Step(m_Step); }
    void StepDown() { Step(-m_Step); }
    // Clamped into the range with the error sound; then shown, the command run, the parent told.
    void Step(float delta);
    float GetValue() const;

    CJTextEdit* GetEdit() const { return m_Edit; }
    CJButton* GetUpButton() const { return m_Up; }
    CJButton* GetDownButton() const { return m_Down; }
    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    float GetStep() const { return m_Step; }

private:
    void Construct(const char* sample);
    bool HasRange() const { return m_Minimum != 0 || m_Maximum != 0; }
    void Changed();

    CJTextEdit* m_Edit = nullptr;
    CJButton* m_Up = nullptr;
    CJButton* m_Down = nullptr;
    float m_Minimum = 0;
    float m_Maximum = 0;
    float m_Step = 1.0f;
    std::unique_ptr<CJCommand> m_Action;
    DString m_ToolTip;
    int m_ToolTipOption = 0;
};
