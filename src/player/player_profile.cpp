#include "player/player_profile.h"

#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "player/owned_arrays.h"
#include "player/player_game_hooks.h"
#include "player/player_profile_set.h"

namespace {

constexpr const char* kLevelStatList = "Level Stat List";
constexpr const char* kVariableList = "Variable List";

}  // namespace

PARVEL_REGISTER(CProfileVariable, 0.0f) {
    r.String<&Self::name>("Name");
    r.Int<&Self::value>("Value");
}

CProfileVariable::CProfileVariable() = default;
CProfileVariable::~CProfileVariable() = default;

PARVEL_REGISTER(CHighScoreData, 0.0f) {
    r.String<&Self::name>("Name");
    r.Enum<&Self::score>("Score");
}

CHighScoreData::CHighScoreData() = default;
CHighScoreData::~CHighScoreData() = default;

PARVEL_REGISTER(CCompletedLevelAttempt, 0.0f) {
    r.ListItem<&Self::result>("Result", GetLevelResultList);
    r.String<&Self::playMode>("Mode");
    r.Embedded<&Self::data>("Data");
    r.String<&Self::versionNumber>("Version Number");
}

CCompletedLevelAttempt::CCompletedLevelAttempt() = default;
CCompletedLevelAttempt::~CCompletedLevelAttempt() = default;

PARVEL_REGISTER(CPlayerProfile, 0.0f) {
    r.String<&Self::m_Name>("Name");
    r.Array<&Self::m_LevelStats>(kLevelStatList, "Level Stats");
    r.Enum<&Self::m_PersonalBest>("Personal Best");
    r.Array<&Self::m_ProfileVariables>(kVariableList, "Variable");
    r.ListItem<&Self::m_Difficulty>("Difficulty", GetDifficultyList).Default("Normal");
    r.Object<&Self::m_SuspendedBuiltIn>("Suspended Game Corvane");
    r.Object<&Self::m_SuspendedUserMade>("Suspended Game User Made");
    r.String<&Self::m_PlayModeName>("Current Play Mode");
    r.Array<&Self::m_LevelAttempts>("Level Attempts List", "Level Attempts");
}

CPlayerProfile::CPlayerProfile() = default;
CPlayerProfile::~CPlayerProfile() = default;

void CPlayerProfile::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    // A fault inside a suspended game costs that game, not the profile. A player's own set that
    // was removed or shortened since takes its suspended game with it; a built-in game is judged
    // when it is resumed.
    for (bool userMade : {false, true}) {
        std::unique_ptr<CSuspendedGame>& slot = SuspendedSlot(userMade);
        if (slot != nullptr &&
            (slot->WasReadWithFaults() || (userMade && !GetPlayerGameHooks().IsResumable(*slot))))
            slot.reset();
    }
}

CProfileVariable* CPlayerProfile::FindVariable(const char* name) const {
    for (const std::unique_ptr<CProfileVariable>& variable : m_ProfileVariables)
        if (variable != nullptr && variable->name.CompareNoCase(name) == 0)
            return variable.get();
    return nullptr;
}

std::int32_t CPlayerProfile::GetVariable(const char* name) const {
    const CProfileVariable* variable = FindVariable(name);
    return variable != nullptr ? variable->value : 0;
}

void CPlayerProfile::SetVariable(const char* name, std::int32_t value) {
    CProfileVariable* variable = FindVariable(name);
    if (variable == nullptr) {
        auto added = std::make_unique<CProfileVariable>();
        added->ResetToDefaults();
        added->name = name;
        variable = &player_arrays::Append(*this, kVariableList, std::move(added));
    }
    variable->value = value;
}

CPlayerLevelStats* CPlayerProfile::FindLevelStats(const DString& levelSet,
                                                  std::uint32_t level) const {
    for (const std::unique_ptr<CPlayerLevelStats>& stats : m_LevelStats)
        if (stats != nullptr && stats->levelWithinSet == level &&
            stats->levelSetName.CompareNoCase(levelSet) == 0)
            return stats.get();
    return nullptr;
}

CPlayerLevelStats& CPlayerProfile::GetLevelStats(const DString& levelSet, std::uint32_t level) {
    if (CPlayerLevelStats* found = FindLevelStats(levelSet, level))
        return *found;
    auto stats = std::make_unique<CPlayerLevelStats>();
    stats->ResetToDefaults();
    stats->levelSetName = levelSet;
    stats->levelWithinSet = level;
    stats->locked = static_cast<ListIndex>(LockState::kLocked);
    return player_arrays::Append(*this, kLevelStatList, std::move(stats));
}

float CPlayerProfile::GetLevelStatistic(LevelStatistic statistic, const DString& levelSet,
                                        std::uint32_t level) const {
    const CPlayerLevelStats* stats = FindLevelStats(levelSet, level);
    return stats != nullptr ? stats->GetStatistic(statistic) : 0.0f;
}

std::uint32_t CPlayerProfile::CountCompletedLevels() const {
    std::uint32_t count = 0;
    for (const std::unique_ptr<CPlayerLevelStats>& stats : m_LevelStats)
        if (stats != nullptr && (stats->successes != 0 || stats->bestWinScore != 0))
            ++count;
    return count;
}

std::uint32_t CPlayerProfile::GetCurrentPlayMode() const {
    return m_PlayModeName.IsEmpty() ? 0 : GetPlayerGameHooks().FindPlayMode(m_PlayModeName);
}

void CPlayerProfile::SetCurrentPlayMode(std::uint32_t index) {
    m_PlayModeName = GetPlayerGameHooks().GetPlayModeName(index);
}

std::int32_t CPlayerProfile::GetHighScoreRank() const {
    const CPlayerProfileSet& set = GetPlayerProfileSet();
    for (std::uint32_t i = 0; i < set.GetHighScoreCount(); ++i) {
        const CHighScoreData* entry = set.GetHighScore(i);
        if (entry->score == m_LastGameScore && entry->name.Compare(m_Name) == 0)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

void CPlayerProfile::SetSuspendedGame(bool userMade, std::unique_ptr<CSuspendedGame> game) {
    SuspendedSlot(userMade) = std::move(game);
}

void CPlayerProfile::SuspendCurrentGame() {
    GetPlayerGameHooks().SuspendCurrentGame(*this);
}

bool CPlayerProfile::ResumeSuspendedGame(bool userMade) {
    // Both slots are judged before a game goes back into play.
    PlayerGameHooks& hooks = GetPlayerGameHooks();
    const CSuspendedGame* game = GetSuspendedGame(userMade);
    return game != nullptr && hooks.IsResumable(*game) &&
           hooks.ResumeSuspendedGame(*this, userMade);
}

void CPlayerProfile::DeleteSuspendedGame(bool userMade) {
    SuspendedSlot(userMade).reset();
    (void)GetPlayerProfileSet().SaveInBackground();
}

void CPlayerProfile::Update(float) {}

void CPlayerProfile::SaveDataForEndOfGame() {}

void NotifyLevelResult(LevelResult) {}
