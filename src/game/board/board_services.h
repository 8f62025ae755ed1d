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
class CPropParvelGlyphStyleSheet;
class CPropParvelShape;

// The shape hint of the play mode in force: how far and how loosely the placement hint of a held
// piece reaches, without and with the hinting power-up, and the power-up's phases.
struct ShapeHintTuning {
    float maxDistanceWithPowerUp = 90.0f;
    float distancePerAngleDifferenceWithPowerUp = 0.5f;
    float maxTrashHintDistanceWithPowerUp = 250.0f;
    float maxDistanceDefault = 45.0f;
    float distancePerAngleDifferenceDefault = 0.25f;
    float maxTrashHintDistanceDefault = 125.0f;
    std::int32_t minimumEyeFrameIndex = 4;
    float timeToRampUp = 0.25f;      // seconds
    float timeToRemainFull = 20.0f;  // seconds
    float timeToDecay = 3.0f;        // seconds
};

// The hinting power-up's phase and timers, which the level in progress keeps so that a suspended
// game keeps them.
struct HintEyeTimers {
    enum class State : std::uint32_t { kNoPowerUp = 0, kRampUp = 1, kFull = 2, kDecay = 3 };
    State state = State::kNoPowerUp;
    float timeRemaining = 0;  // seconds left in the phase
    float rampUpTime = 0;
    float fullHintTime = 0;
    float decayTime = 0;
    float pulseRatio = 1.0f;  // how far the eye is open in its pulse, 0..1
};

// Whether pieces may be dropped onto the board: only while a trap stands on the play screen and
// has not fired.
enum class TrapState : std::uint32_t { kNoTrap, kArmed, kFired };

// The tuning values of the game that pieces and primitives read. The game's common data copies
// its values in; these defaults are those of a fresh common data object.
struct BoardTuning {
    // Lengths given in shape widths are multiplied by this.
    float pixelsPerShapeWidth = 28.0f;

    // Board primitives still to fill: one fill colour per remaining depth (entry depth - 1), and
    // the outline of every open primitive.
    std::vector<ColorValue> openFilledByDepth;
    ColorValue openOutline{255, 255, 255, 255};

    // Fold-out: the markers of a piece that can grow and the effect sequences of its growing, by
    // how many primitives the piece has, the particle systems and audio of growing and knocking
    // out, and the pause before the knock-out sound.
    ListIndex foldOutSmallMarker = 0;
    ListIndex foldOutMediumMarker = 0;
    ListIndex foldOutLargeMarker = 0;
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

    // Chain lightning: the sound of a strike and the particles at each point of its path.
    ListIndex chainLightningStrikeAudio = 0;
    ListIndex chainLightningStrikeParticles = 0;

    // The font of the floating scores.
    ListIndex floatingTextFont = 0;

