#include "game/rules/rank_statements.h"

#include "game/rules/parvel_rank.h"
#include "objects/reflection/class_registration.h"
#include "player/player_game_hooks.h"
#include "player/player_profile_set.h"

namespace {

// The level sets whose new wins earn ranks.
constexpr const char* kRankingSets[] = {"Anubis", "Isis", "Ra", "Tutankhamun"};

bool EarnsRanks(const DString& levelSet) {
    for (const char* name : kRankingSets)
        if (levelSet.CompareNoCase(name) == 0)
            return true;
    return false;
}

}  // namespace

PARVEL_REGISTER(CStatementIncreaseRankIfNextLevelIsLocked, 1.0f) {
    r.Category("Parvel");
}

void CStatementIncreaseRankIfNextLevelIsLocked::Execute(ScriptContext& context) {
    // The current level set and level are the ones the player variables name.
    if (CPlayerProfile* player = GetCurrentPlayerProfile()) {
        const DString set = GetPlayerGameHooks().GetLevelSetName(player->GetVariable("level set"));
        if (EarnsRanks(set))
            RaiseRankIfNextLevelIsLocked(*player, set, player->GetVariable("level index"),
                                         GetRankStyleSheetLibrary().GetCount());
    }
    Finish(context);
}
