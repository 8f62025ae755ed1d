/*
 * Gives scripts read access to player data: each expression registers its settings for the editor
 * and, in Evaluate, writes a single result into `out`. Values come from the current profile, from
 * the set of all profiles and its high scores, or from the level in progress. The current profile
 * may be null, so code that uses it tests it first and has a fallback answer. Numeric arguments
 * are resolved by IntOr, mostly with -1 as the fallback, and many results pass through a shared
 * step that chooses between the raw number and its display text.
 */
#include "player/player_data_expressions.h"

#include <cmath>

#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "player/player_game_hooks.h"
#include "player/player_profile_set.h"
#include "player/script_arguments.h"
#include "props/playfield_layout.h"

using player_scripts::IntOr;

namespace {

constexpr const char* kNobody = "{Nobody}";
// Stands in for a missing rank and also for the points of a missing high score.
constexpr const char* kNoRank = "-";

// lround rounds halves away from zero whatever the rounding mode: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Rounded(float value) {
    return static_cast<std::int32_t>(std::lround(value));
}

DString Thousands(std::int32_t value) {
    DString text;
    text.FormatWithThousands(value);
    return text;
}

DString ElapsedTime(float seconds) {
    DString text;
    text.FormatElapsedTime(seconds);
    return text;
}

// A level-set index of the scripts as the name the statistics are kept under.
DString LevelSetName(std::int32_t index) {
    return GetPlayerGameHooks().GetLevelSetName(index);
}

// The fixed level serves as the fallback for the override. The value passes through a signed
// integer, so an override of -1 comes back as 4294967295.
std::uint32_t LevelOf(CExpression* override, std::uint32_t levelInSet, ScriptContext& context) {
    return static_cast<std::uint32_t>(
        IntOr(override, context, static_cast<std::int32_t>(levelInSet)));
}

// The caller builds the text in either case; only one of the two forms reaches the script. Note
// that the flag here asks for text, while SetFloatOrText takes a flag that asks for the raw
// number.
void SetIntOrText(CExpressionValue& out, std::int32_t value, bool asText, const DString& text) {
    if (asText)
        out.SetString(text);
    else
        out.SetInt(value);
}

void SetFloatOrText(CExpressionValue& out, float value, bool raw, const DString& text) {
    if (raw)
        out.SetFloat(value);
    else
        out.SetString(text);
}

}  // namespace

// One float carries every kind of statistic, so the kind decides how it is written: as a time, as
// a percentage or as a rounded whole number. A float holds whole numbers exactly up to 16,777,216.
DString LevelStatisticText(LevelStatistic statistic, float value) {
    switch (statistic) {
    case LevelStatistic::kBestWinTime:
    case LevelStatistic::kPlayTime:
        return ElapsedTime(value);
    case LevelStatistic::kBestWinPercent: {
        // Zero means there is no win percentage to show. The test is exact, so a tiny value such
        // as 0.004 is written as 0%.
        if (value == 0)
            return DString("N/A");
        DString text;
        // The cast drops the fraction instead of rounding: 0.876 becomes 87%, and 0.999 stays at
        // 99%, so 100% needs a full 1.0.
        text.Format("%d%%", static_cast<int>(value * 100.0f));
        return text;
    }
    default:
        return Thousands(Rounded(value));
    }
}

DString RecentResultText(RecentResult result, float value) {
    return result == RecentResult::kWinTime ? ElapsedTime(value) : Thousands(Rounded(value));
}

DString PlayerTotalText(PlayerTotal total, float value) {
    return total == PlayerTotal::kPlayTime ? ElapsedTime(value) : Thousands(Rounded(value));
}