    ShapeHintTuning shapeHint;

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
    virtual std::uint32_t GetOpenPrimitiveCount(std::uint32_t /*glyph*/) { return 0; }
    virtual CParvelPrimitive* GetOpenPrimitive(std::uint32_t /*glyph*/, std::uint32_t /*index*/) {
        return nullptr;
    }
    virtual std::uint32_t GetClosedPrimitiveCount(std::uint32_t /*glyph*/) { return 0; }
    virtual CParvelPrimitive* GetClosedPrimitive(std::uint32_t /*glyph*/, std::uint32_t /*index*/) {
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
    // The serial that the level gives the pieces of the placement under way.
    virtual std::int32_t GetPlacementSerial() { return -1; }
    // Marks the piece's area as to be redrawn in the level's cached board picture.
    virtual void MarkShapeDirtyOnBoard(const CPropParvelShape& /*shape*/) {}
    // Whether the primitive lies inside the board of the prop, when that prop is a level.
    virtual bool IsPrimitiveInsideBoard(const CProp& /*level*/,
                                        const CParvelPrimitive& /*primitive*/) {
        return false;
    }

    // --- The level being played ------------------------------------------------------------------
    // Whether the game has a level prop; without one the level's glyph questions answer nothing.
    virtual bool HasLevel() { return false; }
    // While a glyph completes or scrolls the board's timers pause.
    virtual bool IsGlyphTransitionActive() { return false; }
    // The glyphs of the current level and the status of each on the board.
    virtual std::uint32_t GetGlyphCount() { return 0; }
    virtual const CPropParvelGlyphStyleSheet* GetLevelGlyph(std::uint32_t /*glyph*/) {
        return nullptr;
    }
    // Being played and scrolled into view.
    virtual bool IsGlyphInPlay(std::uint32_t /*glyph*/) { return false; }
    // A value of GlyphState; 0 (undefined) for a glyph the board does not hold.
    virtual std::uint32_t GetGlyphState(std::uint32_t /*glyph*/) { return 0; }
    // The current level's "Forced Shape Hint Level", 0..1.
    virtual float GetForcedShapeHintLevel() { return 0; }
    virtual void ScrollBoard(const IntPoint& /*offset*/) {}
    // The level-text prop of the play screen, or null.
    virtual CProp* GetLevelText();

    // --- The player and the level in progress ---------------------------------------------------
    // Books points to the level in progress's score while there is a current player.
    virtual void AddToLevelScore(std::int32_t /*points*/) {}
    // The hinting power-up's timers; the defaults keep them here.
    virtual HintEyeTimers ReadHintEyeTimers() { return m_HintEyeTimers; }
    virtual void WriteHintEyeTimers(const HintEyeTimers& timers) { m_HintEyeTimers = timers; }

    // --- The held pieces and the gadgets of the play screen -------------------------------------
    // The mouse controller's state of each mouse (-1 the system mouse).
    virtual CPropParvelShape* GetShapeOnMouse(std::int32_t /*mouse*/) { return nullptr; }
    // The level's placement of the piece held at the mouse, dropped by the player: true when the
    // level took it (and owns it from then on, the mouse holding nothing), false when it does not
    // fit or there is no level, the piece staying on the mouse.
    virtual bool PlaceHeldShape(std::int32_t /*mouse*/) { return false; }
    virtual void BeginPowerBuildHold(CPropParvelShape& /*placed*/, std::int32_t /*mouse*/) {}
    virtual void EndPowerBuildHold(std::int32_t /*mouse*/) {}
    virtual bool IsFalconAttachedToMouse(std::int32_t /*mouse*/) { return false; }
    virtual void SetFalconAttachedToMouse(bool /*attached*/, std::int32_t /*mouse*/) {}
    virtual void SetPlayerMouseDragStart(const IntPoint& /*point*/, std::int32_t /*mouse*/) {}
    virtual IntPoint GetPlayerMouseDragOffset(std::int32_t /*mouse*/) { return {}; }
    virtual bool IsMousePressedInArea(std::int32_t /*mouse*/) { return false; }
    virtual void SetMousePressedInArea(bool /*pressed*/, std::int32_t /*mouse*/) {}
    virtual bool IsMouseDragActive(std::int32_t /*mouse*/) { return false; }
    virtual void SetMouseDragActive(bool /*active*/, std::int32_t /*mouse*/) {}
    // The cursor becomes the "Menu Cursor" sequence.
    virtual void ShowMenuCursor() {}
    virtual TrapState GetTrapState() { return TrapState::kNoTrap; }
    // The falcon generator of the play screen: whether one of its falcons goes for the piece
    // already, and sending one at a placed piece.
    virtual bool IsFalconTargeting(const CPropParvelShape& /*shape*/) { return false; }
    // A falcon going for the piece leaves empty-handed (the piece went into the trash can).
    virtual void ShooFalconTargeting(const CPropParvelShape& /*shape*/) {}
    virtual void LaunchFalconAtBoardShape(std::uint32_t /*glyph*/, CPropParvelShape& /*shape*/) {}
    // The closest placement of the piece that the supply analysis finds, with the angle weight
    // and the most it may cost; false when there is none.
    virtual bool FindClosestPlacement(const CPropParvelShape& /*shape*/, float /*angleWeight*/,
                                      float /*maxCost*/, FloatPoint& /*position*/, float& /*angle*/,
                                      float& /*cost*/) {
        return false;
    }
    // The position of the trash can that takes pieces; false when the play screen shows none.
    virtual bool GetTrashCanPosition(FloatPoint& /*position*/) { return false; }

    // What the supply analysis and the conveyor read of the level: its play set ("Shape Set To
    // Play", 0 without a level), the click area over the board, the counter that changes with every
    // placement, removal, completion and scroll, the vertical scroll, and the two fit tests.
    // Without a level nothing fits.
    virtual ListIndex GetPlaySetIndex() { return 0; }
    virtual bool IsInGlyphClickArea(const FloatPoint& /*point*/) { return false; }
    virtual std::uint32_t GetBoardChangeCounter() { return 0; }
    virtual std::int32_t GetVerticalScroll() { return 0; }
    virtual bool SimpleTestShape(const CPropParvelShape& /*shape*/, const FloatPoint& /*drop*/,
                                 float /*angle*/) {
        return false;
    }
    // The library index of the level's current meta shape (the level in progress's current one
    // among the level's meta shapes of its grid); 0 for none.
    virtual ListIndex GetCurrentMetaShape() { return 0; }
    // The open neighbours of the landed primitives; kNoTighterFit when the piece does not fit or
    // the count passes the bound (unsigned).
    static constexpr std::uint32_t kNoTighterFit = 0xFFFFFFFFu;
    virtual std::uint32_t TestForTighterFit(const CPropParvelShape& /*shape*/,
                                            const FloatPoint& /*drop*/, float /*angle*/,
                                            std::uint32_t /*bound*/) {
        return kNoTighterFit;
    }
    // Bracket a search of many click-area and fit tests over a board and pieces that do not
    // change until it ends: meanwhile the level may keep what it looks up for every test.
    // Searches may nest; FitSearchScope below pairs the two.
    virtual void BeginFitSearch() {}
    virtual void EndFitSearch() {}

    // --- The game around the board --------------------------------------------------------------
    virtual void AddObeliskSuccess(float /*amount*/) {}
    // Points earned on the board, shown rising from the position and added to the level score
    // (through AddToLevelScore).
    virtual void SpawnFloatingScore(std::int32_t points, const FloatPoint& position);
    virtual void SpawnParticleSystemAt(const FloatPoint& /*position*/, ListIndex /*particles*/,
                                       bool /*recordedForGhosts*/) {}
    virtual void AttachParticleSystem(CProp& /*prop*/, ListIndex /*particles*/) {}
    // The debug toggles that show the grids' neighbour links, the pieces' centres and let the
    // board be dragged.
    virtual bool ShowsGridConnections() { return false; }
    virtual bool ShowsPieceCentres() { return false; }
    virtual bool IsBoardDragEnabled() { return false; }

private:
    HintEyeTimers m_HintEyeTimers;
};

// Answers the previous services; null restores the defaults.
std::unique_ptr<BoardServices> SetBoardServices(std::unique_ptr<BoardServices> services);
BoardServices& GetBoardServices();

// A fit search of the board services for the length of a scope.
class FitSearchScope {
public:
    explicit FitSearchScope(BoardServices& board) : m_Board(board) { m_Board.BeginFitSearch(); }
    ~FitSearchScope() { m_Board.EndFitSearch(); }
    FitSearchScope(const FitSearchScope&) = delete;
    FitSearchScope& operator=(const FitSearchScope&) = delete;

private:
    BoardServices& m_Board;
};
