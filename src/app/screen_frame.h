#pragma once

// CScreenFrame: the one display surface of the program. Its pixels are a permanent 800 x 600
// buffer of 32-bit pixels, the same layout as the game window's, and a flip copies them to the
// window and presents them (there are no back buffers, so every flip shows the one buffer). It
// keeps the display mode (full screen or a window), the screen fade and the brightness, which it
// applies to every plain blit into it by choosing a brightening or darkening blend mode instead,
// and the palette of 8-bit pictures. One instance, built on first use and never destroyed;
// everything draws into it through the ordinary frame operations. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "frames/frame.h"
#include "pixels/palette.h"

class CBlitType;

// One display mode: its size and depth.
struct ScreenMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    bool operator==(const ScreenMode&) const = default;
};

// The display modes the screen may take: those of the asked depth (32 bits also for 24) whose
// shape is about 4:3, at least 640 x 480, sorted by width, then height, one per size.
class ScreenModeTable {
public:
    static constexpr std::uint32_t kCapacity = 100;
    // The accepted width / height lies strictly between these: 4:3 and 5:4 pass, wide modes do
    // not.
    static constexpr float kMinAspect = 1.2333330f;
    static constexpr float kMaxAspect = 1.4333330f;
    static constexpr std::uint32_t kMinWidth = 640, kMinHeight = 480;
    static constexpr std::uint32_t kMaxSide = 999'999;

    // Takes what the display offers for the depth asked; the table is sorted and without
    // duplicate sizes afterwards.
    void Enumerate(std::span<const ScreenMode> offered, std::uint32_t bitsPerPixel);
    static bool Accepts(const ScreenMode& mode, std::uint32_t bitsPerPixel);
    // The mode itself when listed, else the first at least as large; a zero mode when none is.
    ScreenMode FindMode(const ScreenMode& wanted) const;
    std::span<const ScreenMode> GetModes() const { return {m_Modes.data(), m_Count}; }

private:
    std::array<ScreenMode, kCapacity> m_Modes{};
    std::uint32_t m_Count = 0;
};

// Seconds between the passes of a blocking loop (fades, movies, the splash), on the platform
// clock in whole milliseconds.
class PassClock {
public:
    PassClock();
    float Lap();

private:
    std::uint32_t m_Last;
};

class CScreenFrame : public CFrame {
    PARVEL_CLASS(CScreenFrame, CFrame);

public:
    static constexpr std::uint32_t kWidth = 800, kHeight = 600;
    static constexpr std::uint32_t kBitsPerPixel = 32;    // the window's buffer
    static constexpr float kDefaultBlackHoldTime = 5.0f;  // seconds black before fading up
    static constexpr float kAutoFadeUpTime = 1.0f;        // seconds

    // What fade runs: down to black, up to the picture, or none.
    enum class FadeState : std::uint32_t { kUp = 0, kDown = 1, kNone = 2 };

    CScreenFrame();
    ~CScreenFrame() override;

    static CScreenFrame& Get();

    // Full screen or a window at 800 x 600 in the default depth, falling back from 32 to 24 and
    // 16 bits; on success "Full Screen" is stored in the options.
    [[nodiscard]] bool SetMode(bool fullScreen);
    // The size and depth may change to what was set; on failure width = height = 0.
    [[nodiscard]] bool CreateDisplay(std::uint32_t& width, std::uint32_t& height,
                                     std::uint32_t& bitsPerPixel, std::uint32_t requestedBits);
    // Every buffer is shown black first.
    void ReleaseDisplay();
    // Shows the picture; false without a window or while locked in full screen. Only the rows
    // that differ from the picture shown last are handed to the window.
    [[nodiscard]] bool Flip();
    // Shows one rectangle of the picture again (a repaint of the window).
    void PaintWindowRect(const IRect& rect);
    void Lock();
    void Unlock();
    bool IsLocked() const { return m_Locked; }
    bool IsFullScreen() const { return m_FullScreen; }
    bool IsInitialised() const { return m_Initialised; }
    void SetInitialised() { m_Initialised = true; }
    std::uint32_t GetBackBufferCount() const { return m_BackBufferCount; }
    std::uint32_t GetCurrentBuffer() const { return m_CurrentBuffer; }
    std::uint32_t GetLockCount() const { return m_LockCount; }
    bool Is565() const { return m_Is565; }
    bool IsVSync() const { return m_VSync; }
    void SetVSync(bool on) { m_VSync = on; }
    const ScreenModeTable& GetModeTable() const { return m_Modes; }
    // The rectangle moved so that it is centred on the screen (halves truncated toward zero).
    IRect CentreRect(const IRect& rect) const;

