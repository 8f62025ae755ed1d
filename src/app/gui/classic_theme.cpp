/*
 * Builds the classic looks and paints buttons and dialogs with window textures, art, titles and
 * bevels. The theme hands each control a look tied to it, and the look reads the control's state
 * afresh at every drawing, so a change needs no call to the look. A button is painted in layers,
 * face, art and title, then overlay or bevel; a dialog gets its background and bevel before the
 * title bar. Art is drawn with the shared default blit type, whose alpha is changed only within a
 * scope that restores it.
 */
#include "app/gui/classic_theme.h"

#include <algorithm>

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "app/gui/static_text.h"
#include "app/gui/toolkit_state.h"
#include "app/gui/window_texture_blit_type.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "shapes/fonts/font.h"

PARVEL_REGISTER(CJWindowClassicTheme, 0.0f) {}

namespace {

// Sample that sizes a button without a title.
constexpr const char* kEmptyTitleSample = "XXX";
// Art of a disabled button without disabled art shows at this opacity.
constexpr float kDisabledArtAlpha = 0.4f;

// The numbers are those a button stores as its label alignment, where the default 1 means centred.
// DrawTitle passes them on to DrawTitleText unchanged.
enum LabelAlignment { kLabelLeft = 0, kLabelCentred = 1, kLabelRight = 2 };

// Sets the default blit type's alpha and gives its earlier value back at the end of the scope.
class DefaultAlphaScope {
public:
    // The alpha is saved even if Set is never called, so an enabled button simply gets the same
    // value back.
    DefaultAlphaScope() : m_Saved(DefaultBlitType.GetAlpha()) {}
    ~DefaultAlphaScope() { DefaultBlitType.SetAlpha(m_Saved); }
    // A copy would put the saved alpha back a second time, at the end of its own scope.
    DefaultAlphaScope(const DefaultAlphaScope&) = delete;
    DefaultAlphaScope& operator=(const DefaultAlphaScope&) = delete;
    void Set(float alpha) { DefaultBlitType.SetAlpha(alpha); }

private:
    float m_Saved;
};

// Copies the window texture's rectangle to the destination; nothing without a texture.
void CopyTexture(COffsetClippedProxyFrame& frame, const CFrame* texture, IRect source,
                 IRect destination) {
    // An empty source does occur: a button one pixel wide has nothing left once its pressed face
    // is trimmed by a pixel.
    if (!texture || source.left >= source.right || source.top >= source.bottom)
        return;
    frame.Blit(*texture, source, destination, GetWindowTextureBlitType());
}

// Repeats a tile across the destination from its top-left corner, so that a bar wider or taller
// than the tile is covered all over; nothing without a tile.
void TileTexture(COffsetClippedProxyFrame& frame, const CFrame* tile, IRect destination) {
    if (!tile)
        return;
    const int tileWidth = static_cast<int>(tile->GetWidth());
    const int tileHeight = static_cast<int>(tile->GetHeight());
    // A tile without size would never advance the loops below.
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    for (int top = destination.top; top < destination.bottom; top += tileHeight) {
        const int height = std::min(tileHeight, destination.bottom - top);
        for (int left = destination.left; left < destination.right; left += tileWidth) {
            // The last tile is cropped, not squeezed: a tile 64 wide covers 150 pixels as 64, 64
            // and 22, with source and destination of equal size.
            const int width = std::min(tileWidth, destination.right - left);
            CopyTexture(frame, tile, IRect{0, 0, width, height},
                        IRect{left, top, left + width, top + height});
        }
    }
}

int FontHeight(CFont* font) {
    return font ? static_cast<int>(font->GetHeight()) : 0;
}

}  // namespace

// --- Theme ----------------------------------------------------------------------------------

void CJWindowClassicTheme::InitWindow(CJWindow& window, CJWindow* parent) {
    // A child starts with its parent's font; a window without a parent keeps the one it has.
    if (parent)
        window.SetFont(parent->GetFont());
}

std::unique_ptr<CButtonLook> CJWindowClassicTheme::CreateButtonLook(CJButton& button) {
    // The button owns the returned look, so the look goes away with the button it refers to.
    return std::make_unique<CClassicButtonLook>(*this, button);
}

std::unique_ptr<CStaticTextLook> CJWindowClassicTheme::CreateStaticTextLook(CJStaticText& text) {
    return std::make_unique<CClassicStaticTextLook>(*this, text);
}

std::unique_ptr<CDialogLook> CJWindowClassicTheme::CreateDialogLook(CJDialog& dialog) {
    return std::make_unique<CClassicDialogLook>(*this, dialog);
}

