#pragma once
// CParvelPrimitive: one elementary polygon of the board. It is a cell of a grid, an entry of a
// glyph's list of primitives to fill, a primitive of the board of the level in progress, or a
// primitive of a piece. It is a prop so that its owners can save, draw and edit it, but it never
// stands in a layer of its own: grids, glyphs, board records and pieces own their primitives and
// call their drawing and tests.
//
// A primitive knows where it lies on its grid (grid type, U, V, W), its kind (the index of its
// primitive style sheet), its board position and angle, its outline built from the sheet's
// corners, its grid neighbours (filled in for grid cells only) and its depth: how many layers of
// pieces must still be placed on it before it counts as filled.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/board/grid_types.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/prop.h"
#include "shapes/polygons/polygon2d.h"

class Shape2DCoverageShelf;
class CPropParvelShape;
class CPropParvelShapePrimitiveStyleSheet;

// How a primitive draws itself: the value of "Debug/Primitive Type".
enum class PrimitiveKind : std::uint32_t {
    kNothing = 0,         // copies kept in a glyph's list
    kGridCell = 1,        // a faint outline
    kPiece = 2,           // filled and outlined in fixed colours
    kShapeSequence = 3,   // a frame of the sheet's "Shape Sequence" by direction
    kBoardOpen = 4,       // filled by remaining depth, outlined as open
    kBoardEdit = 5,       // as kBoardOpen
    kRevealSequence = 6,  // frame 0 of "After Reveal Main Sequence"
    kColorFill = 7,       // filled with the primitive's colour
    kLightningPiece = 8,  // as kShapeSequence
};

class CParvelPrimitive : public CProp {
    PARVEL_CLASS(CParvelPrimitive, CProp);

public:
    // Depths from files are held to this.
    static constexpr std::int32_t kMaxPlayableDepth = 10;

    CParvelPrimitive();
    ~CParvelPrimitive() override;

    // Rebuilds the outline when it is dirty.
    void Update(float dt) override;
    void Draw() override;

    // --- Where and what it is -------------------------------------------------------------------
    void SetGridPosition(std::uint32_t gridType, std::uint32_t u, std::uint32_t v, std::uint32_t w);
    void SetGridPosition(const GridPosition& position);
    GridPosition GetGridPosition() const { return {m_GridType, m_U, m_V, m_W}; }
    std::uint32_t GetGridType() const { return m_GridType; }
    std::uint32_t GetU() const { return m_U; }
    std::uint32_t GetV() const { return m_V; }
    std::uint32_t GetW() const { return m_W; }
    // Same U, V and W; the grid type is not compared.
    bool IsAtGridPosition(std::uint32_t u, std::uint32_t v, std::uint32_t w) const {
        return m_U == u && m_V == v && m_W == w;
    }

    void SetPrimitiveType(PrimitiveKind kind) { m_PrimitiveType = static_cast<ListIndex>(kind); }
    PrimitiveKind GetPrimitiveType() const { return static_cast<PrimitiveKind>(m_PrimitiveType); }
    // Setting the sheet or the angle leaves the outline as it was until RebuildOutline.
    void SetStyleSheetIndex(ListIndex index) { m_StyleSheetIndex = index; }
    ListIndex GetStyleSheetIndex() const { return m_StyleSheetIndex; }
    // The library's entry of the index (entry 0 for an index past the end; null when empty).
    CPropParvelShapePrimitiveStyleSheet* GetStyleSheet() const;
    void SetColor(const ColorValue& colour) { m_Color = colour; }
    const ColorValue& GetColor() const { return m_Color; }

    // The board position, the reference point of the outline.
    using CProp::SetPosition;
    void SetPosition(float x, float y) { m_Position = {x, y}; }
    FPoint* GetPosition() { return &m_Position; }
    const FPoint* GetPosition() const { return &m_Position; }
    void SetAngle(float degrees) { m_Angle = degrees; }
    float GetAngle() const { return m_Angle; }

