#pragma once
// Meta shapes: small figures made of several pieces of given kinds at given angles and offsets,
// which the player completes by placing pieces on the board so that they form the figure, at any
// position and in any rotation. A level lists its meta shapes; the level in progress keeps which
// one is current. Meta shapes are content in an object library of their own, which owns them; a
// meta shape owns its elements. The display prop shows the current figure, watches the board for
// it, and when it is formed runs its statement, flashes the pieces and spawns a reward; the layer
// owns the display, and the display owns its prototypes and the pieces it draws.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/statement.h"

class CPropParvelShape;

// One piece of a figure: its kind, angle and place relative to the figure's origin.
class CParvelMetaShapeElement : public CObject {
    PARVEL_CLASS(CParvelMetaShapeElement, CObject);

public:
    ListIndex GetShapeType() const { return m_ShapeType; }
    float GetShapeAngle() const { return m_ShapeAngle; }
    const FloatPoint& GetShapeOffset() const { return m_ShapeOffset; }
    void Set(ListIndex type, float angle, const FloatPoint& offset) {
        m_ShapeType = type;
        m_ShapeAngle = angle;
        m_ShapeOffset = offset;
    }

private:
    ListIndex m_ShapeType = 0;
    float m_ShapeAngle = 0;
    FloatPoint m_ShapeOffset;
};

class CParvelMetaShapeStyleSheet : public CObject {
    PARVEL_CLASS(CParvelMetaShapeStyleSheet, CObject);

public:
    CParvelMetaShapeStyleSheet();
    ~CParvelMetaShapeStyleSheet() override;

    // Drops empty entries of the figure.
    void AfterRead(PointerVisitor* fixUp) override;

    // The grid of the first play set whose kinds hold the first piece's kind; -1 for a figure of
    // no pieces or a kind of no play set.
    std::int32_t GetGridType() const;

    const PropertyArray<std::unique_ptr<CParvelMetaShapeElement>>& GetElements() const {
        return m_pMetaShapeElements;
    }
    // The first element that is not empty; null when there is none.
    const CParvelMetaShapeElement* GetFirstElement() const;
    float GetShapeScale() const { return m_ShapeScale; }
    const FloatPoint& GetPositionOffset() const { return m_PositionOffset; }
    void AddElement(ListIndex type, float angle, const FloatPoint& offset);
    void SetShapeScale(float scale) { m_ShapeScale = scale; }
    void SetPositionOffset(const FloatPoint& offset) { m_PositionOffset = offset; }

private:
    PropertyArray<std::unique_ptr<CParvelMetaShapeElement>> m_pMetaShapeElements;
    float m_ShapeScale = 1.0f;
    FloatPoint m_PositionOffset;
};

class MetaShapeStyleSheetLibrary final : public ObjectLibraryOf<CParvelMetaShapeStyleSheet> {
public:
    static constexpr const char* kTypeName = "MetaShapeStyleSheet";
    static constexpr const char* kListName = "Meta Shapes";
    static constexpr const char* kFolder = "Resources/MetaShapes";
    MetaShapeStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

MetaShapeStyleSheetLibrary& GetMetaShapeStyleSheetLibrary();
// Hands the library its folder; the content set-up calls it after the play-set library's.
void RegisterMetaShapeStyleSheetLibrary();

class CPropParvelMetaShapeDisplay : public CProp {
    PARVEL_CLASS(CPropParvelMetaShapeDisplay, CProp);

public:
    // Two placed pieces stand for one element within this distance (squared) and angle.
    static constexpr float kMatchDistanceSquared = 16.0f;
    static constexpr float kMatchDegrees = 1.0f;

    CPropParvelMetaShapeDisplay();
    ~CPropParvelMetaShapeDisplay() override;

    void Update(float dt) override;
    void Draw() override;

    // The fixed figure, else the level's current one, else the last one shown.
    ListIndex GetMetaShapeIndex() const;
    // The figure shown; a change of the level's figure clears the completed state.
    CParvelMetaShapeStyleSheet* GetMetaShape();
    void ResetCompleted() { m_Completed = false; }
    bool IsCompleted() const { return m_Completed; }
    void SetDrawWhenCompleted(bool draw);
    bool GetDrawWhenCompleted() const { return m_DrawWhenCompleted; }
    std::uint32_t GetDisplayPieceCount() const {
        return static_cast<std::uint32_t>(m_DisplayShapes.size());
    }
    CPropParvelShape* GetDisplayPiece(std::uint32_t index) const {
        return m_DisplayShapes[index].get();
    }

    // Whether the figure stands on the board; records where.
    bool IsMetaShapeCompleted();

private:
    // A piece placed on a glyph as a walk over the figure compares it: what it is and where it
    // stands, read once for the whole search rather than for every element and turn tried.
    struct PlacedPiece {
        CPropParvelShape* shape;
        ListIndex type;
        FPoint at;
    };
    // The glyph's placed pieces in their order.
    static std::vector<PlacedPiece> PlacedPiecesOf(std::uint32_t glyph);

    template <typename Found>
    bool WalkFigure(const CParvelMetaShapeStyleSheet& figure, std::span<const PlacedPiece> pieces,
                    const FloatPoint& origin, float angle, Found&& found) const;
    bool MatchesAt(const CParvelMetaShapeStyleSheet& figure, std::span<const PlacedPiece> pieces,
                   const FloatPoint& origin, float angle) const;
    // Every piece of the glyph that stands for an element of the figure starts its flash.
    void FlashMatchedShapes(const CParvelMetaShapeStyleSheet& figure, std::uint32_t glyph,
                            const FloatPoint& origin, float angle) const;
    bool AreDisplayPiecesCurrent(const CParvelMetaShapeStyleSheet* figure) const;
    void RebuildDisplayPieces(const CParvelMetaShapeStyleSheet* figure);
    // The pieces as they stand, nothing once the figure is formed unless it stays drawn.
    void DrawPieces();
    void MarkPiecesArea();
    void SpawnReward(const CParvelMetaShapeStyleSheet& figure);

    ListIndex m_OptionalMetaShape = 0;
    std::vector<std::unique_ptr<CPropParvelShape>> m_DisplayShapes;
    bool m_Completed = false;
    std::unique_ptr<CStatement> m_CompletionStatement;
    ListIndex m_LastIndex = 0;
    bool m_DrawWhenCompleted = true;
    ListIndex m_BuiltForIndex = 0xFFFFFFFFu;
    std::uint32_t m_NumberOfFlashes = 3;
    float m_SecondsPerFlash = 1.0f;
    std::uint32_t m_MatchGlyph = 0;
    FloatPoint m_MatchOrigin;
    float m_MatchAngle = 0;
    std::unique_ptr<CProp> m_ObjectToSpawn;
};

// The first meta-shape display of the playfield gets the statement's setting.
class CStatementSetDoDrawWhenCompleted : public CStatement {
    PARVEL_CLASS(CStatementSetDoDrawWhenCompleted, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_DrawWhenCompleted = true;
};
