#pragma once

// Buttons drawn from frames. CJImageCheckBox draws its box, its mark and its background from
// frames and falls back to the plain check box for any part without one; CJImageButton shows
// the frame of its state (down, hover, disabled, normal) centred and no focus mark. The frames
// belong to the caller and must outlive the controls; the controls belong to their parent.

#include <array>
#include <cstdint>

#include "app/gui/button.h"

class CFrame;

class CJImageCheckBox : public CJCheckBox {
public:
    explicit CJImageCheckBox(CJWindow* parent);
    CJImageCheckBox(CJWindow* parent, const DString& title, CJButton* ringPartner = nullptr);

    void SetTitle(const DString& title) override;
    using CJWindow::SetTitle;
    void DrawBoxPressed(CFrameInterface& frame, int x, int y) override;
    void DrawBoxHover(CFrameInterface& frame, int x, int y) override;
    void DrawBox(CFrameInterface& frame, int x, int y) override;
    void DrawCheckMark(CFrameInterface& frame, int x, int y) override;
    // The background (the checked one while checked) under the title.
    void DrawLabel(CFrameInterface& frame) override;

    // The box as wide as the widest box frame; the control as high as the tallest.
    void FitToFrames();
    // The five box frames refit the size.
    void SetBoxPressedFrame(CFrame* frame);
    void SetBoxHoverFrame(CFrame* frame);
    void SetBoxDisabledFrame(CFrame* frame);
    void SetBoxFrame(CFrame* frame);
    void SetCheckMarkFrame(CFrame* frame);
    void SetBackgroundFrame(CFrame* frame) { m_Background = frame; }
    void SetCheckedBackgroundFrame(CFrame* frame) { m_CheckedBackground = frame; }

private:
    bool HasBoxFrames() const;
    void SetBoxPart(CFrame*& part, CFrame* frame);

    CFrame* m_BoxPressed = nullptr;
    CFrame* m_BoxHover = nullptr;
    CFrame* m_BoxDisabled = nullptr;
    CFrame* m_BoxNormal = nullptr;
    CFrame* m_CheckMark = nullptr;
    CFrame* m_Background = nullptr;
    CFrame* m_CheckedBackground = nullptr;
};

class CJImageButton : public CJButton {
public:
    enum State : std::int32_t { Down = 0, Hover = 1, Disabled = 2, Normal = 3 };

    // Both start 0 x 0 in the normal state.
    explicit CJImageButton(CJWindow* parent);
    CJImageButton(CJWindow* parent, const DString& title, CJButton* ringPartner = nullptr);

    // The state's frame centred (the normal frame when the state has none), then the children;
    // without any frame the face of a plain button.
    void Draw(COffsetClippedProxyFrame& frame) override;
    void DrawFocusMark(COffsetClippedProxyFrame& /*frame*/, const ColorValue& /*colour*/) override {
    }

    virtual void SetState(State state) { m_State = state; }
    virtual void DrawFrame(CFrameInterface& frame, const CFrame& picture, int x, int y);

    // As large as the largest state frame; normal state.
    void FitToFrames();
    State GetState() const { return m_State; }
    CFrame* GetStateFrame(State state) const { return m_Frames[state]; }
    // Refits the size.
    void SetStateFrame(State state, CFrame* frame);
    CFrame* GetDownFrame() const { return m_Frames[Down]; }
    CFrame* GetHoverFrame() const { return m_Frames[Hover]; }
    CFrame* GetDisabledFrame() const { return m_Frames[Disabled]; }
    CFrame* GetNormalFrame() const { return m_Frames[Normal]; }
    void SetDownFrame(CFrame* frame) { SetStateFrame(Down, frame); }
    void SetHoverFrame(CFrame* frame) { SetStateFrame(Hover, frame); }
    void SetDisabledFrame(CFrame* frame) { SetStateFrame(Disabled, frame); }
    void SetNormalFrame(CFrame* frame) { SetStateFrame(Normal, frame); }

private:
    void Construct();
    State CurrentState();

    std::array<CFrame*, 4> m_Frames{};
    State m_State = Normal;
};
