#include "game/rules/game_manager.h"

#include "game/board/parvel_level.h"
#include "game/board/primitive_grid.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/class_registry.h"
#include "player/level_in_progress.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"

namespace {

// The classes of the special props, in the order of SpecialProp. A class that is not registered
// (yet) finds nothing.
constexpr const char* kSpecialPropClasses[] = {
    "CPropParvelLevel",           "CPropParvelObelisk",
    "CPropParvelShapeConveyor",   "CPropParvelTrap",
    "CPropParvelLevelText",       "CParvelRank",
    "CPropParvelFalconGenerator", "CPropParvelTrashCan",
};
static_assert(std::size(kSpecialPropClasses) ==
              static_cast<std::size_t>(CParvelGameManager::SpecialProp::kCount));

std::unique_ptr<CParvelGameManager>& Instance() {
    static std::unique_ptr<CParvelGameManager> manager;
    return manager;
}

}  // namespace

CParvelGameManager& CParvelGameManager::Get() {
    std::unique_ptr<CParvelGameManager>& manager = Instance();
    if (manager == nullptr)
        manager.reset(new CParvelGameManager());
    return *manager;
}

void CParvelGameManager::Destroy() {
    Instance().reset();
}

CParvelGameManager::CParvelGameManager() = default;
CParvelGameManager::~CParvelGameManager() = default;

void CParvelGameManager::Update(float dt) {
    ReloadEditorSettings();
    m_TimeSincePress += dt;
}

void CParvelGameManager::Draw() {}

void CParvelGameManager::HandleMessage(const CMessage& /*message*/) {}

void CParvelGameManager::SetMode(GameManagerMode mode) {
    const GameManagerMode previous = m_Mode;
    m_Mode = mode;
    m_GlobalPlayFlag = mode == GameManagerMode::kPlayGame;
    FindSpecialProps();
    switch (mode) {
    case GameManagerMode::kLevelEditProps:
        m_SpecialProps[static_cast<std::uint32_t>(SpecialProp::kLevel)].Set(nullptr);
        break;
    case GameManagerMode::kLevelEditGlyphs:
        if (previous != GameManagerMode::kLevelEditGlyphs && GetLevel() != nullptr)
            ResetPlay();
        break;
    case GameManagerMode::kPlayGame:
        if (previous != GameManagerMode::kPauseGame && previous != GameManagerMode::kPlayGame) {
            m_DragRemainder = {};
            ResetPlay();
        }
        break;
    default:
        break;
    }
}

void CParvelGameManager::ResetPlay() {
    CPropParvelLevel* level = GetLevel();
    if (m_ResumeFlag) {
        m_ResumeFlag = false;
        if (level != nullptr)
            level->Resume();
        return;
    }
    if (level != nullptr)
        level->ResetForNewAttempt();
    CLevelInProgress& live = GetLevelInProgress();
    live.currentLevelScore = 0;
    live.ResetForNewAttempt();
}

void CParvelGameManager::ReloadEditorSettings() {
    // The settings live in the current player's variables; without player profiles there is
    // nothing to read.
}

void CParvelGameManager::FindSpecialProps() {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(SpecialProp::kCount); ++i) {
        const ClassInfo* cls = GetClassRegistry().FindClass(kSpecialPropClasses[i]);
        m_SpecialProps[i].Set(cls != nullptr ? GetPlayfieldStack().FindPropByClass(cls) : nullptr);
    }
}

CProp* CParvelGameManager::GetSpecialProp(SpecialProp which) const {
    return static_cast<CProp*>(m_SpecialProps[static_cast<std::uint32_t>(which)].Get());
}

CPropParvelLevel* CParvelGameManager::GetLevel() const {
    return static_cast<CPropParvelLevel*>(GetSpecialProp(SpecialProp::kLevel));
}

void CParvelGameManager::SetLevel(CPropParvelLevel* level) {
    m_SpecialProps[static_cast<std::uint32_t>(SpecialProp::kLevel)].Set(level);
}

void CParvelGameManager::SetCurrentLevelSetIndex(std::int32_t index) {
    m_CurrentLevelSetIndex = index;
}

std::int32_t CParvelGameManager::GetCurrentGridType() {
    if (GetLevel() == nullptr)
        FindSpecialProps();
    // The grid type comes from the play set of the current level, which the play-set library
    // answers once it exists.
    return -1;
}

const PrimitiveGrid* CParvelGameManager::GetCurrentPrimitiveGrid() {
    const std::int32_t gridType = GetCurrentGridType();
    return GetPrimitiveGrid(gridType >= 0 ? static_cast<std::uint32_t>(gridType) : 0);
}

void CParvelGameManager::SetShowParticles(bool show) {
    m_ShowParticles = show;
}

void CParvelGameManager::SetTrapEnabled(bool /*enabled*/) {
    // Nothing is done without a trap prop.
}

bool CParvelGameManager::IsGlyphTextDone(std::uint32_t /*glyph*/) const {
    // Without a level text prop there is no text to wait for.
    return true;
}

bool CParvelGameManager::IsLevelTextDone() const {
    return true;
}

bool CParvelGameManager::HasObelisk() const {
    return GetSpecialProp(SpecialProp::kObelisk) != nullptr;
}

void CParvelGameManager::AddObeliskSuccess(float /*amount*/) {}

bool CParvelGameManager::GlyphEditMouseDown(std::uint32_t /*buttons*/, const IntPoint& /*point*/) {
    return false;
}

bool CParvelGameManager::GlyphEditMouseUp(std::uint32_t /*buttons*/, const IntPoint& /*point*/) {
    return false;
}

bool CParvelGameManager::GlyphEditMouseMove(const IntPoint& /*point*/, std::uint32_t /*buttons*/) {
    return false;
}

bool CParvelGameManager::GlyphEditDoubleClick(std::uint32_t /*buttons*/,
                                              const IntPoint& /*point*/) {
    return false;
}

bool CParvelGameManager::GlyphEditWheel(std::int32_t /*amount*/, const IntPoint& /*point*/) {
    return false;
}

// --- Script classes ------------------------------------------------------------------------------

PARVEL_REGISTER(CStatementSetGameManagerMode, 1.0f) {
    r.Category("Parvel");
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
