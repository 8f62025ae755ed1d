/*
 * Turns a vector path with its fill and outline settings into short-lived renderer objects, and
 * uses the same construction to draw the shape, to pick it in the editor and to measure it, so the
 * three agree. A part whose colour has zero alpha gets no renderer at all. Editing operations
 * rewrite the path's points in place, and the next build picks up the result. When the measured
 * bounds lie off the screen, the editor methods fall back on the base prop's icon.
 */
#include "props/interface/shape_prop.h"

#include <algorithm>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/playfield_hooks.h"
#include "shapes/paths/shape2d_path_property.h"
#include "shapes/rendering/shape2d_fill_renderer.h"
#include "shapes/rendering/shape2d_outline_renderer.h"
#include "shapes/rendering/shape2d_textured_renderers.h"

// The defaults repeat the member initialisers in the class, so a changed default has to be changed
// in both places.
PARVEL_REGISTER(CPropShape, 1.0f) {
    // The property takes the default path by address, and the constructor itself adds no points.
    r.Add(MakeShape2DPathProperty("Shape", &Self::m_Shape, &GetDefaultPropShape()));
    r.ListItem<&Self::m_FillTexture>("Fill/Fill Texture", GetSequenceLibrary);
    r.Color<&Self::m_FillColor>("Fill/Fill Color").Default(255, 255, 255, 255).WithAlpha();
    r.Bool<&Self::m_AdditiveFill>("Fill/Additive Blend Fill").Default(false);
    r.IntPoint<&Self::m_TextureOffset>("Fill/Texture Offset").Default(0, 0);
    r.Bool<&Self::m_TextureRelativeToProp>("Fill/Texture Relative to Prop").Default(true);
    r.Bool<&Self::m_ReflectTexture>("Fill/Reflect instead of Wrap").Default(false);
    r.ListItem<&Self::m_OutlineTexture>("Outline/Outline Texture", GetSequenceLibrary);
    r.Color<&Self::m_OutlineColor>("Outline/Outline Color").Default(255, 255, 255, 255).WithAlpha();
    r.Bool<&Self::m_AdditiveOutline>("Outline/Additive Blend Outline").Default(false);
    r.Float<&Self::m_OutlineWidth>("Outline/Outline Width").Default(1.0f);
}

