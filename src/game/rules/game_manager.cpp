/*
 * Keeps the one game manager, which knows the current mode, the special props on the playfield,
 * the editor settings and the current level set. CPropParvelGameManager passes input, updates and
 * drawing on to it; each update first reads the settings back from the current player's variables,
 * so these variables and not the members are the lasting store. SetMode looks up the special props
 * and then, where the change of mode calls for it, runs ResetPlay, which either starts a new
 * attempt or resumes a suspended one. Player data and several prop calls go through replaceable
 * GameManagerHooks.
 */
#include "game/rules/game_manager.h"

#include "app/input_state.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/level_text.h"
#include "game/board/parvel_level.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_play_set.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/gadgets/trash_can.h"
#include "game/rules/game_manager_hooks.h"
#include "game/rules/glyph_shape_editor_host.h"
#include "game/rules/obelisk/obelisk.h"
#include "game/rules/parvel_rank.h"
#include "game/rules/parvel_trap.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/class_registry.h"
#include "player/ghost_recorder.h"
#include "player/level_in_progress.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"

#include <vector>

namespace {

// The classes of the special props, in the order of SpecialProp. A class that is not registered
// (yet) finds nothing.
constexpr const char* kSpecialPropClasses[] = {
    "CPropParvelLevel",           "CPropParvelObelisk",
    "CPropParvelShapeConveyor",   "CPropParvelTrap",
    "CPropParvelLevelText",       "CParvelRank",
    "CPropParvelFalconGenerator", "CPropParvelTrashCan",
};
// Only the length is checked, not the order. FindSpecialProps uses one index for both the table
// and the enum, so a name in the wrong place would put a prop of another class into a slot that is
// cast later.
static_assert(std::size(kSpecialPropClasses) ==
              static_cast<std::size_t>(CParvelGameManager::SpecialProp::kCount));

// The editor settings: the names of the current player's variables.
constexpr const char* kPropLayerVariable = "prop layer";
// These strings are the keys under which profiles hold the values; a changed string would lose the
// player's stored setting.
constexpr const char* kEditToolVariable = "edit tool";
constexpr const char* kDecalVariable = "decal";
constexpr const char* kShowDecalsVariable = "show decals";
constexpr const char* kShowShapesVariable = "show shapes";
constexpr const char* kShowParticlesVariable = "show particles";
// The show-particles setter has always written this name too, and older profiles hold it.
constexpr const char* kParticlesVariable = "particles";
constexpr const char* kShowGridVariable = "show grid";
constexpr const char* kShowScrapbookVariable = "show scrapbook";
constexpr const char* kLevelSetVariable = "level set";
constexpr const char* kPrimitiveDepthVariable = "primitive depth";
constexpr const char* kCanEditAllLevelsVariable = "CanEditAllLevels";
// A prop layer above this is read as the game-board props.
constexpr std::uint32_t kLastPropLayer = 2;
constexpr std::uint32_t kGameBoardPropLayer = 1;
constexpr std::int32_t kFewestPrimitiveLayers = 1;

GameManagerHooks g_DefaultHooks;
// Never null, as SetGameManagerHooks puts the default back when given null, so callers use the
// hooks without a test.
GameManagerHooks* g_Hooks = &g_DefaultHooks;

// One list for the whole program, shared by the group selection methods below. The entries are
// held by pointer so that a growing or shrinking vector moves only the unique_ptrs and each
// PropPointer stays at its address.
std::vector<std::unique_ptr<PropPointer>>& GroupSelection() {
    static std::vector<std::unique_ptr<PropPointer>> selection;
    return selection;
}

std::unique_ptr<CParvelGameManager>& Instance() {
    static std::unique_ptr<CParvelGameManager> manager;
    return manager;
}

}  // namespace

