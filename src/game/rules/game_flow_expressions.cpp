/*
 * Answers script queries by looking up live game state when evaluated and writing the result into
 * the value passed in. Each registration block binds the properties that content can set; Evaluate
 * then reads them, reaches the current set, level or rank through the small helpers at the top,
 * and tests for null before reading further. The expressions hold only their configured properties
 * and keep no result between calls. Missing data is not answered in one way: some queries write 0
 * or a text, while others return without touching the value, so its earlier content stays visible
 * to the caller.
 */
#include "game/rules/game_flow_expressions.h"

#include "game/board/conveyor/conveyor_services.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/grid_types.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/game_manager.h"
#include "game/rules/level_editor_hooks.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_rank.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "player/player_level_stats.h"
#include "player/player_profile_set.h"
#include "player/script_arguments.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"

namespace {

constexpr const char* kError = "error";
constexpr const char* kNoPuzzleIndex = "error: no puzzle index";
constexpr const char* kBadPuzzleIndex = "error: bad puzzle index";
constexpr const char* kNoPuzzleName = "<No Puzzle Name>";
constexpr const char* kThirdGenderWord = "man";
constexpr const char* kThirdGenderReplacement = "Pickle";
// Serves as the fallback for a glyph index that was not given. Because it is negative, it also
// fails the unsigned bounds tests below once it is cast.
constexpr std::int32_t kNone = -1;

// The two values with rank texts of their own. The player's "gender" variable is a plain integer
// and can hold something else, so both rank queries must decide what to do with other values.
enum Gender : std::int32_t { kMale = 0, kFemale = 1 };

// Gives the level-set library as the general array type, in the form of a callback that the list
// properties can call to find their entries.
VirtualArray& LevelSetList() {
    return GetLevelSetManager();
}

// The by-index access: past the end the first entry, none in an empty library.
CPropParvelLevelSet* SetAt(std::uint32_t index) {
    return GetLevelSetManager().GetByIndex(index);
}

CPropParvelLevelSet* CurrentSet() {
    return GetLevelSetManager().GetCurrentLevelSet();
}

// Asks the set for its own current level through the special index kCurrentLevel, so callers need
// no index. Null means that there is no current set or that the set gave no level; callers treat
// both alike.
CPropParvelLevelStyleSheet* CurrentLevel() {
    CPropParvelLevelSet* set = CurrentSet();
    return set != nullptr ? set->GetLevel(CPropParvelLevelSet::kCurrentLevel) : nullptr;
}

// Tells a level that is really running from a set that merely has a current level. The meta-shape
// queries and the glyph count depend on that difference; the name and editing queries do not.
bool HasLevelProp() {
    return CParvelGameManager::Get().GetLevel() != nullptr;
}

// The rank sheet at the index; past the end the first rank.
const CParvelRankStyleSheet* RankAt(std::int32_t index) {
    // A negative index becomes a very large unsigned one, so it takes the same past-the-end path
    // as an index that is too high.
    return GetRankStyleSheetLibrary().GetByIndex(static_cast<std::uint32_t>(index));
}

// The player's rank, or the one given, with the player's gender; false without a player or rank.
bool RankOfPlayer(CExpression* specific, ScriptContext& context,
                  const CParvelRankStyleSheet*& sheet, std::int32_t& gender) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    if (player == nullptr)
        return false;
    // Stored before the rank is looked up, so it is filled in even when the result is false.
    // Without a player neither output is written, which is why callers initialise both.
    gender = player->GetVariable("gender");
    // A rank given by the script wins over the player's own, but the gender still comes from the
    // player. A specific rank therefore also needs a current player.
    sheet = RankAt(player_scripts::IntOr(specific, context, player->GetVariable("rank")));
    return sheet != nullptr;
}

}  // namespace

DString PickleTitle(const DString& maleTitle) {
    DString title = maleTitle;
    // The replacement count decides whether the word must be appended. "Craftsman" has one match
    // and becomes "CraftsPickle"; "Apprentice" has none and becomes "Apprentice Pickle". Matches
    // inside longer words count too, and the replacement keeps its own capital letter whatever the
    // case of the match.
    if (title.ReplaceAllNoCase(kThirdGenderWord, DString(kThirdGenderReplacement)) == 0) {
        title += " ";
        title += kThirdGenderReplacement;
    }
    return title;
}

PARVEL_REGISTER(CExpressionGetLevelSetName, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetLevelSetName::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPropParvelLevelSet* set = CurrentSet();
    out.SetString(set != nullptr ? set->GetName() : DString(kError));
}