// Ranks count from 0 and places from 1: rank 0 is "1st" and rank 21 is "22nd". A negative rank
// means not ranked and gives the dash.
DString RankText(std::int32_t rank) {
    if (rank < 0)
        return DString(kNoRank);
    const std::int32_t place = rank + 1;
    DString text = Thousands(place);
    // Places ending in 10 to 19 take "th" whatever their last digit. Place 112 leaves 12 after the
    // division by 100, whose tens digit is 1, so it is "112th"; place 121 leaves 21 and becomes
    // "121st".
    const bool teens = (place % 100) / 10 == 1;
    const std::int32_t last = place % 10;
    if (!teens && last == 1)
        text += "st";
    else if (!teens && last == 2)
        text += "nd";
    else if (!teens && last == 3)
        text += "rd";
    else
        text += "th";
    return text;
}

PARVEL_REGISTER(CExpressionGetCurrentStatistic, 1.0f) {
    r.Category("Player Data/Current Game");
    r.ListItem<&Self::m_Statistic>("Statistic", GetCurrentStatisticList);
    r.Bool<&Self::m_ReturnAsString>("Return As String").Default(false);
}

// Answers 0 when no player is current, or for a statistic the switch does not know. The level is
// asked for only inside the profile check, so without a player this expression does not bring a
// live level into being.
void CExpressionGetCurrentStatistic::Evaluate(ScriptContext&, CExpressionValue& out) {
    std::int32_t value = 0;
    if (GetCurrentPlayerProfile() != nullptr) {
        const CLevelInProgress& level = GetLevelInProgress();
        const CLevelAttempt& attempt = level.levelStats;
        switch (static_cast<CurrentStatistic>(m_Statistic)) {
        case CurrentStatistic::kScore:
            value = GetCurrentLevelScore();
            break;
        case CurrentStatistic::kChainLightnings:
            value = static_cast<std::int32_t>(attempt.chainLightningsUsed);
            break;
        case CurrentStatistic::kFalconsRemaining:
            value = static_cast<std::int32_t>(level.numFalconsGenerated);
            break;
        case CurrentStatistic::kObelisksRaised:
            value = static_cast<std::int32_t>(attempt.obelisksRaised);
            break;
        // Unlike the other counts read here, this one is not a registered field of its class.
        case CurrentStatistic::kWormsStomped:
            value = static_cast<std::int32_t>(attempt.wormsStomped);
            break;
        default:
            break;
        }
    }
    SetIntOrText(out, value, m_ReturnAsString, Thousands(value));
}

PARVEL_REGISTER(CExpressionGetCurrentPlaytime, 1.0f) {
    r.Category("Player Data/Current Game");
}

// Needs no player. With no level in progress, the call creates one with default values, and the
// answer is the text for its play time. The result is text only; there is no raw form.
void CExpressionGetCurrentPlaytime::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetString(ElapsedTime(GetLevelInProgress().levelStats.playTime));
}

PARVEL_REGISTER(CExpressionIsLevelLocked, 1.0f) {
    r.Category("Player Data/Level Select");
    r.String<&Self::m_LevelSetName>("Level Set Name");
    // The range limits the fixed number only. A level that comes from the override is not checked
    // against it.
    r.Enum<&Self::m_LevelInSet>("Level In Set").Range(0, 999);
    r.Object<&Self::m_LevelOverride>("Optional Level In Set Override");
}

void CExpressionIsLevelLocked::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const std::uint32_t level = LevelOf(m_LevelOverride.get(), m_LevelInSet, context);
    CPlayerProfile* player = GetCurrentPlayerProfile();
    // Without a player every level counts as locked. The null test has to stay on the left, since
    // it is what keeps the lookup from running on a null profile.
    out.SetBool(player == nullptr || player->GetLevelStats(m_LevelSetName, level).IsLocked());
}

// Falls back to the base class's description when DescribeOverride reports that it wrote none.
void CExpressionIsLevelLocked::GetDescription(DString& out, const char* wordToRemove) const {
    if (!player_scripts::DescribeOverride(out, "Is Level Locked ", m_LevelOverride.get(),
                                          wordToRemove))
        CExpression::GetDescription(out, wordToRemove);
}

