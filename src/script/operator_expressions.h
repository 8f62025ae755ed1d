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

// Comparisons: false when an operand is missing, which is then not evaluated either.
class CExpressionIfLessThan : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionIfLessThan, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionIfGreaterThan : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionIfGreaterThan, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionIfEqualTo : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionIfEqualTo, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionIfNotEqualTo : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionIfNotEqualTo, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// Arithmetic with the type rules of CExpressionValue.
class CExpressionAdd : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionAdd, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionSubtract : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionSubtract, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionMultiply : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionMultiply, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionDivide : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionDivide, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionModulo : public CExpressionBinaryOperator {
    PARVEL_CLASS(CExpressionModulo, CExpressionBinaryOperator);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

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