PARVEL_REGISTER(CExpressionGetNumberOfLevelSets, 1.0f) {
    r.Category("Parvel");
}

// Counts library entries rather than playable sets, so the "!None" entry at index 0 is part of the
// number.
void CExpressionGetNumberOfLevelSets::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(GetLevelSetManager().GetCount()));
}

PARVEL_REGISTER(CExpressionGetCurrentEditingLevel, 1.0f) {
    r.Category("Parvel");
}

// Without a current set the value is left alone rather than set to 0, so the caller sees whatever
// it held before.
void CExpressionGetCurrentEditingLevel::Evaluate(ScriptContext&, CExpressionValue& out) {
    if (CPropParvelLevelSet* set = CurrentSet())
        out.SetInt(set->GetCurrentLevelIndex());
}

PARVEL_REGISTER(CExpressionGetLevelName, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetLevelName::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPropParvelLevelStyleSheet* level = CurrentLevel();
    out.SetString(level != nullptr ? level->GetName() : DString(kError));
}

PARVEL_REGISTER(CExpressionGetNumberOfLevels, 1.0f) {
    r.Category("Parvel");
}

// The count takes in the set's closing entry as well as the played levels; the last-level test and
// the reveal text below both allow for that extra entry.
void CExpressionGetNumberOfLevels::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPropParvelLevelSet* set = CurrentSet();
    out.SetInt(set != nullptr ? static_cast<std::int32_t>(set->GetLevelCount()) : 0);
}

PARVEL_REGISTER(CExpressionGetNumberOfLevelsInSpecificLevelSet, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_LevelSet>("Level Set", LevelSetList);
}

void CExpressionGetNumberOfLevelsInSpecificLevelSet::Evaluate(ScriptContext&,
                                                              CExpressionValue& out) {
    const CPropParvelLevelSet* set = SetAt(m_LevelSet);
    out.SetInt(set != nullptr ? static_cast<std::int32_t>(set->GetLevelCount()) : 0);
}

PARVEL_REGISTER(CExpressionGetGlyphName, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_GlyphIndex>("Glyph Index");
}

CExpressionGetGlyphName::CExpressionGetGlyphName() = default;
CExpressionGetGlyphName::~CExpressionGetGlyphName() = default;

void CExpressionGetGlyphName::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // An index of -1 computed by the script cannot be told from one that was not given; both end
    // in the "no puzzle index" text.
    const std::int32_t index = player_scripts::IntOr(m_GlyphIndex.get(), context, kNone);
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    if (index == kNone || level == nullptr) {
        out.SetString(DString(kNoPuzzleIndex));
        return;
    }
    // The cast lets one comparison reject both ends of the range. With 5 glyphs, index 7 fails
    // directly, and -2 becomes 4294967294 and fails as well, so GetGlyph is reached only with 0 to
    // 4.
    const CPropParvelGlyphStyleSheet* glyph =
        static_cast<std::uint32_t>(index) < level->GetGlyphCount() ? level->GetGlyph(index)
                                                                   : nullptr;
    // Three outcomes stay distinct for whoever reads the screen: an index outside the level or an
    // empty slot, a glyph without a name, and a named glyph.
    if (glyph == nullptr)
        out.SetString(DString(kBadPuzzleIndex));
    else
        out.SetString(glyph->GetName().IsEmpty() ? DString(kNoPuzzleName) : glyph->GetName());
}

