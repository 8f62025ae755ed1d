/*
 * Moves the player through a campaign of level sets and lets scripted screens act on the board,
 * conveyor, cursor and sound. Each statement's Execute does its work in one call and marks itself
 * done with Finish. CStatementUnlockNextLevel unlocks entries in the player's stats;
 * CStatementSelectLevelForPlay reads those stats back and picks the set and level to play. Both
 * rest on CampaignSets, whose library indices are looked up once per statement class and then
 * kept. Stats are keyed by set name while the manager works by index, so SetName translates
 * between the two.
 */
#include "game/rules/game_flow_statements.h"

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/power_ups.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_data.h"
#include "objects/reflection/class_registration.h"
#include "player/player_level_stats.h"
#include "player/player_profile_set.h"
#include "player/script_arguments.h"
#include "script/script_context.h"
#include "sound/audio_library.h"

namespace {

// The order must follow CampaignSets::Set, because LookUp stores what it finds for name i in
// index[i] and the enum values read it back from there.
constexpr const char* kCampaignNames[CampaignSets::kCount] = {
    "Tutorial", "Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"};
// Serves both as the fallback handed to IntOr and as the level index that stands for no level.
constexpr std::int32_t kNoValue = -1;

// The set's library entry name, which keys the player's stats.
DString SetName(std::int32_t index) {
    LevelSetManager& library = GetLevelSetManager();
    // The negative test comes before the cast, as -1 would turn into 4294967295. An index outside
    // the library gives an empty name.
    if (index < 0 || static_cast<std::uint32_t>(index) >= library.GetCount())
        return {};
    return DString(library.GetName(static_cast<std::uint32_t>(index)));
}

// The by-index access: past the end the first entry, none in an empty library.
CPropParvelLevelSet* SetAt(std::int32_t index) {
    return GetLevelSetManager().GetByIndex(static_cast<std::uint32_t>(index));
}

// Gives 20 for a set of 21 levels and 0 for a missing or empty set. A negative index is caught
// here because SetAt would cast it to a huge position and answer with the library's first entry
// instead.
std::uint32_t LastIndexOf(std::int32_t index) {
    const CPropParvelLevelSet* set = index >= 0 ? SetAt(index) : nullptr;
    return set != nullptr && set->GetLevelCount() > 0 ? set->GetLevelCount() - 1 : 0;
}

CParvelGameManager& Manager() {
    return CParvelGameManager::Get();
}

CPropParvelLevelSet* CurrentSet() {
    return GetLevelSetManager().GetCurrentLevelSet();
}

// Unlocks one entry in the current player's stats and starts a save without waiting for it or
// looking at its result. Does nothing when no player is chosen.
void UnlockAndSave(std::int32_t set, std::int32_t level) {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    if (player == nullptr)
        return;
    player->GetLevelStats(SetName(set), static_cast<std::uint32_t>(level)).Unlock();
    (void)GetPlayerProfileSet().SaveInBackground();
}

// The set is switched before CurrentSet is asked, so that the level index lands on the set just
// chosen and not on the one left behind.
void Choose(std::int32_t set, std::int32_t level) {
    Manager().SetCurrentLevelSetIndex(set);
    if (CPropParvelLevelSet* chosen = CurrentSet())
        chosen->SetCurrentLevelIndex(level);
}

// Each statement class keeps its own lookup for the run.
template <typename Statement>
const CampaignSets& CampaignOf() {
    // Filled on the first call for each Statement type and never refreshed, so a library changed
    // later in the run is not noticed. CelebrationOfWinningTheLevel names
    // CStatementUnlockNextLevel here to share that statement's copy.
    static const CampaignSets sets = CampaignSets::LookUp();
    return sets;
}

}  // namespace

// Meant to be called again and again: each call does at most one piece of work, a write-back or
// one set's read, and answers true if it did. With two sets still unread, the calls that read them
// answer true, and false comes only when there is neither a write-back nor a set left to try.
bool ReadCampaignSetsAhead() {
    LevelSetManager& library = GetLevelSetManager();
    // A set's read and its write-back take a pass each.
    if (library.WriteBackReadAhead())
        return true;
    for (const char* name : kCampaignNames) {
        const int index = library.Find(name);
        const auto entry = static_cast<std::uint32_t>(index);
        // A set whose read has failed is passed over like a loaded one; otherwise it would be
        // tried on each call and the answer would never become false.
        if (index < 0 || library.IsItemLoaded(entry) || library.FailedToReadAhead(entry))
            continue;
        (void)library.ReadSetAhead(entry);
        return true;
    }
    return false;
}

