#pragma once

// CJButton: the push button of the toolkit and the base of every control that is clicked (radio
// and toggle buttons, check boxes). It shows its title or art frames, presses, hovers and
// releases with the left button, clicks by shortcut, Space or double click, runs its command or
// notifies its parent (NotifyCode::Activated), shows a tool tip, and may belong to a radio ring
// in which at most one member is checked. Its face comes from the look that the theme makes for
// it. A button owns its commands and its look; art frames are not owned. Owned by its parent.

#include <cstdint>
#include <memory>

#include "app/gui/command.h"
#include "app/gui/control_looks.h"
#include "app/gui/window.h"

class CFrame;

class CJButton : public CJWindow {
public:
    explicit CJButton(CJWindow* parent);
    CJButton(CJWindow* parent, const DString& title, CJButton* ringPartner = nullptr);
    CJButton(CJWindow* parent, const char* title, CJButton* ringPartner = nullptr);
    // Leaves its radio ring.
    ~CJButton() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool IsGreyed() override { return m_Greyed; }
    bool OnMouseDoubleClick(int button, IntPoint point, bool& alsoPress) override;
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseUp(int button, IntPoint point) override;
    // Every auto-repeat step clicks again.
    bool OnMouseRepeat(int button, IntPoint point) override;
    bool OnMouseMove(IntPoint point, IntPoint movement, CSequence*& cursor) override;
    bool OnKeyDown(std::uint32_t key) override;
    // Clicks when enabled; false otherwise.
    bool Activate() override;
    void RefreshState() override;
    bool ShowToolTip(IntPoint point) override;
    bool WantsShortcutLetter() const override { return true; }

    virtual bool QueryLook(int what);
    virtual void FitToText();
    virtual void SetLabelAlignment(int alignment) { m_LabelAlignment = alignment; }
    // In a ring, checking unchecks the others and makes this member the ring's tab stop.
    virtual void SetChecked(int checked);
    virtual int IsChecked() const { return m_Checked; }
    // True once after each click.
    virtual bool TakeClicked();
    virtual void Click();
    // Marks the click and runs the command, or notifies the parent.
    virtual void Fire();
    // The frame's pixel test at the point (button coordinates) moved by the scroll offset.
    virtual bool HitTestFrame(IntPoint point, const CFrame& frame);
    virtual void PlayClickSound();
    virtual void OnHoverStart() {}

    void SetAction(std::unique_ptr<CJCommand> command) { m_Action = std::move(command); }
    void SetDoubleClickAction(std::unique_ptr<CJCommand> command) {
        m_DoubleClickAction = std::move(command);
    }
    void SetRightClickAction(std::unique_ptr<CJCommand> command) {
        m_RightClickAction = std::move(command);
    }
    CJCommand* GetAction() const { return m_Action.get(); }
    bool HasAction() const { return m_Action != nullptr; }
    // An underline index other than -1 with the flag clear sets the flag.
    void SetToolTip(const DString& text, int underlineIndex, int option, int underlineFlag);
    void SetToolTip(const char* text, int underlineIndex, int option, int underlineFlag);
    // Null: no tool tip; no underline.
    void SetToolTip(const char* text, int option);
    void SetToolTip(const DString& text, int option);
    const DString& GetToolTip() const { return m_ToolTip; }
    void SetLabelOverArt(bool over);
    bool IsLabelOverArt() const { return m_LabelOverArt; }
    void SetRepeatWhileHeld(bool repeat) { m_RepeatWhileHeld = repeat; }
    void SetDisabledArt(CFrame* frame) { m_DisabledArt = frame; }
    void SetGreyed(bool greyed) { m_Greyed = greyed; }
    void SetDraggable(bool draggable) { m_Draggable = draggable; }
    void SetPreciseHit(bool precise) { m_PreciseHit = precise; }
    CFrame* GetArt() const { return m_NormalArt; }
    // As pressed art (outline off, margin 0) or normal art; sizes the button to the frame.
    void SetArt(CFrame* frame, bool asPressed, bool centre);
    void SetArtFrames(CFrame* normal, CFrame* pressed, CFrame* overlay, bool atFrameOrigin, int x,
                      int y);

