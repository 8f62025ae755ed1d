#pragma once
// CPropParvelShape: a piece. A set of primitives of one piece kind (shape style sheet) that the
// conveyor offers, the player picks up, turns through its matching angles and drops onto a glyph,
// and that then lies on the board as a placed piece of that glyph. A piece keeps its primitives
// at board coordinates: whenever its angle or position changes it rebuilds them from its sheet,
// in place, so that a piece moving under the mouse allocates nothing. Placed pieces may carry a
// chain-lightning primitive and fold-out, which grows the piece into the neighbouring board
// primitives; pieces placed on primitives that need further layers fade (deep shapes).
//
// On the conveyor the carrier owns the piece, held by the mouse the mouse controller, on the
// board the glyph's placed-pieces record of the level in progress.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/board/parvel_primitive.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/prop.h"

class CPropParvelShapeStyleSheet;
class CStatement;
class TransformedSpanCache;

class CPropParvelShape : public CProp {
    PARVEL_CLASS(CPropParvelShape, CProp);

public:
    // Float fields that hold no angle or time yet.
    static constexpr float kUnset = -9e9f;
    static constexpr float kNever = 9e9f;
    static constexpr std::int32_t kNoChainLightning = -1;
    static constexpr std::int32_t kNoPlacementSerial = -1;

    CPropParvelShape();
    ~CPropParvelShape() override;

    void Update(float dt) override;
    // Both draw the primitives, each by its own drawing kind, and the centre cross.
    void Draw() override;
    void DrawEditor() override;

    // True when some primitive's outline holds the point; a piece without primitives answers
    // with the editor's hit test.
    virtual bool ContainsPoint(const IPoint& point);
    // The library's entry of "Style Sheet" (entry 0, "none", is a kind without primitives); null
    // while the library is empty.
    virtual CPropParvelShapeStyleSheet* GetStyleSheet() const;

    // --- Building and turning -------------------------------------------------------------------
    // Rebuilds the primitives from the sheet at the current angle and position.
    void BuildPrimitives();
    // The same, then the primitives take the grid positions of the board primitives they were
    // matched to (one per piece primitive, in order) and the piece counts as matched to the board.
    void BuildPrimitivesOnto(std::span<CParvelPrimitive* const> matched);
    // Angle and target angle, current position; rebuilds unless nothing changed.
    void SetAngleAndPosition(float angle, const FPoint& position);
    // Turns through the matching angles; negative steps turn the other way.
    void RotateSteps(std::int32_t steps);

    // --- The board ------------------------------------------------------------------------------
    // For each piece primitive, the first candidate of its kind whose outline holds it at a
    // matching angle; the first match fixes the depth for the rest. matched gets the matches of
    // that depth in piece order; dropPoint where the piece must stand to lie on them.
    void MatchToBoardPrimitives(std::span<CParvelPrimitive* const> candidates,
                                std::vector<CParvelPrimitive*>& matched, FPoint& dropPoint) const;
    // A new one-primitive piece of the board primitive's kind lying on it, matched to it; null
    // when the primitive's kind names no piece kind.
    static std::unique_ptr<CPropParvelShape> CreateShapeForBoardPrimitive(
        CParvelPrimitive& boardPrimitive);
    // Grows into open neighbouring board primitives and knocks out shallower neighbours; answers
    // the primitives gained less those knocked out.
    std::int32_t FoldOut();
    // Adds each grid neighbour of the cells under the piece's board primitives to cells, once;
    // nothing while the piece is not matched to the board.
    void AddBoardPrimitiveNeighbours(std::vector<CParvelPrimitive*>& cells) const;
    // A placed piece of several primitives becomes one piece per primitive and marks itself for
    // deletion.
    void BreakIntoSinglePrimitives();
    void UpdateDeepShapeFade(float dt);
    // The board primitive under primitive index of the piece's glyph: the filled one, else the
    // open one; null past the last primitive.
    CParvelPrimitive* GetBoardPrimitive(std::uint32_t index) const;
    // The board primitive under the chain-lightning primitive; null without one.
    CParvelPrimitive* GetChainLightningBoardPrimitive() const;
    // Same U, V and W as one of the primitives; the grid type is not compared.
    bool CoversGridPosition(std::uint32_t u, std::uint32_t v, std::uint32_t w) const;
    // Moves every primitive without a rebuild.
    void MovePrimitivesBy(const FPoint& offset);

