/*
 * Spawns copies of a template prop on a timer and draws an editor icon for the spawner. Update
 * evaluates the count and interval expressions afresh, calls SpawnClone when both allow it, then
 * restarts the timer, counts the copy and runs the closing statement when the count is met. Reset
 * enables the generator again and primes the timer; the statement at the end calls it on
 * generators found by name in the current layout.
 */
#include "props/effects/prop_generator.h"

#include <cmath>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/expression.h"
#include "script/expression_value.h"

PARVEL_REGISTER(CPropGenerator, 1.0f) {
    r.Category("Editor");
    r.Object<&Self::m_HowMany>("How Many To Generate");
    r.Object<&Self::m_SecondsBetween>("Seconds Between Generating");
    r.Object<&Self::m_Template>("Prop To Generate");
    r.String<&Self::m_TargetPosition>("Target Position")
        .Help(
            "If set the generated prop will be \nat the location of the named target. \nIf "
            "not it will be at the postion of the generator.");
    r.Object<&Self::m_WhenDone>("When Done Generating");
    r.Bool<&Self::m_IsEnabled>("Is Enabled").Default(false);
    r.Int<&Self::m_Generated>("Debug/How Many Generated").Default(0);
    r.Float<&Self::m_Timer>("Debug/Time Since Last Generate").Default(0).Units("seconds");
}

PARVEL_REGISTER(CStatementResetAndActivateGenerator, 1.0f) {
    r.String<&Self::m_GeneratorName>("Generator Name");
}

namespace {

// The icon the editor shows for a generator.
constexpr const char* kGeneratorSequence = "Generator";
// A generator this close to a screen edge also gets the prop icon, so that it can be found.
constexpr int32_t kEdgeMargin = 8;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// The selected icon is never fainter than half.
constexpr int kMinimumSelectedAlpha = 128;

// Looks the sequence up by name on each call and writes sequenceIndex only when the name is found.
// Null means no icon, which DrawGeneratorIcon accepts.
CFrame* GeneratorIcon(uint32_t& sequenceIndex) {
    const int index = GetSequenceLibrary().Find(kGeneratorSequence);
    if (index < 0)
        return nullptr;
    sequenceIndex = static_cast<uint32_t>(index);
    const CSequence* sequence =
        static_cast<CSequence*>(GetSequenceLibrary().GetByIndex(sequenceIndex));
    return sequence != nullptr ? sequence->GetFrame(0) : nullptr;
}

}  // namespace

CPropGenerator::CPropGenerator() = default;
CPropGenerator::~CPropGenerator() = default;

void CPropGenerator::Reset() {
    m_IsEnabled = true;
    m_Generated = 0;
    m_Timer = kTimerAfterReset;
}

void CPropGenerator::SpawnClone(int32_t index) {
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    CPlayfieldLayer* layer = layout != nullptr ? layout->FindLayerOfProp(this) : nullptr;
    if (m_Template == nullptr || layer == nullptr)
        return;
    std::unique_ptr<CObject> copy = m_Template->Clone();
    auto* clone = dynamic_cast<CProp*>(copy.get());
    if (clone == nullptr)
        return;
    // Clone answers a CObject, so ownership moves to a CProp pointer only after the cast has
    // succeeded; a copy of another kind dies with copy at the return above.
    [[maybe_unused]] CObject* released = copy.release();
    std::unique_ptr<CProp> prop(clone);
    IPoint position = *GetPositionInt();
    // A target name that matches no prop leaves the generator's own position in place. A found
    // target's position is cut to whole pixels, so 120.9 becomes 120.
    if (!m_TargetPosition.IsEmpty()) {
        if (const CProp* target = layout->FindPropByName(m_TargetPosition.CStr())) {
            FPoint at;
            target->GetCurrentPosition(at);
            position = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
        }
    }
    prop->SetPositionInt(position);
    layer->AddProp(std::move(prop), index);
}

void CPropGenerator::Update(float dt) {
    if (!m_IsEnabled || m_Template == nullptr)
        return;
    int32_t count = 0;
    // Without a count expression this stays true and the copies have no limit.
    bool need = true;
    if (m_HowMany != nullptr) {
        CExpressionValue value;
        CExpression::EvaluateImmediately(m_HowMany.get(), value, this, dt);
        count = value.GetInt();
        need = m_Generated < count;
    }
    // The timer also runs while the count is met, so raising the count later can produce a copy in
    // that same update if the interval has passed by then.
    m_Timer += dt;
    if (!need)
        return;
    float seconds = 0;
    if (m_SecondsBetween != nullptr) {
        CExpressionValue value;
        CExpression::EvaluateImmediately(m_SecondsBetween.get(), value, this, dt);
        seconds = value.GetFloat();
    }
    if (m_Timer < seconds)
        return;
    SpawnClone(-1);
    // Starting from 0 drops any overshoot, and an update makes at most one copy: with an interval
    // of 2 and a timer at 2.3, the next copy waits a full 2 seconds again.
    m_Timer = 0;
    ++m_Generated;
    // m_Generated was just raised, so the test matches in the update that makes the last copy:
    // with a count of 3, at the third.
    if (m_WhenDone != nullptr && m_Generated == count)
        CStatement::ExecuteImmediately(m_WhenDone.get(), this, dt);
}

void CPropGenerator::DrawGeneratorIcon(const ColorValue* selectionTint) {
    uint32_t sequenceIndex = 0;
    CFrame* icon = GeneratorIcon(sequenceIndex);
    if (icon == nullptr)
        return;
    const IPoint at = *GetPositionInt();
    const ColorValue white(255, 255, 255);
    BlitSequenceFrame(sequenceIndex, icon, static_cast<float>(at.x), static_cast<float>(at.y), 0,
                      1.0f, selectionTint != nullptr ? *selectionTint : white, 0);
}

void CPropGenerator::Draw() {
    if (GetPlayfieldHooks().IsLevelEditorOpen())
        DrawGeneratorIcon(nullptr);
}

void CPropGenerator::DrawEditor() {
    Draw();
    if (IsSelected()) {
        const ColorValue tint(255, 255, 255,
                              std::max(GetEditorSelectionPulse(), kMinimumSelectedAlpha));
        DrawGeneratorIcon(&tint);
    }
    // With the 8 pixel margin this holds for x below 8 or from 792, and for y below 8 or from 592.
    const IPoint at = *GetPositionInt();
    if (at.x < kEdgeMargin || at.y < kEdgeMargin || at.x >= kScreenWidth - kEdgeMargin ||
        at.y >= kScreenHeight - kEdgeMargin)
        CProp::DrawEditor();
}

void CStatementResetAndActivateGenerator::Execute(ScriptContext& context) {
    if (CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout()) {
        for (uint32_t l = 0; l < layout->GetLayerCount(); ++l) {
            const CPlayfieldLayer* layer = layout->GetLayer(l);
            for (uint32_t p = 0; layer != nullptr && p < layer->GetPropCount(); ++p) {
                auto* generator = dynamic_cast<CPropGenerator*>(layer->GetProp(p));
                if (generator != nullptr && generator->GetName().Compare(m_GeneratorName) == 0)
                    generator->Reset();
            }
        }
    }
    Finish(context);
}
