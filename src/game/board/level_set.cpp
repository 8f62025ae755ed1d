/*
 * Holds the library of level sets, the sets themselves, and a cache of names and level counts for
 * the sets players made. Sets are read through LevelSetManager::CreateItemObject, which passes
 * files under "./Levels/" through a LevelSetReadPolicy and turns a fault into a null result, a
 * logged message and an entry in m_Refused. Player sets are addressed by a second, shorter
 * numbering, built on demand from the library's indices and dropped by ForgetUserList when entries
 * change. The info cache answers for sets that are not loaded and reads a set only when it has no
 * item for it. The current level index lives both in a player variable and in each set, and the
 * two are brought together by the set's constructor, getter and setter.
 */
#include "game/board/level_set.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/system/system_queries.h"
#include "game/board/level_set_info_cache.h"
#include "game/board/level_style_sheet.h"
#include "game/board/play_hooks.h"
#include "game/board/shape_play_set.h"
#include "objects/files/object_file_access.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registration.h"
#include "props/owned_object_array.h"
#include "props/prop.h"
#include "props/transitions/burn_transition.h"
#include "script/expression.h"
#include "script/statement.h"

namespace {

// The constructor, GetCurrentLevelIndex and SetCurrentLevelIndex share this key. It does not
// include the set's name, so a set can pick up an index stored while another set was current;
// GetLevel copes with one that lies past its end.
constexpr const char* kLevelIndexVariable = "level index";
constexpr const char* kNoneEntry = "!None";
// Compared without regard to case, and only over its first kUserPrefixLength characters. The
// length must follow the text: "./Levels/" has 9 characters, and a shorter count would let other
// folders match.
constexpr const char* kUserPrefix = "./Levels/";
constexpr int kUserPrefixLength = 9;

// What a player's set may hold of the classes that run: the statements and expressions that act
// on the level being played (its board, glyphs, conveyor, text, gadgets, effects, sounds and
// music, waits, conditions, triggers and its props' own variables, and its transitions), and
// the props that decorate or move on it. Anything else of those kinds reaches beyond the level:
// profiles, progress, options, files, other screens, the editor or the application.
constexpr auto kLevelStatements = std::to_array<std::string_view>(
    {// flow and waits
     "CStatementGotoNamedState", "CStatementGotoNextState", "CStatementIfCondition",
     "CStatementWait", "CStatementWaitForCondition", "CStatementWaitForNumberOfFrames",
     "CStatementMulti", "CStatementSequence",
     // triggers and the prop's own variables
     "CStatementSetTriggerNamed", "CStatementClearTriggerNamed", "CStatementSetPropLocalVariable",
     // the level's props
     "CStatementSetPropShown", "CStatementSpawnObject", "CStatementDeleteMe",
     "CStatementSelectNamedTarget", "CStatementSelectNextTargetInGroup",
     "CStatementSelectNamedMovePath", "CStatementMoveTowardsTargetAtFixedSpeed",
     "CStatementTrackTargetForever", "CStatementMoveAlongMovePathAtFixedSpeed",
     "CStatementStopMoving",
     // effects and transitions
     "CStatementActivateParticleSystem", "CStatementResetAndActivateGenerator",
     "CStatementFadeThisOutsideOfTimeProp", "CStatementSetCurrentSpeedChange",
     "CStatementTriggerABTransition", "CStatementHideLayer",
     // sounds and music
     "CStatementPlayAudio", "CSetMusicStatement", "CSwitchMusicTrackStatement",
     "CMixInSongAndPlayAmbientTrackStatement", "CRevertFromMixedInSongStatement",
     "CStatementPlayLevelVoiceOverAudioForCurrentLevel", "CStatementStopLevelVoiceOverAudio",
     // the board, its glyphs and its text
     "CStatementResetGlyph", "CStatementCheatForceGlyphComplete",
     "CStatementFillInPrimitiveClosestTo", "CStatementSetCurrentMetaShapeOnLevel",
     "CStatementSetDoDrawWhenCompleted", "CStatementResetLevelText",
     "CStatementGiveShapeHintingPowerup",
     // the conveyor
     "CStatementAddShapeToConveyor", "CStatementDestroyAllShapesOnConveyor",
     "CStatementResetConveyor", "CStatementSetMinChainLightningPercent",
     "CStatementSetTimeToPauseAutomaticConveyorAdding", "CStatementAddPowerupToConveyor",
     "CStatementForceSpawnPowerup", "CStatementForceCreateObjectOnConveyor",
     // the level's gadgets
     "CStatementAwardFalcons", "CStatementResetFalconGenerator",
     "CStatementSetFalconGeneratorPause", "CStatementObeliskReset", "CStatementObeliskSuccess",
     "CStatementSetObeliskFallPause", "CStatementSetObeliskGrowPause", "CStatementResetTrashCan",
     "CStatementSetTrashCanEnabled", "CStatementResetTrap", "CStatementSetTrapGrace",
     "CStatementStopTrapLoopingSounds", "CStatementStompWorms"});

// Names are matched whole and with case, so an expression class that is missing here or spelled
// differently makes a player's set fail to read. A new expression that players may use has to be
// added here as well as registered.
constexpr auto kLevelExpressions = std::to_array<std::string_view>(
    {// values and operators
     "CExpressionNumber", "CExpressionText", "CExpressionIfLessThan", "CExpressionIfGreaterThan",
     "CExpressionIfEqualTo", "CExpressionIfNotEqualTo", "CExpressionAdd", "CExpressionSubtract",
     "CExpressionMultiply", "CExpressionDivide", "CExpressionModulo", "CExpressionAnd",
     "CExpressionOr", "CExpressionNot", "CExpressionIfThen", "CExpressionRandomFloat",
     "CExpressionRandomInteger", "CExpressionAsRomanNumerals", "CExpressionLocalizedTextFormatter",
     // the script's state, triggers, the prop's own variables and its targets
     "CExpressionVariableSecondsExecutingCurrentState", "CExpressionCheckTriggerNamed",
     "CExpressionCheckAndResetTriggerNamed", "CExpressionGetPropLocalVariable",
     "CExpressionVariableDistanceToTarget", "CExpressionVariableHasATarget",
     "CExpressionVariableHasReachedEndOfMovePath", "CExpressionNumberOfPropsWithName",
     // the level being played
     "CExpressionGetLevelSetName", "CExpressionGetLevelName", "CExpressionGetNumberOfLevels",
     "CExpressionGetGlyphName", "CExpressionGetNumberOfPrimitives", "CExpressionGetNumberOfGlyphs",
     "CExpressionGetNumberOfMetaShapesOnLevel", "CExpressionGetCurrentMetaShapeOnLevel",
     "CExpressionGetCurrentLevelGridIndex", "CExpressionSpecificGridIndex",
     "CExpressionIsCurrentMetaShapeCompleted", "CExpressionIsCurrentLevelLastInSet",
     "CExpressionGetNumAvailableShapes", "CExpressionGetNumPlacesToFitShape",
     "CExpressionIsInGameManagerModePlay", "CExpressionIsGamePlayMode",
     // the level's gadgets
     "CExpressionGetNumFalcons", "CExpressionIsFalconInFlight",
     "CExpressionIsFalconAttachedToMouse", "CExpressionGetObeliskPercent"});

// Props run their own scripts, whose statements are held to the lists above; these are the kinds
// whose own behaviour stays on the level: its cells and pieces, decorations, paths, effects and
// what the level's statements put on the board or the conveyor. The screens' machinery (the game
// manager, the level, the belt, the gadgets, option sliders, text boxes, maps) is not among them.
constexpr auto kLevelProps =
    std::to_array<std::string_view>({"CParvelPrimitive",
                                     "CPropParvelShape",
                                     "CPropParvelPowerUp",
                                     "CPropParvelPowerupPowerup",
                                     "CPropParvelChainLightning",
                                     "CPropParvelFloatingScore",
                                     "CWrappedPropOnConveyor",
                                     "CPropParvelFalcon",
                                     "CPropParvelFalconEgg",
                                     "CPropParvelObeliskPulley",
                                     "CPropParvelWeight",
                                     "CPropParvelLevelBackgroundProxy",
                                     "CPropFrameSequence",
                                     "CPropDecal",
                                     "CPropOutsideOfTimeFrameSequence",
                                     "CPropText",
                                     "CPropShape",
                                     "CPropPolygon",
                                     "CPropPolygonFilled",
                                     "CPropPolygonOpen",
                                     "CPropPolygonClosedReactive",
                                     "CPropPolygonOpenReactive",
                                     "CPropMovePath",
                                     "CPropPositionMarker",
                                     "CPropGroup",
                                     "CPropGenerator",
                                     "CParticleSystem",
                                     "CPropPluginParticleSystem",
                                     "CPropAutoDeleteWhenAttachedParticleSystemComplete",
                                     "CPropABTransition",
                                     "CPropABTransitionMarker",
                                     "CPropDesignNote"});

// An exact, case-sensitive linear search. It knows nothing of inheritance: a class derived from a
// listed one is not found unless its own name is listed.
template <std::size_t N>
bool Lists(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Only the start of the path is looked at, so "./levels/Mine/A" counts as a player's set while
// "Data/Levels/A" does not.
bool IsUserSetPath(const char* path) {
    DString text(path);
    return text.CompareNoCaseN(kUserPrefix, kUserPrefixLength) == 0;
}

// The array property that the insert and remove helpers need alongside the array itself. The
// lookup goes by name and its result is dereferenced directly, so the name here and the one in the
// registration must change together.
const ArrayProperty& LevelsArray() {
    return *static_cast<const ArrayProperty*>(
        CPropParvelLevelSet::SGetClassInfo()->FindProperty("Levels"));
}

// A copy of the "Template" set's level 0; null when that set has no level (asking it for one
// would copy itself without end).
std::unique_ptr<CPropParvelLevelStyleSheet> CopyTemplateLevel() {
    // Asking for the level count first matters, because GetLevel on an empty set calls this
    // function again. With the count known to be above 0, GetLevel(0) returns an existing level
    // and the recursion cannot start.
    CPropParvelLevelSet* templateSet =
        GetLevelSetManager().GetByName(LevelSetManager::kTemplateName);
    if (templateSet == nullptr || templateSet->GetLevelCount() == 0)
        return nullptr;
    // The clone arrives as an owned CObject. release() gives up that ownership and the new
    // unique_ptr takes it in the same expression, so the copy has one owner throughout.
    std::unique_ptr<CObject> copy = templateSet->GetLevel(0)->Clone();
    return std::unique_ptr<CPropParvelLevelStyleSheet>(
        static_cast<CPropParvelLevelStyleSheet*>(copy.release()));
}

}  // namespace

PARVEL_REGISTER(CPropParvelLevelSet, 1.0f) {
    r.Category("Parvel");
    // The name stands ahead of the levels, and LevelSetReadPolicy::AcceptsClass counts on that
    // order in the file: when it refuses a class inside a level, the set's name has already been
    // read and can go into the report.
    r.String<&Self::m_Name>("Name");
    r.Int<&Self::m_SortRank>("Sort Rank").Default(0);
    r.Array<&Self::m_Levels>("Levels/Levels", "Levels/Level")
        .SetMemberName("m_pLevelStyleSheetArray");
}

// Without a current player the index keeps its initial value. With one, it is taken as stored and
// not checked against the levels, which have not been read at this point; GetLevel does that check
// later.
CPropParvelLevelSet::CPropParvelLevelSet() {
    PlayHooks& hooks = GetPlayHooks();
    if (hooks.HasCurrentPlayer())
        m_CurrentLevelIndex = hooks.GetPlayerVariable(kLevelIndexVariable);
}

CPropParvelLevelSet::~CPropParvelLevelSet() = default;

// Drops array slots that came out of the read without a level, so that later code can use each
// entry. It walks backwards because a removal shifts what follows: with A, null, null, B, index 2
// goes first, then index 1, leaving A, B. Going forwards, the second null would slide into the
// freed slot and be skipped.
void CPropParvelLevelSet::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    for (std::uint32_t i = m_Levels.Count(); i-- > 0;)
        if (m_Levels[i] == nullptr)
            LevelsArray().Remove(this, i);
}

