#pragma once
// What primitives and pieces ask of the level being played and of the game around it: the board
// records of the level in progress, the level's own placement book-keeping, the obelisk,
// particles, and the game's tuning values. Each answer has a default that leaves a piece working
// on its own (no board, nothing placed, no effects, the tuning defaults below); the level and the
// game manager install the real services when they start. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"

class CParvelPrimitive;
class CProp;
class CPropParvelShape;

// The tuning values of the game that pieces and primitives read. The game's common data copies
// its values in; these defaults are those of a fresh common data object.
struct BoardTuning {
    // Lengths given in shape widths are multiplied by this.
    float pixelsPerShapeWidth = 28.0f;

    // Board primitives still to fill: one fill colour per remaining depth (entry depth - 1), and
    // the outline of every open primitive.
    std::vector<ColorValue> openFilledByDepth;
    ColorValue openOutline{255, 255, 255, 255};

    // Fold-out: the effect sequences by how many primitives the piece has, the particle systems
    // and audio of growing and knocking out, and the pause before the knock-out sound.
    ListIndex foldOutSmallEffect = 0;
    ListIndex foldOutMediumEffect = 0;
    ListIndex foldOutLargeEffect = 0;
    ListIndex powerBuildCreateParticles = 0;
    ListIndex powerBuildDestroyParticles = 0;
    ListIndex powerBuildCreateAudio = 0;
    ListIndex powerBuildDestroyAudio = 0;
    float delayBetweenDeleteAndSound = 0;

    // The particle system that marks a piece's chain-lightning primitive.
    ListIndex chainLightningMarkerParticles = 0;

    // Pieces placed on primitives that need further layers fade out after a delay.
    float deepShapeDelayBeforeFadeOut = 0;
    float deepShapeDesiredAlpha = 1.0f;
    float deepShapeAlphaFade = 0;  // alpha per second
    bool removeDeepShapes = false;
};

class BoardServices {
public:
    virtual ~BoardServices() = default;

    virtual const BoardTuning& GetTuning();

    // The board records of the level in progress, by glyph index: the primitives of a glyph still
    // to fill (open) and those filled (closed), and the pieces placed on it, oldest first.
    virtual CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t /*glyph*/, std::uint32_t /*u*/,
                                                     std::uint32_t /*v*/, std::uint32_t /*w*/) {
        return nullptr;
    }
    virtual CParvelPrimitive* FindClosedBoardPrimitive(std::uint32_t /*glyph*/, std::uint32_t /*u*/,
                                                       std::uint32_t /*v*/, std::uint32_t /*w*/) {
        return nullptr;
    }
    // Moves a filled primitive from the glyph's open list to its closed list.
    virtual void CloseBoardPrimitive(std::uint32_t /*glyph*/, CParvelPrimitive& /*primitive*/) {}
    virtual std::uint32_t GetPlacedShapeCount(std::uint32_t /*glyph*/) { return 0; }
    virtual CPropParvelShape* GetPlacedShape(std::uint32_t /*glyph*/, std::uint32_t /*index*/) {
        return nullptr;
    }

    // The level: records a piece on a glyph without scoring or a placement serial, and owns it
    // from then on (without a level the piece is deleted).
    virtual void AddPlacedShape(std::unique_ptr<CPropParvelShape> shape, std::uint32_t glyph);
    // Takes a placed piece off the board, giving its layers back; the caller owns it then. Null
    // when the glyph does not hold it.
    virtual std::unique_ptr<CPropParvelShape> RemovePlacedShape(std::uint32_t glyph,
                                                                CPropParvelShape& shape);
    // Marks the piece's area as to be redrawn in the level's cached board picture.
    virtual void MarkShapeDirtyOnBoard(const CPropParvelShape& /*shape*/) {}
    // Whether the primitive lies inside the board of the prop, when that prop is a level.
    virtual bool IsPrimitiveInsideBoard(const CProp& /*level*/,
                                        const CParvelPrimitive& /*primitive*/) {
        return false;
    }

    // The game around the board.
    virtual void AddObeliskSuccess(float /*amount*/) {}
    // Points earned on the board, shown rising from the position and added to the level score.
    virtual void SpawnFloatingScore(std::int32_t /*points*/, const FloatPoint& /*position*/) {}
    virtual void SpawnParticleSystemAt(const FloatPoint& /*position*/, ListIndex /*particles*/,
                                       bool /*recordedForGhosts*/) {}
    virtual void AttachParticleSystem(CProp& /*prop*/, ListIndex /*particles*/) {}
    // The debug toggle that shows the grids' neighbour links.
    virtual bool ShowsGridConnections() { return false; }
};

// Answers the previous services; null restores the defaults.
std::unique_ptr<BoardServices> SetBoardServices(std::unique_ptr<BoardServices> services);
BoardServices& GetBoardServices();