    // --- Bonuses and look -----------------------------------------------------------------------
    void AssignChainLightning();
    void ClearChainLightning();
    std::int32_t GetChainLightningIndex() const { return m_ChainLightningIndex; }
    void SetHasFoldOut(bool hasFoldOut = true) { m_HasFoldOut = hasFoldOut; }
    bool HasFoldOut() const { return m_HasFoldOut; }
    CStatement* GetNotFoldedStatement() const { return m_StatementIfNotFolded.get(); }
    void DeleteNotFoldedStatement();
    void Flash(std::uint32_t count, float interval);
    std::uint32_t GetFlashCount() const { return m_FlashCount; }
    // A drop where the piece does not fit: the held piece glows red for this long, fading in the
    // second half.
    static constexpr float kRefusalTime = 0.8f;  // seconds
    void ShowRefusal();
    bool IsShowingRefusal() const { return m_RefusalTimer > 0; }
    // How far the primitives reach above and below the current position.
    float GetExtentAbove() const;
    float GetExtentBelow() const;
    // 2 x primitives - 1; placement scores a hundred times this.
    std::int32_t GetScoreUnits() const;

    // --- Drawing into the screen draw frame ----------------------------------------------------
    // The primitives, each by its drawing kind, then the centre cross while the debug toggle
    // shows centres.
    void DrawPrimitivesAndCentre();
    // The frame of the kind's "Center Sequence" for the angle; 0 without one.
    std::uint32_t GetCenterFrameIndex() const;
    // Gives a ghost being recorded the piece as its centre frame where it stands, as the piece
    // in hand is drawn cell by cell, which a ghost does not keep; nothing without a centre
    // sequence.
    void RecordCentreFrameForGhost() const;
    // One blit of the centre frame tinted in the colour (null: the piece's own colour while
    // several mice play, else the kind's "Color"), additive with `additive`, filtered with
    // `highQuality`; primitive by primitive when the kind has no centre sequence. The blit keeps
    // what it sampled in `spans` when given.
    void DrawInColour(const ColorValue* colour, bool additive, bool highQuality,
                      TransformedSpanCache* spans = nullptr);
    // A placed piece: the piece's colour while several mice play, a lightning piece in its kind's
    // colour, else untinted.
    void DrawInStyleColor();
    // A placed piece as the board's cached picture draws it, again wherever the board beneath
    // changes: the filtered picture of the piece is kept from one drawing to the next.
    void DrawOnBoard();
    // The chain-lightning mark and the flashes.
    void DrawOverlays();
    // A piece that can grow and is not set yet (on the belt, in a hand) shows it: the fold-out
    // marker of its size at its centre.
    void DrawFoldOutMarker();
    // The conveyor's and the meta shapes' way: untinted, then the overlays.
    void DrawPlain();
    // The held piece: a ghost where it fits best, outlined, or a red one at the trash can, then
    // the piece, red while it shows a refusal, with its mark when it can grow.
    void DrawWithPlacementHint();
    // The piece as it would stand at the destination turned to the angle, as flat primitives.
    void DrawPrimitivesTransformed(const ColorValue& colour, const FPoint& destination,
                                   float angle);
    // The same as lines in the colour.
    void OutlinePrimitivesTransformed(const ColorValue& colour, const FPoint& destination,
                                      float angle);
    // Every primitive filled in the colour where it lies.
    void DrawPrimitivesTo(const ColorValue& colour);