// Can change the set, in spite of its name: an empty set receives a copy of the template's level
// 0. In that case the requested index is ignored, so GetLevel(5) on an empty set returns level 0.
// Null means an index past the end, or an empty set with no template level to copy. The set keeps
// ownership of the returned level.
CPropParvelLevelStyleSheet* CPropParvelLevelSet::GetLevel(std::int32_t index) {
    if (m_Levels.Count() == 0) {
        std::unique_ptr<CPropParvelLevelStyleSheet> copy = CopyTemplateLevel();
        if (!copy)
            return nullptr;
        (void)InsertOwned(LevelsArray(), this, m_Levels, std::move(copy), 0);
        m_CurrentLevelIndex = 0;
        return m_Levels[0].get();
    }
    // The current level is never refused for its index: with 3 levels, a stored index of 7 becomes
    // 0 and level 0 is returned. Only the member is corrected, and the player variable keeps its 7
    // until SetCurrentLevelIndex is called.
    if (index == kCurrentLevel) {
        // Unsigned, so that -1 counts as past the end.
        if (static_cast<std::uint32_t>(m_CurrentLevelIndex) >= m_Levels.Count())
            m_CurrentLevelIndex = 0;
        return m_Levels[static_cast<std::uint32_t>(m_CurrentLevelIndex)].get();
    }
    if (static_cast<std::uint32_t>(index) >= m_Levels.Count())
        return nullptr;
    return m_Levels[static_cast<std::uint32_t>(index)].get();
}

