/*
 * Moves a game between the live level in progress and a profile's slots, and answers lookups of
 * level sets and play modes. Suspending stamps the live record with the current set and level,
 * then gives a clone of it to the profile. Resuming checks the stored record against the level it
 * names before it touches the live one, so a refusal leaves the live game as it was.
 */
#include "game/rules/suspended_games.h"

#include <algorithm>
#include <memory>

#include "game/board/board_records.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "player/level_in_progress.h"
#include "player/player_profile_set.h"
#include "player/suspended_game.h"

namespace {

constexpr const char* kTutorialSet = "Tutorial";

// No set at all counts as not user-made, so such a game goes to the built-in slot.
bool IsUserMade(const CPropParvelLevelSet* set) {
    return set != nullptr && set->IsKindOf(CPropParvelLevelSetUserMade::SGetClassInfo());
}

CPropParvelLevelSet* CurrentSet() {
    return GetLevelSetManager().GetCurrentLevelSet();
}

// Farther than any board reaches, in pixels, and near enough that sums of a few places never
// overflow.
constexpr std::int32_t kFarthestPlace = 1 << 24;

// Both bounds are allowed: 16777216 passes and 16777217 does not. Two places at the limit add up
// to 33554432, far inside 32 bits.
bool IsWithinReach(std::int32_t place) {
    return place >= -kFarthestPlace && place <= kFarthestPlace;
}

// The count must match exactly: for 5 glyphs, 4 or 6 records are refused, and so are 5 with a null
// among them. A level without glyphs accepts empty arrays.
template <typename Record>
bool HasOneForEachGlyph(const PropertyArray<std::unique_ptr<Record>>& records,
                        std::uint32_t glyphs) {
    return records.Count() == glyphs &&
           std::all_of(records.begin(), records.end(), [](const auto& r) { return r != nullptr; });
}

// Whether a stored board can be played on the level it names: the level reads one record of each
// kind for every one of its glyphs without asking, and adds the scroll to the glyphs' places,
// which a hand-edited player file, or a level changed since the game was left, need not allow.
bool BoardFitsItsLevel(const CLevelInProgress& stored) {
    CPropParvelLevelSet* set = GetLevelSetManager().GetByIndex(stored.levelStats.levelSet);
    if (set == nullptr || stored.levelStats.level >= set->GetLevelCount())
        return false;
    const CPropParvelLevelStyleSheet* level =
        set->GetLevel(static_cast<std::int32_t>(stored.levelStats.level));
    if (level == nullptr)
        return false;
    const std::uint32_t glyphs = level->GetGlyphCount();
    // The order matters: the glyph statuses are known to be non-null before the last test reads
    // their positions.
    return HasOneForEachGlyph(stored.openPerGlyph, glyphs) &&
           HasOneForEachGlyph(stored.closedPerGlyph, glyphs) &&
           HasOneForEachGlyph(stored.placedPerGlyph, glyphs) &&
           HasOneForEachGlyph(stored.glyphStatus, glyphs) && IsWithinReach(stored.verticalScroll) &&
           std::all_of(stored.glyphStatus.begin(), stored.glyphStatus.end(), [](const auto& s) {
               return IsWithinReach(s->GetPosition().x) && IsWithinReach(s->GetPosition().y);
           });
}

}  // namespace

// An index out of range gives an empty name, which the rank statement then finds in none of its
// ranking sets.
DString GamePlayerHooks::GetLevelSetName(std::int32_t index) const {
    LevelSetManager& library = GetLevelSetManager();
    if (index < 0 || static_cast<std::uint32_t>(index) >= library.GetCount())
        return {};
    return DString(library.GetName(static_cast<std::uint32_t>(index)));
}

// An unknown or empty name gives -1, which keeps it apart from a known set with 0 levels.
std::int32_t GamePlayerHooks::GetLevelCount(const DString& levelSetName) const {
    LevelSetManager& library = GetLevelSetManager();
    const int index = levelSetName.IsEmpty() ? -1 : library.Find(levelSetName.CStr());
    if (index < 0)
        return -1;
    const CPropParvelLevelSet* set = library.GetByIndex(static_cast<std::uint32_t>(index));
    return set != nullptr ? static_cast<std::int32_t>(set->GetLevelCount()) : -1;
}