PARVEL_REGISTER(CExpressionGetCurrentEditingGlyph, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetCurrentEditingGlyph::Evaluate(ScriptContext&, CExpressionValue& out) {
    if (const CPropParvelLevelStyleSheet* level = CurrentLevel())
        out.SetInt(level->GetRecentlyEditedGlyph());
}

PARVEL_REGISTER(CExpressionGetNumberOfPrimitives, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_GlyphIndex>("Glyph Index");
}

CExpressionGetNumberOfPrimitives::CExpressionGetNumberOfPrimitives() = default;
CExpressionGetNumberOfPrimitives::~CExpressionGetNumberOfPrimitives() = default;

void CExpressionGetNumberOfPrimitives::Evaluate(ScriptContext& context, CExpressionValue& out) {
    CPropParvelLevelStyleSheet* level = CurrentLevel();
    // The level must be tested first, because the fallback index is read from it. A script that
    // gives no index gets the glyph edited most recently.
    const std::int32_t index =
        level == nullptr
            ? kNone
            : player_scripts::IntOr(m_GlyphIndex.get(), context, level->GetRecentlyEditedGlyph());
    // The null test has to precede the bounds test, which dereferences the level. An index out of
    // range yields no glyph and so a count of 0, the same answer as for a glyph without
    // primitives.
    const CPropParvelGlyphStyleSheet* glyph =
        level != nullptr && static_cast<std::uint32_t>(index) < level->GetGlyphCount()
            ? level->GetGlyph(index)
            : nullptr;
    out.SetInt(glyph != nullptr ? static_cast<std::int32_t>(glyph->GetPrimitiveCount()) : 0);
}

PARVEL_REGISTER(CExpressionPlayerRankTitle, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_SpecificRankIndex>("Optional Specific Rank Index");
}

CExpressionPlayerRankTitle::CExpressionPlayerRankTitle() = default;
CExpressionPlayerRankTitle::~CExpressionPlayerRankTitle() = default;

void CExpressionPlayerRankTitle::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const CParvelRankStyleSheet* sheet = nullptr;
    std::int32_t gender = kMale;
    if (!RankOfPlayer(m_SpecificRankIndex.get(), context, sheet, gender)) {
        out.SetString(DString(kError));
        return;
    }
    // Only these two values may be used as an index into the titles; any other goes to the
    // rewriting below. The sheet is not null here, since RankOfPlayer returned true.
    if (gender == kMale || gender == kFemale) {
        out.SetString(sheet->GetTitle(gender).GetText());
        return;
    }
    out.SetString(PickleTitle(sheet->GetTitle(kMale).GetText()));
}

PARVEL_REGISTER(CExpressionPlayerRankDescription, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_SpecificRankIndex>("Optional Specific Rank Index");
}

CExpressionPlayerRankDescription::CExpressionPlayerRankDescription() = default;
CExpressionPlayerRankDescription::~CExpressionPlayerRankDescription() = default;

void CExpressionPlayerRankDescription::Evaluate(ScriptContext& context, CExpressionValue& out) {
    const CParvelRankStyleSheet* sheet = nullptr;
    std::int32_t gender = kMale;
    if (!RankOfPlayer(m_SpecificRankIndex.get(), context, sheet, gender)) {
        out.SetString(DString(kError));
        return;
    }
    // Any gender other than female reads the male description. A value of 2, for example, gets the
    // male text unchanged here, although its title is rewritten by PickleTitle.
    out.SetString(sheet->GetDescription(gender == kFemale ? kFemale : kMale).GetText());
}

PARVEL_REGISTER(CExpressionGetNumberOfMetaShapesOnLevel, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetNumberOfMetaShapesOnLevel::Evaluate(ScriptContext&, CExpressionValue& out) {
    // The current level is looked up only while a level prop exists. Outside play the answer is 0
    // even if the current set has a level with meta shapes.
    const CPropParvelLevelStyleSheet* level = HasLevelProp() ? CurrentLevel() : nullptr;
    out.SetInt(level != nullptr ? static_cast<std::int32_t>(level->CountMetaShapesForCurrentGrid())
                                : 0);
}

PARVEL_REGISTER(CExpressionGetCurrentMetaShapeOnLevel, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetCurrentMetaShapeOnLevel::Evaluate(ScriptContext&, CExpressionValue& out) {
    // The answer 0 is ambiguous: it can be an index of 0 or mean that no level is running. A
    // script that needs the difference must find it out another way.
    out.SetInt(HasLevelProp() ? static_cast<std::int32_t>(GetCurrentMetaShapeIndex()) : 0);
}

PARVEL_REGISTER(CExpressionGetCurrentLevelGridIndex, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetCurrentLevelGridIndex::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(CParvelGameManager::Get().GetCurrentGridType());
}

PARVEL_REGISTER(CExpressionSpecificGridIndex, 1.0f) {
    r.Category("Parvel");
    // The leading plus turns the lambda into a plain function pointer, and the stated return type
    // hands the grid names over as the general array type.
    r.ListItem<&Self::m_Grid>(
        "Grid", +[]() -> VirtualArray& { return GetGridTypeNames(); });
}

void CExpressionSpecificGridIndex::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(m_Grid));
}

PARVEL_REGISTER(CExpressionIsCurrentMetaShapeCompleted, 1.0f) {
    r.Category("Parvel");
}

void CExpressionIsCurrentMetaShapeCompleted::Evaluate(ScriptContext&, CExpressionValue& out) {
    // Without a display on screen no figure is completed.
    const auto* display = static_cast<const CPropParvelMetaShapeDisplay*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelMetaShapeDisplay::SGetClassInfo()));
    // Written as the number 1 or 0, unlike the other yes-or-no queries here, which write a
    // boolean.
    out.SetInt(display != nullptr && display->IsCompleted() ? 1 : 0);
}