// A null level asks for a copy of the template's level 0. If there is none to copy either, nothing
// is inserted and the caller is not told, so compare GetLevelCount() where it matters.
void CPropParvelLevelSet::InsertLevel(std::uint32_t index,
                                      std::unique_ptr<CPropParvelLevelStyleSheet> level) {
    if (!level)
        level = CopyTemplateLevel();
    if (level)
        (void)InsertOwned(LevelsArray(), this, m_Levels, std::move(level), index);
}

// The current level index is left alone. If it now lies past the end, the next
// GetLevel(kCurrentLevel) sets it to 0; otherwise it names whichever level has moved into that
// place.
void CPropParvelLevelSet::RemoveLevel(std::uint32_t index) {
    (void)TakeOwned(LevelsArray(), this, m_Levels, index);
}

// Exchanges the owning pointers, so the level objects stay where they are and pointers to them
// remain valid. If either index is past the end, nothing happens. The current index keeps its
// number and so may name the other level afterwards.
void CPropParvelLevelSet::SwapLevels(std::uint32_t first, std::uint32_t second) {
    if (first < m_Levels.Count() && second < m_Levels.Count())
        std::swap(m_Levels[first], m_Levels[second]);
}

// Refreshes the member from the player variable on each call, which is why it is not const. -1
// means there is no current player; the stored value is returned without a range check.
std::int32_t CPropParvelLevelSet::GetCurrentLevelIndex() {
    PlayHooks& hooks = GetPlayHooks();
    if (!hooks.HasCurrentPlayer())
        return -1;
    m_CurrentLevelIndex = hooks.GetPlayerVariable(kLevelIndexVariable);
    return m_CurrentLevelIndex;
}

