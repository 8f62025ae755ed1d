/*
 * Keeps the live state of the level being played and registers its fields for reflection. Game
 * code reaches the single instance through GetLevelInProgress, which builds it on first use.
 * AddPlayTime advances a clock, and RecordShapeAction charges the time on that clock to the piece
 * kind acted on and then restarts it, so time has to be added before the action it belongs to is
 * recorded. The glyph and worm lists change through their registered array properties, looked up
 * by name, while the board power-ups sit in a plain vector outside reflection.
 */
#include "player/level_in_progress.h"

#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager_hooks.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "props/owned_object_array.h"

namespace {

// The numbers equal the values of CLevelInProgress::HintEyeState, which ResetForNewAttempt casts
// straight to a ListIndex, so a change to one needs the same change in the other. The last row,
// with a null name, is the end mark and not a state.
const StaticTableRecord kHintEyeStates[] = {
    {0, "No Power Up", nullptr}, {1, "Ramp Up", nullptr}, {2, "Full", nullptr},
    {3, "Decay", nullptr},       {0, nullptr, nullptr},
};
// The numbers follow CObeliskProgress::State in the same way.
const StaticTableRecord kObeliskStates[] = {
    {0, "Rising", nullptr},
    {1, "Falling", nullptr},
    {2, "At Maximum", nullptr},
    {0, nullptr, nullptr},
};

StaticTableArray& HintEyeStateList() {
    static StaticTableArray list(kHintEyeStates);
    return list;
}

// The list is asked for through the hooks on each call and not kept here.
VirtualArray& LevelSetList() {
    return GetGameManagerHooks().GetLevelSetList();
}

StaticTableArray& ObeliskStateList() {
    static StaticTableArray list(kObeliskStates);
    return list;
}

// The cast is unchecked: the name must be that of an array property registered on Record. A
// misspelt name is caught neither by the compiler nor here.
template <typename Record>
const ArrayProperty& ArrayOf(const char* name) {
    return *static_cast<const ArrayProperty*>(Record::SGetClassInfo()->FindProperty(name));
}

// Works from the end, so no remaining element has to move. The count is read again on each pass,
// which is what ends the loop; an empty list does nothing.
template <typename T>
void DeleteFromLast(CLevelInProgress& record, PropertyArray<std::unique_ptr<T>>& list,
                    const char* name) {
    const ArrayProperty& array = ArrayOf<CLevelInProgress>(name);
    while (list.Count() > 0)
        array.Remove(&record, list.Count() - 1);
}

// The list's present count is the insert position, which puts the element after the existing ones.
// Ownership passes to the list.
template <typename T>
void AppendTo(CLevelInProgress& record, PropertyArray<std::unique_ptr<T>>& list, const char* name,
              std::unique_ptr<T> element) {
    InsertOwned(ArrayOf<CLevelInProgress>(name), &record, list, std::move(element), list.Count());
}

// Each of these must equal the part after the slash in the name its array is registered under
// below, for example "Placed Shapes" in "Placed Shape/Placed Shapes".
constexpr const char* kOpenName = "Glyph Open";
constexpr const char* kClosedName = "Glyph Closed";
constexpr const char* kPlacedName = "Placed Shapes";
constexpr const char* kStatusName = "Glyph Status";
constexpr const char* kWormsName = "Worms";

}  // namespace

PARVEL_REGISTER(CPerShapeStats, 1.0f) {
    r.ListItem<&Self::styleSheet>("Style Sheet", GetShapeStyleSheetLibrary);
    r.Enum<&Self::wheelRotated>("Wheel Rotated");
    r.Enum<&Self::clickRotated>("Click Rotated");
    r.Enum<&Self::placed>("Placed");
    r.Float<&Self::timePlacing>("Time Placing");
    r.Float<&Self::timePuttingBack>("Time Putting Back");
    r.Enum<&Self::crushed>("Crushed");
    r.Float<&Self::timeThrowingAway>("Time Throwing Away");
    r.Float<&Self::timeHawkingConveyor>("Time Hawking Conveyor");
    r.Float<&Self::timeObelisking>("Time Obelisking");
    r.Enum<&Self::putBack>("Put Back");
    r.Float<&Self::timeHawkingBoard>("Time Hawking Board");
    r.Enum<&Self::hawkedFromConveyor>("Hawked From Conveyor");
    r.Enum<&Self::hawkedFromBoard>("Hawked From Board");
    r.Enum<&Self::obelisked>("Obelisked");
    r.Float<&Self::timeFoldingOut>("Time Folding Out");
    r.Enum<&Self::foldOuts>("Fold Outs");
    r.Enum<&Self::leftOnConveyor>("Left On Conveyor");
}

