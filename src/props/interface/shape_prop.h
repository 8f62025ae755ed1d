#pragma once
// CPropShape draws a 2D vector path anchored at its position: the inside filled with a colour or
// a texture from a sequence, the outline stroked with a colour or a texture. It owns the path and
// builds the shape renderers on the fly for drawing, editor picking and measuring, and offers the
// operations with which the glyph-shape editing turns, scales and re-centres the path. The layer
// owns it.

#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/prop.h"
#include "shapes/paths/shape2d_path.h"

class CRenderableObject;

class CPropShape : public CProp {
    PARVEL_CLASS(CPropShape, CProp);

public:
    // What the drawn bounds are before anything is drawn.
    static constexpr IRect kNoBounds{-1, -1, 0, 0};

    CPropShape();
    ~CPropShape() override;

    void Update(float dt) override { CProp::Update(dt); }
    void Draw() override;
    void DrawEditor() override;
    bool IntersectsEditorRect(const IRect& rect) const override;
    bool HitTestEditorPoint(const IPoint& point) const override;
    bool IsRecordedForGhost() const override { return false; }

    // What the shape editor reads and writes.
    virtual const Shape2DPath& GetShapePath() const { return m_Shape; }
    virtual void SetShapePath(const Shape2DPath& path) { m_Shape.CopyFrom(path); }

    // No points, or one point too thin or too faint to show.
    bool IsInvisible() const;
    // About the prop's position, by radians, with the fast table.
    void RotatePoints(float angle);
    void ScalePoints(float factor);
    // Moves the points' centre onto the prop's position, moving the prop so that nothing shifts
    // on screen (the texture neither, when it moves with the prop).
    void Recenter();
    // The screen rectangle the fill and the outline cover; kNoBounds with neither.
    void GetDrawnBounds(IRect& out) const;
    // The fill, then the outline, into the frame.
    void Render(CFrameInterface& frame) const;

    void SetFill(const ColorValue& colour, ListIndex texture);
    void SetOutline(const ColorValue& colour, float width, ListIndex texture);
    // The colours and the width alone, the textures kept.
    void SetFillColor(const ColorValue& colour) { SetFill(colour, m_FillTexture); }
    void SetOutlineColor(const ColorValue& colour) {
        SetOutline(colour, m_OutlineWidth, m_OutlineTexture);
    }
    void SetOutlineWidth(float width) { SetOutline(m_OutlineColor, width, m_OutlineTexture); }
    const IPoint& GetTextureOffset() const { return m_TextureOffset; }
    const ColorValue& GetFillColor() const { return m_FillColor; }
    ListIndex GetFillTexture() const { return m_FillTexture; }
    const ColorValue& GetOutlineColor() const { return m_OutlineColor; }
    float GetOutlineWidth() const { return m_OutlineWidth; }
    ListIndex GetOutlineTexture() const { return m_OutlineTexture; }

private:
    struct Renderers {
        std::unique_ptr<CRenderableObject> fill;
        std::unique_ptr<CRenderableObject> outline;
    };
    Renderers BuildRenderers() const;
    // The drawn bounds lie off the 800 x 600 screen, where only the icon can be picked.
    bool AreBoundsOffScreen(const IRect& bounds) const;

    Shape2DPath m_Shape;
    ListIndex m_FillTexture = 0;
    ColorValue m_FillColor{255, 255, 255, 255};
    bool m_AdditiveFill = false;
    IPoint m_TextureOffset{0, 0};
    bool m_TextureRelativeToProp = true;
    bool m_ReflectTexture = false;
    ListIndex m_OutlineTexture = 0;
    ColorValue m_OutlineColor{255, 255, 255, 255};
    bool m_AdditiveOutline = false;
    float m_OutlineWidth = 1.0f;
};

// The shape a new shape prop starts with: a leaf of two curves and a line.
const Shape2DPath& GetDefaultPropShape();