// Ignored when there is no current player, leaving the member unchanged too, so the member does
// not run ahead of the stored variable. The index is not checked against the number of levels.
void CPropParvelLevelSet::SetCurrentLevelIndex(std::int32_t index) {
    PlayHooks& hooks = GetPlayHooks();
    if (!hooks.HasCurrentPlayer())
        return;
    hooks.SetPlayerVariable(kLevelIndexVariable, index);
    m_CurrentLevelIndex = index;
}

// Compares the exact class, so a class derived from the user-made one would not count. This is a
// different question from IsUserSetPath, which goes by the file's place and decides whether the
// read policy applies.
bool CPropParvelLevelSet::IsUserMade() const {
    return GetClass() == CPropParvelLevelSetUserMade::SGetClassInfo();
}

PARVEL_REGISTER(CPropParvelLevelSetUserMade, 1.0f) {
    r.Category("Parvel");
}

// Asked about a class during the read of a player's set. Statements, expressions and props must be
// on their own list; a class of none of these three kinds is accepted without a lookup. The lists
// are not mixed, so a prop's name on the statement list would not help it.
bool LevelSetReadPolicy::AcceptsClass(const ClassInfo& cls) const {
    const std::string_view name = cls.GetClassName();
    bool accepted = true;  // sets, levels, glyphs, scripts, transitions and other data
    if (cls.IsKindOf(CStatement::SGetClassInfo()))
        accepted = Lists(kLevelStatements, name);
    else if (cls.IsKindOf(CExpression::SGetClassInfo()))
        accepted = Lists(kLevelExpressions, name);
    else if (cls.IsKindOf(CProp::SGetClassInfo()))
        accepted = Lists(kLevelProps, name);
    // The set is dropped once the read fails; its name, which comes first in its file, is kept
    // for the report.
    if (!accepted && m_SetName.IsEmpty() && m_Reading != nullptr)
        if (const auto* set = dynamic_cast<const CPropParvelLevelSet*>(*m_Reading))
            m_SetName = set->GetName();
    return accepted;
}

// Checks a number that the class lists cannot judge, after the read has finished. With a
// playSetCount of 12, the values 0 to 11 pass, while 12 and -3 are reported as faults.
void LevelSetReadPolicy::CheckPlaySets(CPropParvelLevelSet& set, std::uint32_t playSetCount) {
    // With no levels the loop body does not run, so GetLevel is not called and the check does not
    // add a template level to an empty set.
    for (std::uint32_t i = 0; i < set.GetLevelCount(); ++i) {
        const CPropParvelLevelStyleSheet* level = set.GetLevel(static_cast<std::int32_t>(i));
        if (level == nullptr)
            continue;
        // 0 names none, as a blank name would.
        const std::int32_t playSet = level->GetShapeSetToPlay();
        if (playSet == 0 || (playSet > 0 && static_cast<std::uint32_t>(playSet) < playSetCount))
            continue;
        if (m_SetName.IsEmpty())
            m_SetName = set.GetName();
        DString text;
        text.Format("The level \"%s\" plays the piece set %d, which the game does not have",
                    level->GetName().CStr(), playSet);
        ReportFault("Unknown Piece Set", text);
        // One bad level is enough to refuse the set, so the remaining levels are not checked and
        // the report names the first.
        return;
    }
}