PARVEL_REGISTER(CLevelAttempt, 1.0f) {
    // A set that the library no longer has reads as its first set.
    r.ListItem<&Self::levelSet>("Level Set", LevelSetList).FallBackToDefault();
    r.Enum<&Self::level>("Which Level");
    r.Enum<&Self::chainLightningsUsed>("Chain Lightnings Used");
    r.Enum<&Self::obelisksRaised>("Obelisks Raised");
    r.Enum<&Self::piecesEaten>("Pieces Eaten By Worm");
    r.Float<&Self::playTime>("Play Time");
    r.Enum<&Self::powerUpsUsed>("Power Ups Used");
    r.Enum<&Self::lightningFilled>("Lightning Filled");
    r.Float<&Self::timeUsingPowerUps>("Time Using Power Ups");
    r.Array<&Self::shapeStats>("Shape Stats List", "Shape Stats").SetMemberName("m_ShapeStats");
}

PARVEL_REGISTER(CObeliskProgress, 1.0f) {
    r.Float<&Self::successLevel>("Success Level");
    r.Float<&Self::visualSuccessPercent>("Visual Success Percent");
    r.Float<&Self::secondsUntilAutoDecrease>("Number Of Seconds Until Auto Decrease");
    r.Enum<&Self::remainingMagicShapes>("Remaining Magic Shapes");
    r.Enum<&Self::accumulatedMagicShapes>("Accumulated Magic Shapes");
    r.ListItem<&Self::obeliskState>("Obelisk State", ObeliskStateList);
}

// boardPowerUps and levelCompletedAudioPlayed have no entry here, so code that works from the
// registered properties does not reach them.
PARVEL_REGISTER(CLevelInProgress, 1.0f) {
    r.Int<&Self::verticalScroll>("Vertical Scroll");
    r.Enum<&Self::whichMetashapeIsCurrent>("Which Metashape is Current");
    r.Array<&Self::openPerGlyph>("Glyph Open/Glyph Open", "Primitive")
        .SetMemberName("m_pOpenPrimitivesPerGlyph");
    r.Array<&Self::closedPerGlyph>("Glyph Closed/Glyph Closed", "Primitive")
        .SetMemberName("m_pClosedPrimitivesPerGlyph");
    r.Array<&Self::placedPerGlyph>("Placed Shape/Placed Shapes", "Shape")
        .SetMemberName("m_pPlacedShapesPerGlyph");
    r.Array<&Self::glyphStatus>("Glyph Status/Glyph Status", "Status")
        .SetMemberName("m_pGlyphStatus");
    r.Array<&Self::worms>("Worms/Worms", "Worm").SetMemberName("m_pWorm");
    r.Float<&Self::secondsSinceGeneration>("Conveyor/Seconds since Generation");
    r.Array<&Self::conveyor>("Conveyor/Conveyor", "Prop").SetMemberName("m_PropOnConveyor");
    r.FloatPoint<&Self::lastShapeAddedPosition>("Last Shape Added Position").Default(0, 0);
    r.Embedded<&Self::obelisk>("Obelisk");
    r.Embedded<&Self::trashCan>("Trash Can");
    r.Float<&Self::timeRemaining>("Time Remaining");
    r.Float<&Self::rampUpTime>("Ramp Up Time");
    r.Float<&Self::fullHintTime>("Full Hint Time");
    r.Float<&Self::decayTime>("Decay Time");
    r.Float<&Self::shapeHintPulseRatio>("Shape Hint Pulse Ratio0to1");
    r.ListItem<&Self::shapeHintEyeState>("Shape Hint Eye State", HintEyeStateList);
    r.Int<&Self::currentLevelScore>("Current Level Score");
    r.Enum<&Self::numFalconsGenerated>("Num Falcons Generated");
    r.Enum<&Self::numFalconLights>("Num Falcon Lights");
    r.Float<&Self::falconSecondsSinceLastGeneration>("Falcon Seconds Since Last Generation");
    r.Object<&Self::shapeOnSystemMouse>("Shape On System Mouse");
    r.Embedded<&Self::levelStats>("Level Stats");
    r.Float<&Self::timeSinceLastAction>("Time Since Last Action");
    r.Bool<&Self::wheelRotatedPiece>("Wheel Rotated Piece").Default(false);
    r.Bool<&Self::clickRotatedPiece>("Click Rotated Piece").Default(false);
}

// --- Statistics ----------------------------------------------------------------------------------

CPerShapeStats::CPerShapeStats() = default;
CPerShapeStats::~CPerShapeStats() = default;
CObeliskProgress::CObeliskProgress() = default;
CObeliskProgress::~CObeliskProgress() = default;
CLevelAttempt::CLevelAttempt() = default;
CLevelAttempt::~CLevelAttempt() = default;

