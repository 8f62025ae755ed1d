/*
 * Carries out script steps that change the player profiles and the score of the level being
 * played. The steps share one shape: read the arguments, check that a player and the needed values
 * exist, make the change, then call Finish on every path, so a step with nothing to do still
 * completes. Most of them fetch the current profile afresh when they run, so a step that selects
 * or adds a player decides whose data the later ones change. Some steps save the profile set
 * themselves, while others change it and leave saving to a later step.
 */
#include "player/player_data_statements.h"

#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "player/player_game_hooks.h"
#include "player/player_profile_set.h"
#include "player/player_value_lists.h"
#include "player/script_arguments.h"

using player_scripts::IntOr;

namespace {

// Starts from a new value on each call, so nothing of an earlier evaluation can show through. It
// returns the value itself, which lets a caller read a number or text in one line.
CExpressionValue EvaluateFresh(CExpression& expression, ScriptContext& context) {
    CExpressionValue value;
    expression.Evaluate(context, value);
    return value;
}

}  // namespace

PARVEL_REGISTER(CStatementAddPlayer, 1.0f) {
    r.Category("Player Data");
    r.Object<&Self::m_PlayerName>("Player Name");
}

void CStatementAddPlayer::Execute(ScriptContext& context) {
    if (m_PlayerName != nullptr) {
        // The evaluated value is a temporary that lasts until the end of this line, so the trimmed
        // text is kept in a DString of its own.
        const DString name = TrimmedPlayerName(EvaluateFresh(*m_PlayerName, context).GetString());
        if (!name.IsEmpty()) {
            // Adding comes before saving so that the written set can include the new player. Both
            // results are dropped, so the script goes on even when one of them fails.
            CPlayerProfileSet& set = GetPlayerProfileSet();
            (void)set.AddPlayer(name);
            (void)set.Save();
        }
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementDeletePlayer, 1.0f) {
    r.Category("Player Data");
    r.Object<&Self::m_PlayerNumber>("Player Number");
}

void CStatementDeletePlayer::Execute(ScriptContext& context) {
    // Without an expression nothing is deleted. The integer is passed on as unsigned, so -1
    // reaches DeletePlayer as 4294967295.
    if (m_PlayerNumber != nullptr)
        (void)GetPlayerProfileSet().DeletePlayer(
            static_cast<std::uint32_t>(EvaluateFresh(*m_PlayerNumber, context).GetInt()));
    Finish(context);
}

PARVEL_REGISTER(CStatementSaveProfiles, 1.0f) {
    r.Category("Player Data");
}

// The result of the save request is dropped, so completing this step does not tell the script that
// the save succeeded.
void CStatementSaveProfiles::Execute(ScriptContext& context) {
    (void)GetPlayerProfileSet().SaveInBackground();
    Finish(context);
}

PARVEL_REGISTER(CStatementSetCurrentDifficulty, 1.0f) {
    r.Category("Player Data");
    // The default is chosen by item name, not by index. Execute casts the stored index straight to
    // Difficulty, so the list's indices must agree with that enum's values.
    r.ListItem<&Self::m_Difficulty>("Difficulty", GetDifficultyList).Default("Normal");
}

void CStatementSetCurrentDifficulty::Execute(ScriptContext& context) {
    if (CPlayerProfile* player = GetCurrentPlayerProfile())
        player->SetDifficulty(static_cast<Difficulty>(m_Difficulty));
    Finish(context);
}

PARVEL_REGISTER(CStatementUnlockLevel, 1.0f) {
    r.Category("Player Data/Level Select");
    r.String<&Self::m_LevelSetName>("Level Set Name");
    r.Enum<&Self::m_LevelInSet>("Level In Set");
    r.Object<&Self::m_LevelOverride>("Optional Level In Set Override");
}

void CStatementUnlockLevel::Execute(ScriptContext& context) {
    // The override expression wins over the level set in the property. A negative override turns
    // into a huge unsigned number, -1 into 4294967295, which the bound below turns away.
    const auto level = static_cast<std::uint32_t>(
        IntOr(m_LevelOverride.get(), context, static_cast<std::int32_t>(m_LevelInSet)));
    // Bounded by the set's own levels, so no entry is made for a level the set lacks.
    const std::int32_t levelCount = GetPlayerGameHooks().GetLevelCount(m_LevelSetName);
    CPlayerProfile* player = GetCurrentPlayerProfile();
    // The count is tested for being positive before its cast, since a negative count would
    // otherwise become a huge bound. With a count of 20, levels 0 to 19 pass and 20 does not.
    // Saving is asked for only after an unlock.
    if (player != nullptr && levelCount > 0 && level < static_cast<std::uint32_t>(levelCount)) {
        player->GetLevelStats(m_LevelSetName, level).Unlock();
        (void)GetPlayerProfileSet().SaveInBackground();
    }
    Finish(context);
}

// The general description is used only when DescribeOverride returns false.
void CStatementUnlockLevel::GetDescription(DString& out, const char* wordToRemove) const {
    if (!player_scripts::DescribeOverride(out, "Unlock Level ", m_LevelOverride.get(),
                                          wordToRemove))
        CStatement::GetDescription(out, wordToRemove);
}

PARVEL_REGISTER(CStatementResetStatisticsForStartOfGame, 1.0f) {
    r.Category("Player Data/Current Game");
}

void CStatementResetStatisticsForStartOfGame::Execute(ScriptContext& context) {
    // The score is reached through SetCurrentLevelScore, not through the profile. The profile only
    // decides whether the reset happens.
    if (GetCurrentPlayerProfile() != nullptr)
        SetCurrentLevelScore(0);
    Finish(context);
}

PARVEL_REGISTER(CStatementSaveDataForEndOfGame, 1.0f) {
    r.Category("Player Data/Current Game");
}

void CStatementSaveDataForEndOfGame::Execute(ScriptContext& context) {
    if (CPlayerProfile* player = GetCurrentPlayerProfile())
        player->SaveDataForEndOfGame();
    Finish(context);
}

PARVEL_REGISTER(CStatementGivePoints, 1.0f) {
    r.Category("Player Data/Current Game");
    r.Object<&Self::m_NumberToGive>("Number To Give");
}

void CStatementGivePoints::Execute(ScriptContext& context) {
    if (GetCurrentPlayerProfile() != nullptr) {
        // Wraps as the score's own arithmetic does.
        const auto score = static_cast<std::uint32_t>(GetCurrentLevelScore()) +
                           static_cast<std::uint32_t>(IntOr(m_NumberToGive.get(), context, 0));
        // Adding as unsigned keeps an overflow defined: 2147483647 plus 1 ends as -2147483648.
        // Negative amounts subtract, so 100 and -30 give 70, and a missing expression adds 0.
        SetCurrentLevelScore(static_cast<std::int32_t>(score));
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementSetCurrentStatistic, 1.0f) {
    r.Category("Player Data/Current Game");
    r.ListItem<&Self::m_Statistic>("Statistic", GetCurrentStatisticList);
    r.Object<&Self::m_NewValue>("New Value");
}

void CStatementSetCurrentStatistic::Execute(ScriptContext& context) {
    // For a statistic other than the score the new value is not even evaluated. A missing
    // expression sets the score to 0.
    if (GetCurrentPlayerProfile() != nullptr &&
        m_Statistic == static_cast<ListIndex>(CurrentStatistic::kScore))
        SetCurrentLevelScore(IntOr(m_NewValue.get(), context, 0));
    Finish(context);
}

PARVEL_REGISTER(CStatementSetIntegerVariable, 1.0f) {
    r.Category("Player Data");
    r.String<&Self::m_VariableName>("Variable Name");
    r.Object<&Self::m_Value>("Value");
}

void CStatementSetIntegerVariable::Execute(ScriptContext& context) {
    // A missing value expression stores 0 under the name; it does not leave the old number in
    // place.
    if (CPlayerProfile* player = GetCurrentPlayerProfile())
        player->SetVariable(m_VariableName.CStr(), IntOr(m_Value.get(), context, 0));
    Finish(context);
}

PARVEL_REGISTER(CStatementSaveSuspendedGame, 1.0f) {
    r.Category("Player Data/Suspended Game");
    r.Bool<&Self::m_SaveForLevelInProgress>("Save for Level In Progress").Default(true);
}

void CStatementSaveSuspendedGame::Execute(ScriptContext& context) {
    if (CPlayerProfile* player = GetCurrentPlayerProfile())
        player->SuspendCurrentGame();
    Finish(context);
}

PARVEL_REGISTER(CStatementResumeCurrentPlayersSuspendedGame, 1.0f) {
    r.Category("Player Data/Suspended Game");
    r.Bool<&Self::m_UserMade>("Resume the User Made One").Default(false);
}

void CStatementResumeCurrentPlayersSuspendedGame::Execute(ScriptContext& context) {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    // The same flag goes to the check and to the resume, so both look at the same slot. With no
    // game there, the step just completes.
    if (player != nullptr && player->HasSuspendedGame(m_UserMade))
        (void)player->ResumeSuspendedGame(m_UserMade);
    Finish(context);
}

PARVEL_REGISTER(CStatementDeleteCurrentPlayersSuspendedGame, 1.0f) {
    r.Category("Player Data/Suspended Game");
    r.Bool<&Self::m_UserMade>("Delete the User Made One").Default(false);
}

void CStatementDeleteCurrentPlayersSuspendedGame::Execute(ScriptContext& context) {
    if (CPlayerProfile* player = GetCurrentPlayerProfile()) {
        // The quit is reported before the slot is emptied, and without asking whether the slot
        // holds a game.
        NotifyLevelResult(LevelResult::kQuit);
        player->DeleteSuspendedGame(m_UserMade);
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementSetCurrentPlayer, 1.0f) {
    r.Category("Player Data");
    r.Enum<&Self::m_PlayerIndex>("Player Index");
}

void CStatementSetCurrentPlayer::Execute(ScriptContext& context) {
    GetPlayerProfileSet().SetCurrentPlayer(m_PlayerIndex);
    Finish(context);
}