// The views refer to string literals and stay valid for the whole run. Classes that AcceptsClass
// lets through because they are of none of the three kinds do not appear in the result.
std::vector<std::string_view> LevelSetReadPolicy::GetAllowedClassNames() {
    std::vector<std::string_view> names(kLevelStatements.begin(), kLevelStatements.end());
    names.insert(names.end(), kLevelExpressions.begin(), kLevelExpressions.end());
    names.insert(names.end(), kLevelProps.begin(), kLevelProps.end());
    return names;
}

OpenFlags LevelSetManager::GetOpenFlags() const {
    return kOpenRead | kOpenIntoMemory;
}

// Files outside the players' folder go straight to the base class with no policy. For a player's
// file the result is either a set that passed the policy and the piece set check, or null. A read
// that gives null without a policy fault is returned as it is and not entered in m_Refused, so it
// can be tried again.
std::unique_ptr<CObject> LevelSetManager::CreateItemObject(const char* folder, const char* fileName,
                                                           CObject** slot) {
    DString path;
    path.SetPath(folder, fileName);
    // The place decides, not the class the file declares: every set below the players' folder
    // came from a player.
    if (!IsUserSetPath(path.CStr()))
        return ObjectLibraryOf::CreateItemObject(folder, fileName, slot);
    // A refused set is reported once and not read again this run.
    for (const DString& refused : m_Refused)
        if (refused.CompareNoCase(path) == 0)
            return nullptr;
    CObject* reading = nullptr;
    // The policy needs a slot to watch in order to find the set's name. When the caller gives
    // none, the local pointer serves, and the same address goes to both the policy and the read.
    CObject** watched = slot != nullptr ? slot : &reading;
    LevelSetReadPolicy policy(watched);
    std::unique_ptr<CObject> set;
    {
        // The inner block ends the scope as soon as the read is over, so the policy is no longer
        // in force when GetShapePlaySetManager() is used below.
        ReadPolicyScope scope(policy);
        set = ObjectLibraryOf::CreateItemObject(folder, fileName, watched);
    }
    // Skipped when the read has already failed, since the set is going to be dropped anyway. The
    // cast also guards against a file whose object is not a level set.
    if (auto* read = dynamic_cast<CPropParvelLevelSet*>(set.get()); read && !policy.HasFailed())
        policy.CheckPlaySets(*read, GetShapePlaySetManager().GetCount());
    if (!policy.HasFailed())
        return set;
    // The refused set is destroyed when this function returns, so the caller's slot must not be
    // left pointing at it.
    if (slot != nullptr)
        *slot = nullptr;
    if (!policy.GetSetName().IsEmpty())
        m_LastRefusal.Format("The level set \"%s\" (%s) was left out: %s\n",
                             policy.GetSetName().CStr(), path.CStr(),
                             policy.GetFirstFault().CStr());
    else
        m_LastRefusal.Format("The level set \"%s\" was left out: %s\n", path.CStr(),
                             policy.GetFirstFault().CStr());
    DebugPrint(m_LastRefusal.View());
    m_Refused.push_back(path);
    return nullptr;
}

CPropParvelLevelSet* LevelSetManager::GetCurrentLevelSet() {
    return GetByIndex(static_cast<std::uint32_t>(GetPlayHooks().GetCurrentLevelSetIndex()));
}

namespace {

// Enters the files of the players' folder that the library does not list yet.
class NewUserSetSink final : public FileListSink {
public:
    NewUserSetSink(LevelSetManager& library, const DString& extension)
        : m_Library(library), m_Extension(extension) {}

    std::uint32_t GetCount() const override { return m_Library.GetCount(); }
    void Add(std::string_view name, const FileInfo*) override {
        DString entry(name);
        // Library entries are looked up and added without the extension. Left on, the name would
        // not match its existing entry and the same file would be listed twice.
        entry.StripSuffix(m_Extension);
        if (m_Library.Find(entry) < 0)
            m_Library.AppendFoundItem(entry);
    }
    bool Contains(std::string_view) const override { return false; }

private:
    LevelSetManager& m_Library;
    const DString& m_Extension;
};

}  // namespace