CampaignSets CampaignSets::LookUp() {
    CampaignSets sets;
    LevelSetManager& library = GetLevelSetManager();
    for (std::uint32_t i = 0; i < kCount; ++i)
        sets.index[i] = library.Find(kCampaignNames[i]);
    // These need the indices from the loop above. LastIndexOf fetches each of the three sets to
    // count its levels, which makes this costlier than a search by name.
    sets.lastAnubis = LastIndexOf(sets.index[kAnubis]);
    sets.lastTutankhamun = LastIndexOf(sets.index[kTutankhamun]);
    sets.lastBonus2 = LastIndexOf(sets.index[kBonus2]);
    return sets;
}

// Looks at one entry only, the last: with 21 levels it asks for entry 20 and does not care whether
// entries 0 to 19 were unlocked. No player, no set or an empty set counts as not finished.
bool CampaignSets::IsLevelSetFinished(Set which) const {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    const CPropParvelLevelSet* set = SetAt(index[which]);
    if (player == nullptr || set == nullptr || set->GetLevelCount() == 0)
        return false;
    return player->GetLevelStats(SetName(index[which]), set->GetLevelCount() - 1).IsNotLocked();
}

// Walks up from level 0 and stops at the first locked entry, so an unlocked level beyond a gap is
// not seen. With five levels of which 0, 1, 2 and 4 are unlocked, level 3 ends the walk and the
// answer is 2.
std::int32_t CampaignSets::LastUnlockedLevelIndex(Set which) const {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    const CPropParvelLevelSet* set = SetAt(index[which]);
    if (player == nullptr || set == nullptr)
        return kNoValue;
    const DString name = SetName(index[which]);
    if (player->GetLevelStats(name, 0).IsLocked())
        return 0;
    const std::uint32_t count = set->GetLevelCount();
    for (std::uint32_t level = 1; level < count; ++level)
        if (player->GetLevelStats(name, level).IsLocked())
            return static_cast<std::int32_t>(level - 1);
    return static_cast<std::int32_t>(count) - 1;
}

PARVEL_REGISTER(CStatementSetCurrentEditingLevel, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_LevelIndex>("Level Index");
}

CStatementSetCurrentEditingLevel::CStatementSetCurrentEditingLevel() = default;
CStatementSetCurrentEditingLevel::~CStatementSetCurrentEditingLevel() = default;

