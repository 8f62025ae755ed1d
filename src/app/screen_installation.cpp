/*
 * Connects the single CScreenFrame to the interfaces through which other code reaches the screen:
 * the shell's screen, the brightness hooks and the surface for the loading text. The adapters
 * fetch the screen frame anew at each call and keep no copy of its state; the text surface keeps
 * its font. InstallScreenFrame gives away two of them as owned objects and the brightness hooks as
 * a pointer to a static.
 */
#include "app/screen_installation.h"

#include <memory>

#include "app/flash_player.h"
#include "app/screen_frame.h"
#include "app/shell_services.h"
#include "foundation/files/file_open.h"
#include "foundation/localization/localization.h"
#include "foundation/system/debug_overlay_text.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "pixels/normal_blit_type.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_face.h"

namespace {

class ScreenFrameShellScreen final : public ShellScreen {
public:
    bool IsEnabled() const override { return Screen().IsInitialised(); }
    void Enable() override { Screen().SetInitialised(); }
    bool IsFullScreen() const override { return Screen().IsFullScreen(); }
    bool SetFullScreenMode() override { return Screen().SetMode(true); }
    bool SetWindowedMode() override { return Screen().SetMode(false); }
    void SetBrightness(float brightness) override { Screen().SetBrightness(brightness); }
    void UpdateFadeAndBrightness(float dt) override { Screen().UpdateFade(dt); }
    // Locks before it asks for the pixels, so the answer describes the locked frame. The caller
    // must test for null before drawing.
    CFrame* Lock() override {
        CScreenFrame& screen = Screen();
        screen.Lock();
        return screen.GetPixels() ? &screen : nullptr;
    }
    void Unlock() override { Screen().Unlock(); }
    bool Present() override { return Screen().Flip(); }
    void PlayMovie(const char* path, int width, int height) override {
        // Only an existing movie makes a player, so a missing intro reports nothing.
        if (!DataFileExists(path, 0))
            return;
        // The player is a local, so it exists for the whole of PlayMovies and is destroyed on
        // return.
        CFlashPlayer player(path, width, height);
        CFlashPlayerManager::Get().PlayMovies();
    }

private:
    static CScreenFrame& Screen() { return CScreenFrame::Get(); }
};

class ScreenFrameBrightness final : public ScreenBrightnessHooks {
public:
    // Compares addresses, not contents: another frame of the same size and pixels is not the
    // screen.
    bool IsScreen(const CFrameInterface& frame) const override {
        return frame.GetFrame() == &CScreenFrame::Get();
    }
    float GetEffectiveBrightness() const override {
        return CScreenFrame::Get().GetEffectiveBrightness();
    }
};

// The loading text, in the overlay's face when the game has it and in its first family
// otherwise, straight onto the screen, shown at each flush.
class ScreenOverlaySurface final : public DebugOverlaySurface {
public:
    // Just the width depends on the text. The height is the constant that also serves as point
    // size, so lines have equal heights.
    OverlayTextSize Measure(std::string_view text) override {
        const DString line(text);
        return {static_cast<int>(Font().GetTextWidth(line)), kDebugOverlayFontHeight};
    }
    void FillBlack(int x, int y, int width, int height) override {
        // The fill takes edges, not a size: x 10 with width 200 gives a right edge of 210.
        CScreenFrame::Get().FillRectLTRB(x, y, x + width, y + height, ColorValue(0, 0, 0));
    }
    void DrawText(int x, int y, std::string_view text) override {
        CScreenFrame& screen = CScreenFrame::Get();
        screen.Lock();
        Font().DrawText(screen, x, y, DString(text));
        screen.Unlock();
    }
    void Flush() override { (void)CScreenFrame::Get().Flip(); }

private:
    // The families are known only once the start-up has listed them.
    CFont& Font() {
        // The family is looked up once, by the first Measure or DrawText. A call before the
        // families are listed would settle on index 0 for good.
        if (!m_FontReady) {
            m_Font.SetPointSize(static_cast<float>(kDebugOverlayFontHeight));
            m_Font.SetFontFamily(FindOverlayFamily());
            m_Font.SetGeneratedColor(ColorValue(255, 255, 255));
            m_FontReady = true;
        }
        return m_Font;
    }
    // Takes the first family whose name contains the face name in any case, so a longer name
    // matches too. Index 0 is also the answer for an empty list.
    static ListIndex FindOverlayFamily() {
        FileNameList& families = FontFamilyList();
        DString name;
        for (std::uint32_t i = 0; i < families.GetCount(); ++i) {
            families.GetItem(name, i);
            if (name.FindNoCase(kDebugOverlayFontFace) >= 0)
                return static_cast<ListIndex>(i);
        }
        return 0;
    }

    CFont m_Font;
    bool m_FontReady = false;
};

// The hooks are passed on as a bare pointer, so the object must outlive its users; a function
// static lasts until the program exits.
ScreenFrameBrightness& Brightness() {
    static ScreenFrameBrightness hooks;
    return hooks;
}

}  // namespace

// Dropping the result of SetShellScreen destroys the screen that was there before, so a reference
// taken earlier from GetShellScreen no longer holds afterwards.
void InstallScreenFrame() {
    (void)SetShellScreen(std::make_unique<ScreenFrameShellScreen>());
    SetScreenBrightnessHooks(&Brightness());
    (void)GetDebugOverlayText().SetSurface(std::make_unique<ScreenOverlaySurface>());
    SetTextMarkingQuery(&IsPseudoLocalising);
}