// --- Buttons --------------------------------------------------------------------------------

void CClassicButtonLook::FitToText() {
    CJButton& button = GetButton();
    CFont* font = button.GetFont();
    // Without a font the present size stays, unlike the button's own fallback, which then sizes to
    // the margins alone.
    if (!font)
        return;
    const int width =
        static_cast<int>(button.GetTitle().IsEmpty() ? font->GetTextWidthA(kEmptyTitleSample)
                                                     : font->GetTextWidth(button.GetTitle()));
    const int margin = button.GetTextMargin();
    // The 2 leaves one pixel on each side for the edge. A title 40 wide, line height 14 and a
    // margin of 3 give 48 x 22.
    button.SetSize(width + 2 + 2 * margin, font->GetLineHeight() + 2 + 2 * margin);
}

void CClassicButtonLook::Draw(COffsetClippedProxyFrame& frame) {
    CJButton& button = GetButton();
    const bool isDown =
        (button.IsPressed() && button.IsHover()) || button.IsFlashing() || button.IsChecked() != 0;
    // Also the pixel offset by which the face, normal art and title move right and down to look
    // pushed in.
    const int down = isDown ? 1 : 0;
    DrawFace(frame, down);
    DrawArt(frame, down);
    DrawTitle(frame, down);
    // Pressed art stands for the whole button, so neither overlay nor bevel follows it. Without
    // pressed art, an overlay takes the place of the bevel.
    if (button.GetPressedArt())
        return;
    const int margin = button.GetTextMargin();
    if (CFrame* overlay = button.GetOverlayArt()) {
        frame.BlitAt(*overlay, margin, margin, DefaultBlitType);
        return;
    }
    // Raised while up, sunken while down.
    button.DrawBevel(button.GetFont(), frame,
                     IRect{0, 0, button.GetContentWidth(), button.GetContentHeight()},
                     button.GetColour(2), button.GetColour(3), !isDown, BevelSide::All, false);
}

void CClassicButtonLook::DrawFace(COffsetClippedProxyFrame& frame, int down) {
    CJButton& button = GetButton();
    // Normal art without a margin fills the button, so no texture is needed beneath it; a
    // transparent button lets its parent show through.
    if ((button.GetArt() && button.GetTextMargin() == 0) || button.IsTransparent())
        return;
    // Taken at the button's own place, the texture continues the parent's seamlessly.
    const IRect& place = *button.GetRect();
    // A pressed 60 x 20 button at (100, 50) copies {100, 50, 159, 69} to {1, 1, 60, 20}: the
    // texture moves by one pixel and loses one, so it does not run past the edges.
    const IRect source{place.left, place.top, place.left + button.GetContentWidth() - down,
                       place.top + button.GetContentHeight() - down};
    const IRect destination{down, down, down + source.Width(), down + source.Height()};
    CopyTexture(frame, button.GetWindowTexture(), source, destination);
}

void CClassicButtonLook::DrawArt(COffsetClippedProxyFrame& frame, int down) {
    CJButton& button = GetButton();
    CFrame* normal = button.GetArt();
    CFrame* pressed = button.GetPressedArt();
    if (!normal && !pressed)
        return;
    const int margin = button.GetTextMargin();
    // The old alpha returns when this method ends, by whichever path, so the title and bevel drawn
    // afterwards are not dimmed.
    DefaultAlphaScope alpha;
    if (!button.IsEnabled()) {
        if (CFrame* disabled = button.GetDisabledArt())
            frame.BlitAt(*disabled, margin, margin, DefaultBlitType);
        alpha.Set(kDisabledArtAlpha);
    }
    // When pressed art is set, it is the only one of the two drawn in this branch, only while the
    // button is down, and without the one-pixel shift.
    if (pressed) {
        if (down)
            frame.BlitAt(*pressed, margin, margin, DefaultBlitType);
    } else if (button.IsArtCentred()) {
        // Normal art cannot be null here, since the method has already returned when both frames
        // were missing. The position passed is the middle of the content, with no half frame size
        // taken off: a width of 60 gives 30, or 31 when down.
        frame.BlitAt(*normal, button.GetContentWidth() / 2 + down,
                     button.GetContentHeight() / 2 + down, DefaultBlitType);
    } else {
        frame.BlitAt(*normal, margin + down, margin + down, DefaultBlitType);
    }
}

