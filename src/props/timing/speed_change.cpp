#include "props/timing/speed_change.h"

#include "objects/reflection/class_registration.h"
#include "script/script_hooks.h"
#include "script/script_property.h"

namespace {

// The slowest and fastest a check point may make the game.
constexpr float kLongestCheckPoint = 60.0f;
constexpr float kMinimumGeneral = 0.001f;
constexpr float kMinimumExempt = 0.01f;
constexpr float kMaximumMultiplier = 100.0f;
constexpr float kMultiplierStep = 0.1f;

std::unique_ptr<CSpeedChange>& CurrentSpeedChange() {
    static auto* current = new std::unique_ptr<CSpeedChange>();
    return *current;
}

class SpeedChangeScriptHooks : public ScriptHooks {
public:
    float GetExemptTimeScale() override {
        const CSpeedChange* change = GetCurrentSpeedChange();
        return change != nullptr && change->IsRunning() ? change->GetExemptMultiplier() : 1.0f;
    }
};

}  // namespace

PARVEL_REGISTER(CSpeedChangeCheckPoint, 0.0f) {
    r.Float<&Self::m_TimeInCheckPoint>("Time in CheckPoint")
        .Default(1.0f)
        .Range(0, kLongestCheckPoint)
        .Units("seconds");
    r.Float<&Self::m_GeneralMultiplier>("General Multiplier")
        .Default(0.5f)
        .Range(kMinimumGeneral, kMaximumMultiplier)
        .Step(kMultiplierStep)
        .Units("ratio");
    r.Float<&Self::m_ExemptMultiplier>("Exempt Multiplier")
        .Default(1.0f)
        .Range(kMinimumExempt, kMaximumMultiplier)
        .Step(kMultiplierStep)
        .Units("ratio");
    r.Object<&Self::m_OnStageEnter>("On Stage Enter");
}

PARVEL_REGISTER(CSpeedChange, 0.0f) {
    r.Array<&Self::m_CheckPoints>("Check Point List", "Check Point").SetMemberName("m_CheckPoints");
    r.Bool<&Self::m_MovingObjectsExempt>("Moving Objects Exempt").Default(false);
}

PARVEL_REGISTER(CStatementSetCurrentSpeedChange, 1.0f) {
    r.Category("Power-up");
    r.Embedded<&Self::m_SpeedChange>("Speed Change");
}

CSpeedChange::CSpeedChange() = default;

std::unique_ptr<CSpeedChange> CSpeedChange::Copy() const {
    std::unique_ptr<CObject> clone = Clone();
    auto copy = std::unique_ptr<CSpeedChange>(static_cast<CSpeedChange*>(clone.release()));
    copy->m_CurrentIndex = kNotRunning;
    copy->m_TimeInCheckPoint = 0;
    return copy;
}

void CSpeedChange::Enter(uint32_t index) {
    m_CurrentIndex = index;
    // A statement that replaces this change from here must not delete it under this call.
    ScriptRunScope scope;
    CStatement::ExecuteImmediately(m_CheckPoints[index]->GetOnStageEnter(), nullptr, 0);
    m_TimeInCheckPoint = 0;
}

void CSpeedChange::Start() {
    if (m_CheckPoints.IsEmpty()) {
        m_CurrentIndex = kNotRunning;
        return;
    }
    if (m_CurrentIndex != 0)
        Enter(0);
}

void CSpeedChange::GoToCheckPoint(uint32_t index) {
    if (index >= m_CheckPoints.Count())
        m_CurrentIndex = kNotRunning;
    else if (index != m_CurrentIndex)
        Enter(index);
}

void CSpeedChange::Update(float dt) {
    if (!IsRunning())
        return;
    m_TimeInCheckPoint += dt;
    if (m_TimeInCheckPoint > m_CheckPoints[m_CurrentIndex]->GetDuration())
        GoToCheckPoint(m_CurrentIndex + 1);
}

bool CSpeedChange::IsAtFirstInstant() const {
    return m_CurrentIndex == 0 && m_TimeInCheckPoint == 0;
}

float CSpeedChange::Blend(Channel channel) const {
    const CSpeedChangeCheckPoint& current = *m_CheckPoints[m_CurrentIndex];
    const uint32_t next = m_CurrentIndex + 1;
    const float start = (current.*channel)();
    const float end = next < m_CheckPoints.Count() ? (m_CheckPoints[next].get()->*channel)() : 1.0f;
    // A check point without duration is over as soon as it starts: its end value holds.
    if (current.GetDuration() <= 0)
        return end;
    return start + (end - start) / current.GetDuration() * m_TimeInCheckPoint;
}

float CSpeedChange::GetGeneralMultiplier() const {
    if (!IsRunning() || IsAtFirstInstant())
        return 1.0f;
    return Blend(&CSpeedChangeCheckPoint::GetGeneralMultiplier);
}

float CSpeedChange::GetExemptMultiplier() const {
    if (!IsRunning() || IsAtFirstInstant())
        return 1.0f;
    return Blend(&CSpeedChangeCheckPoint::GetExemptMultiplier) / GetGeneralMultiplier();
}

void CStatementSetCurrentSpeedChange::Execute(ScriptContext& context) {
    // The copy is made before the old change goes, as this statement may belong to it.
    SetCurrentSpeedChange(m_SpeedChange.Copy());
    GetCurrentSpeedChange()->Start();
    Finish(context);
}

CSpeedChange* GetCurrentSpeedChange() {
    return CurrentSpeedChange().get();
}

void SetCurrentSpeedChange(std::unique_ptr<CSpeedChange> change) {
    DeleteAfterScriptRuns(std::move(CurrentSpeedChange()));
    CurrentSpeedChange() = std::move(change);
}

float AdvanceCurrentSpeedChange(float dt) {
    CSpeedChange* change = GetCurrentSpeedChange();
    if (change == nullptr || !change->IsRunning())
        return dt;
    change->Update(dt);
    // An "On Stage Enter" may have replaced the change during its update.
    change = GetCurrentSpeedChange();
    return change != nullptr ? dt * change->GetGeneralMultiplier() : dt;
}

void InstallSpeedChangeScriptHooks() {
    [[maybe_unused]] auto previous = SetScriptHooks(std::make_unique<SpeedChangeScriptHooks>());
}