PARVEL_REGISTER(CExpressionIsCurrentLevelSet, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_LevelSet>("Level Set", LevelSetList);
}

void CExpressionIsCurrentLevelSet::Evaluate(ScriptContext&, CExpressionValue& out) {
    // Compares library indices, not names, so the answer depends on the position that the list
    // property holds for the named set.
    out.SetBool(static_cast<std::int32_t>(m_LevelSet) ==
                CParvelGameManager::Get().GetCurrentLevelSetIndex());
}

PARVEL_REGISTER(CExpressionIsCurrentLevelLastInSet, 1.0f) {
    r.Category("Parvel");
}

void CExpressionIsCurrentLevelLastInSet::Evaluate(ScriptContext&, CExpressionValue& out) {
    CPropParvelLevelSet* set = CurrentSet();
    if (set == nullptr) {
        out.SetBool(false);
        return;
    }
    // Both unsigned: no player (-1) is past every level, and a set of one level has no last.
    const auto current = static_cast<std::uint32_t>(set->GetCurrentLevelIndex());
    // The last entry closes the set, so the last played level sits two below the count. With 12
    // levels the limit is 10: index 10, the last played level, and index 11, the closing entry,
    // answer true, while 9 answers false.
    out.SetBool(current >= set->GetLevelCount() - 2u);
}

PARVEL_REGISTER(CExpressionDoesEnableUnsupportedLevelEditorTextFileExist, 1.0f) {
    r.Category("Parvel");
}

void CExpressionDoesEnableUnsupportedLevelEditorTextFileExist::Evaluate(ScriptContext&,
                                                                        CExpressionValue& out) {
    out.SetBool(GetLevelEditorHooks().IsEnabled());
}

PARVEL_REGISTER(CExpressionGetRevealTextForLevelIfRevealed, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_LevelSet>("Level Set", LevelSetList);
    r.Object<&Self::m_LevelIndexInSet>("Level Index In Set");
}

CExpressionGetRevealTextForLevelIfRevealed::CExpressionGetRevealTextForLevelIfRevealed() = default;
CExpressionGetRevealTextForLevelIfRevealed::~CExpressionGetRevealTextForLevelIfRevealed() = default;

void CExpressionGetRevealTextForLevelIfRevealed::Evaluate(ScriptContext& context,
                                                          CExpressionValue& out) {
    // Index 0 is the library's "!None" entry: no set, no text.
    if (m_LevelSet == 0)
        return;
    const std::int32_t index = player_scripts::IntOr(m_LevelIndexInSet.get(), context, 0);
    CPropParvelLevelSet* set = SetAt(m_LevelSet);
    CPlayerProfile* player = GetCurrentPlayerProfile();
    DString text;
    // A level counts as completed once the one after it is no longer locked for this player. In a
    // set of 5, index 3 is judged by level 4, while index 4 has no successor and is never
    // revealed. The order matters: the null tests guard the calls that follow, and the sign test
    // must come before the casts. The statistics are looked up by the set's name, not its index.
    const bool revealed = set != nullptr && player != nullptr && index >= 0 &&
                          static_cast<std::uint32_t>(index) + 1 < set->GetLevelCount() &&
                          player
                              ->GetLevelStats(DString(GetLevelSetManager().GetName(m_LevelSet)),
                                              static_cast<std::uint32_t>(index) + 1)
                              .IsNotLocked();
    // A null level also ends the loop below before its first pass, so a level not yet revealed
    // answers with an empty text rather than an error.
    CPropParvelLevelStyleSheet* level = revealed ? set->GetLevel(index) : nullptr;
    for (std::uint32_t i = 0; level != nullptr && i < level->GetGlyphCount(); ++i) {
        const CPropParvelGlyphStyleSheet* glyph = level->GetGlyph(static_cast<std::int32_t>(i));
        // Glyphs without primitives are left out, so their texts do not show up in the result.
        if (glyph == nullptr || glyph->GetPrimitiveCount() == 0)
            continue;
        DString reveal;
        glyph->GetTextToReveal(reveal);
        text += reveal;
        if (i + 1 < level->GetGlyphCount())
            text += " ";
    }
    out.SetString(text);
}

