/*
 * Builds the operators of the script language from other expressions. A binary operator evaluates
 * operand A and then B into m_ValueA and m_ValueB, and its own Evaluate compares, calculates or
 * joins those two values. Macros generate the registration and Evaluate of the comparisons and the
 * arithmetic, so these differ only in a test or an operator character. Negation and the
 * conditional choice stand apart from that base and hold their own operands.
 */
#include "script/operator_expressions.h"

#include "objects/reflection/class_registration.h"

// Evaluates an operand into the value when it is present.
static void EvaluateInto(CExpression* operand, ScriptContext& context, CExpressionValue& value) {
    // A missing operand leaves the value as it was, so what it counts as depends on what the
    // caller put there.
    if (operand != nullptr)
        operand->Evaluate(context, value);
}

PARVEL_REGISTER(CExpressionBinaryOperator, 1.0f) {
    r.Abstract();
    r.Object<&Self::m_OperandA>("Operand A");
    r.Object<&Self::m_OperandB>("Operand B");
}

// Leaves out unwritten; the derived operators override this to give a result.
void CExpressionBinaryOperator::Evaluate(ScriptContext& context, CExpressionValue&) {
    EvaluateOperands(context);
}

void CExpressionBinaryOperator::EvaluateOperands(ScriptContext& context) {
    EvaluateInto(m_OperandA.get(), context, m_ValueA);
    EvaluateInto(m_OperandB.get(), context, m_ValueB);
}

void CExpressionBinaryOperator::SetOperands(std::unique_ptr<CExpression> a,
                                            std::unique_ptr<CExpression> b) {
    m_OperandA = std::move(a);
    m_OperandB = std::move(b);
}

int CExpressionBinaryOperator::CompareOperands(ScriptContext& context) {
    EvaluateOperands(context);
    // Texts compare without regard to case here, so "Yes" equals "yes", unlike trigger and state
    // names, which must match exactly.
    return m_ValueA.Compare(m_ValueB, false);
}

void CExpressionBinaryOperator::Calculate(ScriptContext& context, CExpressionValue& out, char op) {
    EvaluateOperands(context);
    // Working on a copy keeps m_ValueA as evaluated. The result therefore starts as A and stays A
    // when the arithmetic declines, as in 7 / 0, which gives 7.
    out = m_ValueA;
    // Number constants are floats, so 7 / 2 typed in a script gives 3.5; only operands that yield
    // integers give 3.
    out.Arithmetic(m_ValueB, op);
}

// The family: each member's category, display name and rule.

#define PARVEL_OPERATOR_CLASS(Class, category, displayName) \
    PARVEL_REGISTER(Class, 1.0f) {                          \
        r.Category(category);                               \
        if (displayName != nullptr)                         \
            r.DisplayName(displayName);                     \
    }

// The test is an expression over the local variable order, which the macro body declares. With an
// operand missing the answer is false for every comparison, "Not Equal To" included.
#define PARVEL_COMPARISON(Class, displayName, test)                       \
    PARVEL_OPERATOR_CLASS(Class, "Conditional", displayName)              \
    void Class::Evaluate(ScriptContext& context, CExpressionValue& out) { \
        if (!HasBothOperands()) {                                         \
            out.SetBool(false);                                           \
            return;                                                       \
        }                                                                 \
        int order = CompareOperands(context);                             \
        out.SetBool(test);                                                \
    }

// Takes any operator character that CExpressionValue::Arithmetic knows; others would return A
// unchanged.
#define PARVEL_ARITHMETIC(Class, op)                                      \
    PARVEL_OPERATOR_CLASS(Class, "Math", nullptr)                         \
    void Class::Evaluate(ScriptContext& context, CExpressionValue& out) { \
        Calculate(context, out, op);                                      \
    }

