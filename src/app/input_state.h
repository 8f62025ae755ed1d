#pragma once

// What the pump records of the mouse between frames, polled by the application once per update:
// position, buttons, double clicks and wheel, plus the game's own animated cursor and the
// relative-motion capture. One process-wide instance, built on first use. A press and release
// that both come between two updates keep the button down until an update has seen it, so that
// a quick click is never lost.

#include <cstdint>

#include "foundation/math/points.h"
#include "pixels/frame_pixels.h"

class CFrame;
class CFrameInterface;
class CSequence;

class CInputState {
public:
    // The buttons' bits; the second extra button has a bit of its own.
    static constexpr std::uint32_t kLeft = 1, kRight = 2, kMiddle = 4, kExtra1 = 8, kExtra2 = 16;

    static CInputState& Get();

    IntPoint GetMousePosition() const { return {m_MouseX, m_MouseY}; }
    void GetMousePoint(IntPoint& point) const { point = GetMousePosition(); }
    void GetMouseXY(int& x, int& y) const;
    void GetMousePositionF(FloatPoint& point) const;
    std::uint32_t GetMouseButtons() const { return m_Buttons; }
    // From the pump; while capturing, the motion adds to the capture delta.
    void SetMousePosition(int x, int y);
    // Moves the system cursor there as well.
    void WarpMouse(int x, int y);
    // True once per change of the position.
    bool HasMouseMoved();

    // From the pump. A release of a press that no update has seen yet waits for one.
    void PressButtons(std::uint32_t bits);
    void ReleaseButtons(std::uint32_t bits);
    void DoubleClickButtons(std::uint32_t bits);
    // The held state that a mouse move reports for left, right and middle.
    void SetMoveButtons(std::uint32_t held);
    // Called after each update has looked at the buttons: releases held back for it now apply.
    void OnButtonsSeen();
    // Drops every button and double click (after a reset of the input).
    void ClearButtons();

    bool ConsumeDoubleClick(std::uint32_t mask);
    std::uint32_t GetDoubleClicks() const { return m_DoubleClicks; }

    void AddWheel(float notches) { m_Wheel += notches; }
    // The whole notches toward zero; TakeWheelNotches leaves only the fraction.
    int GetWheelNotches() const;
    int TakeWheelNotches();

    // Answers the previous sequence.
    CSequence* SetCursorSequence(CSequence* sequence, bool loops, bool reversed, bool still);
    CSequence* GetCursorSequence() const { return m_CursorSequence; }
    void SetCursorShadow(CFrame* shadow, float opacity);
    // Each answers the previous visible flag.
    bool ShowCursor();
    bool HideCursor();
    bool SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return m_CursorVisible; }
    void RestartCursorAnimation();
    void AdvanceCursorAnimation(float dt);
    float GetCursorFramePosition() const { return m_CursorFrame; }
    bool IsCursorFinished() const { return m_CursorFinished; }
    CFrame* GetCursorFrame() const;
    [[nodiscard]] bool GetCursorRect(IRect& rect) const;
    void DrawCursor(CFrameInterface& target);
    // The system cursor shows inside the window only when a cursor is wanted and the game has
    // none of its own; outside it follows the wish alone.
    void UpdateSystemCursor();
    void OnMouseInClient();
    void OnMouseOutsideClient();
    bool IsOutsideClient() const { return m_OutsideClient; }

    void BeginCapture();
    void EndCapture();
    bool IsCapturing() const { return m_Capturing; }
    void GetCaptureDelta(IntPoint& delta) const { delta = m_CaptureDelta; }

private:
    CInputState();
    CFrame* CurrentCursorFrame() const;

    CSequence* m_CursorSequence = nullptr;
    CFrame* m_CursorShadow = nullptr;
    float m_ShadowOpacity = 1.0f;
    float m_CursorFrame = 0;
    bool m_OutsideClient = false;
    bool m_CursorVisible = false;
    std::int32_t m_MouseX = 0;
    std::int32_t m_MouseY = 0;
    std::uint32_t m_Buttons = 0;
    // Pressed since the last update looked, and released meanwhile.
    std::uint32_t m_UnseenPresses = 0;
    std::uint32_t m_HeldReleases = 0;
    std::uint32_t m_DoubleClicks = 0;
    float m_Wheel = 0;
    bool m_CursorLoops = true;
    bool m_CursorFinished = false;
    bool m_CursorReversed = false;
    bool m_CursorStill = false;
    bool m_Capturing = false;
    IntPoint m_CaptureOrigin;
    IntPoint m_CaptureDelta;
    IntPoint m_LastSeenPosition{-1, -1};
};

// The system's pointer over the game window.
void ShowSystemCursor();
void HideSystemCursor();
// In screen pixels of the game's picture.
void SetSystemCursorPos(int x, int y);
void ClipCursorToWindow();
void ReleaseCursorClip();