std::uint32_t GamePlayerHooks::GetLevelSetCount() const {
    return GetLevelSetManager().GetCount();
}

DString GamePlayerHooks::GetPlayModeName(std::uint32_t index) const {
    GamePlayModeLibrary& library = GetGamePlayModeLibrary();
    return index < library.GetCount() ? DString(library.GetName(index)) : DString();
}

// An unknown name gives 0, the same answer as for the first mode.
std::uint32_t GamePlayerHooks::FindPlayMode(const DString& name) const {
    const int index = GetGamePlayModeLibrary().Find(name.CStr());
    return index >= 0 ? static_cast<std::uint32_t>(index) : 0;
}

void GamePlayerHooks::SuspendCurrentGame(CPlayerProfile& profile) {
    CLevelInProgress& live = GetLevelInProgress();
    CPropParvelLevelSet* set = CurrentSet();
    // The indices go into the live record before it is cloned, because resuming finds the set and
    // level through the clone's copy of them.
    live.levelStats.levelSet =
        static_cast<ListIndex>(CParvelGameManager::Get().GetCurrentLevelSetIndex());
    const std::int32_t level = set != nullptr ? set->GetCurrentLevelIndex() : 0;
    live.levelStats.level = static_cast<std::uint32_t>(level < 0 ? 0 : level);

    std::unique_ptr<CObject> copy = live.Clone();
    // The kind check is what makes the static_cast below valid. Leaving here keeps the profile's
    // slot unchanged and saves nothing.
    if (copy == nullptr || !copy->IsKindOf(CLevelInProgress::SGetClassInfo()))
        return;
    auto game = std::make_unique<CSuspendedGame>();
    game->ResetToDefaults();
    game->SetSuspendedLevel(
        std::unique_ptr<CLevelInProgress>(static_cast<CLevelInProgress*>(copy.release())));
    profile.SetSuspendedGame(IsUserMade(set), std::move(game));
    (void)GetPlayerProfileSet().SaveInBackground();
}

bool GamePlayerHooks::ResumeSuspendedGame(CPlayerProfile& profile, bool userMade) {
    const CSuspendedGame* game = profile.GetSuspendedGame(userMade);
    const CLevelInProgress* stored = game != nullptr ? game->GetSuspendedLevel() : nullptr;
    if (stored == nullptr || !BoardFitsItsLevel(*stored))
        return false;
    // The board is copied, not moved, so the profile still owns the stored game and its indices
    // can be read below.
    GetLevelInProgress().CopyFrom(*stored);
    CParvelGameManager& manager = CParvelGameManager::Get();
    // The set index goes in before the level index, which is applied to whichever set is then
    // current.
    manager.SetCurrentLevelSetIndex(static_cast<std::int32_t>(stored->levelStats.levelSet));
    if (CPropParvelLevelSet* set = CurrentSet())
        set->SetCurrentLevelIndex(static_cast<std::int32_t>(stored->levelStats.level));
    manager.SetResumeFlag(true);
    return true;
}

bool SuspendGameAtShutDown() {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    const CParvelGameManager& manager = CParvelGameManager::Get();
    if (player == nullptr || (!manager.IsPlaying() && !manager.IsPaused()))
        return false;
    const CPropParvelLevelSet* set = CurrentSet();
    const int tutorial = GetLevelSetManager().Find(kTutorialSet);
    // Without the first test, a missing tutorial set, found as -1, would match a current index of
    // -1.
    if (tutorial >= 0 && tutorial == manager.GetCurrentLevelSetIndex())
        return false;
    // The slot of the set being played: a player's own game is kept as well as a built-in one.
    if (player->HasSuspendedGame(IsUserMade(set)))
        return false;
    player->SuspendCurrentGame();
    return true;
}
