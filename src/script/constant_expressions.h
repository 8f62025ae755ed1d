#pragma once
// The constants of the script language: a number (always a float, also where an integer was
// typed) and a text.

#include "foundation/strings/dstring.h"
#include "script/expression.h"

class CExpressionNumber : public CExpression {
    PARVEL_CLASS(CExpressionNumber, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    bool IsConstantValue() const override { return true; }
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

    void SetValue(float value) { m_Value = value; }

private:
    float m_Value = 0;
};

class CExpressionText : public CExpression {
    PARVEL_CLASS(CExpressionText, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

    void SetText(const DString& text) { m_ConstantValue = text; }

private:
    DString m_ConstantValue;
};
