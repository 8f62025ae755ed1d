/*
 * Script statements that change the state of the belt when executed. Those that address the
 * conveyor look it up afresh through GetGameConveyor on each run instead of keeping it; the
 * lightning goes to the current layout. A statement that holds a piece or a lightning owns it as a
 * pattern and hands out clones, so it can run more than once.
 */
#include "game/board/conveyor/conveyor_statements.h"

#include "game/board/conveyor/lightning_destroyer.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/parvel_shape.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"

namespace {

constexpr std::int32_t kMaxPercent = 100;
constexpr float kMaxPause = 5.0f;

}  // namespace

PARVEL_REGISTER(CStatementDestroyAllShapesOnConveyor, 1.0f) {
    r.Object<&Self::m_LightningDestroyerToClone>("Lightning Destroyer To Clone");
}

PARVEL_REGISTER(CStatementResetConveyor, 1.0f) {}

PARVEL_REGISTER(CStatementSetTimeToPauseAutomaticConveyorAdding, 1.0f) {
    r.Category("Parvel");
    r.Float<&Self::m_TimeToPause>("Time To Pause")
        .Default(0)
        .Range(0, kMaxPause)
        .Step(1.0f)
        .Units("seconds");
}

PARVEL_REGISTER(CStatementSetMinChainLightningPercent, 1.0f) {
    r.Category("Parvel");
    r.Int<&Self::m_MinChainLightningPercent>("Min Chain Lightning Percent")
        .Default(0)
        .Range(0, kMaxPercent);
}

PARVEL_REGISTER(CStatementAddShapeToConveyor, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_Shape>("Shape");
}

CStatementDestroyAllShapesOnConveyor::CStatementDestroyAllShapesOnConveyor() = default;
// Defined here because the header only forward-declares the owned type, which must be complete to
// be destroyed.
CStatementDestroyAllShapesOnConveyor::~CStatementDestroyAllShapesOnConveyor() = default;

void CStatementDestroyAllShapesOnConveyor::Execute(ScriptContext& /*context*/) {
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (m_LightningDestroyerToClone == nullptr || layout == nullptr)
        return;
    // The layout is handed the clone, not the pattern; when cloning gives null, nothing is added.
    if (std::unique_ptr<CPropParvelLightningDestroyer> clone =
            CloneAs<CPropParvelLightningDestroyer>(*m_LightningDestroyerToClone))
        layout->AddPropToLayer(std::move(clone), "hud");
}

void CStatementResetConveyor::Execute(ScriptContext& /*context*/) {
    if (CPropParvelShapeConveyor* conveyor = GetGameConveyor())
        conveyor->ResetForNewAttempt();
}

void CStatementSetTimeToPauseAutomaticConveyorAdding::Execute(ScriptContext& /*context*/) {
    if (CPropParvelShapeConveyor* conveyor = GetGameConveyor())
        conveyor->SetPauseTime(m_TimeToPause);
}

void CStatementSetMinChainLightningPercent::Execute(ScriptContext& /*context*/) {
    // The stored percent is kept within its range, so that it compares as unsigned.
    const std::int32_t percent =
        m_MinChainLightningPercent < 0 ? 0 : std::min(m_MinChainLightningPercent, kMaxPercent);
    if (CPropParvelShapeConveyor* conveyor = GetGameConveyor())
        conveyor->SetMinChainLightningPercent(static_cast<std::uint32_t>(percent));
}

CStatementAddShapeToConveyor::CStatementAddShapeToConveyor() = default;
CStatementAddShapeToConveyor::~CStatementAddShapeToConveyor() = default;

void CStatementAddShapeToConveyor::Execute(ScriptContext& /*context*/) {
    CPropParvelShapeConveyor* conveyor = GetGameConveyor();
    if (conveyor == nullptr || m_Shape == nullptr)
        return;
    std::unique_ptr<CPropParvelShape> clone = CloneAs<CPropParvelShape>(*m_Shape);
    if (clone == nullptr)
        return;
    // Noted before the move, which leaves clone null.
    CPropParvelShape* added = clone.get();
    conveyor->AddToConveyor(std::move(clone));
    // The primitives are built once the piece has been handed to the belt, so this relies on
    // AddToConveyor keeping the piece alive.
    added->BuildPrimitives();
}