// Searches the players' folder and its subfolders. It only adds entries: a file that has
// disappeared keeps its entry here.
void LevelSetManager::EnterNewUserSets() {
    DString extension(".");
    extension += kTypeName;
    DString folder(kUserFolder);
    folder += "/";
    FileSearchSpec search;
    search.InitFiles(folder.View(), kTypeName);
    search.SetMode(SearchMode::kRecursive);
    NewUserSetSink sink(*this, extension);
    EnumerateFiles(sink, search, kOpenPathAsGiven);
}

void LevelSetManager::LoadAllLevelSets() {
    (void)GetCount();  // the first scan, when it is still to come
    // Comes after the first scan, so that files found in the players' folder are compared with a
    // filled list. The flag is cleared once they are entered, and later calls skip the search
    // until it is set again.
    if (m_Dirty) {
        EnterNewUserSets();
        m_Dirty = false;
    }
    // The user list holds library indices chosen from the entries as they stood, so it is dropped
    // once new ones may have been added and rebuilt at the next question.
    ForgetUserList();
    LoadAllItems();
}

// Appends to m_UserList and so expects it to be empty, as GetUserLevelSetCount ensures. It stores
// library indices: with entries "!None", "Basic", "./Levels/A" and "./Levels/B", the last two
// outside the archives, the list becomes 2, 3, and user index 1 stands for library index 3.
void LevelSetManager::BuildUserList() {
    for (std::uint32_t i = 0; i < GetCount(); ++i) {
        DString name(GetName(i));
        if (name.CompareNoCase(kNoneEntry) == 0 || !IsUserSetPath(name.CStr()))
            continue;
        if (IsEntryOutsideArchives(i))
            m_UserList.push_back(i);
    }
}

std::uint32_t LevelSetManager::GetUserLevelSetCount() {
    // An empty list also means "not built yet", so while there are no player sets each call goes
    // through the entries again.
    if (m_UserList.empty())
        BuildUserList();
    return static_cast<std::uint32_t>(m_UserList.size());
}

// Takes a library index, unlike the GetUserLevelSet... methods, which take a position in the user
// list. The count is asked for only to have the list built.
bool LevelSetManager::IsUserLevelSet(std::uint32_t index) {
    (void)GetUserLevelSetCount();
    return std::find(m_UserList.begin(), m_UserList.end(), index) != m_UserList.end();
}

// Turns a position in the user list into a library index, or -1 past the end. Asking for the count
// first also builds the list, so m_UserList can be read directly afterwards.
std::int32_t LevelSetManager::GetUserLevelSetLibraryIndex(std::uint32_t userIndex) {
    if (userIndex >= GetUserLevelSetCount())
        return -1;
    return static_cast<std::int32_t>(m_UserList[userIndex]);
}

DString LevelSetManager::GetUserLevelSetName(std::uint32_t userIndex) {
    const std::int32_t index = GetUserLevelSetLibraryIndex(userIndex);
    return index < 0 ? DString() : DString(GetName(static_cast<std::uint32_t>(index)));
}

// A loaded set gives its own name, which includes changes made since it was read. For one that is
// not loaded, the info cache answers, and it reads the set only if it has no item for it. An empty
// string means a bad index or a set that could not be obtained.
DString LevelSetManager::GetUserLevelSetFriendlyName(std::uint32_t userIndex) {
    const DString name = GetUserLevelSetName(userIndex);
    if (name.IsEmpty())
        return DString();
    const auto index = static_cast<std::uint32_t>(GetUserLevelSetLibraryIndex(userIndex));
    if (IsItemLoaded(index))
        return GetByIndex(index)->GetName();
    CPropParvelLevelSetInfoCacheItem* item = GetUserLevelSetInfoCache().FindOrAdd(name.CStr());
    return item != nullptr ? item->friendlyName : DString();
}

// Follows the same path as GetUserLevelSetFriendlyName. 0 can mean an empty set, a bad index or a
// set that could not be obtained.
std::uint32_t LevelSetManager::GetUserLevelSetLevelCount(std::uint32_t userIndex) {
    const DString name = GetUserLevelSetName(userIndex);
    if (name.IsEmpty())
        return 0;
    const auto index = static_cast<std::uint32_t>(GetUserLevelSetLibraryIndex(userIndex));
    if (IsItemLoaded(index))
        return GetByIndex(index)->GetLevelCount();
    CPropParvelLevelSetInfoCacheItem* item = GetUserLevelSetInfoCache().FindOrAdd(name.CStr());
    return item != nullptr ? static_cast<std::uint32_t>(item->numberOfLevels) : 0;
}

