#pragma once
// Player ranks. A player earns ranks by winning new levels of the main level sets; the rank is
// the player variable "rank", a position in the library of rank style sheets (ordered by name),
// each with titles, descriptions and insignia for a male and a female player. The rank prop
// draws the current player's insignia and makes it glow while the player variable "flashcaste"
// is set, that is while the rank has just changed.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/localized_text.h"
#include "pixels/color_value.h"
#include "props/prop.h"
#include "script/expression.h"

class CPlayerProfile;

// The player variable "gender": 0 male, 1 female; other values show only the male overlay.
enum class RankGender : std::int32_t { kMale = 0, kFemale = 1 };

// One rank. Sequence index 0 (the library's first entry) and -1 both mean no picture.
class CParvelRankStyleSheet : public CObject {
    PARVEL_CLASS(CParvelRankStyleSheet, CObject);

public:
    CParvelRankStyleSheet();
    ~CParvelRankStyleSheet() override;

    // The base picture and the overlay for a gender value.
    ListIndex GetBaseSequence(std::int32_t gender) const;
    ListIndex GetOverlaySequence(std::int32_t gender) const;
    // Texts for a gender value; a value that is not female reads the male texts.
    const LocalizedText& GetTitle(std::int32_t gender) const;
    const LocalizedText& GetDescription(std::int32_t gender) const;

private:
    ListIndex m_FemaleBaseSequence = 0;
    ListIndex m_FemaleOverlaySequence = 0;
    ListIndex m_MaleBaseSequence = 0;
    ListIndex m_MaleOverlaySequence = 0;
    LocalizedText m_FemaleTitle;
    LocalizedText m_FemaleDescription;
    LocalizedText m_MaleTitle;
    LocalizedText m_MaleDescription;
};

class RankStyleSheetLibrary final : public ObjectLibraryOf<CParvelRankStyleSheet> {
public:
    static constexpr const char* kTypeName = "ParvelRankStyleSheet";
    static constexpr const char* kListName = "Rank Style Sheets";
    static constexpr const char* kFolder = "Resources/RankStyleSheets";
    RankStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

// An index at or past the end gives the first rank; an empty library gives none.
RankStyleSheetLibrary& GetRankStyleSheetLibrary();
// Hands the library its folder; the game's start-up calls it with the other content libraries.
void RegisterRankStyleSheetLibrary();

// The insignia of the current player's rank (or of the rank an expression names).
class CParvelRank : public CProp {
    PARVEL_CLASS(CParvelRank, CProp);

public:
    CParvelRank();
    ~CParvelRank() override;

    // Follows the current player; its plug-ins do not run.
    void Update(float dt) override;
    void Draw() override;

    // The tint of the insignia after glowing this long.
    static ColorValue GlowColour(float flashTime);

private:
    float m_DrawScale = 1.0f;
    std::unique_ptr<CExpression> m_InvisibleIf;
    std::unique_ptr<CExpression> m_SpecificRank;
    std::int32_t m_RankIndex = -1;  // -1 until an update with a player
    std::int32_t m_Gender = -1;
    bool m_Flashing = false;
    float m_FlashTime = 0;  // seconds
};

// A new attempt stops the glow of the current player's insignia.
void ParvelRank_Reset();

// The rank rule of the campaign: a level won while the next level (currentLevel + 1) of its set
// is still locked raises the player's rank by one, up to the last of rankCount ranks, and sets
// "new rank" to 1; otherwise "new rank" becomes 0. Looking at the next level makes its entry
// when it has none. The caller decides whether the set is one of the sets that earn ranks.
void RaiseRankIfNextLevelIsLocked(CPlayerProfile& player, const DString& levelSet,
                                  std::int32_t currentLevel, std::uint32_t rankCount);
