#pragma once

// The pictures shown while the game loads its content at start-up: one picture at a time (the
// distribution channel's image, then the game's splash with its overlays), centred on the
// screen, faded in from black, held at least the display time unless the player presses a key
// or a new mouse button, and faded out before the next picture or the game. The start-up
// routine owns the one StartInfo and hands it to the application's Init; Init ends it when
// loading is over. Main thread only; the waits pump the events and end when a close is asked.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/frame_holder.h"
#include "pixels/frame_pixels.h"

class CBlitType;
class CFrameOverlayOptions;
class OverlayVariableList;

class StartInfo {
public:
    static constexpr float kDefaultDisplayTime = 3.0f;  // seconds
    static constexpr float kFadeInSeconds = 0.5f;       // for pictures of true colour
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr std::uint32_t kPaletteFadeMilliseconds = 500;  // for 8-bit pictures

    StartInfo();
    ~StartInfo();
    StartInfo(const StartInfo&) = delete;
    StartInfo& operator=(const StartInfo&) = delete;

    // Ends the previous picture, then shows this one with the design's overlays (when given)
    // drawn on it. A holder without a frame or pixels is dropped.
    void Show(std::unique_ptr<FrameHolder> picture, const CFrameOverlayOptions* overlays = nullptr,
              const OverlayVariableList* variables = nullptr);
    // Waits for the display time, then fades the picture out and drops it.
    void End();
    CFrame* GetFrame() const;
    void SetUseGamePalette(bool use) { m_UseGamePalette = use; }
    void SetDisplayTime(float seconds) { m_DisplayTime = seconds; }
    float GetDisplayTime() const { return m_DisplayTime; }
    const IRect& GetDestination() const { return m_Destination; }

private:
    // Once for every buffer of the screen: clear, draw the picture centred, flip.
    void DrawAllBuffers();
    void WaitForDisplayTime();
    void FadeIn();
    void FadeOut();
    bool HasPalettePicture() const;

    std::optional<std::uint32_t> m_ShownAt;  // ticks when the display time began
    float m_DisplayTime = kDefaultDisplayTime;
    IRect m_Source{};
    IRect m_Destination{};
    const CBlitType* m_BlitType = nullptr;
    std::unique_ptr<FrameHolder> m_Picture;
    bool m_UseGamePalette = false;
};

// The function the object readers call before every object they read; start-up uses it to keep
// the loading display alive. Null removes it.
using ObjectLoadHook = void (*)();
void SetObjectLoadHook(ObjectLoadHook hook);
bool HasObjectLoadHook();
