#pragma once
// A play mode: a named set of tuning values that changes how the game feels: how often the
// conveyor delivers pieces and how it chooses them, how far the piece hint reaches, whether traps
// warn, and the power-up spawner of levels that name none. Play modes are content of their own
// library; the player's profile keeps the index of the one in force ("Current Play Mode"). The
// library owns the play modes; a play mode owns its spawner.

#include <cstdint>
#include <memory>

#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "script/expression.h"
#include "script/statement.h"

class CPowerUpPowerUpSpawner;

class CParvelGamePlayMode : public CObject {
    PARVEL_CLASS(CParvelGamePlayMode, CObject);

public:
    // The stop-if-full value the editor shows as "Never Stop Generating".
    static constexpr float kNeverStopGenerating = 9e9f;

    CParvelGamePlayMode();
    ~CParvelGamePlayMode() override;

    // Seconds between new pieces by pace class (0 fastest to 4 slowest), normal or accelerated.
    static constexpr std::uint32_t kPaceCount = 5;
    float GetSecondsBetweenGenerations(std::uint32_t pace, bool accelerated) const;

    float GetChanceToGiveRandomShape() const { return m_ChanceToGiveRandomShape; }
    float GetChanceToGivePlayableNotPresent() const { return m_ChanceToGivePlayableNotPresent; }
    bool GetRandomShapeMustBePlayable() const { return m_RandomShapeMustBePlayable; }
    std::int32_t GetTicketsForShapeMagic() const { return m_TicketsForShapeMagic; }
    float GetStopGeneratingIfFull() const { return m_StopGeneratingIfFull; }
    bool GetShowTrapArrows() const { return m_ShowTrapArrows; }
    CPowerUpPowerUpSpawner* GetDefaultPowerUpSpawner() const { return m_DefaultSpawner.get(); }
    void SetDefaultPowerUpSpawner(std::unique_ptr<CPowerUpPowerUpSpawner> spawner);

    float GetMaxHintDistance(bool withPowerUp) const {
        return withPowerUp ? m_MaxDistanceWithPowerUp : m_MaxDistanceDefault;
    }
    float GetHintDistancePerAngleDifference(bool withPowerUp) const {
        return withPowerUp ? m_DistancePerAngleWithPowerUp : m_DistancePerAngleDefault;
    }
    float GetMaxTrashHintDistance(bool withPowerUp) const {
        return withPowerUp ? m_MaxTrashDistanceWithPowerUp : m_MaxTrashDistanceDefault;
    }
    std::int32_t GetMinimumEyeFrameIndex() const { return m_MinimumEyeFrameIndex; }
    float GetHintTimeToRampUp() const { return m_TimeToRampUp; }
    float GetHintTimeToRemainFull() const { return m_TimeToRemainFull; }
    float GetHintTimeToDecay() const { return m_TimeToDecay; }

private:
    float m_MaxDistanceWithPowerUp = 90;
    float m_DistancePerAngleWithPowerUp = 0.5f;
    float m_MaxTrashDistanceWithPowerUp = 250;
    float m_MaxDistanceDefault = 45;
    float m_DistancePerAngleDefault = 0.25f;
    float m_MaxTrashDistanceDefault = 125;
    std::int32_t m_MinimumEyeFrameIndex = 4;
    float m_TimeToRampUp = 0.25f;
    float m_TimeToRemainFull = 20;
    float m_TimeToDecay = 3;
    float m_NormalFastest = 1.9f;
    float m_NormalFaster = 2.35f;
    float m_Normal = 2.85f;
    float m_NormalSlower = 3.35f;
    float m_NormalSlowest = 5.0f;
    float m_AcceleratedFastest = 0.95f;
    float m_AcceleratedFaster = 1.2f;
    float m_Accelerated = 1.42f;
    float m_AcceleratedSlower = 1.65f;
    float m_AcceleratedSlowest = 2.5f;
    float m_ChanceToGiveRandomShape = 25;
    float m_ChanceToGivePlayableNotPresent = 50;
    bool m_RandomShapeMustBePlayable = true;
    std::int32_t m_TicketsForShapeMagic = 2;
    float m_StopGeneratingIfFull = 100;
    bool m_ShowTrapArrows = true;
    std::unique_ptr<CPowerUpPowerUpSpawner> m_DefaultSpawner;
};

class GamePlayModeLibrary final : public ObjectLibraryOf<CParvelGamePlayMode> {
public:
    static constexpr const char* kTypeName = "ParvelGamePlayMode";
    static constexpr const char* kListName = "Game Play Modes";
    static constexpr const char* kFolder = "Resources/PlayModes";
    GamePlayModeLibrary() : ObjectLibraryOf(kTypeName) {}
};

GamePlayModeLibrary& GetGamePlayModeLibrary();
void RegisterGamePlayModeLibrary();

// The profile variable of the play mode in force.
inline constexpr const char* kCurrentPlayModeVariable = "Current Play Mode";

// The current player's play mode, the first one without a player; null only with no play modes.
CParvelGamePlayMode* GetCurrentGamePlayMode();
// 0 without a current player.
std::int32_t GetCurrentGamePlayModeIndex();
// Nothing without a current player.
void SetCurrentGamePlayModeIndex(std::int32_t index);

// Runs the current level's power-up spawner, or the play mode's when the level has none; nothing
// without either. The level calls it once a frame.
void UpdateCurrentPowerUpSpawner(float dt);

// Makes the play mode the current player's.
class CStatementSetGamePlayMode : public CStatement {
    PARVEL_CLASS(CStatementSetGamePlayMode, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_Mode = 0;
};

// True when the current player's play mode is the one named.
class CExpressionIsGamePlayMode : public CExpression {
    PARVEL_CLASS(CExpressionIsGamePlayMode, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    ListIndex m_Mode = 0;
};