PARVEL_REGISTER(CExpressionIsHighestUnlockedUnbeatenLevelInSet, 1.0f) {
    r.Category("Player Data/Level Select");
    r.String<&Self::m_LevelSetName>("Level Set Name");
    r.Enum<&Self::m_LevelInSet>("Level In Set").Range(0, 999);
    r.Object<&Self::m_LevelOverride>("Optional Level In Set Override");
}

// Decided by two lock states: the level itself is open and the one after it is locked. If levels 0
// to 4 are open and 5 is locked, level 4 answers true, and level 3 answers false because level 4
// is open. Without a player the answer is false.
void CExpressionIsHighestUnlockedUnbeatenLevelInSet::Evaluate(ScriptContext& context,
                                                              CExpressionValue& out) {
    const std::uint32_t level = LevelOf(m_LevelOverride.get(), m_LevelInSet, context);
    CPlayerProfile* player = GetCurrentPlayerProfile();
    bool highest = false;
    if (player != nullptr) {
        const bool open = player->GetLevelStats(m_LevelSetName, level).IsNotLocked();
        const bool nextLocked = player->GetLevelStats(m_LevelSetName, level + 1).IsLocked();
        highest = open && nextLocked;
    }
    out.SetBool(highest);
}

PARVEL_REGISTER(CExpressionGetCurrentPlayerIndex, 1.0f) {
    r.Category("Player Data");
}

void CExpressionGetCurrentPlayerIndex::Evaluate(ScriptContext&, CExpressionValue& out) {
    // The index is -1 when nobody is selected, which is what CExpressionNoPlayerIsSelected tests
    // for.
    out.SetInt(GetPlayerProfileSet().GetCurrentPlayerIndex());
}

PARVEL_REGISTER(CExpressionGetNumPlayers, 1.0f) {
    r.Category("Player Data");
}

void CExpressionGetNumPlayers::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(GetPlayerProfileSet().GetProfileCount()));
}

PARVEL_REGISTER(CExpressionIsPlayerNameAcceptable, 1.0f) {
    r.Category("Player Data");
    r.Object<&Self::m_PlayerName>("Player Name");
}

// Only emptiness after trimming is tested. Whether another player already has the name is not
// looked at here, so a script that cares must check that separately.
void CExpressionIsPlayerNameAcceptable::Evaluate(ScriptContext& context, CExpressionValue& out) {
    CExpressionValue typed;
    if (m_PlayerName != nullptr)
        m_PlayerName->Evaluate(context, typed);
    out.SetBool(!TrimmedPlayerName(typed.GetString()).IsEmpty());
}

PARVEL_REGISTER(CExpressionGetPlayerName, 1.0f) {
    r.Category("Player Data");
    r.Object<&Self::m_PlayerNumber>("Player Number");
}

void CExpressionGetPlayerName::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // The fallback of -1 turns into 4294967295 in the cast, an index far beyond any real player,
    // so a missing number does not pass for player 0.
    out.SetString(GetPlayerProfileSet().GetPlayerName(
        static_cast<std::uint32_t>(IntOr(m_PlayerNumber.get(), context, -1))));
}

PARVEL_REGISTER(CExpressionNoPlayerIsSelected, 1.0f) {
    r.Category("Player Data");
}

void CExpressionNoPlayerIsSelected::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetBool(GetPlayerProfileSet().GetCurrentPlayerIndex() == -1);
}

PARVEL_REGISTER(CExpressionCurrentDifficultyLevel, 1.0f) {
    r.Category("Player Data");
}

void CExpressionCurrentDifficultyLevel::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    // Answers 0 without a player, so a script that must tell that case apart should ask
    // CExpressionNoPlayerIsSelected first.
    out.SetInt(player != nullptr ? static_cast<std::int32_t>(player->GetDifficulty()) : 0);
}

PARVEL_REGISTER(CExpressionSpecificDifficultyLevel, 1.0f) {
    r.Category("Player Data");
    r.ListItem<&Self::m_Difficulty>("Difficulty", GetDifficultyList).Default("Normal");
}