// Builds the manager on first use, and again on the first use after Destroy, which leaves
// references handed out earlier dangling. The holder is still empty while the constructor runs, so
// nothing the constructor calls may come back to Get.
CParvelGameManager& CParvelGameManager::Get() {
    std::unique_ptr<CParvelGameManager>& manager = Instance();
    if (manager == nullptr)
        manager.reset(new CParvelGameManager());
    return *manager;
}

void CParvelGameManager::Destroy() {
    Instance().reset();
}

// A new manager is on the current player's chosen level set from the start, not on none until
// its first update: the menus ask for the set before any board has run. That update still reads
// the set as a change, as the settings it last read are the defaults.
CParvelGameManager::CParvelGameManager() {
    // Goes through the hooks and not through Get, which would start building a second manager at
    // this point.
    GameManagerHooks& hooks = GetGameManagerHooks();
    if (hooks.HasCurrentPlayer())
        m_CurrentLevelSetIndex = hooks.GetPlayerVariable(kLevelSetVariable);
}
CParvelGameManager::~CParvelGameManager() = default;

// The settings are reloaded first so that glyph editing works with the values of this step. The
// mouse is recorded last, after the player's own update.
void CParvelGameManager::Update(float dt) {
    ReloadEditorSettings();
    m_TimeSincePress += dt;
    if (m_Mode == GameManagerMode::kLevelEditGlyphs) {
        AdoptEditedGlyph();
        UpdateGlyphEditing(dt);
    }
    // Both tests are needed: replaced hooks may report a player while there is no profile object
    // to update.
    if (GetGameManagerHooks().HasCurrentPlayer())
        if (CPlayerProfile* player = GetCurrentPlayerProfile())
            player->Update(dt);
    RecordMouseForGhost();
}

// Records one sample per update, the position and the two buttons, only in the glyph editing and
// play modes and only while a recorder is running.
void CParvelGameManager::RecordMouseForGhost() const {
    if (m_Mode != GameManagerMode::kLevelEditGlyphs && m_Mode != GameManagerMode::kPlayGame)
        return;
    CGhostRecorder* recorder = FindGhostRecorder();
    if (recorder == nullptr || !recorder->IsRecording())
        return;
    const CInputState& input = CInputState::Get();
    FloatPoint position;
    input.GetMousePositionF(position);
    const std::uint32_t buttons = input.GetMouseButtons();
    recorder->RecordMouse(position, (buttons & CInputState::kLeft) != 0,
                          (buttons & CInputState::kRight) != 0);
}

// --- Hooks --------------------------------------------------------------------------------------

bool GameManagerHooks::HasCurrentPlayer() {
    return GetCurrentPlayerProfile() != nullptr;
}

std::int32_t GameManagerHooks::GetPlayerVariable(const char* name) {
    return GetCurrentPlayerVariable(name);
}

void GameManagerHooks::SetPlayerVariable(const char* name, std::int32_t value) {
    SetCurrentPlayerVariable(name, value);
}

// Play set 0 counts as none. With five sets, 1 to 4 are looked up, while 0, 5 and negative numbers
// give -1, which GetCurrentPrimitiveGrid later turns into grid 0.
std::int32_t GameManagerHooks::GetPlaySetGridType(std::int32_t playSet) {
    ShapePlaySetManager& sets = GetShapePlaySetManager();
    if (playSet <= 0 || static_cast<std::uint32_t>(playSet) >= sets.GetCount())
        return -1;
    const CPropParvelShapePlaySet* set = sets.GetByIndex(static_cast<std::uint32_t>(playSet));
    return set != nullptr ? static_cast<std::int32_t>(set->GetGridType()) : -1;
}

VirtualArray& GameManagerHooks::GetLevelSetList() {
    return GetLevelSetManager();
}

