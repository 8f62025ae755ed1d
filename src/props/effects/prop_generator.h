#pragma once
// A generator: an editor-placed prop that makes copies of a template prop at intervals, up to a
// scripted count, at its own position or at a named prop, into its own layer. It owns the
// template; the layer owns the copies. The statement that re-arms generators by name is here too.

#include <memory>

#include "foundation/strings/dstring.h"
#include "props/prop.h"
#include "script/statement.h"

class CExpression;

class CPropGenerator : public CProp {
    PARVEL_CLASS(CPropGenerator, CProp);

public:
    // Far past any interval, so that a reset generator makes its first copy at the next update.
    static constexpr float kTimerAfterReset = 9e9f;

    CPropGenerator();
    ~CPropGenerator() override;

    void Update(float dt) override;
    void Draw() override;
    void DrawEditor() override;
    // Adds a copy of the template to the generator's layer at the index (-1 appends).
    virtual void SpawnClone(int32_t index);

    void Reset();

    bool IsEnabled() const { return m_IsEnabled; }
    int32_t GetGeneratedCount() const { return m_Generated; }

private:
    void DrawGeneratorIcon(const ColorValue* selectionTint);

    std::unique_ptr<CExpression> m_HowMany;
    std::unique_ptr<CExpression> m_SecondsBetween;
    std::unique_ptr<CProp> m_Template;
    DString m_TargetPosition;
    bool m_IsEnabled = false;
    int32_t m_Generated = 0;
    float m_Timer = 0;
    std::unique_ptr<CStatement> m_WhenDone;
};

// Resets every generator of the current layout with exactly that name.
class CStatementResetAndActivateGenerator : public CStatement {
    PARVEL_CLASS(CStatementResetAndActivateGenerator, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_GeneratorName;
};