// Tells only that the archives do not contain the path; it does not check that the file exists on
// disk.
bool LevelSetManager::IsEntryOutsideArchives(std::uint32_t index) {
    DString path;
    GetItemFilePath(index, path);
    return !FileExistsInArchives(path.View(), 0);
}

CNewAssetRequest* LevelSetManager::CreateNewAssetRequest() {
    return CreateNewItemRequest();
}

// Returns the library index of the set. Taking over a deleted set's entry keeps that index, so
// indices held elsewhere still fit. If the name belongs to an entry that is not loaded, or whose
// set is not deleted, the set goes to AddLoadedItem instead.
int LevelSetManager::AddEntry(std::unique_ptr<CPropParvelLevelSet> set, const char* name) {
    ForgetUserList();
    // A set deleted in this run keeps its entry, hidden; a new set of that name takes it over
    // rather than standing behind it under the same name.
    const int existing = Find(name);
    if (existing >= 0 && set) {
        Entry* entry = GetEntry(static_cast<std::uint32_t>(existing));
        const auto* old = static_cast<const CPropParvelLevelSet*>(entry->object.get());
        if (old != nullptr && old->IsDeleted()) {
            entry->object = std::move(set);
            return existing;
        }
    }
    return AddLoadedItem(std::move(set), name);
}

// Reads a set before it is needed and puts off the burn refills the read would have caused. If set
// 4 asks for 3 refills, the pair (4, 3) is kept, and FirstUseOfReadAhead(4) runs them later. A set
// that is already loaded returns true at once and leaves the records alone.
bool LevelSetManager::ReadSetAhead(std::uint32_t index) {
    if (IsItemLoaded(index))
        return true;
    std::uint32_t refills = 0;
    bool read = false;
    {
        HeldGritRefills held;
        read = ReadAhead(index);
        // The count has to be taken before the block ends, because held is destroyed there;
        // refills is declared outside to carry it out.
        refills = held.Count();
    }
    // Clears any pair left from an earlier read of this index, so an index has at most one and
    // FirstUseOfReadAhead can stop at the first match.
    std::erase_if(m_HeldGritRefills, [index](const auto& held) { return held.first == index; });
    // A set that did not read is read again at its first use, which draws for its burns then.
    if (read && refills > 0)
        m_HeldGritRefills.emplace_back(index, refills);
    // Entered once per index, however often the read fails. The entry stays until ClearEntries,
    // even if the set is read successfully later.
    if (!read && !FailedToReadAhead(index))
        m_FailedReadsAhead.push_back(index);
    return read;
}

bool LevelSetManager::FailedToReadAhead(std::uint32_t index) const {
    return std::find(m_FailedReadsAhead.begin(), m_FailedReadsAhead.end(), index) !=
           m_FailedReadsAhead.end();
}

// Does nothing for a set that was not read ahead or had no refills held, so it may be called at
// each use. Only the first call after a read ahead finds a pair.
void LevelSetManager::FirstUseOfReadAhead(std::uint32_t index) {
    const auto held = std::find_if(m_HeldGritRefills.begin(), m_HeldGritRefills.end(),
                                   [index](const auto& each) { return each.first == index; });
    if (held == m_HeldGritRefills.end())
        return;
    // Copied before the erase, which invalidates the iterator. Since the pair is gone before the
    // refills run, they cannot be run twice.
    const std::uint32_t refills = held->second;
    m_HeldGritRefills.erase(held);
    CABBurnTransition::RunGritRefills(refills);
}

// The user list, the held refills and the failed reads are keyed by library index, and those
// numbers lose their meaning with the entries. m_LastRefusal is not touched here, so the last
// message can still be read; Empty clears it.
void LevelSetManager::ClearEntries() {
    ForgetUserList();
    m_Refused.clear();
    m_HeldGritRefills.clear();
    m_FailedReadsAhead.clear();
    ObjectLibraryOf::ClearEntries();
}

void LevelSetManager::Empty() {
    ObjectLibraryOf::Empty();
    m_LastRefusal.Clear();
}

LevelSetManager& GetLevelSetManager() {
    static LevelSetManager library;
    return library;
}

void RegisterLevelSetLibrary() {
    GetLevelSetManager().RegisterInList(LevelSetManager::kListName, LevelSetManager::kFolder);
}

bool IsCurrentLevelSetUserMade() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    return set != nullptr && set->IsUserMade();
}

