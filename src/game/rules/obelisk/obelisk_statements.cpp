/*
 * Connects script statements and one expression to the obelisk that GetGameObelisk returns. The
 * success statement either clones its pulley template, loads the clone with the start point,
 * amount and bonus shapes and hands it to the current playfield layout, or, without a template,
 * raises the obelisk itself. Reset and the two pauses are single calls on the obelisk, and the
 * expression reads its level. The obelisk is fetched again on each run and tested for null before
 * a call on it, and each Execute ends in Finish on all its paths.
 */
#include "game/rules/obelisk/obelisk_statements.h"

#include "game/rules/obelisk/obelisk.h"
#include "game/rules/obelisk/obelisk_pulley.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"
#include "script/script_context.h"

namespace {

// Must match the layer's name in the layout, since the layer is found by this text.
constexpr const char* kHudLayer = "hud";

}  // namespace

PARVEL_REGISTER(CStatementObeliskSuccess, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_SuccessAmount>("Success Amount").Default(1.0f);
    r.Int<&Self::m_BonusShapes>("Bonus Shapes").Default(0);
    r.Object<&Self::m_PulleyToClone>("Obelisk Pulley To Clone");
    r.Bool<&Self::m_IsAbsoluteLevel>("Success Is Absolute Level").Default(false);
}

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// pulley class, which the header only declares.
CStatementObeliskSuccess::CStatementObeliskSuccess() = default;
CStatementObeliskSuccess::~CStatementObeliskSuccess() = default;

// Takes ownership and destroys a template set before. Passing null switches Execute to the direct
// path.
void CStatementObeliskSuccess::SetPulleyToClone(std::unique_ptr<CPropParvelObeliskPulley> pulley) {
    m_PulleyToClone = std::move(pulley);
}

void CStatementObeliskSuccess::Execute(ScriptContext& context) {
    // A level that hides the obelisk does not play it: no pulley flies to a tower not shown.
    CPropParvelObelisk* obelisk = GetGameObelisk();
    if (obelisk != nullptr && obelisk->IsHidden()) {
        Finish(context);
        return;
    }
    if (m_PulleyToClone != nullptr) {
        // The template stays with the statement, so that it can run again; the clone is what flies
        // and later removes itself.
        std::unique_ptr<CPropParvelObeliskPulley> pulley =
            CloneAs<CPropParvelObeliskPulley>(*m_PulleyToClone);
        CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
        if (pulley != nullptr && layout != nullptr) {
            // The start point keeps this initial value when the script's owner is not a prop.
            FPoint from{};
            if (auto* owner = dynamic_cast<CProp*>(context.owner))
                owner->GetCurrentPosition(from);
            // The clone is filled before it is moved into the layout, because the pointer is empty
            // afterwards.
            pulley->SetWeightStart(from);
            pulley->SetSuccessAmount(m_SuccessAmount);
            pulley->SetBonusShapes(m_BonusShapes);
            // Without a "hud" layer the pulley is not placed, and the layout deletes it.
            layout->AddPropToLayer(std::move(pulley), kHudLayer);
        }
    } else if (obelisk != nullptr) {
        // A relative amount is applied as it stands. An absolute one is turned into the missing
        // difference: at level 40 an amount of 60 applies 20. At level 60 or above nothing is
        // applied, and the bonus shapes are not given either.
        if (!m_IsAbsoluteLevel)
            obelisk->ApplySuccess(m_SuccessAmount, m_BonusShapes);
        else if (obelisk->GetLevel() < m_SuccessAmount)
            obelisk->ApplySuccess(m_SuccessAmount - obelisk->GetLevel(), m_BonusShapes);
    }
    Finish(context);
}

PARVEL_REGISTER(CStatementObeliskReset, 1.0f) {
    r.Category("Parvel");
}

void CStatementObeliskReset::Execute(ScriptContext& context) {
    if (CPropParvelObelisk* obelisk = GetGameObelisk())
        obelisk->ResetForNewAttempt();
    Finish(context);
}

PARVEL_REGISTER(CStatementSetObeliskFallPause, 1.0f) {
    r.Category("Parvel");
    r.Bool<&Self::m_Pause>("Pause").Default(true);
}

void CStatementSetObeliskFallPause::Execute(ScriptContext& context) {
    if (CPropParvelObelisk* obelisk = GetGameObelisk())
        obelisk->SetFallPause(m_Pause);
    Finish(context);
}

PARVEL_REGISTER(CStatementSetObeliskGrowPause, 1.0f) {
    r.Category("Parvel");
    r.Bool<&Self::m_Pause>("Pause").Default(true);
}

void CStatementSetObeliskGrowPause::Execute(ScriptContext& context) {
    if (CPropParvelObelisk* obelisk = GetGameObelisk())
        obelisk->SetGrowPause(m_Pause);
    Finish(context);
}

PARVEL_REGISTER(CExpressionGetObeliskPercent, 1.0f) {
    r.Category("Parvel");
}

void CExpressionGetObeliskPercent::Evaluate(ScriptContext&, CExpressionValue& out) {
    const CPropParvelObelisk* obelisk = GetGameObelisk();
    // The level goes out unscaled, as the obelisk reports it.
    out.SetFloat(obelisk != nullptr ? obelisk->GetLevel() : 0.0f);
}