void CStatementSetCurrentEditingLevel::Execute(ScriptContext& context) {
    if (CPropParvelLevelSet* set = CurrentSet()) {
        // The fallback -1 is passed on to the set here, whereas the glyph statement skips its work
        // on that value. The index is set before ResetPlay so that the restart finds the new
        // level.
        set->SetCurrentLevelIndex(player_scripts::IntOr(m_LevelIndex.get(), context, kNoValue));
        Manager().ResetPlay();
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementSetCurrentEditingGlyph, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_GlyphIndex>("Glyph Index");
}

CStatementSetCurrentEditingGlyph::CStatementSetCurrentEditingGlyph() = default;
CStatementSetCurrentEditingGlyph::~CStatementSetCurrentEditingGlyph() = default;

void CStatementSetCurrentEditingGlyph::Execute(ScriptContext& context) {
    const std::int32_t glyph = player_scripts::IntOr(m_GlyphIndex.get(), context, kNoValue);
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    // Only -1 and a missing style sheet are turned away; the glyph number is not compared with the
    // level's glyph count here.
    if (glyph != kNoValue && level != nullptr) {
        level->SetRecentlyEditedGlyph(glyph);
        Manager().ResetPlay();
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementSetCurrentMetaShapeOnLevel, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_CurrentMetaShape>("Current Metashape");
}

CStatementSetCurrentMetaShapeOnLevel::CStatementSetCurrentMetaShapeOnLevel() = default;
CStatementSetCurrentMetaShapeOnLevel::~CStatementSetCurrentMetaShapeOnLevel() = default;

void CStatementSetCurrentMetaShapeOnLevel::Execute(ScriptContext& context) {
    const std::int32_t index = player_scripts::IntOr(m_CurrentMetaShape.get(), context, kNoValue);
    // The index is cast to unsigned below, so the -1 fallback has to be stopped here. Without a
    // level prop the choice is dropped, not kept for later.
    if (index != kNoValue && Manager().GetLevel() != nullptr)
        SetCurrentMetaShapeIndex(static_cast<std::uint32_t>(index));
    Finish(context);
}

PARVEL_REGISTER(CStatementForceSpawnPowerup, 1.0f) {
    r.Category("Parvel");
}

void CStatementForceSpawnPowerup::Execute(ScriptContext& context) {
    if (CPropParvelShapeConveyor* conveyor = GetGameConveyor())
        conveyor->RequestPowerUp();
    Finish(context);
}

PARVEL_REGISTER(CStatementUnlockNextLevel, 1.0f) {
    r.Category("Parvel");
    r.Alias("CStatementUnlockNextLevelAndSelectItForPlay");
}

// Works in two rounds. The level after the current one is unlocked first, since that may be the
// closing entry that finishes a set; only then are the sets tested to see whether another one
// opens. Winning level 19 of a 21-entry "Isis" unlocks entry 20, and if "Anubis" and "Ra" are
// finished as well, level 0 of "Tutankhamun" is unlocked next. Finish comes first so that the
// early return also leaves the statement done.
void CStatementUnlockNextLevel::Execute(ScriptContext& context) {
    Finish(context);
    const std::int32_t current = Manager().GetCurrentLevelSetIndex();
    CPropParvelLevelSet* set = CurrentSet();
    if (set == nullptr)
        return;
    const std::int32_t level = set->GetCurrentLevelIndex();
    std::int32_t targetSet = current;
    std::int32_t targetLevel = level + 1;
    UnlockAndSave(targetSet, targetLevel);

    const CampaignSets& sets = CampaignOf<CStatementUnlockNextLevel>();
    // The lookups create the stats entries up to each set's first locked level.
    for (CampaignSets::Set which :
         {CampaignSets::kAnubis, CampaignSets::kIsis, CampaignSets::kRa, CampaignSets::kTutankhamun,
          CampaignSets::kBonus1, CampaignSets::kBonus2})
        (void)sets.LastUnlockedLevelIndex(which);

    // True when the level just won comes directly before the closing entry: with a last index of
    // 20, level 19 gives 19 + 1 == 20.
    const auto isLastPlayed = [&](CampaignSets::Set which, std::uint32_t last) {
        return current == sets.index[which] && static_cast<std::uint32_t>(level) + 1 == last;
    };
    bool tutankhamunCompleted = false;
    bool bonusCompleted = false;
    // The tests go in campaign order and stop at the first unfinished set, so one set at most is
    // opened. If one of these three is unfinished, the target stays on the next level of the
    // current set.
    if (sets.IsLevelSetFinished(CampaignSets::kAnubis) &&
        sets.IsLevelSetFinished(CampaignSets::kIsis) &&
        sets.IsLevelSetFinished(CampaignSets::kRa)) {
        if (!sets.IsLevelSetFinished(CampaignSets::kTutankhamun)) {
            targetSet = sets.index[CampaignSets::kTutankhamun];
            targetLevel = 0;
        } else if (!sets.IsLevelSetFinished(CampaignSets::kBonus1)) {
            targetSet = sets.index[CampaignSets::kBonus1];
            targetLevel = 0;
            // Looked at only while "Bonus1" is unfinished. Until then, winning the last level of
            // "Tutankhamun" again celebrates again.
            tutankhamunCompleted = isLastPlayed(CampaignSets::kTutankhamun, sets.lastTutankhamun);
        } else if (!sets.IsLevelSetFinished(CampaignSets::kBonus2)) {
            targetSet = sets.index[CampaignSets::kBonus2];
            targetLevel = 0;
        } else {
            bonusCompleted = isLastPlayed(CampaignSets::kBonus2, sets.lastBonus2);
        }
    }
    // When no set opened, this repeats the unlock made above for the same level; otherwise it
    // unlocks level 0 of the opened set.
    UnlockAndSave(targetSet, targetLevel);

    // Only the held statement's Execute runs; a missing statement is skipped.
    const CParvelData& data = GetCommonParvelData();
    CStatement* celebration = tutankhamunCompleted ? data.GetUnlockedLastTutLevel()
                              : bonusCompleted     ? data.GetUnlockedLastBonusLevel()
                                                   : nullptr;
    if (celebration != nullptr)
        celebration->Execute(context);
}

// Answers from the current set and level alone and changes nothing, so it can be asked before the
// win is recorded. It does not test which sets are finished, as CStatementUnlockNextLevel does
// before it runs the same statement.
CStatement* CelebrationOfWinningTheLevel() {
    CPropParvelLevelSet* set = CurrentSet();
    if (set == nullptr)
        return nullptr;
    const std::int32_t current = Manager().GetCurrentLevelSetIndex();
    // The campaign's lookup reads every set's table, so it waits for a set that has an ending.
    const DString name = SetName(current);
    if (name.CompareNoCase(kCampaignNames[CampaignSets::kTutankhamun]) != 0 &&
        name.CompareNoCase(kCampaignNames[CampaignSets::kBonus2]) != 0)
        return nullptr;
    const auto next = static_cast<std::uint32_t>(set->GetCurrentLevelIndex()) + 1;
    const CampaignSets& sets = CampaignOf<CStatementUnlockNextLevel>();
    const CParvelData& data = GetCommonParvelData();
    if (current == sets.index[CampaignSets::kTutankhamun] && next == sets.lastTutankhamun)
        return data.GetUnlockedLastTutLevel();
    if (current == sets.index[CampaignSets::kBonus2] && next == sets.lastBonus2)
        return data.GetUnlockedLastBonusLevel();
    return nullptr;
}

PARVEL_REGISTER(CStatementSelectLevelForPlay, 1.0f) {
    r.Category("Parvel");
}

// Has two phases. While "Anubis", "Isis" or "Ra" is unfinished, the bins below decide; after that
// the first unfinished later set is taken at the level reached in it. Each branch ends in one
// Choose, which also stores the set in the player's variables.
void CStatementSelectLevelForPlay::Execute(ScriptContext& context) {
    Finish(context);
    const std::int32_t current = Manager().GetCurrentLevelSetIndex();
    if (CurrentSet() == nullptr)
        return;
    const CampaignSets& sets = CampaignOf<CStatementSelectLevelForPlay>();
    const auto reached = [&](CampaignSets::Set which) {
        // The -1 for no player or no set becomes 4294967295 here, which is below no limit, so the
        // bin search passes such a set over.
        return static_cast<std::uint32_t>(sets.LastUnlockedLevelIndex(which));
    };
    const std::uint32_t rA = reached(CampaignSets::kAnubis);
    const std::uint32_t rI = reached(CampaignSets::kIsis);
    const std::uint32_t rR = reached(CampaignSets::kRa);
    const std::uint32_t rT = reached(CampaignSets::kTutankhamun);
    const std::uint32_t rB1 = reached(CampaignSets::kBonus1);
    const std::uint32_t rB2 = reached(CampaignSets::kBonus2);
    const auto choose = [&](CampaignSets::Set which, std::uint32_t level) {
        Choose(sets.index[which], static_cast<std::int32_t>(level));
    };

    // With "Bonus2" finished too, the level reached is its closing entry, so the level before it
    // is taken: 19 when the closing entry is 20.
    if (sets.IsLevelSetFinished(CampaignSets::kAnubis) &&
        sets.IsLevelSetFinished(CampaignSets::kIsis) &&
        sets.IsLevelSetFinished(CampaignSets::kRa)) {
        if (!sets.IsLevelSetFinished(CampaignSets::kTutankhamun))
            choose(CampaignSets::kTutankhamun, rT);
        else if (!sets.IsLevelSetFinished(CampaignSets::kBonus1))
            choose(CampaignSets::kBonus1, rB1);
        else if (sets.IsLevelSetFinished(CampaignSets::kBonus2))
            choose(CampaignSets::kBonus2, rB2 - 1);
        else
            choose(CampaignSets::kBonus2, rB2);
        return;
    }
    // A bin size below 1 would divide by zero; it counts as 1.
    const std::int32_t perBin = GetCommonParvelData().GetNumLevelsPerBin();
    const std::uint32_t bin = perBin < 1 ? 1 : static_cast<std::uint32_t>(perBin);
    // Rounds up, so that a last bin that is only partly filled still gets its turn: a last index
    // of 20 with bins of 6 gives (20 + 5) / 6 = 4. The count comes from "Anubis" but limits all
    // three sets.
    const std::uint32_t bins = (sets.lastAnubis + bin - 1) / bin;
    // Within a bin the sets are tried in a fixed order, and a set is left once it reaches the
    // bin's limit. With bins of 5 and levels 5, 3 and 0 reached, "Anubis" is not below 5, so
    // "Isis" is chosen at level 3.
    for (std::uint32_t i = 1; i <= bins; ++i) {
        const std::uint32_t limit = i * bin;
        if (rA < limit) {
            choose(CampaignSets::kAnubis, rA);
            return;
        }
        if (rI < limit) {
            choose(CampaignSets::kIsis, rI);
            return;
        }
        if (rR < limit) {
            choose(CampaignSets::kRa, rR);
            return;
        }
    }
    // Reached when the three sets have run through their bins and yet are not all finished. The
    // set stays current, but no level in it is.
    Choose(current, kNoValue);
}

PARVEL_REGISTER(CStatementSetMouseCursor, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_CursorSequence>("Cursor Sequence", GetSequenceLibrary);
}

void CStatementSetMouseCursor::Execute(ScriptContext& context) {
    CSequence* cursor =
        m_CursorSequence != 0
            ? static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(m_CursorSequence))
            : nullptr;
    SetGameCursorSequence(cursor);
    Finish(context);
}

PARVEL_REGISTER(CStatementAddPowerupToConveyor, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_PowerUp>("Power Up");
}

// The constructor and destructor are defined here because the header only declares
// CPropParvelPowerUp, and the unique_ptr member needs the full type to delete it.
CStatementAddPowerupToConveyor::CStatementAddPowerupToConveyor() = default;
CStatementAddPowerupToConveyor::~CStatementAddPowerupToConveyor() = default;

void CStatementAddPowerupToConveyor::Execute(ScriptContext& context) {
    CPropParvelShapeConveyor* conveyor = GetGameConveyor();
    if (conveyor != nullptr && m_PowerUp != nullptr) {
        // A copy goes to the conveyor so that the statement keeps its own power-up and can run
        // again. Clone answers a plain CObject, hence the class test before the cast; a copy that
        // fails the test is freed at the end of the block.
        std::unique_ptr<CObject> copy = m_PowerUp->Clone();
        if (copy != nullptr && copy->IsKindOf(CProp::SGetClassInfo()))
            conveyor->AddToConveyor(std::unique_ptr<CProp>(static_cast<CProp*>(copy.release())));
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementForceCreateObjectOnConveyor, 1.0f) {
    r.Category("Parvel");
}

void CStatementForceCreateObjectOnConveyor::Execute(ScriptContext& context) {
    Finish(context);
}

PARVEL_REGISTER(CStatementFillInPrimitiveClosestTo, 1.0f) {
    r.Category("Parvel");
    // The default repeats the initial value of m_ScreenPosition in the header; the two need to be
    // kept equal.
    r.IntPoint<&Self::m_ScreenPosition>("Screen Position").Default(400, 300);
}

// The search gives both the cell and the glyph it belongs to, and both are needed. The new piece
// fills the cell first and is then handed to the level, which keeps it under that glyph.
void CStatementFillInPrimitiveClosestTo::Execute(ScriptContext& context) {
    Finish(context);
    CPropParvelLevel* level = Manager().GetLevel();
    std::int32_t glyph = kNoValue;
    CParvelPrimitive* nearest =
        level != nullptr ? FindNearestOpenPrimitive(m_ScreenPosition, &glyph) : nullptr;
    if (nearest == nullptr || glyph < 0)
        return;
    std::unique_ptr<CPropParvelShape> piece =
        CPropParvelShape::CreateShapeForBoardPrimitive(*nearest);
    if (piece == nullptr)
        return;
    const auto onGlyph = static_cast<std::uint32_t>(glyph);
    if (nearest->FillOneLayer(*piece))
        CloseBoardPrimitive(onGlyph, *nearest);
    // The piece must be marked before the next call, since the move leaves the pointer empty.
    level->MarkShapeDirty(*piece);
    level->AddPlacedShape(std::move(piece), onGlyph);
}

PARVEL_REGISTER(CStatementPlayRankVoiceOver, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_RankVoiceOverIndex>("Rank Voice Over Index");
}

CStatementPlayRankVoiceOver::CStatementPlayRankVoiceOver() = default;
CStatementPlayRankVoiceOver::~CStatementPlayRankVoiceOver() = default;

void CStatementPlayRankVoiceOver::Execute(ScriptContext& context) {
    Finish(context);
    if (m_RankVoiceOverIndex == nullptr)
        return;
    const std::int32_t index = player_scripts::IntOr(m_RankVoiceOverIndex.get(), context, kNoValue);
    const PropertyArray<ListIndex>* voiceOvers = GetCommonParvelData().GetRankVoiceOvers();
    // The sign is tested before the cast to unsigned. With four voice-overs the indices 0 to 3
    // play, and 4 or the fallback -1 stays silent.
    if (index < 0 || voiceOvers == nullptr ||
        static_cast<std::uint32_t>(index) >= voiceOvers->Count())
        return;
    const AudioPlayParams params{1.0f, 1.0f};
    GetAudioLibrary().PlayAudio((*voiceOvers)[static_cast<std::uint32_t>(index)], &params);
}