// A constant chosen in the editor. It exists as an integer so that scripts can compare it with the
// result of CExpressionCurrentDifficultyLevel.
void CExpressionSpecificDifficultyLevel::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(m_Difficulty));
}

PARVEL_REGISTER(CExpressionIsCurrentScoreTheHighScoreForLevel, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Object<&Self::m_LevelSetIndex>("Level Set Index");
    r.Object<&Self::m_LevelInSet>("Level In Set");
}

void CExpressionIsCurrentScoreTheHighScoreForLevel::Evaluate(ScriptContext& context,
                                                             CExpressionValue& out) {
    if (GetCurrentPlayerProfile() == nullptr)
        return;
    const DString set = LevelSetName(IntOr(m_LevelSetIndex.get(), context, -1));
    const auto level = static_cast<std::uint32_t>(IntOr(m_LevelInSet.get(), context, -1));
    // The best is taken over all players, not just the current one.
    const float best =
        GetPlayerProfileSet().AggregateLevelStatistic(LevelStatistic::kBestScore, set, level);
    // The score is converted because the best arrives as a float. The test is for equality: a
    // score that ties the best answers true, and one above it answers false until the recorded
    // best has taken it in.
    out.SetBool(static_cast<float>(GetCurrentLevelScore()) == best);
}

PARVEL_REGISTER(CExpressionGetLevelStatistics, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Object<&Self::m_PlayerNumber>("Optional Player Number")
        .Help("The player number to get stats for.\nIf not set, it gets stats for all players");
    r.Object<&Self::m_LevelSetIndex>("Level Set Index");
    r.Object<&Self::m_LevelInSet>("Optional Level In Set");
    r.ListItem<&Self::m_Statistic>("Statistic", GetLevelStatisticList);
    r.Bool<&Self::m_ReturnRawData>("Return Raw Data").Default(false);
}

void CExpressionGetLevelStatistics::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // A missing level becomes 4294967295 and is passed on like that; it is the profile code that
    // gives it a meaning.
    const auto level = static_cast<std::uint32_t>(IntOr(m_LevelInSet.get(), context, -1));
    const CPlayerProfile* current = GetCurrentPlayerProfile();
    // Without a set index the current player's "level set" variable is used, and without a player
    // -1. The variable is read even when an index is given, because the fallback is worked out
    // before the call.
    const std::int32_t setIndex =
        IntOr(m_LevelSetIndex.get(), context,
              current != nullptr ? current->GetVariable("level set") : -1);
    const DString set = LevelSetName(setIndex);
    const auto statistic = static_cast<LevelStatistic>(m_Statistic);
    const CPlayerProfileSet& players = GetPlayerProfileSet();
    float value = 0;
    // The test is on the expression itself, not on its value: no expression means all players
    // together, while an expression that gives a number with no profile behind it leaves the value
    // at 0.
    if (m_PlayerNumber == nullptr) {
        value = players.AggregateLevelStatistic(statistic, set, level);
    } else if (const CPlayerProfile* player = players.GetProfile(
                   static_cast<std::uint32_t>(IntOr(m_PlayerNumber.get(), context, -1)))) {
        value = player->GetLevelStatistic(statistic, set, level);
    }
    // A value of 0 left by a missing profile is shown as "N/A" for the win percentage and as a
    // plain zero or zero time for the others.
    SetFloatOrText(out, value, m_ReturnRawData, LevelStatisticText(statistic, value));
}

PARVEL_REGISTER(CExpressionGetPlayerIndexForBestLevelStatistics, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Object<&Self::m_LevelSet>("Level Set");
    r.Object<&Self::m_LevelNumber>("Level Number");
    r.ListItem<&Self::m_Statistic>("Statistic", GetLevelStatisticList);
}