    // The state that looks draw from.
    bool IsPressed() const { return m_Pressed; }
    bool IsHover() const { return m_Hover; }
    bool IsFlashing() const { return m_Flash; }
    int GetLabelAlignment() const { return m_LabelAlignment; }
    CFrame* GetPressedArt() const { return m_PressedArt; }
    CFrame* GetOverlayArt() const { return m_OverlayArt; }
    CFrame* GetDisabledArt() const { return m_DisabledArt; }
    bool IsArtCentred() const { return m_CentreArt; }
    bool HasAnyArt() const { return m_NormalArt || m_PressedArt || m_OverlayArt; }
    CButtonLook* GetLook() const { return m_Look.get(); }
    CJButton* GetRingNext() const { return m_RingNext; }
    // The member whose ring link is this button; null outside a ring.
    CJButton* GetRingPrevious() const;
    bool IsInRing() const { return m_RingNext != nullptr; }

protected:
    bool IsInHitArea(IntPoint screenPoint);
    void SetFlashAfterClick();
    void RunOrNotify();
    // The plain face, for a button without a look.
    void DrawPlainFace(COffsetClippedProxyFrame& frame);
    // A flash lasts one drawing.
    void ClearFlash() { m_Flash = false; }

private:
    void Construct(CJButton* ringPartner);
    void JoinRing(CJButton* partner);
    void LeaveRing();
    void FocusAndClick(CJButton* member);
    void TitleToToolTip();

    IntPoint m_PressPoint;
    bool m_Draggable = false;
    bool m_Greyed = false;
    bool m_Pressed = false;
    bool m_Hover = false;
    bool m_Clicked = false;
    bool m_Flash = false;
    int m_Checked = 0;
    int m_LabelAlignment = 1;
    CJButton* m_RingNext = nullptr;
    CFrame* m_NormalArt = nullptr;
    CFrame* m_PressedArt = nullptr;
    CFrame* m_OverlayArt = nullptr;
    CFrame* m_DisabledArt = nullptr;
    bool m_CentreArt = false;
    DString m_ToolTip;
    int m_ToolTipOption = 1;
    int m_ToolTipUnderline = -1;
    int m_ToolTipUnderlineFlag = 0;
    bool m_RepeatWhileHeld = false;
    std::unique_ptr<CJCommand> m_Action;
    std::unique_ptr<CJCommand> m_DoubleClickAction;
    std::unique_ptr<CJCommand> m_RightClickAction;
    bool m_LabelOverArt = false;
    bool m_PreciseHit = true;
    std::unique_ptr<CButtonLook> m_Look;
};

// A member of a radio ring: clicking a checked member changes nothing.
class CJRadioButton : public CJButton {
public:
    CJRadioButton(CJWindow* parent, const char* title, CJButton* ringPartner = nullptr)
        : CJButton(parent, title, ringPartner) {}
    CJRadioButton(CJWindow* parent, const DString& title, CJButton* ringPartner = nullptr)
        : CJButton(parent, title, ringPartner) {}
    void Click() override;
    // Clicks only when not checked and enabled.
    bool Activate() override;
};

// Every click toggles the checked state.
class CJToggleButton : public CJButton {
public:
    CJToggleButton(CJWindow* parent, const DString& title, CJButton* ringPartner = nullptr)
        : CJButton(parent, title, ringPartner) {}
    void Click() override;
};

// A box beside its title; a click toggles it silently and mirrors it into the bound byte.
class CJCheckBox : public CJButton {
public:
    explicit CJCheckBox(CJWindow* parent);
    CJCheckBox(CJWindow* parent, const DString& title, CJButton* ringPartner = nullptr,
               std::uint8_t* boundValue = nullptr);
    CJCheckBox(CJWindow* parent, const char* title, CJButton* ringPartner = nullptr);

    void Draw(COffsetClippedProxyFrame& frame) override;
    void Click() override;
    // Resizes around the new title.
    void SetTitle(const DString& title) override;
    using CJWindow::SetTitle;

    virtual void DrawBoxPressed(CFrameInterface& frame, int x, int y);
    virtual void DrawBoxHover(CFrameInterface& frame, int x, int y);
    virtual void DrawBox(CFrameInterface& frame, int x, int y);
    virtual void DrawCheckMark(CFrameInterface& frame, int x, int y);
    virtual void DrawLabel(CFrameInterface& frame);

    void SetLabelOnLeft(bool left) { m_LabelOnLeft = left; }
    int GetBoxSize() const { return m_BoxSize; }

protected:
    // The title's width, or that of a sample when the title is empty.
    int GetLabelWidth();
    void SetBoxSize(int size) { m_BoxSize = size; }

private:
    void FitCheckBox();

    bool m_LabelOnLeft = false;
    std::uint8_t* m_BoundValue = nullptr;
    int m_BoxSize = 0;
};