// By default only the conveyor reacts. ResetPlay also sends the rank through here, and that call
// does nothing unless the hooks are replaced. The class is tested before the cast because the slot
// is handed over as a plain CProp.
void GameManagerHooks::ResetSpecialProp(CParvelGameManager::SpecialProp which, CProp& prop) {
    if (which == CParvelGameManager::SpecialProp::kConveyor &&
        prop.IsKindOf(CPropParvelShapeConveyor::SGetClassInfo()))
        static_cast<CPropParvelShapeConveyor&>(prop).ResetForNewAttempt();
}

void GameManagerHooks::ResumeSpecialProp(CParvelGameManager::SpecialProp which, CProp& prop) {
    if (which == CParvelGameManager::SpecialProp::kConveyor &&
        prop.IsKindOf(CPropParvelShapeConveyor::SGetClassInfo()))
        static_cast<CPropParvelShapeConveyor&>(prop).ResetForResume();
}

bool GameManagerHooks::IsGlyphTextDone(CProp& levelText, std::uint32_t /*glyph*/) {
    // The text reveals one glyph at a time: the one that completed last.
    return !levelText.IsKindOf(CPropParvelLevelText::SGetClassInfo()) ||
           static_cast<CPropParvelLevelText&>(levelText).IsGlyphTextDone();
}

// A prop of another class counts as finished, so that waiting for the text cannot go on forever.
bool GameManagerHooks::IsLevelTextDone(CProp& levelText) {
    return !levelText.IsKindOf(CPropParvelLevelText::SGetClassInfo()) ||
           static_cast<CPropParvelLevelText&>(levelText).IsLevelTextDone();
}

GameManagerHooks& GetGameManagerHooks() {
    return *g_Hooks;
}

// The pointer is kept but not owned: the hooks must outlive their use, or be taken out with null
// before they are destroyed.
void SetGameManagerHooks(GameManagerHooks* hooks) {
    g_Hooks = hooks != nullptr ? hooks : &g_DefaultHooks;
}

void CParvelGameManager::Draw() {
    if (m_Mode == GameManagerMode::kLevelEditGlyphs)
        DrawGlyphEditing();
}

void CParvelGameManager::HandleMessage(const CMessage& message) {
    if (m_Mode == GameManagerMode::kLevelEditGlyphs)
        HandleGlyphEditMessage(message);
}

// The new mode and the freshly found props must be in place before ResetPlay, which works on the
// props in the slots. Modes without a case of their own, such as the pause, only store the mode,
// clear the play flag and refresh the slots, leaving the board as it is.
void CParvelGameManager::SetMode(GameManagerMode mode) {
    const GameManagerMode previous = m_Mode;
    m_Mode = mode;
    m_GlobalPlayFlag = mode == GameManagerMode::kPlayGame;
    FindSpecialProps();
    switch (mode) {
    case GameManagerMode::kLevelEditProps:
        // Has to come after FindSpecialProps, which has just filled this slot; the next search may
        // fill it again.
        m_SpecialProps[static_cast<std::uint32_t>(SpecialProp::kLevel)].Set(nullptr);
        break;
    case GameManagerMode::kLevelEditGlyphs:
        // Made on the first entry into glyph editing and kept afterwards, so later entries use the
        // same host.
        if (m_ShapeHost == nullptr)
            m_ShapeHost = std::make_unique<CGlyphShapeEditorHost>();
        if (previous != GameManagerMode::kLevelEditGlyphs && GetLevel() != nullptr)
            ResetPlay();
        break;
    case GameManagerMode::kPlayGame:
        // Going from pause to play continues the game as it stands, and setting play again while
        // playing changes nothing on the board. Coming from any other mode, such as glyph editing,
        // starts through ResetPlay.
        if (previous != GameManagerMode::kPauseGame && previous != GameManagerMode::kPlayGame) {
            m_DragRemainder = {};
            ResetPlay();
        }
        break;
    default:
        break;
    }
}