// These tests rely on Compare giving exactly -1, 0 or 1. The integer 3 against the text "3.9"
// gives order 0, so "Less Than" is false and "Equal To" is true.
PARVEL_COMPARISON(CExpressionIfLessThan, "Less Than", order == -1)
PARVEL_COMPARISON(CExpressionIfGreaterThan, "Greater Than", order == 1)
PARVEL_COMPARISON(CExpressionIfEqualTo, "Equal To", order == 0)
PARVEL_COMPARISON(CExpressionIfNotEqualTo, "Not Equal To", order != 0)

PARVEL_ARITHMETIC(CExpressionAdd, '+')
PARVEL_ARITHMETIC(CExpressionSubtract, '-')
PARVEL_ARITHMETIC(CExpressionMultiply, '*')
PARVEL_ARITHMETIC(CExpressionDivide, '/')
PARVEL_ARITHMETIC(CExpressionModulo, '%')

PARVEL_OPERATOR_CLASS(CExpressionAnd, "Boolean", nullptr)
PARVEL_OPERATOR_CLASS(CExpressionOr, "Boolean", nullptr)

void CExpressionAnd::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // Both operands are evaluated before they are joined, so B takes effect even when A is false:
    // a check that resets its trigger clears it either way.
    EvaluateOperands(context);
    out.SetBool(m_ValueA.IsTrue() && m_ValueB.IsTrue());
}

void CExpressionOr::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // As with And, a true A does not keep B from being evaluated.
    EvaluateOperands(context);
    out.SetBool(m_ValueA.IsTrue() || m_ValueB.IsTrue());
}

// "Both A and B", "Either A or B".
static void DescribeJunction(DString& out, const char* opening, const CExpression* a,
                             const char* joint, const CExpression* b) {
    constexpr const char* kMissing = "-";
    // Replaces what out held, and the parts after it are appended. With A missing and B described
    // as "x", And reads "Both - and x".
    out = opening;
    AppendExpressionDescription(out, a, kMissing);
    out += joint;
    AppendExpressionDescription(out, b, kMissing);
}

void CExpressionAnd::GetDescription(DString& out, const char*) const {
    DescribeJunction(out, "Both ", GetOperandA(), " and ", GetOperandB());
}

void CExpressionOr::GetDescription(DString& out, const char*) const {
    DescribeJunction(out, "Either ", GetOperandA(), " or ", GetOperandB());
}

PARVEL_REGISTER(CExpressionNot, 1.0f) {
    r.Category("Boolean");
    r.Object<&Self::m_Operand>("Operand");
}

void CExpressionNot::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // A fresh value stays empty when the operand is missing, and empty is false, so the negation
    // of nothing is true.
    CExpressionValue value;
    EvaluateInto(m_Operand.get(), context, value);
    out.SetBool(!value.IsTrue());
}

PARVEL_REGISTER(CExpressionIfThen, 1.0f) {
    r.Object<&Self::m_Condition>("Condition");
    r.Object<&Self::m_IfTrue>("If True");
    r.Object<&Self::m_IfFalse>("If False");
}

void CExpressionIfThen::SetParts(std::unique_ptr<CExpression> condition,
                                 std::unique_ptr<CExpression> ifTrue,
                                 std::unique_ptr<CExpression> ifFalse) {
    m_Condition = std::move(condition);
    m_IfTrue = std::move(ifTrue);
    m_IfFalse = std::move(ifFalse);
}

void CExpressionIfThen::Evaluate(ScriptContext& context, CExpressionValue& out) {
    // Without a condition neither branch is evaluated and out keeps the caller's value.
    if (m_Condition == nullptr)
        return;
    m_Condition->Evaluate(context, out);
    // Here out still holds the condition's result, and the branch is chosen from it before being
    // evaluated over it. If the chosen branch is missing, that result remains: a comparison that
    // is true with no "If True" gives 1. Only the chosen branch runs, so the other one has no side
    // effects.
    EvaluateInto(out.IsTrue() ? m_IfTrue.get() : m_IfFalse.get(), context, out);
}
