/*
 * Holds the tuning values of a play mode and works out which mode is in force. The registration
 * ties the values to property paths, the library holds the modes, and the player's profile keeps
 * just an index, read and written through the play hooks. The current mode is therefore looked up
 * again on each request, and a change of profile or index takes effect at once. Without a current
 * player the index reads as 0 and a write is dropped. The script statement and expression set and
 * compare that index, and the per-frame update picks one power-up spawner to run.
 */
#include "game/rules/game_play_mode.h"

#include <algorithm>
#include <utility>

#include "game/board/level_style_sheet.h"
#include "game/board/play_hooks.h"
#include "game/board/power_ups.h"
#include "objects/reflection/class_registration.h"
#include "script/expression_value.h"

namespace {

constexpr float kMinimumStopIfFull = 10;
constexpr float kMaximumStopIfFull = 100;
constexpr const char* kGenerationUnits = "seconds between generations";

}  // namespace

// The defaults repeat the member initialisers in the header. A change here needs the same change
// there, or a freshly constructed mode would hold a value other than its registered default.
PARVEL_REGISTER(CParvelGamePlayMode, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_NormalFastest>("Shape Generation/Normal Fastest")
        .Default(1.9f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_NormalFaster>("Shape Generation/Normal Faster")
        .Default(2.35f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_Normal>("Shape Generation/Normal").Default(2.85f).Units(kGenerationUnits);
    r.Float<&Self::m_NormalSlower>("Shape Generation/Normal Slower")
        .Default(3.35f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_NormalSlowest>("Shape Generation/Normal Slowest")
        .Default(5.0f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_AcceleratedFastest>("Shape Generation/Accelerated Fastest")
        .Default(0.95f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_AcceleratedFaster>("Shape Generation/Accelerated Faster")
        .Default(1.2f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_Accelerated>("Shape Generation/Accelerated")
        .Default(1.42f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_AcceleratedSlower>("Shape Generation/Accelerated Slower")
        .Default(1.65f)
        .Units(kGenerationUnits);
    r.Float<&Self::m_AcceleratedSlowest>("Shape Generation/Accelerated Slowest")
        .Default(2.5f)
        .Units(kGenerationUnits);
    // The named value is 9e9, far outside the range of 10 to 100, so code that reads this field
    // must expect either a percentage or that marker.
    r.Float<&Self::m_StopGeneratingIfFull>("Shape Generation/Stop Generating If Full")
        .Default(100)
        .Range(kMinimumStopIfFull, kMaximumStopIfFull)
        .Units("percent")
        .Named(kNeverStopGenerating, "Never Stop Generating");
    r.Float<&Self::m_ChanceToGivePlayableNotPresent>(
         "Shape Generation/Chance To Give Playable Not Present")
        .Default(50)
        .Units("percent");
    r.Float<&Self::m_ChanceToGiveRandomShape>("Shape Generation/Chance To Give Random Shape")
        .Default(25)
        .Units("ratio");
    r.Bool<&Self::m_RandomShapeMustBePlayable>("Shape Generation/Random Shape Must Be Playable")
        .Default(true);
    r.Int<&Self::m_TicketsForShapeMagic>("Shape Generation/Tickets For Shape Magic")
        .Default(2)
        .Help(
            "This is how many times more likely the largest possible shape magic\n"
            "can be to give you one piece over any other single piece,\n"
            "from the set of pieces it chooses to give");
    r.Float<&Self::m_MaxDistanceWithPowerUp>("Shape Hint/Max Distance With Power Up").Default(90);
    r.Float<&Self::m_DistancePerAngleWithPowerUp>(
         "Shape Hint/Distance Per Angle Difference With Power Up")
        .Default(0.5f);
    r.Float<&Self::m_MaxTrashDistanceWithPowerUp>(
         "Shape Hint/Max Trash Hint Distance With Power Up")
        .Default(250);
    r.Float<&Self::m_MaxDistanceDefault>("Shape Hint/Max Distance Default").Default(45);
    r.Float<&Self::m_DistancePerAngleDefault>("Shape Hint/Distance Per Angle Difference Default")
        .Default(0.25f);
    r.Float<&Self::m_MaxTrashDistanceDefault>("Shape Hint/Max Trash Hint Distance Default")
        .Default(125);
    r.Int<&Self::m_MinimumEyeFrameIndex>("Shape Hint/Minimum Eye Frame Index").Default(4);
    r.Float<&Self::m_TimeToRampUp>("Shape Hint/Time To Ramp Up").Default(0.25f);
    r.Float<&Self::m_TimeToRemainFull>("Shape Hint/Time To Remain Full").Default(20);
    r.Float<&Self::m_TimeToDecay>("Shape Hint/Time To Decay").Default(3);
    r.Bool<&Self::m_ShowTrapArrows>("Show Trap Arrows").Default(true);
    r.Object<&Self::m_DefaultSpawner>("Powerup/Default Power Up Power Up Spawner");
}

// Both are defined here because the unique_ptr member needs the complete spawner type to delete
// it, and the header merely forward-declares that type.
CParvelGamePlayMode::CParvelGamePlayMode() = default;
CParvelGamePlayMode::~CParvelGamePlayMode() = default;

// Picks a field through a table of member pointers. With the defaults, pace 1 at normal speed
// gives 2.35 seconds, and pace 7 accelerated is held to 4 and gives 2.5.
float CParvelGamePlayMode::GetSecondsBetweenGenerations(std::uint32_t pace,
                                                        bool accelerated) const {
    using Field = float CParvelGamePlayMode::*;
    // The order is the pace numbering, 0 fastest to 4 slowest, and both tables must keep it.
    static constexpr Field kNormal[kPaceCount] = {
        &CParvelGamePlayMode::m_NormalFastest, &CParvelGamePlayMode::m_NormalFaster,
        &CParvelGamePlayMode::m_Normal, &CParvelGamePlayMode::m_NormalSlower,
        &CParvelGamePlayMode::m_NormalSlowest};
    static constexpr Field kAccelerated[kPaceCount] = {
        &CParvelGamePlayMode::m_AcceleratedFastest, &CParvelGamePlayMode::m_AcceleratedFaster,
        &CParvelGamePlayMode::m_Accelerated, &CParvelGamePlayMode::m_AcceleratedSlower,
        &CParvelGamePlayMode::m_AcceleratedSlowest};
    // Holds the pace to the last entry; a larger one would read past the end of the table.
    const std::uint32_t at = std::min(pace, kPaceCount - 1);
    return this->*(accelerated ? kAccelerated : kNormal)[at];
}

// The mode takes ownership and the former spawner is destroyed, so a pointer obtained earlier from
// GetDefaultPowerUpSpawner must not be used after this call.
void CParvelGamePlayMode::SetDefaultPowerUpSpawner(
    std::unique_ptr<CPowerUpPowerUpSpawner> spawner) {
    m_DefaultSpawner = std::move(spawner);
}

GamePlayModeLibrary& GetGamePlayModeLibrary() {
    // Built on the first call, so the order in which static objects of different source files are
    // initialised does not matter.
    static GamePlayModeLibrary library;
    return library;
}

void RegisterGamePlayModeLibrary() {
    GetGamePlayModeLibrary().RegisterInList(GamePlayModeLibrary::kListName,
                                            GamePlayModeLibrary::kFolder);
}

CParvelGamePlayMode* GetCurrentGamePlayMode() {
    return GetGamePlayModeLibrary().GetByIndex(
        static_cast<std::uint32_t>(GetCurrentGamePlayModeIndex()));
}

std::int32_t GetCurrentGamePlayModeIndex() {
    PlayHooks& hooks = GetPlayHooks();
    return hooks.HasCurrentPlayer() ? hooks.GetPlayerVariable(kCurrentPlayModeVariable) : 0;
}

void SetCurrentGamePlayModeIndex(std::int32_t index) {
    PlayHooks& hooks = GetPlayHooks();
    if (hooks.HasCurrentPlayer())
        hooks.SetPlayerVariable(kCurrentPlayModeVariable, index);
}

// The level's own spawner comes first, and the mode is looked up only when the level gives none.
// At most one spawner gets the time step, so the two never run together.
void UpdateCurrentPowerUpSpawner(float dt) {
    CPowerUpPowerUpSpawner* spawner = nullptr;
    if (CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet())
        spawner = level->GetPowerUpSpawner();
    if (spawner == nullptr) {
        CParvelGamePlayMode* mode = GetCurrentGamePlayMode();
        spawner = mode != nullptr ? mode->GetDefaultPowerUpSpawner() : nullptr;
    }
    if (spawner != nullptr)
        spawner->Update(dt);
}

PARVEL_REGISTER(CStatementSetGamePlayMode, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_Mode>("Mode", GetGamePlayModeLibrary);
}

// Completes in a single call. Without a current player no index is stored, yet the statement still
// finishes.
void CStatementSetGamePlayMode::Execute(ScriptContext& context) {
    (void)GetGamePlayModeLibrary().GetCount();
    SetCurrentGamePlayModeIndex(static_cast<std::int32_t>(m_Mode));
    Finish(context);
}

PARVEL_REGISTER(CExpressionIsGamePlayMode, 1.0f) {
    r.Category("Parvel");
    r.ListItem<&Self::m_Mode>("Mode", GetGamePlayModeLibrary);
}

// Without a current player the index compared is 0, so the test is then true for the first play
// mode.
void CExpressionIsGamePlayMode::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    out.SetBool(GetCurrentGamePlayModeIndex() == static_cast<std::int32_t>(m_Mode));
}