PARVEL_REGISTER(CExpressionGetNumAvailableShapes, 1.0f) {
    r.Category("Parvel");
    // Registers a second name for the same class. Removing it would cut off whatever still refers
    // to the class by that name.
    r.Alias("CExpressionGetNumPlayableShapes");
    r.ListItem<&Self::m_ShapeStyleSheet>("Shape Style Sheet", GetShapeStyleSheetLibrary);
}

void CExpressionGetNumAvailableShapes::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPropParvelShapeConveyor* conveyor = GetGameConveyor();
    if (conveyor == nullptr) {
        out.SetInt(0);
        return;
    }
    // Sheet index 0 acts as a wildcard here and matches every piece, whatever its own sheet.
    const auto matches = [&](const CPropParvelShape* piece) {
        return piece != nullptr &&
               (m_ShapeStyleSheet == 0 || piece->GetStyleSheetIndex() == m_ShapeStyleSheet);
    };
    ConveyorServices& belt = GetConveyorServices();
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < belt.GetItemCount(); ++i) {
        CProp* item = belt.GetItem(i);
        // The class test must come before the cast, since the belt hands out general props and not
        // every item has to be a piece.
        if (item != nullptr && item->IsKindOf(CPropParvelShape::SGetClassInfo()) &&
            matches(static_cast<const CPropParvelShape*>(item)))
            ++count;
    }
    // Pieces held on a mouse are counted apart from the belt items. With 2 matching pieces on the
    // belt and 1 on a mouse, the answer is 3.
    count += conveyor->CountShapesOnMice(m_ShapeStyleSheet);
    out.SetInt(static_cast<std::int32_t>(count));
}

PARVEL_REGISTER(CExpressionGetNumPlacesToFitShape, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_ShapeStyleSheet>("Shape Style Sheet", GetShapeStyleSheetLibrary);
}

void CExpressionGetNumPlacesToFitShape::Evaluate(ScriptContext&, CExpressionValue& out) {
    CPropParvelShapeConveyor* conveyor = GetGameConveyor();
    // The number comes from the conveyor's shape analysis, so without a conveyor there is nothing
    // to ask and the answer is 0.
    out.SetInt(conveyor != nullptr
                   ? static_cast<std::int32_t>(
                         conveyor->GetShapeAnalysis().GetPlacesToFit(m_ShapeStyleSheet))
                   : 0);
}

PARVEL_REGISTER(CExpressionGetSpecificLevelSetIndex, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_LevelSetName>("Level Set Name", LevelSetList);
}

// The list property already holds the library index, so no lookup by name happens here. The next
// query goes the other way, from index to name.
void CExpressionGetSpecificLevelSetIndex::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(static_cast<std::int32_t>(m_LevelSetName));
}

PARVEL_REGISTER(CExpressionGetSpecificLevelSetNameFromIndex, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_LevelSetIndex>("Level Set Index");
}

CExpressionGetSpecificLevelSetNameFromIndex::CExpressionGetSpecificLevelSetNameFromIndex() =
    default;
CExpressionGetSpecificLevelSetNameFromIndex::~CExpressionGetSpecificLevelSetNameFromIndex() =
    default;

void CExpressionGetSpecificLevelSetNameFromIndex::Evaluate(ScriptContext& context,
                                                           CExpressionValue& out) {
    // Without an index the entry at 0 is read. A negative index turns into a huge unsigned one and
    // is handled as past the end, so it names the first entry; the empty text is left for an empty
    // library.
    const CPropParvelLevelSet* set =
        SetAt(static_cast<std::uint32_t>(player_scripts::IntOr(m_LevelSetIndex.get(), context, 0)));
    out.SetString(set != nullptr ? set->GetName() : DString());
}

PARVEL_REGISTER(CExpressionGetNumCompletedLevels, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetNumCompletedLevels::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    out.SetInt(player != nullptr ? static_cast<std::int32_t>(player->CountCompletedLevels()) : 0);
}

PARVEL_REGISTER(CExpressionIsFalconAttachedToMouse, 1.0f) {
    r.Category("Parvel");
}

void CExpressionIsFalconAttachedToMouse::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetBool(IsFalconAttachedToMouse(kNone));
}

PARVEL_REGISTER(CExpressionGetNumberOfGlyphs, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetNumberOfGlyphs::Evaluate(ScriptContext&, CExpressionValue& out) {
    // Two kinds of absence differ here: without a level prop the value keeps its earlier content,
    // while a running level prop without a current level gives 0.
    if (!HasLevelProp())
        return;
    const CPropParvelLevelStyleSheet* level = CurrentLevel();
    out.SetInt(level != nullptr ? static_cast<std::int32_t>(level->GetGlyphCount()) : 0);
}
