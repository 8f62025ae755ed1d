/*
 * Two expressions that draw a new random value on each evaluation and describe themselves by their
 * bounds. The registrations expose those bounds as editable properties, which Evaluate and
 * GetDescription then read.
 */
#include "script/random_expressions.h"

#include "foundation/math/random.h"
#include "objects/reflection/class_registration.h"

// "Minumum" is how object files spell it.
PARVEL_REGISTER(CExpressionRandomInteger, 1.0f) {
    r.Category("Math");
    r.Int<&Self::m_Minimum>("Minumum (inclusive)").Default(1);
    r.Int<&Self::m_Maximum>("Maximum (inclusive)").Default(100);
}

// Nothing is cached: evaluating the same expression twice in one frame draws twice and can give
// two values, so a caller that needs one stable number has to keep it.
void CExpressionRandomInteger::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetInt(GetRandom().Range(m_Minimum, m_Maximum));
}

void CExpressionRandomInteger::GetDescription(DString& out, const char*) const {
    out.Format("Random %d to %d inclusive", m_Minimum, m_Maximum);
}

PARVEL_REGISTER(CExpressionRandomFloat, 1.0f) {
    r.Category("Math");
    r.Float<&Self::m_Minimum>("Minumum (inclusive)").Default(0);
    r.Float<&Self::m_Maximum>("Maximum (inclusive)").Default(1.0f);
}

void CExpressionRandomFloat::Evaluate(ScriptContext&, CExpressionValue& out) {
    out.SetFloat(GetRandom().Float(m_Minimum, m_Maximum));
}

void CExpressionRandomFloat::GetDescription(DString& out, const char*) const {
    out.Format("Random %f to %f inclusive", static_cast<double>(m_Minimum),
               static_cast<double>(m_Maximum));
}