PARVEL_REGISTER(CPropParvelLevelSetInfoCacheItem, 1.0f) {
    // The default of 1 is what ResetToDefaults gives a new item; FindOrAdd then overwrites it with
    // the real count.
    r.Int<&Self::numberOfLevels>("Number Of Levels In Set").Default(1);
    r.String<&Self::friendlyName>("Friendly Name");
    r.String<&Self::fileName>("File Name");
}

CPropParvelLevelSetInfoCacheItem::CPropParvelLevelSetInfoCacheItem() = default;
CPropParvelLevelSetInfoCacheItem::~CPropParvelLevelSetInfoCacheItem() = default;

PARVEL_REGISTER(CPropParvelLevelSetInfoCache, 1.0f) {
    r.Array<&Self::m_Items>("Level Set Cache Infos", "Level Set Cache Info")
        .SetMemberName("m_LevelSetCacheInfoArray");
}

CPropParvelLevelSetInfoCache::CPropParvelLevelSetInfoCache() = default;
CPropParvelLevelSetInfoCache::~CPropParvelLevelSetInfoCache() = default;

CPropParvelLevelSetInfoCacheItem* CPropParvelLevelSetInfoCache::GetItem(std::uint32_t index) const {
    return index < m_Items.Count() ? m_Items[index].get() : nullptr;
}

// Matches the file name without regard to case and returns an existing item as it stands, without
// comparing it with the set. On a miss the set is fetched from the library, which can mean reading
// its file. If that gives null, no item is added, so the next call tries again.
CPropParvelLevelSetInfoCacheItem* CPropParvelLevelSetInfoCache::FindOrAdd(const char* fileName) {
    for (std::uint32_t i = 0; i < m_Items.Count(); ++i)
        if (m_Items[i]->fileName.CompareNoCase(fileName) == 0)
            return m_Items[i].get();
    CPropParvelLevelSet* set = GetLevelSetManager().GetByName(fileName);
    if (set == nullptr)
        return nullptr;
    auto item = std::make_unique<CPropParvelLevelSetInfoCacheItem>();
    // Must come before the assignments below, which it would otherwise undo.
    item->ResetToDefaults();
    item->fileName = fileName;
    item->friendlyName = set->GetName();
    item->numberOfLevels = static_cast<std::int32_t>(set->GetLevelCount());
    const auto& array =
        *static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty("Level Set Cache Infos"));
    // The array takes ownership of the item, leaving the local pointer empty, so the result is
    // fetched from the array at the index the insert returned.
    const std::uint32_t at = InsertOwned(array, this, m_Items, std::move(item), m_Items.Count());
    return m_Items[at].get();
}

namespace {

// The cache file holds nothing but the cache and its items.
class CacheReadPolicy final : public ReadPolicy {
public:
    CacheReadPolicy() : ReadPolicy(OnFault::kFailRead) {}
    bool AcceptsClass(const ClassInfo& cls) const override {
        return &cls == CPropParvelLevelSetInfoCache::SGetClassInfo() ||
               &cls == CPropParvelLevelSetInfoCacheItem::SGetClassInfo();
    }
};

}  // namespace

// True only if the file was read and the policy found no fault. On failure the cache is reset, so
// no half-read items remain; FindOrAdd then fills it again as sets are asked for.
bool ReadLevelSetInfoCache(CPropParvelLevelSetInfoCache& cache, const char* path) {
    CacheReadPolicy policy;
    bool read = false;
    {
        ReadPolicyScope scope(policy);
        read = LoadFromFile(cache, path, kOpenPathAsGiven | kOpenIntoMemory);
    }
    if (read && !policy.HasFailed())
        return true;
    // A damaged file would otherwise end the program at every start.
    cache.ResetToDefaults();
    return false;
}

// The file is read once, inside the initializer of the static pointer, on the first call. The
// result of the read is ignored because a failed one leaves a usable cache at its defaults.
CPropParvelLevelSetInfoCache& GetUserLevelSetInfoCache() {
    static CPropParvelLevelSetInfoCache* cache = [] {
        static CPropParvelLevelSetInfoCache loaded;
        loaded.ResetToDefaults();
        (void)ReadLevelSetInfoCache(loaded, CPropParvelLevelSetInfoCache::kFileName);
        return &loaded;
    }();
    return *cache;
}

// Fetching the cache loads it first if nothing has used it yet, and that happens before SaveToFile
// starts, so items already in the file are read before it is written. Returns what SaveToFile
// reports.
bool SaveUserLevelSetInfoCache() {
    AllowCacheOverwrite(CPropParvelLevelSetInfoCache::kFileName);
    return SaveToFile(GetUserLevelSetInfoCache(), CPropParvelLevelSetInfoCache::kFileName,
                      kOpenPathAsGiven);
}