    // --- Outline --------------------------------------------------------------------------------
    // Builds the outline from the sheet's corners and the angle, in place.
    void RebuildOutline();
    void MarkOutlineDirty() { m_OutlineDirty = true; }
    bool IsOutlineDirty() const { return m_OutlineDirty; }
    // The outline relative to the position, rebuilt first when dirty.
    const Polygon2D& GetOutline();
    bool ContainsPoint(const FPoint& point);
    // The outline's corners, the closing repeat not counted.
    std::uint32_t GetCornerCount() const;
    // How far the outline reaches above and below the position, in whole pixels.
    float GetExtentAbove() const;
    float GetExtentBelow() const;

    // --- Neighbours (grid cells) ----------------------------------------------------------------
    void ClearNeighbours() { m_Neighbours.clear(); }
    // Null entries stand for neighbours outside the grid, so that lists of one kind of cell have
    // one length.
    void AddNeighbour(CParvelPrimitive* neighbour) { m_Neighbours.push_back(neighbour); }
    std::uint32_t GetNeighbourCount() const {
        return static_cast<std::uint32_t>(m_Neighbours.size());
    }
    CParvelPrimitive* GetNeighbour(std::uint32_t index) const { return m_Neighbours[index]; }

    // --- Depth ----------------------------------------------------------------------------------
    std::int32_t GetPlayableDepth() const { return m_PlayableDepth; }
    void SetPlayableDepth(std::int32_t depth) { m_PlayableDepth = depth; }
    // One layer less, copied into the piece's played depth; true when the primitive is now filled.
    bool FillOneLayer(CPropParvelShape& shape);
    void AddOneLayer() { ++m_PlayableDepth; }
    float GetAlphaFactor() const { return m_AlphaFactor; }
    void SetAlphaFactor(float factor) { m_AlphaFactor = factor; }
    float GetPriorityRatio() const { return m_PriorityRatio; }
    void SetPriorityRatio(float ratio) { m_PriorityRatio = ratio; }

    // The placed piece of the glyph over this primitive with the least played depth: the first
    // whose played depth is below 1, else the least (the first of equals); pieces marked for
    // deletion do not count. Null when none covers it.
    CPropParvelShape* FindShallowestShape(std::uint32_t glyph) const;
    // That piece, taken off the board by the level; the caller owns it.
    std::unique_ptr<CPropParvelShape> RemoveShallowestShape(std::uint32_t glyph) const;

    // --- Filling into the screen draw frame -----------------------------------------------------
    // The outline at the position, in a colour word 0xAARRGGBB.
    void FillOutline(std::uint32_t colour);
    // Each absolute corner turned about the pivot by the angle (degrees) and moved by destination.
    void FillOutlineTransformed(std::uint32_t colour, const FPoint& pivot,
                                const FPoint& destination, float angle);
    // The same outline as a line in the colour.
    void OutlineTransformed(const ColorValue& colour, const FPoint& pivot,
                            const FPoint& destination, float angle);

private:
    void DrawSequenceByDirection(CPropParvelShapePrimitiveStyleSheet* sheet);
    void DrawRevealSequence(CPropParvelShapePrimitiveStyleSheet* sheet);
    void DrawOpenPrimitive();
    // With a shelf, the fill's coverage is kept by shape there (a shape drawn again and again).
    void FillPath(const FPoint* corners, std::uint32_t count, std::uint32_t colour,
                  Shape2DCoverageShelf* shelf = nullptr);
    // The absolute corners turned about the pivot and moved by destination; answers their count.
    std::uint32_t TransformedCorners(const FPoint& pivot, const FPoint& destination, float angle,
                                     std::span<FPoint, Polygon2D::kMaxPoints> corners);
    void OutlineAt(const ColorValue& colour);

    std::uint32_t m_GridType = kNoGridValue;
    std::uint32_t m_U = kNoGridValue;
    std::uint32_t m_V = kNoGridValue;
    std::uint32_t m_W = kNoGridValue;
    ColorValue m_Color;
    ListIndex m_StyleSheetIndex = 0;
    FPoint m_Position;
    float m_Angle = 0;
    ListIndex m_PrimitiveType = 0;
    bool m_OutlineDirty = true;
    Polygon2D m_Outline;
    std::vector<CParvelPrimitive*> m_Neighbours;
    std::int32_t m_PlayableDepth = 0;
    float m_AlphaFactor = 1.0f;
    float m_PriorityRatio = 0;
};