// Answers a player's index, not the statistic. A script can pass it on as the player number of
// CExpressionGetPlayerName or CExpressionGetLevelStatistics.
void CExpressionGetPlayerIndexForBestLevelStatistics::Evaluate(ScriptContext& context,
                                                               CExpressionValue& out) {
    const DString set = LevelSetName(IntOr(m_LevelSet.get(), context, -1));
    const auto level = static_cast<std::uint32_t>(IntOr(m_LevelNumber.get(), context, -1));
    out.SetInt(GetPlayerProfileSet().GetBestPlayerIndex(static_cast<LevelStatistic>(m_Statistic),
                                                        set, level));
}

PARVEL_REGISTER(CExpressionGetRecentLevelResults, 1.0f) {
    r.Category("Player Data/Current Game");
    r.ListItem<&Self::m_Statistic>("Statistic", GetRecentResultList);
    r.Bool<&Self::m_ReturnRawData>("Return Raw Data").Default(false);
}

// The current score goes through a float so that both results can share RecentResultText and
// SetFloatOrText. Without a player the value is 0, as it is for the winning time.
void CExpressionGetRecentLevelResults::Evaluate(ScriptContext&, CExpressionValue& out) {
    const auto result = static_cast<RecentResult>(m_Statistic);
    float value = 0;
    // No winning time is kept, so only the score has a value.
    if (GetCurrentPlayerProfile() != nullptr && result == RecentResult::kScore)
        value = static_cast<float>(GetCurrentLevelScore());
    SetFloatOrText(out, value, m_ReturnRawData, RecentResultText(result, value));
}

PARVEL_REGISTER(CExpressionGetPlayerTotals, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Object<&Self::m_PlayerNumber>("Optional Player Number")
        .Help("The player number to get totals for.\nIf not set, it gets totals for all players");
    r.ListItem<&Self::m_Total>("Total", GetPlayerTotalList);
    r.Bool<&Self::m_ReturnRawData>("Return Raw Data").Default(false);
}

void CExpressionGetPlayerTotals::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const auto total = static_cast<PlayerTotal>(m_Total);
    const CPlayerProfileSet& players = GetPlayerProfileSet();
    // As with the level statistics, leaving the player expression out selects the total over all
    // players. A number that is given goes to the profile set without a check here.
    const float value =
        m_PlayerNumber == nullptr
            ? players.GetTotalOverAllPlayers(total)
            : players.GetPlayerTotal(
                  total, static_cast<std::uint32_t>(IntOr(m_PlayerNumber.get(), context, -1)));
    SetFloatOrText(out, value, m_ReturnRawData, PlayerTotalText(total, value));
}

PARVEL_REGISTER(CExpressionGetPlayerIndexRankedByTotal, 1.0f) {
    r.Category("Player Data/High Scores");
    r.ListItem<&Self::m_Total>("Total", GetPlayerTotalList);
    r.Enum<&Self::m_Rank>("Rank");
}

void CExpressionGetPlayerIndexRankedByTotal::Evaluate(ScriptContext&, CExpressionValue& out) {
    // The rank is passed on unchanged, so its starting point and limits are those of the profile
    // set.
    out.SetInt(GetPlayerProfileSet().GetPlayerIndexRankedByTotal(static_cast<PlayerTotal>(m_Total),
                                                                 m_Rank));
}

PARVEL_REGISTER(CExpressionNumHighScores, 1.0f) {
    r.Category("Player Data/High Scores");
}

void CExpressionNumHighScores::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(GetPlayerProfileSet().GetHighScoreCount()));
}

PARVEL_REGISTER(CExpressionHighScoreRankOfLastGame, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Bool<&Self::m_ReturnRawData>("Return Raw Data").Default(false);
}

void CExpressionHighScoreRankOfLastGame::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    // No player is treated as not ranked: -1 in raw form and a dash as text.
    const std::int32_t rank = player != nullptr ? player->GetHighScoreRank() : -1;
    // The flag is inverted because SetIntOrText asks whether text is wanted. The two forms differ
    // by one: the best rank is 0 as a number and "1st" as text.
    SetIntOrText(out, rank, !m_ReturnRawData, RankText(rank));
}

