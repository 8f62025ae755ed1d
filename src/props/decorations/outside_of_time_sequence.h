#pragma once
// A frame-sequence prop that runs on a clock of its own choosing while a speed change slows the
// playfield, so that chosen decorations keep their pace, and that fades itself toward a target
// alpha at a set rate. The statement that sets the fade is here too. The layer owns the prop.

#include <cstdint>

#include "objects/lists/static_table_array.h"
#include "objects/properties/list_item_property.h"
#include "props/effects/frame_sequence_prop.h"
#include "script/statement.h"

// "Brell Time" runs at the speed change's exempt rate, "Game Time" at real time.
enum class OutsideOfTimeClock : std::uint32_t { kBrellTime = 0, kGameTime = 1 };
StaticTableArray& GetOutsideOfTimeClockList();

class CPropOutsideOfTimeFrameSequence : public CPropFrameSequence {
    PARVEL_CLASS(CPropOutsideOfTimeFrameSequence, CPropFrameSequence);

public:
    CPropOutsideOfTimeFrameSequence();

    void RunScript(float dt) override;
    void Update(float dt) override;
    void UpdateCachedFrame(float dt) override;
    void UpdateParticles(float dt) override;
    void Draw() override;

    // The playfield's step turned into this prop's clock.
    float ClockDt(float dt) const;
    // The step of the prop's particles.
    float ParticleDt(float dt) const;

    float GetCurrentAlpha() const { return m_CurrentAlpha; }
    void SetCurrentAlpha(float alpha) { m_CurrentAlpha = alpha; }
    void SetFade(float targetAlpha, float ratePerSecond);
    void SetClock(OutsideOfTimeClock clock) { m_Clock = static_cast<ListIndex>(clock); }

private:
    ListIndex m_Clock = static_cast<ListIndex>(OutsideOfTimeClock::kGameTime);
    float m_CurrentAlpha = 1.0f;
    float m_TargetAlpha = 1.0f;
    float m_AlphaChangeRate = 2.0f;
};

// Sets the fade of the outside-of-time prop that runs it; does nothing for any other prop.
class CStatementFadeThisOutsideOfTimeProp : public CStatement {
    PARVEL_CLASS(CStatementFadeThisOutsideOfTimeProp, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetFade(float targetAlpha, float ratePerSecond) {
        m_TargetAlpha = targetAlpha;
        m_AlphaChangeRate = ratePerSecond;
    }

private:
    float m_TargetAlpha = 0;
    float m_AlphaChangeRate = 2.0f;
};
