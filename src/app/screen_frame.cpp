/*
 * Sets up the display, sends drawing into one permanent pixel buffer and copies that buffer's
 * changed rows to the window on a flip. SetMode tears the display down and builds it again through
 * CreateDisplay. Afterwards drawing calls run the base frame's operation inside UnderLock, and
 * Flip makes the result visible. The fade level and the brightness are shared state: UpdateFade
 * moves the level, and ChooseBlitType turns the product of both into a blend mode at each plain
 * blit. The blocking fades run their own loops of events, drawing and flips, and stop early when
 * the program is asked to close.
 */
#include "app/screen_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/game_shell.h"
#include "app/message_pump.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "foundation/system/fatal_error.h"
#include "frames/rect_clipping.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_tables.h"
#include "pixels/screen_555_blit_types.h"
#include "pixels/screen_brightness_blit_types.h"
#include "platform/backend.h"
#include "platform/clock.h"

PARVEL_REGISTER(CScreenFrame, 1.0f) {}

namespace {

constexpr char kBadModeTitle[] = "BAD SCREEN MODE";
constexpr char kBadModeText[] =
    "You are tring to run it 8 bit mode.  You must set your screen to 256 (8-bit), 32768 "
    "(15-bit), or 65536 (16-bit) color mode before running this application in a window.";

// Brightening adds this much per unit of brightness above 1; darkening takes the whole range
// per unit below 1, so a fade level of 0 is black.
constexpr float kBrightenScale = 128.0f;
constexpr float kDarkenScale = 255.0f;
constexpr float kNormalBrightness = 1.0f;
// Past this factor the brightening blit types already make every pixel as light as they can.
constexpr float kBrightest = kNormalBrightness + 255.0f / kBrightenScale;
// Smaller amounts are not worth a blend mode of their own.
constexpr int kMinAmount565 = 4;
constexpr int kMinAmount555 = 8;
// A palette is brightened only above this much.
constexpr float kPaletteBrightenThreshold = 0.01f;
// The fade counts as black at or below this level.
constexpr float kBlackLevel = 0.001f;
constexpr std::uint32_t kWhiteIndex = 255;
constexpr double kMillisecondsToSeconds = 0.001;
// Drawing the last picture this often shows it on every buffer a display might have.
constexpr int kFinalPaletteDraws = 4;

platform::Window* Window() {
    return GetGameWindow();
}

int DesktopBitDepth() {
    return platform::GetBackend().GetDesktopBitDepth();
}

bool IsWindowDepth(int bits) {
    return bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

PassClock::PassClock() : m_Last(platform::Clock::GetTicks()) {}

// Gives the time since the last call, or since construction on the first one. The subtraction is
// unsigned, so a tick counter that wraps past its largest value between two calls still gives the
// right difference: 16 ticks give 0.016 seconds.
float PassClock::Lap() {
    const std::uint32_t now = platform::Clock::GetTicks();
    const float seconds = static_cast<float>((now - m_Last) * kMillisecondsToSeconds);
    m_Last = now;
    return seconds;
}

// --- Mode table ------------------------------------------------------------------------------

bool ScreenModeTable::Accepts(const ScreenMode& mode, std::uint32_t bitsPerPixel) {
    const bool depthFits =
        mode.bitsPerPixel == bitsPerPixel || (bitsPerPixel == 24 && mode.bitsPerPixel == 32);
    // The height is tested before the division below. For the shape, 1280 x 1024 gives 1.25 and
    // passes, while 1920 x 1080 gives about 1.78 and is refused.
    if (!depthFits || mode.height == 0)
        return false;
    const float aspect = static_cast<float>(mode.width) / static_cast<float>(mode.height);
    return aspect > kMinAspect && aspect < kMaxAspect && mode.width >= kMinWidth &&
           mode.height >= kMinHeight && mode.width <= kMaxSide && mode.height <= kMaxSide;
}

void ScreenModeTable::Enumerate(std::span<const ScreenMode> offered, std::uint32_t bitsPerPixel) {
    m_Count = 0;
    for (const ScreenMode& mode : offered)
        if (m_Count < kCapacity && Accepts(mode, bitsPerPixel))
            m_Modes[m_Count++] = mode;
    // The stable sort keeps modes of one size in the order they were offered. Duplicates also
    // become neighbours, which std::unique needs, since it compares only adjacent elements.
    std::stable_sort(m_Modes.begin(), m_Modes.begin() + m_Count,
                     [](const ScreenMode& a, const ScreenMode& b) {
                         return a.width != b.width ? a.width < b.width : a.height < b.height;
                     });
    // The first of the modes of one size stays.
    auto sameSize = [](const ScreenMode& a, const ScreenMode& b) {
        return a.width == b.width && a.height == b.height;
    };
    m_Count = static_cast<std::uint32_t>(
        std::unique(m_Modes.begin(), m_Modes.begin() + m_Count, sameSize) - m_Modes.begin());
}

ScreenMode ScreenModeTable::FindMode(const ScreenMode& wanted) const {
    for (const ScreenMode& mode : GetModes())
        if (mode == wanted)
            return mode;
    // This second pass ignores the depth, so asking for 800 x 600 at 24 bits can return the same
    // size at 32. The table is sorted by width first, so the result is the narrowest mode that
    // fits.
    for (const ScreenMode& mode : GetModes())
        if (mode.width >= wanted.width && mode.height >= wanted.height)
            return mode;
    return {};
}

// --- Life cycle ------------------------------------------------------------------------------

CScreenFrame::CScreenFrame() = default;

CScreenFrame::~CScreenFrame() {
    m_Initialised = false;
}

CScreenFrame& CScreenFrame::Get() {
    // Never destroyed: frames at exit would reach reflection state that is already gone, and
    // code that runs from other static destructors may still draw.
    static CScreenFrame* screen = new CScreenFrame;
    return *screen;
}

bool CScreenFrame::SetMode(bool fullScreen) {
    // Releasing first also keeps CreateDisplay from taking its early return, so a mode set here is
    // built anew even when nothing has changed.
    ReleaseDisplay();
    m_FullScreen = fullScreen;
    const std::uint32_t depth = GetDefaultBitDepth();
    std::uint32_t width = kWidth, height = kHeight, bits = depth;
    bool created = CreateDisplay(width, height, bits, depth);
    if (!created && depth == 32) {
        for (std::uint32_t fallback : {24u, 16u}) {
            // A failed attempt leaves the width and height at zero, so all three values are filled
            // in again before each try.
            width = kWidth, height = kHeight, bits = fallback;
            if ((created = CreateDisplay(width, height, bits, fallback)))
                break;
        }
    }
    if (!created)
        return false;
    // Stored only after success, so a failed switch leaves the saved choice as it was.
    GetOptionsSection().SetInt(options::kFullScreen.key, fullScreen ? 1 : 0);
    return true;
}

bool CScreenFrame::CreateDisplay(std::uint32_t& width, std::uint32_t& height,
                                 std::uint32_t& bitsPerPixel, std::uint32_t requestedBits) {
    // Set before anything can fail: the flag says that a display was asked for, and HasDisplay
    // says whether there is one.
    m_Initialised = true;
    // A display that already has this size and screen state is kept with its picture. The depth is
    // not compared. The caller must have set m_FullScreen beforehand, because the whole method
    // reads the wanted state from it.
    if (HasDisplay() && GetWidth() == width && GetHeight() == height && GetPixels() && Window() &&
        Window()->IsFullScreen() == m_FullScreen)
        return true;
    ReleaseDisplay();
    // Failures that return to the caller go through here, so a zero width and height tell of them
    // as well as the result does. The depth is left as it stands.
    auto fail = [&] {
        ReleaseDisplay();
        width = height = 0;
        return false;
    };
    platform::Window* window = Window();
    if (!window)
        return fail();
    // A window takes the desktop's depth in place of the one passed in. An 8-bit request on a
    // 24-bit or 32-bit desktop ends the program with a message, and a desktop depth other than 16,
    // 24 or 32 is an ordinary failure.
    if (!m_FullScreen) {
        const int desktop = DesktopBitDepth();
        bitsPerPixel = static_cast<std::uint32_t>(desktop);
        if (requestedBits == 8 && (desktop == 24 || desktop == 32))
            ShowFatalErrorAndExit(kBadModeTitle, kBadModeText);
        if (!IsWindowDepth(desktop))
            return fail();
    }
    // The one mode there is: the window's buffer, shown at whatever size the display has.
    const ScreenMode offered[] = {{kWidth, kHeight, kBitsPerPixel}};
    m_Modes.Enumerate(offered, requestedBits);
    if (m_FullScreen) {
        const ScreenMode mode = m_Modes.FindMode({width, height, bitsPerPixel});
        width = mode.width, height = mode.height, bitsPerPixel = mode.bitsPerPixel;
        if (width == 0 || height == 0)
            return fail();
    }
    // The window is switched only when its state differs, and before the frame is created, so a
    // refused switch leaves no display marked as created.
    if (window->IsFullScreen() != m_FullScreen && !window->SetFullScreen(m_FullScreen))
        return fail();
    // Whatever was asked, the pixels are the window's: 800 x 600 at 32 bits.
    width = kWidth, height = kHeight, bitsPerPixel = kBitsPerPixel;
    m_BackBufferCount = 0;
    m_CurrentBuffer = 0;
    // The pixels must exist before ClearAllBuffers runs, because Flip gives up without them. With
    // no back buffers the count to clear is 0 + 2, so the empty picture is drawn and flipped
    // twice.
    Create(width, height, bitsPerPixel);
    m_DisplayCreated = true;
    m_BuffersToClear = m_BackBufferCount + 2;
    ClearAllBuffers();
    return true;
}

void CScreenFrame::ReleaseDisplay() {
    // Makes a second call harmless, which matters because SetMode releases and CreateDisplay then
    // does so again. The loop below runs once when there are no back buffers. The pixel buffer is
    // not freed here; only the flag is dropped.
    if (!HasDisplay())
        return;
    for (std::uint32_t i = 0; i <= m_BackBufferCount; ++i) {
        Clear();
        (void)Flip();
    }
    m_DisplayCreated = false;
}

void CScreenFrame::ClearAllBuffers() {
    for (std::uint32_t i = 0; i < m_BuffersToClear; ++i) {
        // A paletted display keeps index 0 for black pictures; the near-black fill keeps it
        // apart from them.
        if (LookupTableA.HasData())
            FillRect(GetRect(), ColorValue(0, 0, 1));
        else
            ClearRectFast(GetRect());
        (void)Flip();
    }
}

IRect CScreenFrame::CentreRect(const IRect& rect) const {
    const IRect bounds = GetRect();
    // A 200 x 100 rectangle at 0, 0 moves by 300 and 250. One wider than the screen gets a
    // negative offset: at a width of 900 the left edge moves to -50.
    const std::int32_t dx = (bounds.Width() - rect.Width()) / 2;
    const std::int32_t dy = (bounds.Height() - rect.Height()) / 2;
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// --- Presenting and locking ------------------------------------------------------------------

bool CScreenFrame::Flip() {
    // Lock and UnderLock only count upwards, so the count is the number of locks taken since the
    // last flip was tried, not the depth of nesting.
    m_LockCount = 0;
    platform::Window* window = Window();
    if (!window || !GetPixels())
        return false;
    if (m_FullScreen && m_Locked)
        return false;
    const ChangedRows changed = CopyChangedRows(window->Pixels());
    // A window shows the picture at its next repaint even when this present fails.
    if (!window->PresentRows(changed.top, changed.bottom) && m_FullScreen)
        return false;
    // With no back buffers the index goes to 1, passes the count of 0 and returns to 0 at once.
    if (++m_CurrentBuffer > m_BackBufferCount)
        m_CurrentBuffer = 0;
    return true;
}

CScreenFrame::ChangedRows CScreenFrame::CopyChangedRows(std::span<std::uint32_t> shown) const {
    // A menu is drawn whole every frame but seldom changes, so comparing first spares the window
    // most of its presents.
    const auto* picture = reinterpret_cast<const std::uint32_t*>(GetPixels());
    // The pitch counts pixels here, not bytes, as the row arithmetic on 32-bit pointers shows.
    // Both limits keep the copy inside the two buffers: a row takes at most 800 pixels, and the
    // rows end with the shorter buffer. A zero pitch gives no rows at all.
    const std::size_t width = std::min<std::size_t>(GetPitch(), kWidth);
    const std::size_t rows =
        std::min<std::size_t>(GetHeight(), width == 0 ? 0 : shown.size() / kWidth);
    ChangedRows changed;
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint32_t* from = picture + y * GetPitch();
        std::uint32_t* to = shown.data() + y * kWidth;
        if (std::memcmp(from, to, width * sizeof(std::uint32_t)) == 0)
            continue;
        std::memcpy(to, from, width * sizeof(std::uint32_t));
        // Equal ends mean that no changed row has been found yet, so only the first one sets the
        // top. If rows 10 and 50 differ, the result is 10 to 51, and the equal rows between them
        // are presented too, though not copied.
        if (changed.top == changed.bottom)
            changed.top = static_cast<int>(y);
        changed.bottom = static_cast<int>(y) + 1;
    }
    return changed;
}

void CScreenFrame::PaintWindowRect(const IRect& rect) {
    platform::Window* window = Window();
    if (m_FullScreen || !window || !GetPixels())
        return;
    IRect clipped = rect;
    // The row copies below do no checks of their own, so the rectangle must lie inside the frame
    // before they start. The rows are copied without comparing, as a repaint needs them shown even
    // if they have not changed.
    if (!ClipRectToBounds(GetRect(), clipped))
        return;
    const auto* source = reinterpret_cast<const std::uint32_t*>(GetPixels());
    std::span<std::uint32_t> pixels = window->Pixels();
    const std::uint32_t pitch = GetPitch();
    for (std::int32_t y = clipped.top; y < clipped.bottom; ++y)
        std::copy(source + y * pitch + clipped.left, source + y * pitch + clipped.right,
                  pixels.data() + y * kWidth + clipped.left);
    (void)window->Present();
}

void CScreenFrame::Lock() {
    ++m_LockCount;
    // A lock without pixels is counted but does not take hold. The state is one flag, so a single
    // Unlock ends any number of Lock calls.
    m_Locked = GetPixels() != nullptr;
}

void CScreenFrame::Unlock() {
    m_Locked = false;
}

template <class Operation>
auto CScreenFrame::UnderLock(Operation&& operation) const {
    // Runs the operation with the lock flag set and puts the earlier state back through a
    // destructor, after the result is formed and also if the operation throws. A caller that
    // already holds the lock therefore keeps it, and calls may nest. Const reads use this too,
    // which is why the lock members are mutable. The return type is deduced, so this definition
    // has to stand above its first use.
    ++m_LockCount;
    const bool wasLocked = m_Locked;
    m_Locked = GetPixels() != nullptr;
    struct Restore {
        bool& locked;
        bool was;
        ~Restore() { locked = was; }
    } restore{m_Locked, wasLocked};
    return operation();
}

// --- Brightness and fades --------------------------------------------------------------------

void CScreenFrame::SetBrightness(float brightness) {
    // The factor may come from a hand-edited options file: not a number counts as normal, and
    // past either end the picture stays as it looks at that end.
    m_Brightness =
        std::isnan(brightness) ? kNormalBrightness : std::clamp(brightness, 0.0f, kBrightest);
    // The adjusted palette has the brightness worked into its entries, so it must be rebuilt when
    // the factor changes. Plain blits need no such step, since they read the factor each time.
    if (GetBitsPerPixel() == 8 && GetPalette())
        ApplyPalette(*GetPalette());
}

const CBlitType& CScreenFrame::ChooseBlitType(const CBlitType& requested) const {
    // The comparison is by address: only the shared default object counts as a plain blit, and any
    // other blend mode passes through unchanged.
    if (&requested != &DefaultBlitType)
        return requested;
    // The scale depends on the sign. Brightness 1.5 without a fade gives 0.5 * 128 = 64 to
    // brighten by. A fade level of 0.5 at normal brightness first gives -64, which is then worked
    // out again as -0.5 * 255 and truncated to -127. The blend objects are shared and carry the
    // amount, so a returned reference should be used before the next choice sets another one.
    const float x = m_FadeLevel * m_Brightness - 1.0f;
    int amount = static_cast<int>(x * kBrightenScale);
    if (amount < 0)
        amount = static_cast<int>(x * kDarkenScale);
    if (m_Is565) {
        if (amount >= kMinAmount565) {
            BrightenBlitType16.SetBrightness(amount);
            return BrightenBlitType16;
        }
        if (-amount >= kMinAmount565) {
            DarkenBlitType16.SetBrightness(-amount);
            return DarkenBlitType16;
        }
        return requested;
    }
    if (amount >= kMinAmount555) {
        BrightenBlitType555.SetBrightness(amount);
        return BrightenBlitType555;
    }
    if (-amount >= kMinAmount555) {
        DarkenBlitType555.SetBrightness(-amount);
        return DarkenBlitType555;
    }
    return CopyBlitType555;
}

void CScreenFrame::FadeScreenDown(float seconds, float holdSeconds, bool wait) {
    // The fade starts from the full picture whatever the current level is. Without wait it moves
    // only as UpdateFade is called. The hold time begins to run once the screen is black.
    m_FadeDuration = m_FadeRemaining = seconds;
    m_FadeState = FadeState::kDown;
    m_BlackHoldTime = holdSeconds;
    if (wait)
        RunBlockingFade();
}

void CScreenFrame::FadeScreenUp(float seconds, bool wait) {
    m_FadeDuration = m_FadeRemaining = seconds;
    m_FadeState = FadeState::kUp;
    // While the level is still black, UpdateFade counts the hold time down. A short rest left from
    // an earlier fade could run out there and replace this fade with the automatic one.
    m_BlackHoldTime = kDefaultBlackHoldTime;
    if (wait)
        RunBlockingFade();
}

void CScreenFrame::UpdateFade(float dt) {
    // This tests the level left by the previous update, so the update that reaches black does not
    // use up hold time. After a fade down of 2 seconds with a hold of 3, the screen stays black
    // for about 3 seconds and then rises over 1 second.
    if (m_FadeLevel <= kBlackLevel) {
        m_BlackHoldTime -= dt;
        if (m_BlackHoldTime < 0) {
            // A screen left black comes back by itself.
            m_FadeState = FadeState::kUp;
            m_FadeDuration = m_FadeRemaining = kAutoFadeUpTime;
            m_BlackHoldTime = kDefaultBlackHoldTime;
        }
    }
    if (m_FadeState == FadeState::kNone)
        return;
    // Stopping at exactly zero makes the equality test below reliable. Halfway through a 2 second
    // fade the part is 0.5, which is the level in both directions. A duration of zero avoids the
    // division and ends the fade in this same update.
    m_FadeRemaining = std::max(m_FadeRemaining - dt, 0.0f);
    const float part = m_FadeDuration > 0 ? m_FadeRemaining / m_FadeDuration : 0.0f;
    m_FadeLevel = m_FadeState == FadeState::kDown ? part : 1.0f - part;
    if (m_FadeRemaining == 0) {
        m_FadeLevel = m_FadeState == FadeState::kUp ? 1.0f : 0.0f;
        m_FadeState = FadeState::kNone;
    }
}

void CScreenFrame::RunBlockingFade() {
    if (!m_FadePicture)
        m_FadePicture = std::make_unique<CFrame>();
    CFrame& picture = *m_FadePicture;
    // The passes below draw over the screen's own pixels, so each must start from an untouched
    // copy. Blending the screen with itself would darken it again on every pass. The frame is kept
    // for later fades.
    if (GetPixels())
        UnderLock([&] { picture.CopyFrom(*this); });
    // Started after the copy, so the time spent copying is not taken off the fade.
    PassClock timer;
    while (m_FadeState != FadeState::kNone && !IsCloseRequested()) {
        ProcessSystemEvents();
        // The fade advances before the drawing, so the pass that ends it still draws and flips the
        // final level.
        UpdateFade(timer.Lap());
        if (picture.GetPixels())
            BlitAt(picture, 0, 0, DefaultBlitType);
        (void)Flip();
        platform::Clock::Sleep(1);
    }
}

// --- Palettes --------------------------------------------------------------------------------

void CScreenFrame::ApplyPalette(const Palette& source) {
    if (!source.HasData())
        return;
    SetPalette(source);
    Palette& palette = *GetPalette();
    // These two entries are forced in the frame's own palette, after the source has been set and
    // before the adjusted palette is worked out from it.
    palette.SetEntry(0, 0, 0, 0);
    palette.SetEntry(kWhiteIndex, 255, 255, 255);
    if (!m_AdjustedPalette.HasData())
        m_AdjustedPalette.Create(PaletteKind::kColors);
    const float d = m_Brightness - 1.0f;
    const int add = d > kPaletteBrightenThreshold ? static_cast<int>(d * kBrightenScale) : 0;
    for (int i = 0; i < Palette::kEntries; ++i) {
        std::uint8_t r, g, b;
        palette.GetEntry(i, r, g, b);
        // With brightness 1.5 the amount is 64, so 10 becomes 74 and 200 stops at 255 instead of
        // wrapping round. At or below normal brightness nothing is added, and the entries are
        // copied as they are.
        auto lift = [add](std::uint8_t c) {
            return static_cast<std::uint8_t>(std::clamp(c + add, 0, 255));
        };
        m_AdjustedPalette.SetEntry(i, lift(r), lift(g), lift(b));
    }
    // The tables are built from the palette as set, not from the brightened copy.
    BuildPalette16Tables(palette);
}

void CScreenFrame::DrawPicture(CFrame& picture, IRect* source, IRect* destination,
                               const CBlitType* blitType) {
    if (source && destination && blitType) {
        // Blit takes its rectangles by reference and may change them. Working on copies keeps the
        // caller's rectangles intact for the next step of a fade, which passes the same pointers
        // again.
        IRect from = *source, to = *destination;
        (void)Blit(picture, from, to, *blitType);
    } else {
        BlitAt(picture, 0, 0, DefaultBlitType);
    }
    (void)Flip();
}

void CScreenFrame::FadePaletteTo(CFrame* picture, IRect* source, IRect* destination,
                                 const CBlitType* blitType, const Palette& target,
                                 std::uint32_t milliseconds) {
    const bool drawsPicture = picture && GetBitsPerPixel() != 8;
    // Only full screen steps through the fade; a window goes straight to the target. An empty
    // target skips the steps too, and ApplyPalette then ignores it.
    if (m_FullScreen && target.HasData()) {
        // Without a palette of its own the screen starts from black.
        m_FadeStartPalette.Create(PaletteKind::kColors);
        // The start must be a copy, because each step replaces the frame's palette and the blend
        // has to keep measuring from where it began.
        if (GetPalette() && GetPalette()->HasData())
            m_FadeStartPalette.CopyFrom(*GetPalette());
        else
            std::memset(m_FadeStartPalette.GetData(), 0, m_FadeStartPalette.GetSize());
        m_FadeWorkPalette.Create(PaletteKind::kColors);
        const std::uint32_t start = platform::Clock::GetTicks();
        for (;;) {
            const std::uint32_t elapsed = platform::Clock::GetTicks() - start;
            // Leaving here when the time is up also protects the division below: with zero
            // milliseconds the loop ends before it is reached.
            if (elapsed >= milliseconds || IsCloseRequested())
                break;
            const float p = std::min(static_cast<float>(elapsed) / milliseconds, 1.0f);
            const std::uint8_t* from = m_FadeStartPalette.GetData();
            const std::uint8_t* to = target.GetData();
            std::uint8_t* work = m_FadeWorkPalette.GetData();
            // Each colour byte is blended by itself: from 100 to 200 at a quarter of the time
            // gives 125.
            for (int i = 0; i < Palette::kEntries * Palette::kBytesPerEntry; ++i)
                work[i] = static_cast<std::uint8_t>(from[i] + (to[i] - from[i]) * p);
            ApplyPalette(m_FadeWorkPalette);
            if (drawsPicture)
                DrawPicture(*picture, source, destination, blitType);
            ProcessSystemEvents();
            platform::Clock::Sleep(1);
        }
    }
    // Applied outside the loop, so the palette ends on the target however the steps fell or if a
    // close request cut them short.
    ApplyPalette(target);
    if (drawsPicture)
        for (int i = 0; i < kFinalPaletteDraws; ++i)
            DrawPicture(*picture, source, destination, blitType);
}

void CScreenFrame::FadePaletteToBlack(CFrame* picture, IRect* source, IRect* destination,
                                      const CBlitType* blitType, std::uint32_t milliseconds) {
    // Built on the first call and kept, so later fades to black reuse it.
    if (!m_BlackPalette.HasData()) {
        // A new palette starts as a ramp of its byte positions.
        m_BlackPalette.Create(PaletteKind::kColors);
        std::memset(m_BlackPalette.GetData(), 0, m_BlackPalette.GetSize());
    }
    FadePaletteTo(picture, source, destination, blitType, m_BlackPalette, milliseconds);
}

// --- Drawing ---------------------------------------------------------------------------------

bool CScreenFrame::Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
                        const CBlitType& blitType) {
    const CBlitType& chosen = ChooseBlitType(blitType);
    // The base class is named explicitly here and in the wrappers below; a plain call would come
    // back to this override without end.
    return UnderLock([&] { return CFrame::Blit(source, sourceRect, destinationRect, chosen); });
}

bool CScreenFrame::DrawRenderable(CRenderableObject& renderable) {
    return UnderLock([&] { return CFrame::DrawRenderable(renderable); });
}

void CScreenFrame::Clear() {
    ClearRectFast(GetRect());
}

void CScreenFrame::Fill(ColorValue colour) {
    FillRect(GetRect(), colour);
}

void CScreenFrame::FillRect(const IRect& rect, ColorValue colour) {
    // The colour goes in as given. Fade and brightness are applied to plain blits only, so a fill
    // made during a fade is not darkened by this call.
    UnderLock([&] { CFrame::FillRect(rect, colour); });
}

void CScreenFrame::ClearRectFast(const IRect& rect) {
    UnderLock([&] { CFrame::ClearRect(rect); });
}

void CScreenFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            ColorValue colour) {
    UnderLock([&] { CFrame::DrawLine(x1, y1, x2, y2, colour); });
}

void CScreenFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                  float width) {
    UnderLock([&] { CFrame::DrawSmoothLine(x1, y1, x2, y2, colour, width); });
}

bool CScreenFrame::GetPixelColor(std::int32_t x, std::int32_t y, ColorValue& out) const {
    return UnderLock([&] { return CFrame::GetPixelColor(x, y, out); });
}

std::uint32_t CScreenFrame::GetPixel(std::int32_t x, std::int32_t y) const {
    return UnderLock([&] { return CFrame::GetPixel(x, y); });
}

void CScreenFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    UnderLock([&] { CFrame::SetPixel(x, y, colour); });
}

void CScreenFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    UnderLock([&] { CFrame::ApplyRemapTable(rect, table); });
}