// Despite its name it has two outcomes. With the resume flag set, the props take up a suspended
// game and the method returns early; otherwise each prop found is reset and the player's level in
// progress starts over. Props missing from the playfield are skipped one by one, so a scene with
// only some of them still works.
void CParvelGameManager::ResetPlay() {
    GameManagerHooks& hooks = GetGameManagerHooks();
    const auto resume = [&](SpecialProp which) {
        if (CProp* prop = GetSpecialProp(which))
            hooks.ResumeSpecialProp(which, *prop);
    };
    const auto reset = [&](SpecialProp which) {
        if (CProp* prop = GetSpecialProp(which))
            hooks.ResetSpecialProp(which, *prop);
    };
    // The flag counts for one call: it is cleared at once, so the ResetPlay after this one is a
    // full reset.
    if (m_ResumeFlag) {
        // A suspended game goes on; nothing else is reset.
        m_ResumeFlag = false;
        if (CPropParvelLevel* level = GetLevel())
            level->Resume();
        if (CPropParvelObelisk* obelisk = GetGameObelisk())
            obelisk->ResumePlay();
        resume(SpecialProp::kConveyor);
        if (CPropParvelTrashCan* can = GetGameTrashCan())
            can->ResetMallets();
        // Last, so that what the level's glyphs set (a gadget paused or hidden) holds over what
        // the props' own resumes did.
        if (CPropParvelLevel* level = GetLevel())
            level->RunScriptsOfGlyphsPlayed();
        return;
    }
    reset(SpecialProp::kConveyor);
    // The trap and the trash can are props of this folder and are reset here rather than
    // through the hooks.
    if (CPropParvelTrap* trap = GetGameTrap())
        trap->Reset();
    reset(SpecialProp::kRank);
    // A new game starts without the rank's flash left over from the last one.
    ParvelRank_Reset();
    // The falcon generator is a prop of this folder too.
    if (auto* falcons =
            static_cast<CPropParvelFalconGenerator*>(GetSpecialProp(SpecialProp::kFalconGenerator)))
        falcons->Reset();
    if (CPropParvelTrashCan* can = GetGameTrashCan())
        can->Reset();
    if (CPropParvelObelisk* obelisk = GetGameObelisk())
        obelisk->ResetForNewAttempt();
    if (CPropParvelLevel* level = GetLevel())
        level->ResetForNewAttempt();
    hooks.ResetMetaShapeDisplay();
    ParvelRank_Reset();
    // The level in progress belongs to the player, so without one it is left alone.
    if (hooks.HasCurrentPlayer()) {
        CLevelInProgress& live = GetLevelInProgress();
        live.currentLevelScore = 0;
        live.ResetForNewAttempt();
    }
}

