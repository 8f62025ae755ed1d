/*
 * Supplies the two constants of the script language, one a float and the other a text, each
 * written unchanged into the caller's value.
 */
#include "script/constant_expressions.h"

#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CExpressionNumber, 1.0f) {
    r.Float<&Self::m_Value>("Value").Default(0);
}

void CExpressionNumber::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetFloat(m_Value);
}

void CExpressionNumber::GetDescription(DString& out, const char*) const {
    // Five significant digits at most: 0.1234567 is shown as 0.12346, while Evaluate still gives
    // the full float.
    out.Format("%.5g", static_cast<double>(m_Value));
}

PARVEL_REGISTER(CExpressionText, 1.0f) {
    r.Alias("CExpressionConstant");
    r.Category("");
    r.Description("Use this to set a value that will not change.");
    r.String<&Self::m_ConstantValue>("Constant Value");
}

void CExpressionText::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetString(m_ConstantValue);
}

void CExpressionText::GetDescription(DString& out, const char* wordToRemove) const {
    // An empty text would leave nothing to show, so the base description is used.
    if (m_ConstantValue.IsNotEmpty())
        out = m_ConstantValue;
    else
        CExpression::GetDescription(out, wordToRemove);
}
