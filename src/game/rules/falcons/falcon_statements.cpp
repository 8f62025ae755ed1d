/*
 * Connects level scripts to the falcon generator held by the game manager and to the falcon count
 * held by the level in progress. The statements look the generator up when they need it rather
 * than keeping a pointer, skip that work when there is none, and call Finish either way. An award
 * without an egg to clone goes to the generator as a number; with one, it becomes egg props in the
 * current layout.
 */
#include "game/rules/falcons/falcon_statements.h"

#include "frames/sequences/sequence_library.h"
#include "game/rules/falcons/falcon_egg.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "player/script_arguments.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"
#include "script/script_context.h"

namespace {

constexpr const char* kHudLayer = "hud";
// Without a count, one falcon is awarded.
constexpr std::int32_t kDefaultAward = 1;

}  // namespace

PARVEL_REGISTER(CStatementResetFalconGenerator, 1.0f) {
    r.Category("Parvel");
    // Registers a second name for the statement, so content that uses that name resolves to this
    // class.
    r.Alias("CStatementResetBeetleGenerator");
}

void CStatementResetFalconGenerator::Execute(ScriptContext& context) {
    if (CPropParvelFalconGenerator* generator = GetManagersFalconGenerator())
        generator->Reset();
    Finish(context);
}

PARVEL_REGISTER(CStatementAwardFalcons, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_NumberOfFalcons>("Number Of Falcons");
    r.Object<&Self::m_EggToClone>("Egg To Clone");
    r.ListItem<&Self::m_EffectSequence>("Effect Sequence", GetSequenceLibrary);
}

CStatementAwardFalcons::CStatementAwardFalcons() = default;
CStatementAwardFalcons::~CStatementAwardFalcons() = default;

void CStatementAwardFalcons::Execute(ScriptContext& context) {
    const std::int32_t count =
        player_scripts::IntOr(m_NumberOfFalcons.get(), context, kDefaultAward);
    // The owner need not be a prop. Without one no effect is shown, and the eggs start from the
    // default position set below.
    auto* owner = dynamic_cast<CProp*>(context.owner);
    if (m_EffectSequence != 0 && owner != nullptr)
        SpawnFrameSequenceAtProp(*owner, kHudLayer, m_EffectSequence);
    if (m_EggToClone == nullptr) {
        if (CPropParvelFalconGenerator* generator = GetManagersFalconGenerator())
            generator->AddFalcons(count);
    } else if (count > 0) {
        CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
        FPoint from{};
        if (owner != nullptr)
            owner->GetCurrentPosition(from);
        // A missing layout ends the loop before the first clone is made.
        for (std::int32_t i = 0; layout != nullptr && i < count; ++i) {
            std::unique_ptr<CObject> copy = m_EggToClone->Clone();
            if (copy == nullptr)
                break;
            // Clone hands back a CObject, so ownership moves over by way of a cast; this relies on
            // the copy having the template's class.
            std::unique_ptr<CProp> egg(static_cast<CProp*>(copy.release()));
            egg->SetCurrentPosition(from);
            // Without a "hud" layer the egg is not placed, and the layout deletes it.
            layout->AddPropToLayer(std::move(egg), kHudLayer);
        }
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementSetFalconGeneratorPause, 1.0f) {
    r.Category("Parvel");
    r.Bool<&Self::m_Paused>("Paused").Default(true);
}

void CStatementSetFalconGeneratorPause::Execute(ScriptContext& context) {
    if (CPropParvelFalconGenerator* generator = GetManagersFalconGenerator())
        generator->SetPaused(m_Paused);
    Finish(context);
}

PARVEL_REGISTER(CExpressionGetNumFalcons, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetNumFalcons::Evaluate(ScriptContext&, CExpressionValue& out) {
    // Read from the level in progress, so the answer does not depend on a generator being there.
    out.SetInt(static_cast<std::int32_t>(GetLevelInProgress().numFalconsGenerated));
}

PARVEL_REGISTER(CExpressionIsFalconInFlight, 1.0f) {
    r.Category("Parvel");
}

void CExpressionIsFalconInFlight::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPropParvelFalconGenerator* generator = GetManagersFalconGenerator();
    out.SetBool(generator != nullptr && !generator->HasNoFalconsInFlight());
}