void CClassicButtonLook::DrawTitle(COffsetClippedProxyFrame& frame, int down) {
    CJButton& button = GetButton();
    CFont* font = button.GetFont();
    // Normal art hides the title unless the label is set to lie over it; pressed art alone does
    // not.
    if (!font || (button.GetArt() && !button.IsLabelOverArt()))
        return;
    const int margin = button.GetTextMargin();
    const int width = button.GetContentWidth();
    const int y = (button.GetContentHeight() - font->GetLineHeight()) / 2 + down;
    const int alignment = button.GetLabelAlignment();
    int x = 0;
    // With a width of 60 and a margin of 3 the anchors are 4, 30 and 56, plus one when down. Any
    // other alignment draws no title, whereas the button's plain face would centre it.
    switch (alignment) {
    case kLabelLeft:
        x = margin + 1 + down;
        break;
    case kLabelCentred:
        x = width / 2 + down;
        break;
    case kLabelRight:
        x = width - margin - 1 + down;
        break;
    default:
        return;
    }
    button.DrawTitleText(frame, x, y, alignment);
}

// --- Dialogs --------------------------------------------------------------------------------

int CClassicDialogLook::GetTitleBarHeight() {
    CJDialog& dialog = GetDialog();
    if (dialog.GetTitle().IsEmpty())
        return 0;
    const int height = FontHeight(dialog.GetFont());
    // A font height of 12 gives 12 + 4 * 2 + 2 = 22; the division drops the remainder.
    // DrawTitleBar uses the same fifth of the height, so the two must change together.
    return height + 4 * (height / 5) + 2;
}

void CClassicDialogLook::DrawBackground(COffsetClippedProxyFrame& frame) {
    CJDialog& dialog = GetDialog();
    const IRect whole{0, 0, dialog.GetContentWidth(), dialog.GetContentHeight()};
    dialog.FillWithWindowTexture(frame, whole);
    // Drawn after the texture, which covers the whole dialog and would otherwise paint over the
    // edge.
    dialog.DrawBevel(dialog.GetFont(), frame, whole, dialog.GetColour(2), dialog.GetColour(3), true,
                     BevelSide::All, false);
    if (!dialog.GetTitle().IsEmpty())
        DrawTitleBar(frame, FontHeight(dialog.GetFont()));
}

void CClassicDialogLook::DrawTitleBar(COffsetClippedProxyFrame& frame, int fontHeight) {
    CJDialog& dialog = GetDialog();
    const int unit = fontHeight / 5;
    const int barBottom = fontHeight + 4 * unit;
    const int width = dialog.GetContentWidth();
    // The active title texture decides whether a bar is filled at all, even for an inactive
    // dialog. If only the inactive one is missing, TileTexture draws nothing.
    if (GetStandardWindowTexture(WindowTexture::ActiveTitle)) {
        // Starts 3 pixels in, clear of the dialog's edge. With a font height of 12 it covers rows
        // 3 to 19; without a font barBottom is 0, and the test below skips the empty bar.
        const IRect bar{3, 3, width - 3, barBottom};
        if (bar.left < bar.right && bar.top < bar.bottom && !dialog.IsTransparent()) {
            const CFrame* tile = GetStandardWindowTexture(
                dialog.IsFrameActive() ? WindowTexture::ActiveTitle : WindowTexture::InactiveTitle);
            TileTexture(frame, tile, bar);
        }
    }
    // The title does not depend on the bar texture. For a font height of 12 its y is 5, two units
    // plus one.
    if (CFont* font = dialog.GetFont())
        font->DrawText(frame, dialog.GetWidth() / 2, 2 * unit + 1, dialog.GetTitle(), kAlignCenter,
                       0);
    // The etched line under the bar.
    const int darkRow = barBottom + 1;
    // The dark row and the light row just below it make the line look cut in: rows 21 and 22 for a
    // font height of 12.
    const int lightRow = barBottom + 2;
    const ToolkitState& state = GetToolkitState();
    // At 8 bits per pixel the remap tables shade the pixels already there, but only once they are
    // built. In every other case the two rows are filled with the plain bevel colours.
    if (GetDefaultBitDepth() == 8 && state.greyRemapsBuilt) {
        frame.ApplyRemapTableToRect(1, darkRow, width, darkRow + 1, GetGreyRemap(GreyLevel::Dark));
        frame.ApplyRemapTableToRect(1, lightRow, width, lightRow + 1,
                                    GetGreyRemap(GreyLevel::Light));
        return;
    }
    frame.FillRectLTRB(1, darkRow, width, darkRow + 1, GetBevelColour(BevelShade::Dark));
    frame.FillRectLTRB(1, lightRow, width, lightRow + 1, GetBevelColour(BevelShade::Light));
}