// A linear search by piece kind. Entries are added only when no match is found, so each kind gets
// a single entry by this route.
CPerShapeStats& CLevelAttempt::GetShapeStats(ListIndex pieceKind) {
    for (const auto& stats : shapeStats)
        if (stats != nullptr && stats->styleSheet == pieceKind)
            return *stats;
    auto created = std::make_unique<CPerShapeStats>();
    // The reset comes before the kind is set, since styleSheet is itself a registered field and
    // would be reset too.
    created->ResetToDefaults();
    created->styleSheet = pieceKind;
    // Taken before the move below leaves `created` empty. The record lives on the heap, so the
    // reference does not depend on where the list keeps its pointers.
    CPerShapeStats& entry = *created;
    InsertOwned(
        *static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty("Shape Stats List")), this,
        shapeStats, std::move(created), shapeStats.Count());
    return entry;
}

void CLevelAttempt::ResetKeepingLevel() {
    // Both are registered fields, so the reset would wipe them; they are put back afterwards.
    const ListIndex keptSet = levelSet;
    const std::uint32_t keptLevel = level;
    ResetToDefaults();
    levelSet = keptSet;
    level = keptLevel;
    // Not a stored field, but it belongs to the attempt.
    wormsStomped = 0;
}

// --- The level in progress -----------------------------------------------------------------------

CLevelInProgress::CLevelInProgress() = default;

CLevelInProgress::~CLevelInProgress() {
    // Runs before the members are destroyed, so the power-ups go first. Left to member order they
    // would outlive the members declared after them, such as the conveyor, the obelisk and the
    // held piece.
    boardPowerUps.clear();
}

void CLevelInProgress::ResetForNewAttempt() {
    numFalconsGenerated = 0;
    numFalconLights = 0;
    falconSecondsSinceLastGeneration = 0;
    shapeHintEyeState = static_cast<ListIndex>(HintEyeState::kNoPowerUp);
    timeRemaining = 0;
    rampUpTime = 0;
    fullHintTime = 0;
    decayTime = 0;
    timeSinceLastAction = 0;
    // Goes through ResetKeepingLevel because a new attempt is still at the same level.
    levelStats.ResetKeepingLevel();
}

// Both clocks get the same step but restart differently: playTime runs on through the attempt,
// while timeSinceLastAction returns to zero when RecordShapeAction closes an interval.
void CLevelInProgress::AddPlayTime(float dt) {
    timeSinceLastAction += dt;
    levelStats.playTime += dt;
}

// Splits the time between actions among them. Folding a piece out after 2 s and placing it 1.5 s
// later adds 2 to timeFoldingOut and 1.5 to timePlacing.
void CLevelInProgress::RecordShapeAction(ShapeAction action, ListIndex pieceKind) {
    const float t = timeSinceLastAction;
    // Handled before the lookup below, because a power-up has no piece kind and must not create an
    // entry for one. The rotation flags stay as they are, so the current piece's rotations are not
    // counted twice.
    if (action == ShapeAction::kPowerUpUsed) {
        ++levelStats.powerUpsUsed;
        levelStats.timeUsingPowerUps += t;
        timeSinceLastAction = 0;
        return;
    }
    CPerShapeStats& stats = levelStats.GetShapeStats(pieceKind);
    switch (action) {
    case ShapeAction::kWheelRotated:
        // The flag limits the count to one until an action further down clears it: three wheel
        // turns before a placement add 1, not 3. Returning here leaves the clock running, so the
        // time spent turning goes to the action that follows.
        if (!wheelRotatedPiece) {
            ++stats.wheelRotated;
            wheelRotatedPiece = true;
        }
        return;
    case ShapeAction::kClickRotated:
        if (!clickRotatedPiece) {
            ++stats.clickRotated;
            clickRotatedPiece = true;
        }
        return;
    case ShapeAction::kPutBack:
        ++stats.putBack;
        stats.timePuttingBack += t;
        break;
    case ShapeAction::kCrushed:
        ++stats.crushed;
        stats.timeThrowingAway += t;
        break;
    case ShapeAction::kPlaced:
        // A placement in the same instant as the last action is not counted.
        if (t > 0) {
            ++stats.placed;
            stats.timePlacing += t;
        }
        // An uncounted placement still reaches the resets below, so it ends the interval and
        // clears the rotation flags.
        break;
    case ShapeAction::kFoldedOut:
        ++stats.foldOuts;
        stats.timeFoldingOut += t;
        break;
    case ShapeAction::kHawkedFromConveyor:
        ++stats.hawkedFromConveyor;
        stats.timeHawkingConveyor += t;
        break;
    case ShapeAction::kHawkedFromBoard:
        ++stats.hawkedFromBoard;
        stats.timeHawkingBoard += t;
        break;
    case ShapeAction::kObelisked:
        ++stats.obelisked;
        stats.timeObelisking += t;
        break;
    default:
        break;
    }
    timeSinceLastAction = 0;
    // The next rotation belongs to a new handling of a piece and may be counted again.
    wheelRotatedPiece = false;
    clickRotatedPiece = false;
}

