#pragma once
// Roman numerals for display ("Level XIV"). Numbers from 10000 on stay decimal; 4000 and above
// use "(V)" for five thousand.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "script/expression.h"

// "0" for 0; negative numbers get a leading "-".
DString AsRomanNumerals(int32_t value);

// The value of its operand as a Roman numeral text, or "?" without an operand.
class CExpressionAsRomanNumerals : public CExpression {
    PARVEL_CLASS(CExpressionAsRomanNumerals, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetValueToConvert(std::unique_ptr<CExpression> value) {
        m_ValueToConvert = std::move(value);
    }

private:
    std::unique_ptr<CExpression> m_ValueToConvert;
};
