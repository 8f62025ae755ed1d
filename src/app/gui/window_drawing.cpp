// How the base window draws: children back to front through one offset-and-clip proxy, opacity,
// the first-draw notice, focus and outline marks, titles with their underline and glyph titles,
// bevels, the window textures, and the scrolling model with its automatic scroll bars.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/gui/scroll_bar.h"
#include "app/gui/skin_theme.h"
#include "app/gui/toolkit_state.h"
#include "app/gui/window_texture_blit_type.h"
#include "app/shell_zones.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/frame.h"
#include "frames/proxies/opacity_proxy_frame.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/libraries/object_library.h"
#include "pixels/blit_type.h"
#include "pixels/blit_type_list.h"
#include "pixels/palette.h"
#include "shapes/fonts/font.h"

namespace {

// Pixels a bar takes from the window: a vertical bar takes them from the right edge, a horizontal
// one from the bottom. The sizing, placing and range sums below all have to use this one value to
// agree.
constexpr int kBarSize = kScrollBarThickness;

// The grey levels of the 8-bit bevel tables, as lightness factors out of 128.
constexpr int kGreyLevels[4] = {40, 80, 200, 245};
// The remap tables cover the palette but its transparent entry 0.
constexpr int kFirstRemapEntry = 1;
constexpr int kLastRemapEntry = 255;

// A disabled title fades its blit types to these alphas for the call.
constexpr float kFadedMaskAlpha = 0.4f;
constexpr float kFadedBlackBiasAlpha = 0.6f;

// Entry i fills textures[i], and that array is later read by WindowTexture value, so the order
// here must match the enumeration.
const char* const kTextureNames[4] = {"Window Texture", "Window Title Tile",
                                      "Inactive Window Texture", "Inactive Window Title Tile"};

// Returns null when there is no library, no item of that name, or the item is not a CFrame.
// Callers must therefore expect a missing texture.
CFrame* LoadTexture(ObjectLibraryBase* library, const char* name) {
    if (!library)
        return nullptr;
    const int index = library->Find(name, VirtualArray::kNoHint);
    if (index == VirtualArray::kNotFound)
        return nullptr;
    // Textures stay loaded for the life of the process.
    library->SetItemLocked(static_cast<std::uint32_t>(index), true);
    CObject* object = library->LoadItem(static_cast<std::uint32_t>(index));
    // The kind check guards the static_cast below: an item found under a texture name may still be
    // some other class of object.
    if (!object || !object->IsKindOf(CFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CFrame*>(object);
}

// The shades are pure white or black and differ only in alpha, so a bevel tints whatever is
// already drawn under it.
void SetNormalBevelColours(std::array<ColorValue, 4>& bevel) {
    bevel[static_cast<int>(BevelShade::Light)] = ColorValue(255, 255, 255, 24);
    bevel[static_cast<int>(BevelShade::StrongLight)] = ColorValue(255, 255, 255, 48);
    bevel[static_cast<int>(BevelShade::Dark)] = ColorValue(0, 0, 0, 128);
    bevel[static_cast<int>(BevelShade::StrongDark)] = ColorValue(0, 0, 0, 160);
}

// Each alpha is half its normal counterpart, such as 24 to 12 and 160 to 80. Keep the two sets in
// step when changing one.
void SetFadedBevelColours(std::array<ColorValue, 4>& bevel) {
    bevel[static_cast<int>(BevelShade::Light)] = ColorValue(255, 255, 255, 12);
    bevel[static_cast<int>(BevelShade::StrongLight)] = ColorValue(255, 255, 255, 24);
    bevel[static_cast<int>(BevelShade::Dark)] = ColorValue(0, 0, 0, 64);
    bevel[static_cast<int>(BevelShade::StrongDark)] = ColorValue(0, 0, 0, 80);
}

// Restores a blit type's alpha when the scope ends, whatever path leaves it.
class BlitAlphaScope {
public:
    // The blit type is looked up by name and shared, so the new alpha affects every user of that
    // type until the scope ends. An unknown name leaves m_Type null and the scope does nothing.
    BlitAlphaScope(const char* name, float alpha) : m_Type(FindBlitType(name)) {
        if (m_Type) {
            m_Saved = m_Type->GetAlpha();
            m_Type->SetAlpha(alpha);
        }
    }
    ~BlitAlphaScope() {
        if (m_Type)
            m_Type->SetAlpha(m_Saved);
    }
    // A copy would write the saved alpha back a second time, at the end of its own life.
    BlitAlphaScope(const BlitAlphaScope&) = delete;
    BlitAlphaScope& operator=(const BlitAlphaScope&) = delete;

private:
    CBlitType* m_Type;
    float m_Saved = CBlitType::kOpaqueAlpha;
};

// A new target resets the proxy's clip; the clip of the window being drawn must stay.
void SetTargetKeepingClip(COffsetClippedProxyFrame& proxy, CFrameInterface* target) {
    // The clip has to be read before SetTarget, because afterwards the old one is gone.
    const IRect clip = proxy.GetRect();
    proxy.SetTarget(target);
    proxy.SetClipRect(clip);
}

// Puts an opacity proxy between the drawing proxy and its target for one child's drawing.
class OpacityScope {
public:
    // An opacity of exactly 1 leaves m_Opacity null, which also tells the destructor that there is
    // nothing to put back. Any other value, 0 included, adds the extra proxy.
    OpacityScope(COffsetClippedProxyFrame& proxy, float opacity) : m_Proxy(proxy) {
        if (opacity == 1.0f)
            return;
        m_Target = proxy.GetTarget();
        m_Opacity = std::make_unique<COpacityProxyFrame>(m_Target, opacity);
        SetTargetKeepingClip(proxy, m_Opacity.get());
    }
    // The destructor body runs before the members are destroyed, so the drawing proxy is back on
    // its old target before the opacity proxy it pointed to is freed.
    ~OpacityScope() {
        if (m_Opacity)
            SetTargetKeepingClip(m_Proxy, m_Target);
    }
    OpacityScope(const OpacityScope&) = delete;
    OpacityScope& operator=(const OpacityScope&) = delete;

private:
    COffsetClippedProxyFrame& m_Proxy;
    // Borrowed from the drawing proxy and not owned; it must outlive the scope.
    CFrameInterface* m_Target = nullptr;
    std::unique_ptr<COpacityProxyFrame> m_Opacity;
};

// What DrawChild changes on the shared proxy and must put back for the next sibling. The target is
// not held here because OpacityScope restores that itself.
struct ProxyState {
    std::int32_t offsetX;
    std::int32_t offsetY;
    IRect clip;
};

// Draws three special titles as small marks around (x, y) and reports through drawn whether it
// did, so that the caller skips the text. The arrows are a four-pixel column from y - 2 to y + 1
// with one pixel on either side, at y - 1 for the up arrow and at y for the down arrow.
void DrawGlyphTitle(CFrameInterface& frame, const DString& title, int x, int y,
                    const ColorValue& colour, bool& drawn) {
    drawn = true;
    if (title == "/\\") {
        const IntPoint pixels[] = {{x, y - 2}, {x, y - 1},     {x, y},
                                   {x, y + 1}, {x - 1, y - 1}, {x + 1, y - 1}};
        for (IntPoint p : pixels)
            frame.SetPixel(p.x, p.y, colour);
    } else if (title == "\\/") {
        const IntPoint pixels[] = {{x, y - 2}, {x, y - 1}, {x, y},
                                   {x, y + 1}, {x - 1, y}, {x + 1, y}};
        for (IntPoint p : pixels)
            frame.SetPixel(p.x, p.y, colour);
    } else if (title == "><") {
        frame.DrawLine(x - 3, y - 2, x + 1, y + 2, colour);
        frame.DrawLine(x + 1, y - 2, x - 3, y + 2, colour);
    } else {
        drawn = false;
    }
}

// One-pixel edges on the rectangle, shrinking it by a pixel per pass; a pass stops early once
// the rectangle is too small for a bevel.
template <typename DrawEdge>
void DrawBevelPasses(const IRect& rect, std::uint32_t sides, int thickness, int minimumSize,
                     DrawEdge drawEdge) {
    // The size is tested before each pass, on the already shrunken rectangle. With a minimum of 3,
    // a 10 by 5 rectangle gets one pass, then measures 8 by 3 and stops, even if the thickness is
    // 2.
    IRect r = rect;
    for (int pass = 0; pass < thickness; ++pass) {
        if (r.Width() <= minimumSize || r.Height() <= minimumSize)
            break;
        if (sides & BevelSide::Top)
            drawEdge(IRect{r.left, r.top, r.right, r.top + 1}, true);
        if (sides & BevelSide::Left)
            drawEdge(IRect{r.left, r.top, r.left + 1, r.bottom}, true);
        // The right edge ends a pixel above the bottom, which leaves the lower right corner to the
        // bottom edge; that one in turn starts a pixel in and leaves the lower left corner to the
        // left edge.
        if (sides & BevelSide::Right)
            drawEdge(IRect{r.right - 1, r.top + 1, r.right, r.bottom - 1}, false);
        if (sides & BevelSide::Bottom)
            drawEdge(IRect{r.left + 1, r.bottom - 1, r.right, r.bottom}, false);
        r = IRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
}

}  // namespace

// --- Toolkit-wide drawing state -------------------------------------------------------------

void BuildWindowDrawingState() {
    // The work is done once per process state. The texture library must be set before the first
    // call, since a later call returns at once and does not try the textures again.
    ToolkitState& state = GetToolkitState();
    if (state.drawingStateBuilt)
        return;
    state.drawingStateBuilt = true;
    ObjectLibraryBase* library = state.textureLibrary;
    for (int i = 0; i < 4; ++i)
        state.textures[static_cast<std::size_t>(i)] = LoadTexture(library, kTextureNames[i]);
    // The inactive textures fall back to the active ones.
    auto& t = state.textures;
    // This must follow the loading loop. If the active texture is missing too, the slot stays
    // null, so the fallback does not promise a texture.
    if (!t[static_cast<int>(WindowTexture::Inactive)])
        t[static_cast<int>(WindowTexture::Inactive)] = t[static_cast<int>(WindowTexture::Active)];
    if (!t[static_cast<int>(WindowTexture::InactiveTitle)])
        t[static_cast<int>(WindowTexture::InactiveTitle)] =
            t[static_cast<int>(WindowTexture::ActiveTitle)];
    SetNormalBevelColours(state.bevel);
    // The remap tables are built only for an 8-bit default depth; DrawBevel checks greyRemapsBuilt
    // as well as the depth before it uses them.
    if (GetDefaultBitDepth() == 8) {
        for (int i = 0; i < 4; ++i) {
            state.greyRemaps[static_cast<std::size_t>(i)].BuildLightnessRemap(
                GetGamePalette(), kGreyLevels[i], kFirstRemapEntry, kLastRemapEntry,
                kFirstRemapEntry, kLastRemapEntry, nullptr);
        }
        state.greyRemapsBuilt = true;
    }
}

// The tables hold useful content only once greyRemapsBuilt is set.
const Palette& GetGreyRemap(GreyLevel level) {
    return GetToolkitState().greyRemaps[static_cast<std::size_t>(level)];
}

// Can return null when neither the texture nor its fallback was loaded; the drawing code tests for
// that.
CFrame* GetStandardWindowTexture(WindowTexture which) {
    return GetToolkitState().textures[static_cast<std::size_t>(which)];
}

const ColorValue& GetBevelColour(BevelShade shade) {
    return GetToolkitState().bevel[static_cast<std::size_t>(shade)];
}

// Switches the one set of colours that all windows share, and it stays switched until the next
// call. Only the blended bevels read it; the 8-bit remap tables do not change.
void SetBevelColoursFaded(bool faded) {
    if (faded)
        SetFadedBevelColours(GetToolkitState().bevel);
    else
        SetNormalBevelColours(GetToolkitState().bevel);
}

// Only raises a flag. It stays up while the tree draws, so that any window can ask
// WasWindowCacheFlushed, and is lowered when a window without a parent finishes Draw.
void FlushAllCachedWindows() {
    ProfileZoneScope zone(GetShellZone(ShellZone::FlushAllCachedWindows));
    GetToolkitState().flushed = true;
}

bool WasWindowCacheFlushed() {
    return GetToolkitState().flushed;
}

// --- Drawing the tree -----------------------------------------------------------------------

void CJWindow::SetUpContentProxy(COffsetClippedProxyFrame& proxy) const {
    // The offset is the content coordinate that lies at the target's origin. For a window at
    // screen x 100 scrolled by 20 it is -80, which puts content x 20 on the window's left edge.
    proxy.SetOffset(GetScrollX() - m_ScreenRect.left, GetScrollY() - m_ScreenRect.top);
    proxy.SetClipRect(m_ContentClip);
}

void CJWindow::Draw(COffsetClippedProxyFrame& frame) {
    // The sibling list runs front to back, so walking it from the last child lets earlier siblings
    // paint over later ones.
    for (CJWindow* child = m_LastChild; child; child = child->m_PrevSibling)
        DrawChild(child, frame);
    // With only one bar there is no uncovered square, as that bar runs to the window's edge.
    if (m_Scroll && m_Scroll->vertical && m_Scroll->horizontal)
        DrawScrollCorner(frame);
    // The flag may drop only at the root and after its children, or windows drawn later in the
    // same pass would miss the flush.
    if (!m_Parent)
        GetToolkitState().flushed = false;
}

void CJWindow::DrawChild(CJWindow* child, COffsetClippedProxyFrame& frame) {
    // The notice comes before the visibility test, so a hidden child gets it too. The flag is set
    // before the call, so that a nested draw cannot send it twice.
    if (!child->m_FirstDrawNotified) {
        child->m_FirstDrawNotified = true;
        child->OnChildCommand(nullptr, NotifyCode::FirstDraw);
    }
    // The test covers a child that lies wholly left of or above the origin, or whose visible
    // rectangle is empty there.
    const IRect& visible = child->m_VisibleRect;
    if (!child->IsShown() || visible.right <= 0 || visible.bottom <= 0)
        return;
    // Saved before the child's own offset and clip replace them, and put back at the end whichever
    // marks were drawn.
    const ProxyState saved{frame.GetOffsetX(), frame.GetOffsetY(), frame.GetRect()};
    child->SetUpContentProxy(frame);
    {
        OpacityScope opacity(frame, child->m_Opacity);
        child->Draw(frame);
    }
    // Marks come after the opacity scope has closed, so they are not faded with the child. The
    // focus mark takes precedence over the outline, and both use this window's colours, not the
    // child's.
    if (child->m_TabStop || child->m_Outlined) {
        if (child->m_Active && IsKeyboardFocusVisible()) {
            // The proxy still carries the child's offset and clip. The mark is in this window's
            // coordinates and reaches a pixel outside the child, so the child's clip would cut it
            // off.
            SetUpContentProxy(frame);
            child->DrawFocusMark(frame, m_Colours[3]);
        } else if (child->m_Outlined) {
            SetUpContentProxy(frame);
            child->DrawFocusMark(frame, m_Colours[5]);
        }
    }
    frame.SetOffset(saved.offsetX, saved.offsetY);
    frame.SetClipRect(saved.clip);
}

void CJWindow::DrawScrollCorner(COffsetClippedProxyFrame& frame) {
    CFrame* texture = GetWindowTexture();
    if (!texture)
        return;
    // The scroll position is added because the proxy subtracts it again; the corner thus stays
    // fixed while the content moves.
    const int sx = GetScrollX();
    const int sy = GetScrollY();
    IRect destination{GetLeftInset() + GetClientWidth() + sx,
                      GetTopInset() + GetClientHeight() + sy, GetWidth() + sx, GetHeight() + sy};
    // Source equals destination, as in FillWithWindowTexture, so the corner continues the same
    // texture pattern without a seam.
    IRect source = destination;
    frame.Blit(*texture, source, destination, GetWindowTextureBlitType());
}

// m_Rect is relative to the parent, so the proxy must be set up for the parent's content when this
// is called.
void CJWindow::DrawFocusMark(COffsetClippedProxyFrame& frame, const ColorValue& colour) {
    const IRect grown{m_Rect.left - 1, m_Rect.top - 1, m_Rect.right + 1, m_Rect.bottom + 1};
    frame.DrawRectOutline(grown, colour);
}

void CJWindow::FillWithWindowTexture(CFrameInterface& frame, const IRect& rect) const {
    if (m_Transparent)
        return;
    if (CFrame* texture = GetWindowTexture()) {
        IRect source = rect;
        IRect destination = rect;
        frame.Blit(*texture, source, destination, GetWindowTextureBlitType());
    }
}

// The theme is asked first; a null answer from it falls through to the standard texture for the
// active or inactive state, which may be null as well.
CFrame* CJWindow::GetWindowTexture() const {
    if (m_Theme) {
        if (CFrame* texture = m_Theme->GetWindowTexture(*this))
            return texture;
    }
    return GetStandardWindowTexture(IsFrameActive() ? WindowTexture::Active
                                                    : WindowTexture::Inactive);
}

// --- Titles ---------------------------------------------------------------------------------

void CJWindow::DrawTitleText(CFrameInterface& frame, int x, int y, int alignment) {
    // The optionals stay empty for a normal title. Otherwise they hold the lowered alphas until
    // the function returns, including the early return after a glyph title.
    const bool normal = IsEnabled() && !IsGreyed();
    std::optional<BlitAlphaScope> fadedMask;
    std::optional<BlitAlphaScope> fadedBias;
    if (!normal) {
        fadedMask.emplace("Transparent Mask", kFadedMaskAlpha);
        fadedBias.emplace("Blend Black Bias", kFadedBlackBiasAlpha);
    }

    bool glyph = false;
    // This precedes alignment on purpose: glyph titles are placed around the given point and need
    // no font.
    DrawGlyphTitle(frame, m_Title, x, y, m_Colours[2], glyph);
    if (glyph || m_Title.IsEmpty() || !m_Font)
        return;

    // Alignment 1 centres the text on x and 2 ends it there; any other value starts it at x.
    // Centred text 80 pixels wide moves left by 40.
    if (alignment == 1)
        x -= static_cast<int>(m_Font->GetMultiLineTextWidth(m_Title) / 2u);
    else if (alignment == 2)
        x -= static_cast<int>(m_Font->GetTextWidth(m_Title));

    if (normal && HasUnderline())
        DrawUnderline(frame, x, y);
    m_Font->DrawMultiLineText(frame, x, y, m_Title, 0, 0, nullptr);
}

// Needs a font, which DrawTitleText has checked, and the x it has already aligned.
void CJWindow::DrawUnderline(CFrameInterface& frame, int x, int y) {
    const CBlitType* mask = FindBlitType("Transparent Mask");
    const float maskAlpha = mask ? mask->GetAlpha() : CBlitType::kOpaqueAlpha;
    const ColorValue& accent = m_Colours[2];
    // The line takes its alpha from the mask blit type so that it matches the text: 0.5 gives 127.
    // An unknown type counts as opaque.
    const ColorValue colour(accent.GetRed(), accent.GetGreen(), accent.GetBlue(),
                            static_cast<int>(maskAlpha * 255.0f));
    const int left = x + static_cast<int>(m_Font->GetTextWidth(m_Title, m_UnderlineStart)) + 1;
    // Clamped to the last pixel row, so that a tight window still shows the line.
    const int top = std::min(y + m_Font->GetLineHeight() + m_TextMargin / 2, GetHeight() - 1);
    // Starting at -2, together with the + 1 in left, insets the line by a pixel at both ends: one
    // character 7 pixels wide gets a 5-pixel line.
    int width = -2;
    // Stops at the end of the title, so an underline range that outlasts a shortened title reads
    // no character beyond it.
    const int end = std::min(m_UnderlineStart + m_UnderlineLength, m_Title.GetLength());
    for (int i = m_UnderlineStart; i < end; ++i)
        width += static_cast<int>(m_Font->GetCharWidth(m_Title.GetAt(i)));
    frame.FillRect(IRect{left, top, left + width, top + 1}, colour);
}

// --- Bevels ---------------------------------------------------------------------------------

void CJWindow::DrawBevel(CFont* font, CFrameInterface& frame, const IRect& rect,
                         const ColorValue& /*a*/, const ColorValue& /*b*/, bool raised,
                         std::uint32_t sides, bool strong) {
    if (!font)
        return;
    // The font serves only to scale the bevel: a height of 12 gives 2 pixels, and a height below 5
    // gives none.
    const int thickness = static_cast<int>(font->GetHeight() / 5);
    if (thickness == 0)
        return;
    const ToolkitState& state = GetToolkitState();
    if (GetDefaultBitDepth() == 8 && state.greyRemapsBuilt) {
        // Raised bevels light the top and left; sunken ones darken them.
        GreyLevel topLeft = raised ? GreyLevel::Light : GreyLevel::Dark;
        GreyLevel bottomRight = raised ? GreyLevel::Dark : GreyLevel::Light;
        if (strong) {
            topLeft = raised ? GreyLevel::Lightest : GreyLevel::Darkest;
            bottomRight = raised ? GreyLevel::Darkest : GreyLevel::Lightest;
        }
        DrawBevelPasses(rect, sides, thickness, 2, [&](const IRect& edge, bool first) {
            frame.ApplyRemapTableToRect(edge.left, edge.top, edge.right, edge.bottom,
                                        GetGreyRemap(first ? topLeft : bottomRight));
        });
        return;
    }
    // Rejects empty and inverted rectangles before any colour is chosen. The remap path above
    // relies on the size test in DrawBevelPasses instead.
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    const BevelShade light = strong ? BevelShade::StrongLight : BevelShade::Light;
    const BevelShade dark = strong ? BevelShade::StrongDark : BevelShade::Dark;
    // A sunken bevel is a raised one with the two shades swapped, so light appears to fall from
    // the top left in both cases.
    const ColorValue& topLeft = GetBevelColour(raised ? light : dark);
    const ColorValue& bottomRight = GetBevelColour(raised ? dark : light);
    DrawBevelPasses(rect, sides, thickness, 3, [&](const IRect& edge, bool first) {
        frame.FillRectLTRB(edge.left, edge.top, edge.right, edge.bottom,
                           first ? topLeft : bottomRight);
    });
}

// --- Scrolling ------------------------------------------------------------------------------

CJWindow::ScrollRecord& CJWindow::GetScrollRecord() {
    if (!m_Scroll)
        m_Scroll = std::make_unique<ScrollRecord>();
    return *m_Scroll;
}

// Any reference obtained from GetScrollRecord may dangle after this call.
void CJWindow::FreeScrollRecordIfEmpty() {
    if (m_Scroll && m_Scroll->IsEmpty())
        m_Scroll.reset();
}

void CJWindow::SetScrollExtent(int width, int height) {
    ScrollRecord& scroll = GetScrollRecord();
    // Compared before the new values are stored; an unchanged extent then costs no SetRect.
    const bool changed = scroll.extentWidth != width || scroll.extentHeight != height;
    scroll.extentWidth = width;
    scroll.extentHeight = height;
    FreeScrollRecordIfEmpty();
    if (changed)
        SetRect(m_Rect);
}

// Stores the wish first, then pulls each axis back inside its extent. An extent of 0 sets no upper
// limit on that axis.
void CJWindow::SetScrollPosition(int x, int y) {
    ScrollRecord& scroll = GetScrollRecord();
    scroll.x = x;
    scroll.y = y;
    const int verticalBar = scroll.vertical ? kBarSize : 0;
    const int horizontalBar = scroll.horizontal ? kBarSize : 0;
    // With a client width of 190 and an extent of 500, x = 400 would show up to 590, so it becomes
    // 310.
    if (scroll.extentWidth && GetWidth() - verticalBar - GetLeftInset() + x > scroll.extentWidth)
        scroll.x = scroll.extentWidth - GetClientWidth();
    if (scroll.extentHeight &&
        GetHeight() - horizontalBar - GetTopInset() + y > scroll.extentHeight)
        scroll.y = scroll.extentHeight - GetClientHeight();
    // Must follow the upper limit: content smaller than the client area gives a negative position
    // there, such as 100 - 190 = -90, which becomes 0 here.
    scroll.x = std::max(scroll.x, 0);
    scroll.y = std::max(scroll.y, 0);
    FreeScrollRecordIfEmpty();
    SetRect(m_Rect);
}

void CJWindow::SetScrollX(int x) {
    // Skipping an unchanged value avoids the SetRect that SetScrollPosition makes on every call.
    if (x != GetScrollX())
        SetScrollPosition(x, GetScrollY());
}

void CJWindow::SetScrollY(int y) {
    if (y != GetScrollY())
        SetScrollPosition(GetScrollX(), y);
}

void CJWindow::ScrollBy(int dx, int dy) {
    SetScrollPosition(GetScrollX() + dx, GetScrollY() + dy);
}

void CJWindow::EnableScrollBars(bool enable) {
    // Enabling only records the wish; the bars themselves are made in ShowScrollBar.
    if (enable) {
        GetScrollRecord().barsEnabled = true;
        return;
    }
    if (!m_Scroll)
        return;
    m_Scroll->barsEnabled = false;
    RemoveScrollBar(false);
    RemoveScrollBar(true);
    FreeScrollRecordIfEmpty();
}

void CJWindow::RemoveScrollBar(bool vertical) {
    if (!m_Scroll)
        return;
    // A reference to the slot in the record, so that clearing it below clears the member itself.
    CJScrollBar*& bar = vertical ? m_Scroll->vertical : m_Scroll->horizontal;
    if (!bar)
        return;
    // The slot is emptied before Destroy, so code reached from there no longer finds the dying
    // bar. The scroll position is left alone; ShowScrollBar resets it.
    CJScrollBar* doomed = bar;
    bar = nullptr;
    doomed->Destroy();
}

void CJWindow::UpdateScrollBars() {
    if (!m_Scroll)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    const int ew = m_Scroll->extentWidth;
    const int eh = m_Scroll->extentHeight;

    // A vertical bar is also needed when content fits only until the horizontal bar takes its
    // strip. With a 16-pixel bar, a 200 by 100 window and a 250 by 95 extent, 95 + 16 exceeds 100
    // and 250 exceeds 200, so both bars are needed.
    const bool verticalNeeded = eh > h || (eh + kBarSize > h && ew > w);
    const bool horizontalNeeded = ew + (verticalNeeded ? kBarSize : 0) > w;
    const int vn = verticalNeeded ? 1 : 0;
    const int hn = horizontalNeeded ? 1 : 0;
    // A bar shows only where the window leaves room for its arrows and thumb.
    const bool verticalShown = verticalNeeded && w > kBarSize * (1 + hn) && h > kBarSize * (3 + hn);
    const bool horizontalShown =
        horizontalNeeded && h > kBarSize * (1 + vn) && w > kBarSize * (3 + vn);

    ShowScrollBar(true, verticalShown);
    ShowScrollBar(false, horizontalShown);
    // Adding or removing a bar can run other window code, so the record is tested again before
    // use.
    if (!m_Scroll)
        return;
    PlaceScrollBars();
    RangeScrollBars();
}

void CJWindow::ShowScrollBar(bool vertical, bool shown) {
    if (!m_Scroll)
        return;
    CJScrollBar* bar = vertical ? m_Scroll->vertical : m_Scroll->horizontal;
    if (shown && !bar) {
        bar = new CJScrollBar(this, vertical ? CJScrollBar::Orientation::Vertical
                                             : CJScrollBar::Orientation::Horizontal);
        (vertical ? m_Scroll->vertical : m_Scroll->horizontal) = bar;
        // The bar is already in its slot at this point, so a nested update during AddChild finds
        // it and does not create another.
        AddChild(bar, Placement::None, nullptr, 0, 0, PlaceFlag::NoGrow | PlaceFlag::GrowTight);
        bar->Attach(this);
    } else if (!shown && bar) {
        RemoveScrollBar(vertical);
        // The axis without a bar shows its content from the start.
        if (vertical)
            m_Scroll->y = 0;
        else
            m_Scroll->x = 0;
    }
}

// The caller must have checked m_Scroll. The values are copied first because SetRect may lead to
// changes in the record.
void CJWindow::PlaceScrollBars() {
    const int w = GetWidth();
    const int h = GetHeight();
    const int sx = m_Scroll->x;
    const int sy = m_Scroll->y;
    CJScrollBar* vertical = m_Scroll->vertical;
    CJScrollBar* horizontal = m_Scroll->horizontal;
    // In content coordinates, so that the bars stay put while the content scrolls.
    if (vertical) {
        // With a 16-pixel bar, a width of 200 and a scroll of 30, the bar spans 214 to 230 in
        // content terms, which is 184 to 200 in the window. It stops short of the bottom when a
        // horizontal bar is there.
        const IRect r{w - kBarSize + sx, GetTopInset() + sy, w + sx,
                      h - (horizontal ? kBarSize : 0) + sy};
        // SetRect is called only for a real move, which keeps a settled layout from triggering
        // itself again.
        if (!(r == *vertical->GetRect()))
            vertical->SetRect(r);
    }
    if (m_Scroll && horizontal) {
        const IRect r{GetLeftInset() + sx, h - kBarSize + sy, w - (vertical ? kBarSize : 0) + sx,
                      h + sy};
        if (!(r == *horizontal->GetRect()))
            horizontal->SetRect(r);
    }
}

void CJWindow::RangeScrollBars() {
    if (!m_Scroll)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    if (CJScrollBar* vertical = m_Scroll->vertical) {
        // The range is the furthest scroll position that SetScrollPosition accepts. An extent of
        // 500 in a height of 200, less a 16-pixel bar and an inset of 4, leaves 500 - 180 = 320.
        const int range =
            m_Scroll->extentHeight - (h - (m_Scroll->horizontal ? kBarSize : 0) - GetTopInset());
        if (static_cast<int>(vertical->GetMaximum()) != range || vertical->GetMinimum() != 0)
            vertical->SetRange(0, static_cast<float>(range));
        // The value follows the range, so that the bar already has its new limits when it is set;
        // the record is tested again because SetRange may have run other code.
        if (m_Scroll && static_cast<int>(vertical->GetValue()) != m_Scroll->y)
            vertical->SetValue(static_cast<float>(m_Scroll->y), false);
    }
    if (!m_Scroll)
        return;
    if (CJScrollBar* horizontal = m_Scroll->horizontal) {
        const int range =
            m_Scroll->extentWidth - (w - (m_Scroll->vertical ? kBarSize : 0) - GetLeftInset());
        if (static_cast<int>(horizontal->GetMaximum()) != range || horizontal->GetMinimum() != 0)
            horizontal->SetRange(0, static_cast<float>(range));
        if (m_Scroll && static_cast<int>(horizontal->GetValue()) != m_Scroll->x)
            horizontal->SetValue(static_cast<float>(m_Scroll->x), false);
    }
}