// Runs on each update and overwrites the members, so a setter that changes only a member is undone
// at the next step; SetCurrentLevelSetIndex and SetShowParticles write the variable too for that
// reason. Without a player the members keep their values.
void CParvelGameManager::ReloadEditorSettings() {
    GameManagerHooks& hooks = GetGameManagerHooks();
    if (!hooks.HasCurrentPlayer())
        return;
    // Read unsigned, so that a negative layer is mended too.
    m_PropLayer = static_cast<std::uint32_t>(hooks.GetPlayerVariable(kPropLayerVariable));
    // A stored 3 becomes 1, and so does -1, which reads as 4294967295. The mended value is written
    // back, so the player's variable is put right as well.
    if (m_PropLayer > kLastPropLayer) {
        m_PropLayer = kGameBoardPropLayer;
        hooks.SetPlayerVariable(kPropLayerVariable, static_cast<std::int32_t>(m_PropLayer));
    }
    m_PrimitiveDepth = hooks.GetPlayerVariable(kPrimitiveDepthVariable);
    // Depth is signed, so a stored 0 or negative number is caught by one comparison and raised to
    // 1.
    if (m_PrimitiveDepth < kFewestPrimitiveLayers) {
        m_PrimitiveDepth = kFewestPrimitiveLayers;
        hooks.SetPlayerVariable(kPrimitiveDepthVariable, m_PrimitiveDepth);
    }
    m_EditTool = static_cast<std::uint32_t>(hooks.GetPlayerVariable(kEditToolVariable));
    m_Decal = static_cast<std::uint32_t>(hooks.GetPlayerVariable(kDecalVariable));
    m_ShowDecals = hooks.GetPlayerVariable(kShowDecalsVariable) != 0;
    m_ShowShapes = hooks.GetPlayerVariable(kShowShapesVariable) != 0;
    m_ShowParticles = hooks.GetPlayerVariable(kShowParticlesVariable) != 0;
    m_ShowGrid = hooks.GetPlayerVariable(kShowGridVariable) != 0;
    m_ShowScrapbook = hooks.GetPlayerVariable(kShowScrapbookVariable) != 0;
    // Against what the last reload read, not the current index: a set chosen between two steps
    // (SetCurrentLevelSetIndex) has the current index already, and is still a change.
    m_PreviousLevelSetIndex = m_LastReadLevelSetIndex;
    // The line above must run first, as this one overwrites the value it copies. If the last read
    // was 2 and set 5 is then chosen, this update gives previous 2 and current 5, and the next
    // gives 5 for both, so the change shows for one update.
    m_CurrentLevelSetIndex = m_LastReadLevelSetIndex = hooks.GetPlayerVariable(kLevelSetVariable);
    m_CanEditAllLevels = hooks.GetPlayerVariable(kCanEditAllLevelsVariable) != 0;
}

// Refills each slot, and a class or prop that is not found clears its slot, so no prop from an
// earlier playfield stays behind. Anything put in by SetLevel is replaced as well.
void CParvelGameManager::FindSpecialProps() {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(SpecialProp::kCount); ++i) {
        const ClassInfo* cls = GetClassRegistry().FindClass(kSpecialPropClasses[i]);
        m_SpecialProps[i].Set(cls != nullptr ? GetPlayfieldStack().FindPropByClass(cls) : nullptr);
    }
    // The board's expressions and gadgets reach the belt through the game conveyor, which only
    // the manager knows.
    CProp* conveyor = GetSpecialProp(SpecialProp::kConveyor);
    // Null is handed on too when no conveyor was found, so that the rest of the game does not go
    // on using the previous one.
    SetGameConveyor(conveyor != nullptr &&
                            conveyor->IsKindOf(CPropParvelShapeConveyor::SGetClassInfo())
                        ? static_cast<CPropParvelShapeConveyor*>(conveyor)
                        : nullptr);
}

CProp* CParvelGameManager::GetSpecialProp(SpecialProp which) const {
    return static_cast<CProp*>(m_SpecialProps[static_cast<std::uint32_t>(which)].Get());
}

// The cast relies on how the slot is filled: FindSpecialProps searches by the level's class, and
// SetLevel accepts only that type.
CPropParvelLevel* CParvelGameManager::GetLevel() const {
    return static_cast<CPropParvelLevel*>(GetSpecialProp(SpecialProp::kLevel));
}

void CParvelGameManager::SetLevel(CPropParvelLevel* level) {
    m_SpecialProps[static_cast<std::uint32_t>(SpecialProp::kLevel)].Set(level);
}

// The member makes the choice count at once, and the variable makes it last past the next reload.
// Without a player only the member holds it.
void CParvelGameManager::SetCurrentLevelSetIndex(std::int32_t index) {
    m_CurrentLevelSetIndex = index;
    GameManagerHooks& hooks = GetGameManagerHooks();
    if (hooks.HasCurrentPlayer())
        hooks.SetPlayerVariable(kLevelSetVariable, index);
}

