#pragma once
// CLevelInProgress: the whole live state of the level being played: per glyph the board
// primitives still open and those filled, the pieces placed and the glyph's status; the worms; the
// conveyor's items; the piece held by the mouse; the obelisk and trash-can progress; the falcon
// and hint-eye timers; the level score; and the statistics of the attempt with one record per
// piece kind. One live instance exists, created on first use and freed at the explicit shut-down;
// being an ordinary reflected object, its stored fields are cloned into a suspended game and
// copied back on resume. The board and the game rules read and write its fields directly.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "game/board/board_records.h"
#include "game/board/parvel_shape.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/trash_can_progress.h"
#include "game/rules/worms/parvel_worm.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

// What the player did with a piece, for the per-kind statistics.
enum class ShapeAction : std::uint32_t {
    kPutBack = 0,
    kCrushed = 1,
    kPlaced = 2,
    kFoldedOut = 3,
    kHawkedFromConveyor = 4,
    kHawkedFromBoard = 5,
    kObelisked = 6,
    kPowerUpUsed = 7,
    kWheelRotated = 8,
    kClickRotated = 9,
};

// What the player did with one piece kind during the attempt.
class CPerShapeStats : public CObject {
    PARVEL_CLASS(CPerShapeStats, CObject);

public:
    CPerShapeStats();
    ~CPerShapeStats() override;

    ListIndex styleSheet = 0;
    std::uint32_t foldOuts = 0;
    std::uint32_t placed = 0;
    std::uint32_t putBack = 0;
    std::uint32_t obelisked = 0;
    std::uint32_t hawkedFromBoard = 0;
    std::uint32_t hawkedFromConveyor = 0;
    std::uint32_t crushed = 0;
    std::uint32_t wheelRotated = 0;
    std::uint32_t clickRotated = 0;
    float timePlacing = 0;
    float timeFoldingOut = 0;
    float timePuttingBack = 0;
    float timeThrowingAway = 0;
    float timeHawkingConveyor = 0;
    float timeHawkingBoard = 0;
    float timeObelisking = 0;
    std::uint32_t leftOnConveyor = 0;
};

// The statistics of one attempt at one level.
class CLevelAttempt : public CObject {
    PARVEL_CLASS(CLevelAttempt, CObject);

public:
    CLevelAttempt();
    ~CLevelAttempt() override;

    // The entry of the piece kind, made on first use.
    CPerShapeStats& GetShapeStats(ListIndex pieceKind);
    // Every stored field to its default, the level set and level kept.
    void ResetKeepingLevel();

    ListIndex levelSet = 0;
    std::uint32_t level = 0;
    std::uint32_t chainLightningsUsed = 0;
    std::uint32_t lightningFilled = 0;
    std::uint32_t obelisksRaised = 0;
    // Not stored: counts the worms stomped in this attempt.
    std::uint32_t wormsStomped = 0;
    std::uint32_t piecesEaten = 0;
    float playTime = 0;
    std::uint32_t powerUpsUsed = 0;
    float timeUsingPowerUps = 0;
    PropertyArray<std::unique_ptr<CPerShapeStats>> shapeStats;
};

// The obelisk's state within the level.
class CObeliskProgress : public CObject {
    PARVEL_CLASS(CObeliskProgress, CObject);

public:
    enum class State : std::uint32_t { kRising = 0, kFalling = 1, kAtMaximum = 2 };

    CObeliskProgress();
    ~CObeliskProgress() override;

    float successLevel = 0;          // percent
    float visualSuccessPercent = 0;  // percent
    ListIndex obeliskState = 0;
    float secondsUntilAutoDecrease = 0;
    std::uint32_t remainingMagicShapes = 0;
    std::uint32_t accumulatedMagicShapes = 0;
};

class CLevelInProgress : public CObject {
    PARVEL_CLASS(CLevelInProgress, CObject);

public:
    enum class HintEyeState : std::uint32_t { kNoPowerUp = 0, kRampUp = 1, kFull = 2, kDecay = 3 };

    CLevelInProgress();
    ~CLevelInProgress() override;

    // The statistics and timers of a new attempt; the board, conveyor, obelisk, trash can, score
    // and held piece belong to their owners.
    void ResetForNewAttempt();
    void AddPlayTime(float dt);
    void RecordShapeAction(ShapeAction action, ListIndex pieceKind);

    void DeleteAllOpenPrimitives();
    void DeleteAllClosedPrimitives();
    void DeleteAllPlacedShapes();
    void DeleteAllGlyphStatuses();
    void DeleteAllWorms();
    void DeleteAllBoardPowerUps();
    // Append one record to each per-glyph list.
    void AppendGlyphRecords(std::unique_ptr<CGameBoardOpenPrimitives> open,
                            std::unique_ptr<CGameBoardClosedPrimitives> closed,
                            std::unique_ptr<CGlyphStatus> status,
                            std::unique_ptr<CGameBoardPlacedShapes> placed);
    void AddWorm(std::unique_ptr<CParvelWorm> worm);
    void RemoveWormAt(std::uint32_t index);
    void AddBoardPowerUp(std::unique_ptr<CProp> powerUp);
    // Takes the power-up out; the caller owns it then.
    [[nodiscard]] std::unique_ptr<CProp> TakeBoardPowerUp(std::uint32_t index);

    // --- Stored ---------------------------------------------------------------------------------
    CLevelAttempt levelStats;
    // Not stored: the level has played its completed sound in this attempt.
    bool levelCompletedAudioPlayed = false;
    std::int32_t verticalScroll = 0;
    PropertyArray<std::unique_ptr<CGameBoardOpenPrimitives>> openPerGlyph;
    PropertyArray<std::unique_ptr<CGameBoardClosedPrimitives>> closedPerGlyph;
    PropertyArray<std::unique_ptr<CGameBoardPlacedShapes>> placedPerGlyph;
    PropertyArray<std::unique_ptr<CGlyphStatus>> glyphStatus;
    PropertyArray<std::unique_ptr<CParvelWorm>> worms;
    // Not stored: the power-ups lying on the board.
    std::vector<std::unique_ptr<CProp>> boardPowerUps;
    FloatPoint lastShapeAddedPosition;
    std::uint32_t whichMetashapeIsCurrent = 0;
    std::int32_t currentLevelScore = 0;
    PropertyArray<std::unique_ptr<CWrappedPropOnConveyor>> conveyor;
    float secondsSinceGeneration = 0;
    CObeliskProgress obelisk;
    CTrashCanProgress trashCan;
    std::unique_ptr<CPropParvelShape> shapeOnSystemMouse;
    std::uint32_t numFalconsGenerated = 0;
    std::uint32_t numFalconLights = 0;
    float falconSecondsSinceLastGeneration = 0;
    ListIndex shapeHintEyeState = 0;
    float timeRemaining = 0;
    float rampUpTime = 0;
    float fullHintTime = 0;
    float decayTime = 0;
    float shapeHintPulseRatio = 0;
    float timeSinceLastAction = 0;
    bool wheelRotatedPiece = false;
    bool clickRotatedPiece = false;
};

CLevelInProgress& GetLevelInProgress();
// Frees the live instance; the next GetLevelInProgress makes a fresh one.
void DestroyLevelInProgress();
std::int32_t GetCurrentLevelScore();
void SetCurrentLevelScore(std::int32_t score);
CObeliskProgress& GetLiveObeliskProgress();