    // Negative values become 0.
    void SetBrightness(float brightness);
    float GetBrightness() const { return m_Brightness; }
    float GetEffectiveBrightness() const { return m_FadeLevel * m_Brightness; }

    // With wait, the fade runs to its end over the current picture before the call returns.
    void FadeScreenDown(float seconds, float holdSeconds, bool wait);
    void FadeScreenUp(float seconds, bool wait);
    void UpdateFade(float dt);
    bool IsFading() const { return m_FadeState != FadeState::kNone; }
    FadeState GetFadeState() const { return m_FadeState; }
    float GetFadeLevel() const { return m_FadeLevel; }
    // The blend mode a plain blit into the screen takes at the current fade and brightness.
    const CBlitType& ChooseBlitType(const CBlitType& requested) const;

    // The frame palette from the source, entries 0 and 255 forced to black and white, brightened
    // when the brightness is above 1.
    void ApplyPalette(const Palette& source);
    const Palette& GetAdjustedPalette() const { return m_AdjustedPalette; }
    // Blocking palette fades; the picture (when given) is drawn after each step.
    void FadePaletteTo(CFrame* picture, IRect* source, IRect* destination,
                       const CBlitType* blitType, const Palette& target,
                       std::uint32_t milliseconds);
    void FadePaletteToBlack(CFrame* picture, IRect* source, IRect* destination,
                            const CBlitType* blitType, std::uint32_t milliseconds);

    // Drawing, each inside a lock of its own when the caller holds none.
    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    bool DrawRenderable(CRenderableObject& renderable) override;
    void Clear() override;
    void Fill(ColorValue colour) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    bool GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;
    // The rectangle (clipped) becomes black.
    void ClearRectFast(const IRect& rect);

private:
    // Rows from top to bottom (exclusive); none when they are equal.
    struct ChangedRows {
        int top = 0, bottom = 0;
    };

    template <class Operation>
    auto UnderLock(Operation&& operation) const;
    // Brings the picture shown up to date with this frame's pixels, row by row.
    ChangedRows CopyChangedRows(std::span<std::uint32_t> shown) const;
    [[nodiscard]] bool HasDisplay() const { return m_DisplayCreated; }
    void ClearAllBuffers();
    void RunBlockingFade();
    void DrawPicture(CFrame& picture, IRect* source, IRect* destination, const CBlitType* blitType);

    std::uint32_t m_BuffersToClear = 2;
    std::uint32_t m_BackBufferCount = 0;
    std::uint32_t m_CurrentBuffer = 0;
    ScreenModeTable m_Modes;
    bool m_Is565 = true;
    float m_Brightness = 1.0f;
    bool m_FullScreen = true;
    FadeState m_FadeState = FadeState::kNone;
    float m_FadeLevel = 1.0f;
    float m_FadeDuration = 0;
    float m_FadeRemaining = 0;
    float m_BlackHoldTime = kDefaultBlackHoldTime;
    mutable std::uint32_t m_LockCount = 0;
    mutable bool m_Locked = false;
    bool m_Initialised = false;
    bool m_DisplayCreated = false;
    bool m_VSync = false;
    Palette m_BlackPalette;
    Palette m_AdjustedPalette;
    Palette m_FadeStartPalette;
    Palette m_FadeWorkPalette;
    std::unique_ptr<CFrame> m_FadePicture;  // the picture a blocking fade shows
};
