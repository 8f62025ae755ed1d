#pragma once
// The statements that control the game's conveyor: clear it with lightning, reset it, pause its
// timed generation, raise its chain-lightning chance and add a piece to it. Each addresses the
// game's conveyor and does nothing without one, except that the lightning needs none.

#include <cstdint>
#include <memory>

#include "script/statement.h"

class CPropParvelLightningDestroyer;
class CPropParvelShape;

// A copy of the lightning joins the "hud" layer and clears the belt of its pieces.
class CStatementDestroyAllShapesOnConveyor : public CStatement {
    PARVEL_CLASS(CStatementDestroyAllShapesOnConveyor, CStatement);

public:
    CStatementDestroyAllShapesOnConveyor();
    ~CStatementDestroyAllShapesOnConveyor() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CPropParvelLightningDestroyer> m_LightningDestroyerToClone;
};

class CStatementResetConveyor : public CStatement {
    PARVEL_CLASS(CStatementResetConveyor, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementSetTimeToPauseAutomaticConveyorAdding : public CStatement {
    PARVEL_CLASS(CStatementSetTimeToPauseAutomaticConveyorAdding, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    float m_TimeToPause = 0;
};

class CStatementSetMinChainLightningPercent : public CStatement {
    PARVEL_CLASS(CStatementSetMinChainLightningPercent, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::int32_t m_MinChainLightningPercent = 0;
};

// A copy of the piece joins the back of the belt, built from its kind.
class CStatementAddShapeToConveyor : public CStatement {
    PARVEL_CLASS(CStatementAddShapeToConveyor, CStatement);

public:
    CStatementAddShapeToConveyor();
    ~CStatementAddShapeToConveyor() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CPropParvelShape> m_Shape;
};
