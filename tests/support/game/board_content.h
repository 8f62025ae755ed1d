#pragma once
// Fixtures of the board tests: the ten primitive kinds whose outlines tile the seven grids, each
// with a one-cell piece kind, written as content files into the test's game folder and read
// through the two style-sheet libraries as the game reads them; the editor's level layout that
// gives the grids their origin; and board services a test can fill with open primitives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/points.h"
#include "game/board/board_services.h"
#include "game/board/grid_types.h"

class CFont;
class CParvelPrimitive;
class CPlayfieldLayout;
class CProp;
class CPropParvelGlyphStyleSheet;
class CPropParvelShape;

namespace fixtures {

// Where the editor's level prop puts the grids.
inline constexpr FloatPoint kGridOrigin{150, 50};

struct PrimitiveKindContent {
    const char* name;
    // Corners as angle (degrees) and length (shape widths).
    std::vector<FloatPoint> corners;
    std::uint32_t symmetryOrder;
    // A cell of a grid on which this kind lies, for its one-cell piece.
    GridPosition cell;
};

// The ten kinds, in the order of their grids.
const std::vector<PrimitiveKindContent>& PrimitiveKinds();
// "Single <kind>".
std::string SinglePieceName(const char* kind);

// Writes the primitive sheets, the piece kinds ("!None", one single piece per primitive kind and
// whatever extra pieces were added with AddPieceKind), registers the libraries with their folders
// and enters the "EditorGlyphs" layout with its level prop at kGridOrigin. Call before the grids
// are first asked for.
void WriteBoardContent();
// Moves the level prop to kGridOrigin and keeps that as its current position, so that its board
// lies over the grids.
void PlaceAtGridOrigin(CProp& level);
// Pieces keep their position in the movement plug-in: attaches the plug-ins, once.
void UsePropPlugins();

// Pushes the play screen, its layers named as the game's: "Game" (holding the set pieces given
// as object text), "chain lightning", "effects", "particles" and "hud"; runs one pass so that
// props find it as the current layout. GetPlayfieldStack().Clear() takes it off.
CPlayfieldLayout& PushPlayScreen(const std::string& gamePieces = "");
// The font under the name in the font library, added when missing; answers its index.
ListIndex AddFont(const char* name, std::unique_ptr<CFont> font);

// Writes a further piece kind of these cells (its centre at the mean of their cell positions,
// matching angles from 0 in steps of the turn) for WriteBoardContent to find.
void AddPieceKind(const std::string& name, const std::vector<GridPosition>& cells, float turnStep);

// A piece of the named kind, reset to its defaults otherwise, at the point with angle 0.
std::unique_ptr<CPropParvelShape> MakePiece(const char* kind, FloatPoint at);
// A glyph of the cells, their primitives of no drawing kind.
std::unique_ptr<CPropParvelGlyphStyleSheet> MakeGlyph(const std::vector<GridPosition>& cells);

// Board services over one glyph of open and closed primitives and its placed pieces, installed
// for the life of the object (boards made later stand in front of it until they go).
class TestBoard : public BoardServices {
public:
    TestBoard();
    ~TestBoard() override;
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;

    // An open board primitive copied from the grid cell, at its board position.
    CParvelPrimitive& AddOpen(const GridPosition& cell, std::int32_t depth = 1);
    std::vector<CParvelPrimitive*> OpenPrimitives() const;

    CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                             std::uint32_t w) override;
    CParvelPrimitive* FindClosedBoardPrimitive(std::uint32_t glyph, std::uint32_t u,
                                               std::uint32_t v, std::uint32_t w) override;
    void CloseBoardPrimitive(std::uint32_t glyph, CParvelPrimitive& primitive) override;
    std::uint32_t GetPlacedShapeCount(std::uint32_t glyph) override;
    CPropParvelShape* GetPlacedShape(std::uint32_t glyph, std::uint32_t index) override;
    void AddPlacedShape(std::unique_ptr<CPropParvelShape> shape, std::uint32_t glyph) override;
    std::unique_ptr<CPropParvelShape> RemovePlacedShape(std::uint32_t glyph,
                                                        CPropParvelShape& shape) override;
    std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    std::uint32_t GetClosedPrimitiveCount(std::uint32_t glyph) override;
    CParvelPrimitive* GetClosedPrimitive(std::uint32_t glyph, std::uint32_t index) override;
    std::int32_t GetPlacementSerial() override { return placementSerial; }
    void AddObeliskSuccess(float amount) override { obeliskSuccess += amount; }
    const BoardTuning& GetTuning() override { return tuning; }
    void SpawnParticleSystemAt(const FloatPoint& position, ListIndex system, bool) override {
        particles.push_back({position, system});
    }

    // The level: whether there is one, its glyphs (owned here) and their states.
    bool HasLevel() override { return hasLevel; }
    bool IsGlyphTransitionActive() override { return glyphTransition; }
    std::uint32_t GetGlyphCount() override;
    const CPropParvelGlyphStyleSheet* GetLevelGlyph(std::uint32_t glyph) override;
    std::uint32_t GetGlyphState(std::uint32_t glyph) override;
    float GetForcedShapeHintLevel() override { return forcedShapeHintLevel; }
    // Appends a glyph of the text with one primitive (or none) in the given state.
    CPropParvelGlyphStyleSheet& AddGlyph(const char* text, std::uint32_t state,
                                         bool withPrimitive = true);
    void AddToLevelScore(std::int32_t points) override { levelScore += points; }
    bool ShowsPieceCentres() override { return showCentres; }

    // The supply analysis' closest placement and the trash can, when set.
    struct Placement {
        FloatPoint position;
        float angle = 0;
        float cost = 0;
    };
    bool FindClosestPlacement(const CPropParvelShape& shape, float angleWeight, float maxCost,
                              FloatPoint& position, float& angle, float& cost) override;
    bool GetTrashCanPosition(FloatPoint& position) override;

    // Places the piece as the level would: fills one layer under each matched primitive.
    bool Place(std::unique_ptr<CPropParvelShape> shape);
    // A one-cell piece made for the open primitive at the cell, with a chain-lightning mark when
    // asked, placed on it.
    CPropParvelShape& PlaceOneCellPiece(const GridPosition& cell, bool chainLightning);

    std::vector<std::unique_ptr<CParvelPrimitive>> open;
    std::vector<std::unique_ptr<CParvelPrimitive>> closed;
    std::vector<std::unique_ptr<CPropParvelShape>> placed;
    float obeliskSuccess = 0;
    BoardTuning tuning;
    std::int32_t placementSerial = -1;
    struct SpawnedParticles {
        FloatPoint position;
        ListIndex system;
    };
    std::vector<SpawnedParticles> particles;
    bool hasLevel = true;
    bool glyphTransition = false;
    std::vector<std::unique_ptr<CPropParvelGlyphStyleSheet>> glyphs;
    std::vector<std::uint32_t> glyphStates;
    float forcedShapeHintLevel = 0;
    std::int32_t levelScore = 0;
    bool showCentres = false;
    bool hasClosestPlacement = false;
    Placement closestPlacement;
    float askedAngleWeight = -1;
    bool hasTrashCan = false;
    FloatPoint trashCan;

private:
    std::unique_ptr<BoardServices> m_Previous;
};

}  // namespace fixtures