PARVEL_REGISTER(CExpressionHighScoreName, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Object<&Self::m_Index>("Index");
}

void CExpressionHighScoreName::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // A missing index expression skips the lookup, and an index without an entry gives null as
    // well; both end in the placeholder name.
    const CHighScoreData* entry =
        m_Index != nullptr ? GetPlayerProfileSet().GetHighScore(
                                 static_cast<std::uint32_t>(IntOr(m_Index.get(), context, -1)))
                           : nullptr;
    out.SetString(entry != nullptr ? entry->name : DString(kNobody));
}

PARVEL_REGISTER(CExpressionHighScorePoints, 1.0f) {
    r.Category("Player Data/High Scores");
    r.Object<&Self::m_Index>("Index");
}

// Uses the same lookup as CExpressionHighScoreName, so one index gives the matching name and
// points. The result is text only, with a dash where there is no entry.
void CExpressionHighScorePoints::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const CHighScoreData* entry =
        m_Index != nullptr ? GetPlayerProfileSet().GetHighScore(
                                 static_cast<std::uint32_t>(IntOr(m_Index.get(), context, -1)))
                           : nullptr;
    out.SetString(entry != nullptr ? Thousands(static_cast<std::int32_t>(entry->score))
                                   : DString(kNoRank));
}

PARVEL_REGISTER(CExpressionGetIntegerVariable, 1.0f) {
    r.Category("Player Data");
    r.String<&Self::m_VariableName>("Variable Name");
    r.Bool<&Self::m_RetrieveAsString>("Retrieve as String").Default(false);
}

void CExpressionGetIntegerVariable::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    // Without a player the answer is 0, which a script cannot tell from a variable that holds 0.
    const std::int32_t value = player != nullptr ? player->GetVariable(m_VariableName.CStr()) : 0;
    DString text;
    // Written without thousands separators, unlike the scores: 12345 stays "12345".
    text.Format("%d", value);
    SetIntOrText(out, value, m_RetrieveAsString, text);
}

PARVEL_REGISTER(CExpressionCurrentPlayerHasSuspendedGame, 1.0f) {
    r.Category("Player Data/Suspended Game");
    r.Bool<&Self::m_UserMade>("Check for User Made One").Default(false);
}

void CExpressionCurrentPlayerHasSuspendedGame::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    // False without a player; the null test must come first. The flag picks which kind of
    // suspended game the profile is asked about.
    out.SetBool(player != nullptr && player->HasSuspendedGame(m_UserMade));
}

PARVEL_REGISTER(CExpressionGetSuspendedGameStatistic, 1.0f) {
    r.Category("Player Data/Suspended Game");
    r.ListItem<&Self::m_Statistic>("Statistic", GetSuspendedStatisticList);
    r.Bool<&Self::m_ReturnRawData>("Return Raw Data").Default(false);
}

void CExpressionGetSuspendedGameStatistic::Evaluate(ScriptContext&, CExpressionValue& out) {
    if (m_ReturnRawData) {
        out.SetInt(0);
        return;
    }
    DString text("0");
    if (static_cast<SuspendedStatistic>(m_Statistic) == SuspendedStatistic::kLevelIndex) {
        text.Empty();
        (void)GetPlayfieldLayoutLibrary().GetDisplayName(0, text);
    }
    out.SetString(text);
}

PARVEL_REGISTER(CExpressionIsSaveDisabledDueToCheat, 1.0f) {
    r.Category("Player Data");
}

void CExpressionIsSaveDisabledDueToCheat::Evaluate(ScriptContext&, CExpressionValue& out) {
    // Asks the profile set and not the current profile, so it needs no null test and also answers
    // when nobody is selected.
    out.SetBool(GetPlayerProfileSet().IsSaveDisabled());
}
