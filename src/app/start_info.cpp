/*
 * Shows the start-up pictures and runs their waits and fades in its own loops, which pump events
 * as they go. Show calls End for the previous picture, stores the new one and fades it in; End
 * waits, fades out and drops it. Pictures with palette data go through the screen's palette fades,
 * others through its fade level. DrawAllBuffers sets the rectangles and blit type that the palette
 * fades use, so it must run before them.
 */
#include "app/start_info.h"

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/overlays/frame_overlay_options.h"
#include "app/screen_frame.h"
#include "app/window_manager.h"
#include "objects/files/object_text_file.h"
#include "pixels/normal_blit_type.h"
#include "platform/clock.h"

namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;
// The screen stays black this long before it may fade up by itself; the fades here always run
// to their end well before that.
constexpr float kBlackHoldSeconds = 5.0f;
constexpr float kFirstFadeDownSeconds = 1.0f;
// Each pass of a fade waits this long for the clock to move on.
constexpr std::uint32_t kPassMilliseconds = 10;

void PumpOnce() {
    ProcessSystemEvents();
    platform::Clock::Sleep(kPassMilliseconds);
}

}  // namespace

StartInfo::StartInfo() = default;

StartInfo::~StartInfo() = default;

CFrame* StartInfo::GetFrame() const {
    return m_Picture ? m_Picture->GetFrame() : nullptr;
}

// Chooses the kind of fade. A palette object without data counts as none.
bool StartInfo::HasPalettePicture() const {
    const CFrame* frame = GetFrame();
    return frame && frame->GetPalette() && frame->GetPalette()->HasData();
}

void StartInfo::Show(std::unique_ptr<FrameHolder> picture, const CFrameOverlayOptions* overlays,
                     const OverlayVariableList* variables) {
    // Rejected before End, so an unusable picture leaves the current one and its display time
    // untouched.
    if (!picture || !picture->GetFrame() || !picture->GetFrame()->GetPixels())
        return;
    // The old picture must still be in m_Picture while it fades out, so this comes before the
    // assignment.
    End();
    m_Picture = ShowFrameWithOverlays(std::move(picture), overlays, variables);
    if (HasPalettePicture()) {
        DrawAllBuffers();
        const Palette& target = m_UseGamePalette ? GetGamePalette() : *GetFrame()->GetPalette();
        CScreenFrame::Get().FadePaletteTo(GetFrame(), &m_Source, &m_Destination, m_BlitType, target,
                                          kPaletteFadeMilliseconds);
        return;
    }
    FadeIn();
}

void StartInfo::FadeIn() {
    CScreenFrame& screen = CScreenFrame::Get();
    // A one-second fade down, followed at once by an update of that whole second, reaches black
    // without a loop; the fade up then starts from there.
    screen.FadeScreenDown(kFirstFadeDownSeconds, kBlackHoldSeconds, false);
    screen.UpdateFade(kFirstFadeDownSeconds);
    screen.FadeScreenUp(kFadeInSeconds, false);
    PassClock lap;
    while (screen.GetFadeLevel() < 1.0f && !IsCloseRequested()) {
        DrawAllBuffers();
        PumpOnce();
        screen.UpdateFade(lap.Lap());
    }
    // The loop draws before it updates, so the last level reached still has to be drawn.
    DrawAllBuffers();
}

void StartInfo::FadeOut() {
    CScreenFrame& screen = CScreenFrame::Get();
    if (HasPalettePicture()) {
        screen.FadePaletteToBlack(GetFrame(), &m_Source, &m_Destination, m_BlitType,
                                  kPaletteFadeMilliseconds);
        return;
    }
    screen.FadeScreenDown(kFadeOutSeconds, kBlackHoldSeconds, false);
    PassClock lap;
    while (screen.GetFadeLevel() > 0 && !IsCloseRequested()) {
        PumpOnce();
        screen.UpdateFade(lap.Lap());
        DrawAllBuffers();
    }
    // Draws once even when the loop made no pass, as when a close was already requested.
    DrawAllBuffers();
}

void StartInfo::End() {
    WaitForDisplayTime();
    if (m_Picture)
        FadeOut();
    else
        CScreenFrame::Get().FadePaletteToBlack(nullptr, nullptr, nullptr, nullptr,
                                               kPaletteFadeMilliseconds);
    m_Picture.reset();
}

void StartInfo::WaitForDisplayTime() {
    WindowManager& keys = WindowManager::Get();
    // Keys pressed before the wait are cleared so that they do not end it.
    keys.ResetKeys(false);
    std::uint32_t now = platform::Clock::GetTicks();
    if (m_ShownAt) {
        const auto wait = static_cast<std::uint32_t>(m_DisplayTime * kMillisecondsPerSecond);
        // Buttons held since before the wait do not end it; pressing one again does.
        std::uint32_t held = CInputState::Get().GetMouseButtons();
        // Unsigned subtraction survives a wrap of the tick count: shown at 4294967000 and now at
        // 500 gives 796.
        while (now - *m_ShownAt < wait && !IsCloseRequested()) {
            PumpOnce();
            now = platform::Clock::GetTicks();
            if (keys.PopPressedKey() != 0)
                break;
            const std::uint32_t buttons = CInputState::Get().GetMouseButtons();
            // A button leaves held once it is released. With button 1 down from the start, held is
            // 1 and the test below gives 0; after a release held is 0, so the next press gives 1
            // and ends the wait. Adding button 2 to a held 1 gives 3 & ~1 = 2, which ends it at
            // once.
            held &= buttons;
            if ((buttons & ~held) != 0)
                break;
        }
        keys.ResetKeys(false);
    }
    // The next picture's time starts here, before the old one fades out, so both fades count
    // towards it: of 3 seconds, about 2 remain at full brightness after two fades of 0.5. The
    // first call finds no start time and does not wait.
    m_ShownAt = now;
}

void StartInfo::DrawAllBuffers() {
    CScreenFrame& screen = CScreenFrame::Get();
    CFrame* frame = GetFrame();
    // Runs once more than there are back buffers, 3 times for 2, so that no buffer keeps an older
    // picture.
    for (std::uint32_t i = 0; i <= screen.GetBackBufferCount(); ++i) {
        screen.Lock();
        screen.Clear();
        if (frame) {
            m_Source = frame->GetRect();
            m_Destination = screen.CentreRect(m_Source);
            m_BlitType = &DefaultBlitType;
            // Blit gets copies, so the members keep their values for the palette fades whatever it
            // does with its arguments.
            IRect source = m_Source, destination = m_Destination;
            (void)screen.Blit(*frame, source, destination, DefaultBlitType);
        }
        screen.Unlock();
        (void)screen.Flip();
    }
    if (CGameBase* application = GetApplication())
        application->CountExtraDraw();
}

void SetObjectLoadHook(ObjectLoadHook hook) {
    SetObjectReadHook(hook);
}

// Asks the object readers themselves, so a hook set there directly counts too.
bool HasObjectLoadHook() {
    return GetObjectReadHook() != nullptr;
}