    // --- State ----------------------------------------------------------------------------------
    ListIndex GetStyleSheetIndex() const { return m_StyleSheetIndex; }
    void SetStyleSheetIndex(ListIndex index) { m_StyleSheetIndex = index; }
    std::uint32_t GetPrimitiveCount() const { return m_ShapePrimitiveArray.Count(); }
    CParvelPrimitive* GetPrimitive(std::uint32_t index) const {
        return m_ShapePrimitiveArray[index].get();
    }
    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle) { m_Angle = angle; }
    float GetTargetAngle() const { return m_TargetAngle; }
    void SetTargetAngle(float angle) { m_TargetAngle = angle; }
    std::int32_t GetAngleIndex() const { return m_AngleIndex; }
    std::uint32_t GetTurnDirection() const { return m_TurnDirection; }
    bool IsMatchedToBoard() const { return m_MatchedToBoard; }
    std::uint32_t GetGlyphIndex() const { return m_GlyphIndex; }
    void SetGlyphIndex(std::uint32_t glyph) { m_GlyphIndex = glyph; }
    std::int32_t GetPlayedDepth() const { return m_PlayedDepth; }
    void SetPlayedDepth(std::int32_t depth) { m_PlayedDepth = depth; }
    std::int32_t GetPlacementSerial() const { return m_PlacementSerial; }
    void SetPlacementSerial(std::int32_t serial) { m_PlacementSerial = serial; }
    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    const ColorValue& GetColor() const { return m_Color; }
    void SetColor(const ColorValue& colour) { m_Color = colour; }
    float GetDrawScale() const { return m_DrawScale; }
    void SetDrawScale(float scale) { m_DrawScale = scale; }
    float GetPulsePhase() const { return m_PulsePhase; }
    float GetSecondPhase() const { return m_SecondPhase; }
    float GetDestroySoundCountdown() const { return m_DestroySoundCountdown; }

private:
    // Of the fold-out sequences for small, medium and large pieces, the one for this many cells.
    static ListIndex FoldOutSequenceFor(std::uint32_t cells, ListIndex small, ListIndex medium,
                                        ListIndex large);
    // DrawInStyleColor, keeping what the blit sampled in `spans` when given.
    void DrawInStyleColorWith(TransformedSpanCache* spans);
    void DrawCentreCross();
    void RebuildIfMoved();
    void TurnTowardsTarget(float dt);
    void UpdateChainLightningMarker(float dt);
    void UpdateOwnState(float dt);
    bool HasOverlays() const;
    // Marks on the screen where the overlays are drawn now.
    void MarkOverlaysArea();
    // Reuses the primitives in place when the sheet gives as many as the piece has.
    void ResizePrimitives(std::uint32_t count);
    float GetExtent(bool above) const;

    std::uint32_t m_TurnDirection = 0;
    std::int32_t m_AngleIndex = 0;
    ListIndex m_StyleSheetIndex = 0;
    PropertyArray<std::unique_ptr<CParvelPrimitive>> m_ShapePrimitiveArray;
    bool m_MatchedToBoard = false;
    float m_Angle = 0;
    float m_TargetAngle = kUnset;
    float m_LastBuiltAngle = kUnset;
    FPoint m_LastBuiltPosition{kUnset, kUnset};
    ColorValue m_Color{255, 255, 255, 255};
    std::uint32_t m_GlyphIndex = 0;
    float m_DestroySoundCountdown = kNever;
    std::int32_t m_ChainLightningIndex = kNoChainLightning;
    bool m_HasFoldOut = false;
    float m_PulsePhase = 0;
    float m_Alpha = 1.0f;
    float m_SecondPhase = 0;
    std::int32_t m_PlayedDepth = 0;
    float m_FadeTimer = 0;
    std::int32_t m_PlacementSerial = kNoPlacementSerial;
    std::uint32_t m_FlashCount = 0;
    float m_FlashTimer = 0;
    float m_FlashInterval = 0;
    float m_RefusalTimer = 0;  // seconds of the refusal still to show
    float m_DrawScale = 1.0f;
    std::unique_ptr<CStatement> m_StatementIfNotFolded;
    // Made at the first drawing on the board, so that pieces elsewhere carry none.
    std::unique_ptr<TransformedSpanCache> m_BoardSpans;
};
