#pragma once
// A speed change slows down or speeds up the whole playfield for a while: a list of check
// points, each with a duration and the general and exempt speed multipliers at its start, run
// from the first to the last with a linear blend towards the next one and back to normal speed
// after the last. The game holds one current change (SetCurrentSpeedChange), advances it by the
// real step and scales the playfield's step by its general multiplier; things exempt from it use
// the exempt multiplier on top. The statement that replaces and starts it is here too.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"
#include "script/statement.h"

class CSpeedChangeCheckPoint : public CObject {
    PARVEL_CLASS(CSpeedChangeCheckPoint, CObject);

public:
    float GetDuration() const { return m_TimeInCheckPoint; }
    float GetGeneralMultiplier() const { return m_GeneralMultiplier; }
    float GetExemptMultiplier() const { return m_ExemptMultiplier; }
    CStatement* GetOnStageEnter() const { return m_OnStageEnter.get(); }

private:
    float m_TimeInCheckPoint = 1.0f;
    float m_GeneralMultiplier = 0.5f;
    float m_ExemptMultiplier = 1.0f;
    std::unique_ptr<CStatement> m_OnStageEnter;
};

class CSpeedChange : public CObject {
    PARVEL_CLASS(CSpeedChange, CObject);

public:
    // The index while the change does not run.
    static constexpr uint32_t kNotRunning = 0xFFFFFFFF;

    CSpeedChange();
    CSpeedChange(const CSpeedChange&) = delete;
    CSpeedChange& operator=(const CSpeedChange&) = delete;

    // Enters check point 0, unless it is already the current one.
    void Start();
    // Past the last check point the change ends.
    void GoToCheckPoint(uint32_t index);
    // Passes at most one check point per call; time beyond a duration is dropped.
    void Update(float dt);
    void Stop() { m_CurrentIndex = kNotRunning; }
    bool IsRunning() const { return m_CurrentIndex != kNotRunning; }
    bool AreMovingObjectsExempt() const { return m_MovingObjectsExempt; }
    float GetGeneralMultiplier() const;
    // Relative to the general multiplier, so that a step scaled by both runs at the exempt speed.
    float GetExemptMultiplier() const;

    uint32_t GetCurrentIndex() const { return m_CurrentIndex; }
    uint32_t GetCheckPointCount() const { return m_CheckPoints.Count(); }
    // A copy of the check points and the exempt flag, not running.
    std::unique_ptr<CSpeedChange> Copy() const;

private:
    using Channel = float (CSpeedChangeCheckPoint::*)() const;
    // The channel blended from the current check point towards the next (1 after the last).
    float Blend(Channel channel) const;
    bool IsAtFirstInstant() const;
    void Enter(uint32_t index);

    PropertyArray<std::unique_ptr<CSpeedChangeCheckPoint>> m_CheckPoints;
    uint32_t m_CurrentIndex = kNotRunning;
    float m_TimeInCheckPoint = 0;
    bool m_MovingObjectsExempt = true;
};

// Replaces the game's current speed change by a copy of its own and starts it.
class CStatementSetCurrentSpeedChange : public CStatement {
    PARVEL_CLASS(CStatementSetCurrentSpeedChange, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    CSpeedChange m_SpeedChange;
};

// The game's current speed change, or null. Replacing it while one of its statements runs keeps
// the old one alive until that run has ended.
CSpeedChange* GetCurrentSpeedChange();
void SetCurrentSpeedChange(std::unique_ptr<CSpeedChange> change);
// Advances the current change by the real step and answers the step for the playfield.
float AdvanceCurrentSpeedChange(float dt);
// Lets exempt script waits run at the exempt speed of the current change.
void InstallSpeedChangeScriptHooks();