// Searches the playfield when no level is known yet, so it can be asked before a mode has been
// set. That search refreshes all the slots and the game conveyor, not just the level.
std::int32_t CParvelGameManager::GetCurrentGridType() {
    if (GetLevel() == nullptr)
        FindSpecialProps();
    const CPropParvelLevelStyleSheet* level =
        GetLevel() != nullptr ? GetCurrentLevelStyleSheet() : nullptr;
    return level != nullptr ? GetGameManagerHooks().GetPlaySetGridType(level->GetShapeSetToPlay())
                            : -1;
}

const PrimitiveGrid* CParvelGameManager::GetCurrentPrimitiveGrid() {
    const std::int32_t gridType = GetCurrentGridType();
    // An unknown grid type, -1, falls back to type 0, as the cast alone would give a huge index.
    return GetPrimitiveGrid(gridType >= 0 ? static_cast<std::uint32_t>(gridType) : 0);
}

void CParvelGameManager::SetShowParticles(bool show) {
    m_ShowParticles = show;
    GameManagerHooks& hooks = GetGameManagerHooks();
    if (!hooks.HasCurrentPlayer())
        return;
    // Both names: the one read back and the one older profiles hold.
    hooks.SetPlayerVariable(kShowParticlesVariable, show ? 1 : 0);
    hooks.SetPlayerVariable(kParticlesVariable, show ? 1 : 0);
}

void CParvelGameManager::SetTrapEnabled(bool enabled) {
    // Nothing is done without a trap prop.
    if (CPropParvelTrap* trap = GetGameTrap())
        trap->SetEnabled(enabled);
}

// Answers true when there is no text prop; a caller waiting on it then goes ahead.
bool CParvelGameManager::IsGlyphTextDone(std::uint32_t glyph) const {
    // Without a level text prop there is no text to wait for.
    CProp* text = GetSpecialProp(SpecialProp::kLevelText);
    return text == nullptr || GetGameManagerHooks().IsGlyphTextDone(*text, glyph);
}

bool CParvelGameManager::IsLevelTextDone() const {
    CProp* text = GetSpecialProp(SpecialProp::kLevelText);
    return text == nullptr || GetGameManagerHooks().IsLevelTextDone(*text);
}

bool CParvelGameManager::HasObelisk() const {
    return GetSpecialProp(SpecialProp::kObelisk) != nullptr;
}

void CParvelGameManager::AddObeliskSuccess(float amount) {
    if (CPropParvelObelisk* obelisk = GetGameObelisk())
        obelisk->AddSuccess(amount);
}

// Takes ownership, and a decal still waiting from before is destroyed. Null simply drops it.
void CParvelGameManager::SetPendingDecal(std::unique_ptr<CProp> decal) {
    m_PendingDecal = std::move(decal);
}

void CParvelGameManager::SetPendingMarker(std::unique_ptr<CProp> marker) {
    m_PendingMarker = std::move(marker);
}

void CParvelGameManager::DeletePendingPlacements() {
    m_PendingDecal.reset();
    m_PendingMarker.reset();
}

// The same prop added twice takes two entries; null is ignored.
void CParvelGameManager::AddToGroupSelection(CProp* prop) {
    if (prop != nullptr)
        GroupSelection().push_back(std::make_unique<PropPointer>(prop));
}

std::uint32_t CParvelGameManager::GetGroupSelectionCount() {
    return static_cast<std::uint32_t>(GroupSelection().size());
}

// The index is a position in the list, so removing an entry moves the later ones down by one. Past
// the end the answer is null.
CProp* CParvelGameManager::GetGroupSelected(std::uint32_t index) {
    return index < GroupSelection().size() ? static_cast<CProp*>(GroupSelection()[index]->Get())
                                           : nullptr;
}

void CParvelGameManager::ClearGroupSelection() {
    GroupSelection().clear();
}

bool CParvelGameManager::RemoveFromGroupSelection(const CProp* prop) {
    auto& selection = GroupSelection();
    for (auto entry = selection.begin(); entry != selection.end(); ++entry)
        if ((*entry)->Get() == prop) {
            // Only the first match goes, so a prop added twice is still selected afterwards. The
            // erase invalidates the iterator, hence the return straight after it.
            selection.erase(entry);
            return true;
        }
    return false;
}

