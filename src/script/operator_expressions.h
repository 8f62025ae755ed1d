#pragma once
// The operators of the script language: comparisons, arithmetic and boolean logic over two
// operands, the negation, the conditional choice. Operands are owned sub-expressions and any may
// be missing. A binary operator keeps the last value of each operand, so a missing operand
// counts as the value it last had (empty until then). And and Or evaluate both operands every
// time, since an operand may have effects (a trigger that resets when read).

#include <memory>

#include "script/expression.h"

class CExpressionBinaryOperator : public CExpression {
    PARVEL_CLASS(CExpressionBinaryOperator, CExpression);

public:
    // Evaluates each present operand into its cached value; the result is left alone.
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

    void SetOperands(std::unique_ptr<CExpression> a, std::unique_ptr<CExpression> b);
    const CExpression* GetOperandA() const { return m_OperandA.get(); }
    const CExpression* GetOperandB() const { return m_OperandB.get(); }

protected:
    // Each present operand into its cached value, A first.
    void EvaluateOperands(ScriptContext& context);
    bool HasBothOperands() const { return m_OperandA != nullptr && m_OperandB != nullptr; }
    // Compares the operands' new values, case-insensitively.
    int CompareOperands(ScriptContext& context);
    // out := value A, then the operator with value B.
    void Calculate(ScriptContext& context, CExpressionValue& out, char op);

    CExpressionValue m_ValueA;
    CExpressionValue m_ValueB;

private:
    std::unique_ptr<CExpression> m_OperandA;
    std::unique_ptr<CExpression> m_OperandB;
};

// The members of the family that differ only in their rule (see the .cpp).
#define PARVEL_BINARY_OPERATOR(Class)                                          \
    class Class : public CExpressionBinaryOperator {                           \
        PARVEL_CLASS(Class, CExpressionBinaryOperator);                        \
                                                                               \
    public:                                                                    \
        void Evaluate(ScriptContext& context, CExpressionValue& out) override; \
    }

// Comparisons: false when an operand is missing, which is then not evaluated either.
PARVEL_BINARY_OPERATOR(CExpressionIfLessThan);
PARVEL_BINARY_OPERATOR(CExpressionIfGreaterThan);
PARVEL_BINARY_OPERATOR(CExpressionIfEqualTo);
PARVEL_BINARY_OPERATOR(CExpressionIfNotEqualTo);

// Arithmetic with the type rules of CExpressionValue.
PARVEL_BINARY_OPERATOR(CExpressionAdd);
PARVEL_BINARY_OPERATOR(CExpressionSubtract);
PARVEL_BINARY_OPERATOR(CExpressionMultiply);
PARVEL_BINARY_OPERATOR(CExpressionDivide);
PARVEL_BINARY_OPERATOR(CExpressionModulo);

#undef PARVEL_BINARY_OPERATOR

class CExpressionAnd : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionAnd, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
};

class CExpressionOr : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionOr, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
};

// True for a missing operand.
class CExpressionNot : public CExpression {
    PARVEL_CLASS(CExpressionNot, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetOperand(std::unique_ptr<CExpression> operand) { m_Operand = std::move(operand); }

private:
    std::unique_ptr<CExpression> m_Operand;
};

// The condition's value, replaced by the chosen branch when that branch is present; without a
// condition the result is left alone.
class CExpressionIfThen : public CExpression {
    PARVEL_CLASS(CExpressionIfThen, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
    void SetParts(std::unique_ptr<CExpression> condition, std::unique_ptr<CExpression> ifTrue,
                  std::unique_ptr<CExpression> ifFalse);

private:
    std::unique_ptr<CExpression> m_Condition;
    std::unique_ptr<CExpression> m_IfTrue;
    std::unique_ptr<CExpression> m_IfFalse;
};
