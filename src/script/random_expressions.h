#pragma once
// Random numbers from the program's one generator: an integer between two bounds, both included,
// and a float in [minimum, maximum).

#include <cstdint>

#include "script/expression.h"

class CExpressionRandomInteger : public CExpression {
    PARVEL_CLASS(CExpressionRandomInteger, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
    void SetBounds(int32_t minimum, int32_t maximum) {
        m_Minimum = minimum;
        m_Maximum = maximum;
    }

private:
    int32_t m_Minimum = 1;
    int32_t m_Maximum = 100;
};

class CExpressionRandomFloat : public CExpression {
    PARVEL_CLASS(CExpressionRandomFloat, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
    void SetBounds(float minimum, float maximum) {
        m_Minimum = minimum;
        m_Maximum = maximum;
    }

private:
    float m_Minimum = 0;
    float m_Maximum = 1.0f;
};