bool CParvelGameManager::IsInGroupSelection(const CProp* prop) {
    for (const auto& entry : GroupSelection())
        if (entry->Get() == prop)
            return true;
    return false;
}

// --- Script classes ------------------------------------------------------------------------------

PARVEL_REGISTER(CStatementSetGameManagerMode, 1.0f) {
    r.Category("Parvel");
    // The numbers are cast directly to GameManagerMode in Execute, so they have to match the
    // values of that enum, and scripts store them.
    r.Enum<&Self::m_ModeToSet>("Mode To Set")
        .Named(0, "Undefined (do not use)")
        .Named(1, "Idle")
        .Named(2, "Level Edit Props")
        .Named(3, "Level Edit Glyphs")
        .Named(4, "Pause Game")
        .Named(5, "Play Game");
}

void CStatementSetGameManagerMode::Execute(ScriptContext& /*context*/) {
    CParvelGameManager::Get().SetMode(static_cast<GameManagerMode>(m_ModeToSet));
}

PARVEL_REGISTER(CExpressionIsInGameManagerModePlay, 1.0f) {
    r.Category("Parvel");
}

void CExpressionIsInGameManagerModePlay::Evaluate(ScriptContext& /*context*/,
                                                  CExpressionValue& out) {
    out.SetBool(CParvelGameManager::Get().IsPlaying());
}

PARVEL_REGISTER(CStatementSetGameManagerLevelSet, 1.0f) {
    r.Category("Parvel");
    // The list is fetched through the hooks on each call and not captured once, so hooks replaced
    // later are respected. The plus sign turns the lambda into a plain function pointer.
    r.ListItem<&Self::m_LevelSet>(
        "Level Set", +[]() -> VirtualArray& { return GetGameManagerHooks().GetLevelSetList(); });
    r.Object<&Self::m_LevelSetIndexExpression>("Optional Level Set Index Expression");
}

void CStatementSetGameManagerLevelSet::Execute(ScriptContext& context) {
    std::int32_t index = static_cast<std::int32_t>(m_LevelSet);
    // When present, the expression wins over the list item, whatever number it gives; the index is
    // not compared with the library's size here.
    if (m_LevelSetIndexExpression != nullptr) {
        CExpressionValue value;
        m_LevelSetIndexExpression->Evaluate(context, value);
        index = value.GetInt();
    }
    CParvelGameManager::Get().SetCurrentLevelSetIndex(index);
}

PARVEL_REGISTER(CStatementTrashPrimitiveOrShapeAttachedToMouseOrGroupSelection, 1.0f) {
    r.Category("Parvel");
}

void CStatementTrashPrimitiveOrShapeAttachedToMouseOrGroupSelection::Execute(ScriptContext&) {
    CParvelGameManager::Get().DeletePendingPlacements();
}

PARVEL_REGISTER(CStatementClearGameManagerSelection, 1.0f) {
    r.Category("Parvel Editor");
}

void CStatementClearGameManagerSelection::Execute(ScriptContext&) {
    CParvelGameManager::Get().ClearSelection();
}

PARVEL_REGISTER(CPropParvelGameManager, 1.0f) {
    r.Category("Parvel");
}

// This prop holds no state of its own here; it ties the manager to the playfield's input, update
// and draw calls.
void CPropParvelGameManager::HandleInput(const CMessage& message) {
    CParvelGameManager::Get().HandleMessage(message);
}

// The manager advances once per call, so two such props on the playfield would run its timers
// twice in a step.
void CPropParvelGameManager::Update(float dt) {
    CParvelGameManager::Get().Update(dt);
    CProp::Update(dt);
}

void CPropParvelGameManager::Draw() {
    CParvelGameManager::Get().Draw();
}
