/*
 * Keeps the texts and insignia of each rank and draws those of the current player. The profile's
 * variables are the shared state: the campaign rule writes "rank" and "new rank", and the prop
 * copies "rank", "gender" and "flashcaste" during its update. Drawing works from those copies
 * alone and looks the rank up in the style sheet library, so nothing appears until an update has
 * run with a player present.
 */
#include "game/rules/parvel_rank.h"

#include <cmath>

#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "player/player_profile_set.h"

namespace {

constexpr float kGlowSpeed = 12.0f;       // radians per second
constexpr float kGlowAmplitude = 100.0f;  // around the middle brightness
constexpr int kGlowMiddle = 150;
constexpr std::int32_t kNoValue = -1;

// Both values occur: 0 is what an unset sequence field holds, and kNoItem is what GetBaseSequence
// returns for an unknown gender.
bool IsPicture(ListIndex sequence) {
    return sequence != 0 && sequence != kNoItem;
}

}  // namespace

PARVEL_REGISTER(CParvelRankStyleSheet, 1.0f) {
    r.ListItem<&Self::m_MaleBaseSequence>("Male Base Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_FemaleBaseSequence>("Female Base Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_MaleOverlaySequence>("Male Overlay Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_FemaleOverlaySequence>("Female Overlay Sequence", GetSequenceLibrary);
    r.String<&Self::m_MaleTitle>("Male Title");
    r.String<&Self::m_FemaleTitle>("Female Title");
    r.String<&Self::m_MaleDescription>("Male Description");
    r.String<&Self::m_FemaleDescription>("Female Description");
}

CParvelRankStyleSheet::CParvelRankStyleSheet() = default;
CParvelRankStyleSheet::~CParvelRankStyleSheet() = default;

ListIndex CParvelRankStyleSheet::GetBaseSequence(std::int32_t gender) const {
    if (gender == static_cast<std::int32_t>(RankGender::kFemale))
        return m_FemaleBaseSequence;
    if (gender == static_cast<std::int32_t>(RankGender::kMale))
        return m_MaleBaseSequence;
    return kNoItem;
}

ListIndex CParvelRankStyleSheet::GetOverlaySequence(std::int32_t gender) const {
    return gender == static_cast<std::int32_t>(RankGender::kFemale) ? m_FemaleOverlaySequence
                                                                    : m_MaleOverlaySequence;
}

const LocalizedText& CParvelRankStyleSheet::GetTitle(std::int32_t gender) const {
    return gender == static_cast<std::int32_t>(RankGender::kFemale) ? m_FemaleTitle : m_MaleTitle;
}

const LocalizedText& CParvelRankStyleSheet::GetDescription(std::int32_t gender) const {
    return gender == static_cast<std::int32_t>(RankGender::kFemale) ? m_FemaleDescription
                                                                    : m_MaleDescription;
}

// Built on the first call, so callers do not depend on the order in which static objects are set
// up.
RankStyleSheetLibrary& GetRankStyleSheetLibrary() {
    static RankStyleSheetLibrary library;
    return library;
}

void RegisterRankStyleSheetLibrary() {
    GetRankStyleSheetLibrary().RegisterInList(RankStyleSheetLibrary::kListName,
                                              RankStyleSheetLibrary::kFolder);
}

PARVEL_REGISTER(CParvelRank, 1.0f) {
    r.Object<&Self::m_InvisibleIf>("Invisible If");
    r.Float<&Self::m_DrawScale>("Draw Scale").Default(1.0f);
    r.Object<&Self::m_SpecificRank>("Optional Specific Rank Index");
}

CParvelRank::CParvelRank() = default;
CParvelRank::~CParvelRank() = default;

// Brightness swings between 50 and 250 about 1.9 times a second, with blue at half for a yellow
// tint. Time 0 gives (150, 150, 75); about 0.13 seconds later the peak is (250, 250, 125). Middle
// plus or minus amplitude has to stay within 0 to 255.
ColorValue CParvelRank::GlowColour(float flashTime) {
    const int c = static_cast<int>(std::lround(std::sin(flashTime * kGlowSpeed) * kGlowAmplitude)) +
                  kGlowMiddle;
    return ColorValue(c, c, c / 2, 255);
}

void CParvelRank::Update(float dt) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    // Without a player the values copied last stay in place and go on being drawn.
    if (player == nullptr)
        return;
    // The expression takes precedence over the player's own rank, but it too is only evaluated
    // while there is a player.
    if (m_SpecificRank != nullptr) {
        CExpressionValue value;
        CExpression::EvaluateImmediately(m_SpecificRank.get(), value, this, 0);
        m_RankIndex = value.GetInt();
    } else {
        m_RankIndex = player->GetVariable("rank");
    }
    m_Gender = player->GetVariable("gender");
    m_Flashing = player->GetVariable("flashcaste") != 0;
    if (m_Flashing) {
        // The tint changes with time, so the insignia has to be redrawn at every step of the glow.
        MarkDrawAreaDirty();
        m_FlashTime += dt;
    } else {
        // The next glow then starts from the middle brightness again.
        m_FlashTime = 0;
    }
}

void CParvelRank::Draw() {
    if (m_InvisibleIf != nullptr) {
        ScriptContext context;
        context.owner = this;
        CExpressionValue hidden;
        m_InvisibleIf->Evaluate(context, hidden);
        if (hidden.IsTrue())
            return;
    }
    // The test has to come before the cast below: -1 would become a huge unsigned index, and the
    // library answers an index past its end with the first rank.
    if (m_RankIndex == kNoValue || m_Gender == kNoValue)
        return;
    const CParvelRankStyleSheet* rank =
        GetRankStyleSheetLibrary().GetByIndex(static_cast<std::uint32_t>(m_RankIndex));
    if (rank == nullptr)
        return;
    FPoint position;
    GetCurrentPosition(position);
    const ColorValue colour = m_Flashing ? GlowColour(m_FlashTime) : ColorValue(255, 255, 255);
    // The base is drawn first so that the overlay lands on top of it.
    for (ListIndex sequence : {rank->GetBaseSequence(m_Gender), rank->GetOverlaySequence(m_Gender)})
        if (IsPicture(sequence))
            DrawSequenceFrame(sequence, 0, position.x, position.y, 0, m_DrawScale, colour, 0);
}

void ParvelRank_Reset() {
    if (CPlayerProfile* player = GetCurrentPlayerProfile())
        player->SetVariable("flashcaste", 0);
}

// With 10 ranks, a player at 8 rises to 9 and a player at 9 stays. The test for rankCount above 0
// guards the unsigned subtraction, which would wrap for 0 and let any rank rise.
void RaiseRankIfNextLevelIsLocked(CPlayerProfile& player, const DString& levelSet,
                                  std::int32_t currentLevel, std::uint32_t rankCount) {
    const auto next = static_cast<std::uint32_t>(currentLevel + 1);
    const auto rank = static_cast<std::uint32_t>(player.GetVariable("rank"));
    // Without ranks there is nothing to rise to.
    const bool raise =
        player.GetLevelStats(levelSet, next).IsLocked() && rankCount > 0 && rank < rankCount - 1;
    if (raise)
        player.SetVariable("rank", static_cast<std::int32_t>(rank + 1));
    // Written on both outcomes, so a 1 from an earlier win does not survive a win that raises
    // nothing.
    player.SetVariable("new rank", raise ? 1 : 0);
}