void CLevelInProgress::DeleteAllOpenPrimitives() {
    DeleteFromLast(*this, openPerGlyph, kOpenName);
}

void CLevelInProgress::DeleteAllClosedPrimitives() {
    DeleteFromLast(*this, closedPerGlyph, kClosedName);
}

void CLevelInProgress::DeleteAllPlacedShapes() {
    DeleteFromLast(*this, placedPerGlyph, kPlacedName);
}

void CLevelInProgress::DeleteAllGlyphStatuses() {
    DeleteFromLast(*this, glyphStatus, kStatusName);
}

void CLevelInProgress::DeleteAllWorms() {
    DeleteFromLast(*this, worms, kWormsName);
}

void CLevelInProgress::DeleteAllBoardPowerUps() {
    while (!boardPowerUps.empty())
        boardPowerUps.pop_back();
}

// The four lists run in parallel: while they have equal lengths, one index means the same glyph in
// all of them. Adding to one list alone would break that.
void CLevelInProgress::AppendGlyphRecords(std::unique_ptr<CGameBoardOpenPrimitives> open,
                                          std::unique_ptr<CGameBoardClosedPrimitives> closed,
                                          std::unique_ptr<CGlyphStatus> status,
                                          std::unique_ptr<CGameBoardPlacedShapes> placed) {
    AppendTo(*this, openPerGlyph, kOpenName, std::move(open));
    AppendTo(*this, closedPerGlyph, kClosedName, std::move(closed));
    AppendTo(*this, glyphStatus, kStatusName, std::move(status));
    AppendTo(*this, placedPerGlyph, kPlacedName, std::move(placed));
}

void CLevelInProgress::AddWorm(std::unique_ptr<CParvelWorm> worm) {
    AppendTo(*this, worms, kWormsName, std::move(worm));
}

// An index past the end is ignored. After a removal the later worms have indices one lower, so a
// loop that removes while counting up must not advance past the gap.
void CLevelInProgress::RemoveWormAt(std::uint32_t index) {
    if (index < worms.Count())
        ArrayOf<CLevelInProgress>(kWormsName).Remove(this, index);
}

void CLevelInProgress::AddBoardPowerUp(std::unique_ptr<CProp> powerUp) {
    boardPowerUps.push_back(std::move(powerUp));
}

// Answers null for an index past the end.
std::unique_ptr<CProp> CLevelInProgress::TakeBoardPowerUp(std::uint32_t index) {
    if (index >= boardPowerUps.size())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the prop. The erase then closes
    // the gap, so later power-ups drop one index.
    std::unique_ptr<CProp> taken = std::move(boardPowerUps[index]);
    boardPowerUps.erase(boardPowerUps.begin() + index);
    return taken;
}

namespace {
// Local to this file, so the instance is made and freed only by the two functions below.
std::unique_ptr<CLevelInProgress>& LiveInstance() {
    static std::unique_ptr<CLevelInProgress> live;
    return live;
}
}  // namespace

// The reference is good until DestroyLevelInProgress; callers that may run across a shut-down
// should ask again instead of keeping it.
CLevelInProgress& GetLevelInProgress() {
    std::unique_ptr<CLevelInProgress>& live = LiveInstance();
    if (live == nullptr) {
        live = std::make_unique<CLevelInProgress>();
        // Brings the registered fields to their registered defaults before anyone sees the
        // instance.
        live->ResetToDefaults();
    }
    return *live;
}

void DestroyLevelInProgress() {
    // Does nothing when no instance exists. The pointer is already null while the old object is
    // being destroyed, so a call to GetLevelInProgress from a destructor would build a new one.
    LiveInstance().reset();
}

std::int32_t GetCurrentLevelScore() {
    return GetLevelInProgress().currentLevelScore;
}

// Creates the instance if there is none, as the getter above does too.
void SetCurrentLevelScore(std::int32_t score) {
    GetLevelInProgress().currentLevelScore = score;
}

CObeliskProgress& GetLiveObeliskProgress() {
    // A reference into the live instance, with the same lifetime.
    return GetLevelInProgress().obelisk;
}