namespace {

// A single point shows only as a dot at least this wide and this opaque.
constexpr float kThinnestVisibleDot = 0.25f;
constexpr std::uint8_t kFaintestVisibleDot = 5;
const ColorValue kOpaqueWhite(255, 255, 255, 255);
const ColorValue kSelectionTint(120, 120, 50);
// The screen the editor's off-screen rules measure against.
constexpr std::int32_t kScreenWidth = 800;
constexpr std::int32_t kScreenHeight = 600;

// Null stands for "no texture" (index 0, an unknown sequence or an empty one), and the caller then
// draws in plain colour.
CFrame* TextureFrame(ListIndex sequenceIndex) {
    if (sequenceIndex == 0)
        return nullptr;
    const CSequence* sequence = GetSequenceLibrary().GetByIndex(sequenceIndex);
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return nullptr;
    return sequence->GetFrameForClock();
}

// The smallest rectangle around both: {10, 10, 50, 50} and {8, 12, 52, 48} give {8, 10, 52, 50}.
IRect Union(const IRect& a, const IRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

const Shape2DPath& GetDefaultPropShape() {
    // A function-local static is built on the first call, however early the registration asks for
    // it, and stays alive behind the address handed out.
    static const Shape2DPath shape = [] {
        Shape2DPath path(Shape2DFillRule::NonZero);
        path.MoveTo(50, -50);
        path.QuadCurveTo(0, 0, 50, 50);
        path.LineTo(-50, 50);
        path.CubicCurveTo(-16.66f, 16.66f, -16.66f, -16.66f, -50, -50);
        // The last curve ends at (-50, -50), so closing adds the straight edge back to the start
        // at (50, -50).
        path.ClosePolygon();
        return path;
    }();
    return shape;
}

CPropShape::CPropShape() : m_Shape(Shape2DFillRule::NonZero) {}
CPropShape::~CPropShape() = default;

// Blending, texture offset and reflection stay as they are. The colour-only setter passes the
// current texture back through here.
void CPropShape::SetFill(const ColorValue& colour, ListIndex texture) {
    m_FillColor = colour;
    m_FillTexture = texture;
}

void CPropShape::SetOutline(const ColorValue& colour, float width, ListIndex texture) {
    m_OutlineColor = colour;
    m_OutlineWidth = width;
    m_OutlineTexture = texture;
}

// The renderers point at m_Shape and hold the position of this moment, so they must not outlive
// the prop or be kept across a move; callers build a new set for each use.
CPropShape::Renderers CPropShape::BuildRenderers() const {
    Renderers renderers;
    FPoint position;
    GetCurrentPosition(position);
    if (m_FillColor.GetAlpha() != 0) {
        if (CFrame* texture = TextureFrame(m_FillTexture)) {
            auto textured = std::make_unique<CShape2DTexturedShapeRenderer>();
            textured->m_Texture = texture;
            textured->m_Path = &m_Shape;
            IPoint offset = m_TextureOffset;
            // The position is cut to whole pixels before it is subtracted: offset 5 with the prop
            // at x 100.7 gives 5 - 100 = -95. Recenter relies on this difference staying the same
            // when the offset and the position grow together.
            if (m_TextureRelativeToProp) {
                offset.x -= static_cast<std::int32_t>(position.x);
                offset.y -= static_cast<std::int32_t>(position.y);
            }
            textured->m_TextureOffsetX = offset.x;
            textured->m_TextureOffsetY = offset.y;
            if (m_ReflectTexture)
                textured->m_Flags |= CShape2DTexturedShapeRenderer::kReflect;
            renderers.fill = std::move(textured);
        } else {
            auto plain = std::make_unique<CShape2DFillRenderer>();
            plain->m_Path = &m_Shape;
            renderers.fill = std::move(plain);
        }
        // Set after the branches because the textured fill takes the colour and the blend flag
        // too.
        renderers.fill->m_Color = m_FillColor;
        if (m_AdditiveFill)
            renderers.fill->m_Flags |= CRenderableObject::kAdditive;
    }
    if (m_OutlineColor.GetAlpha() != 0) {
        if (CFrame* texture = TextureFrame(m_OutlineTexture)) {
            auto textured = std::make_unique<CShape2DTexturedOutlineRenderer>();
            textured->m_Texture = texture;
            textured->m_Path = &m_Shape;
            // For a textured outline the width serves as a scale, both along the path and across
            // it; the plain outline takes it as its width.
            textured->m_LengthScale = m_OutlineWidth;
            textured->m_ThicknessScale = m_OutlineWidth;
            renderers.outline = std::move(textured);
        } else {
            auto plain = std::make_unique<CShape2DOutlineRenderer>();
            plain->m_Path = &m_Shape;
            plain->m_Width = m_OutlineWidth;
            renderers.outline = std::move(plain);
        }
        renderers.outline->m_Color = m_OutlineColor;
        if (m_AdditiveOutline)
            renderers.outline->m_Flags |= CRenderableObject::kAdditive;
    }
    // Either pointer may be null, as a part with zero alpha was not built.
    for (CRenderableObject* renderer : {renderers.fill.get(), renderers.outline.get()}) {
        if (renderer != nullptr) {
            renderer->m_X = position.x;
            renderer->m_Y = position.y;
        }
    }
    return renderers;
}

void CPropShape::Render(CFrameInterface& frame) const {
    Renderers renderers = BuildRenderers();
    if (renderers.fill != nullptr)
        (void)frame.DrawRenderable(*renderers.fill);
    if (renderers.outline != nullptr)
        (void)frame.DrawRenderable(*renderers.outline);
}

void CPropShape::Draw() {
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        Render(*screen);
}

// With one point only the outline counts, not the fill: width 0.25 with alpha 5 still shows, alpha
// 4 does not. Two or more points count as visible whatever their colours.
bool CPropShape::IsInvisible() const {
    const std::uint32_t points = m_Shape.GetPointCount();
    if (points == 0)
        return true;
    return points == 1 && (m_OutlineWidth < kThinnestVisibleDot ||
                           m_OutlineColor.GetAlpha() < kFaintestVisibleDot);
}

// The points are overwritten, so the rounding of repeated turns adds up in the path.
void CPropShape::RotatePoints(float angle) {
    float sine = 0;
    float cosine = 0;
    FastSinCos(angle, &sine, &cosine);
    for (std::uint32_t i = 0; i < m_Shape.GetPointCount(); ++i) {
        // A copy, since both new coordinates need the old x and y.
        const FloatPoint p = m_Shape.GetPoints()[i];
        m_Shape.SetPoint(i, {p.x * cosine - p.y * sine, p.x * sine + p.y * cosine});
    }
}

// Scales about the prop's position and leaves the outline width and the texture offset alone. A
// factor of 0 puts all points together and cannot be undone by another call.
void CPropShape::ScalePoints(float factor) {
    for (std::uint32_t i = 0; i < m_Shape.GetPointCount(); ++i) {
        const FloatPoint p = m_Shape.GetPoints()[i];
        m_Shape.SetPoint(i, {p.x * factor, p.y * factor});
    }
}

// Example: points from x 0 to 100 have their centre at 50 and become -50 to 50, while a prop at
// 200 moves to 250. The left edge is drawn at 250 - 50 = 200, where it was before.
void CPropShape::Recenter() {
    constexpr float kFar = 9e9f;
    FloatPoint lowest{kFar, kFar};
    FloatPoint highest{-kFar, -kFar};
    for (const FloatPoint& p : m_Shape.GetPoints()) {
        lowest = {std::min(lowest.x, p.x), std::min(lowest.y, p.y)};
        highest = {std::max(highest.x, p.x), std::max(highest.y, p.y)};
    }
    // Without points the extremes are still the starting values, so the path, the texture offset
    // and the position are left untouched.
    if (m_Shape.GetPointCount() == 0)
        return;
    const FloatPoint centre{(lowest.x + highest.x) / 2, (lowest.y + highest.y) / 2};
    for (std::uint32_t i = 0; i < m_Shape.GetPointCount(); ++i) {
        const FloatPoint p = m_Shape.GetPoints()[i];
        m_Shape.SetPoint(i, {p.x - centre.x, p.y - centre.y});
    }
    // BuildRenderers subtracts the position from the offset, so the offset has to grow by the same
    // amount for the texture to stay put: 0 - 200 before, 50 - 250 after.
    if (m_TextureRelativeToProp) {
        m_TextureOffset.x += static_cast<std::int32_t>(centre.x);
        m_TextureOffset.y += static_cast<std::int32_t>(centre.y);
    }
    FPoint current;
    GetCurrentPosition(current);
    const FPoint moved{current.x + centre.x, current.y + centre.y};
    // Both positions receive the same point; BuildRenderers reads the current one.
    SetCurrentPosition(moved);
    SetPosition(moved);
}

void CPropShape::GetDrawnBounds(IRect& out) const {
    out = kNoBounds;
    Renderers renderers = BuildRenderers();
    if (renderers.fill == nullptr && renderers.outline == nullptr)
        return;
    // Render needs a frame to work against, but only the m_AffectedRect it leaves in the renderer
    // is wanted.
    CFrame probe;
    probe.Create(1, 1, GetDefaultBitDepth());
    // The first rectangle replaces kNoBounds instead of being joined to it, as a union would drag
    // the corner to -1, -1.
    bool found = false;
    for (CRenderableObject* renderer : {renderers.fill.get(), renderers.outline.get()}) {
        if (renderer == nullptr)
            continue;
        // Only measured: the probe is never drawn into.
        renderer->m_Draw = 0;
        (void)renderer->Render(probe);
        out = found ? Union(out, renderer->m_AffectedRect) : renderer->m_AffectedRect;
        found = true;
    }
}

// kNoBounds has its right edge at 0, below 2, so a shape with nothing to draw counts as off the
// screen and keeps an icon to pick.
bool CPropShape::AreBoundsOffScreen(const IRect& bounds) const {
    return bounds.left >= kScreenWidth - 1 || bounds.right < 2 || bounds.top >= kScreenHeight ||
           bounds.bottom < 2;
}

void CPropShape::DrawEditor() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const int pulse = GetEditorSelectionPulse();
    // The highlight fills the path itself, even when the prop's own fill has zero alpha. Its
    // strength follows the pulse: 200 gives alpha 100.
    if (IsSelected() && pulse != 0) {
        CShape2DFillRenderer highlight;
        highlight.m_Path = &m_Shape;
        highlight.m_Color = ColorValue(kSelectionTint.GetRed(), kSelectionTint.GetGreen(),
                                       kSelectionTint.GetBlue(), pulse / 2);
        highlight.m_Flags = CRenderableObject::kAdditive;
        FPoint position;
        GetCurrentPosition(position);
        highlight.m_X = position.x;
        highlight.m_Y = position.y;
        (void)screen->DrawRenderable(highlight);
    }
    IRect bounds;
    GetDrawnBounds(bounds);
    if (GetPlayfieldHooks().IsBoundsDisplayOn())
        screen->DrawRectOutline(bounds, kOpaqueWhite);
    if (AreBoundsOffScreen(bounds))
        CProp::DrawEditor();
}

// Tests the rendered parts, not the bounding rectangle, so a click inside the bounds but beside
// the shape does not pick it there. Only the yes or no of GetPixelAt is used.
bool CPropShape::HitTestEditorPoint(const IPoint& point) const {
    Renderers renderers = BuildRenderers();
    for (CRenderableObject* renderer : {renderers.fill.get(), renderers.outline.get()}) {
        if (renderer != nullptr && renderer->GetPixelAt(point.x, point.y, nullptr))
            return true;
    }
    IRect bounds;
    GetDrawnBounds(bounds);
    return AreBoundsOffScreen(bounds) && CProp::HitTestEditorPoint(point);
}

// Compares bounding rectangles, unlike the point test. The comparisons are strict, so a selection
// starting at x 100 misses bounds that end at 100.
bool CPropShape::IntersectsEditorRect(const IRect& rect) const {
    IRect bounds;
    GetDrawnBounds(bounds);
    if (std::max(bounds.left, rect.left) < std::min(bounds.right, rect.right) &&
        std::max(bounds.top, rect.top) < std::min(bounds.bottom, rect.bottom))
        return true;
    const bool onScreen = bounds.left < kScreenWidth - 1 && bounds.right > 1 &&
                          bounds.top < kScreenHeight - 1 && bounds.bottom > 1;
    return !onScreen && CProp::IntersectsEditorRect(rect);
}
