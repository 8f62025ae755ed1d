/*
 * Evaluates the expressions that combine others: comparisons, arithmetic, logic and choices, along
 * with random numbers and Roman numerals. Helpers build constant operands and hand them over to an
 * expression, which is then evaluated once into a fresh value. To see whether an operand was
 * evaluated at all, tests use one that lowers a trigger as it is read, then look for that trigger
 * in the shared set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/math/random.h"
#include "script/constant_expressions.h"
#include "script/named_triggers.h"
#include "script/operator_expressions.h"
#include "script/random_expressions.h"
#include "script/roman_numerals.h"
#include "support/script/script_fixtures.h"

namespace {

// The constant holds a float even for whole numbers, which shows in result types and in texts such
// as "3.000000".
std::unique_ptr<CExpression> Number(float value) {
    auto number = std::make_unique<CExpressionNumber>();
    number->SetValue(value);
    return number;
}

std::unique_ptr<CExpression> Text(const char* text) {
    auto constant = std::make_unique<CExpressionText>();
    constant->SetText(text);
    return constant;
}

// Reads as true once after each raising of its trigger, which shows whether it was evaluated.
std::unique_ptr<CExpression> CheckAndReset(const char* name) {
    auto check = std::make_unique<CExpressionCheckAndResetTriggerNamed>();
    check->SetTriggerName(name);
    return check;
}

// Takes ownership of both operands, and either may be null to stand for a missing one. The
// expression dies on return, so each call starts afresh.
template <typename T>
CExpressionValue Apply(std::unique_ptr<CExpression> a, std::unique_ptr<CExpression> b) {
    T expression;
    expression.SetOperands(std::move(a), std::move(b));
    CExpressionValue out;
    CExpression::EvaluateImmediately(&expression, out, nullptr, 0);
    return out;
}

// Leaves the expression with the caller, so it can be given other parts and evaluated again.
CExpressionValue Evaluate(CExpression& expression) {
    CExpressionValue out;
    CExpression::EvaluateImmediately(&expression, out, nullptr, 0);
    return out;
}

}  // namespace

TEST(OperatorExpressions, ComparisonsIgnoreCaseAndNeedBothOperands) {
    EXPECT_TRUE(Apply<CExpressionIfLessThan>(Number(2), Number(10)).IsTrue());
    EXPECT_FALSE(Apply<CExpressionIfLessThan>(Text("b"), Text("A")).IsTrue());
    EXPECT_TRUE(Apply<CExpressionIfGreaterThan>(Text("b"), Text("A")).IsTrue());
    EXPECT_TRUE(Apply<CExpressionIfEqualTo>(Text("Yes"), Text("yes")).IsTrue());
    EXPECT_TRUE(Apply<CExpressionIfNotEqualTo>(Number(1), Number(2)).IsTrue());
    // A missing operand makes every comparison false, even "not equal", so that one is not simply
    // the reverse of "equal".
    EXPECT_FALSE(Apply<CExpressionIfLessThan>(Number(2), nullptr).IsTrue());
    EXPECT_FALSE(Apply<CExpressionIfNotEqualTo>(nullptr, Number(2)).IsTrue());

    // A missing operand keeps the other from being evaluated.
    TriggerNameSet::Get().Add("Compared");
    // The result does not matter here. The trigger is still raised afterwards only because its
    // check was never evaluated.
    Apply<CExpressionIfEqualTo>(CheckAndReset("Compared"), nullptr);
    EXPECT_TRUE(TriggerNameSet::Get().Contains("Compared"));
}

TEST(OperatorExpressions, ArithmeticStartsFromOperandA) {
    // Without B the value of A passes through with its type; without A the result is empty,
    // whatever B holds.
    CExpressionValue sum = Apply<CExpressionAdd>(Number(3), nullptr);
    EXPECT_EQ(sum.GetType(), ExpressionValueType::kFloat);
    EXPECT_EQ(sum.GetFloat(), 3.0f);
    EXPECT_TRUE(Apply<CExpressionAdd>(nullptr, Number(3)).IsEmpty());
    EXPECT_EQ(Apply<CExpressionDivide>(Number(6), Number(0)).GetFloat(), 6.0f);
    EXPECT_EQ(Apply<CExpressionSubtract>(Number(6), Number(1)).GetFloat(), 5.0f);
    EXPECT_EQ(Apply<CExpressionMultiply>(Number(6), Number(2)).GetFloat(), 12.0f);
    EXPECT_EQ(Apply<CExpressionModulo>(Number(7.5f), Number(2)).GetFloat(), 1.5f);
    EXPECT_EQ(Apply<CExpressionAdd>(Text("Lives: "), Number(3)).GetString(), "Lives: 3.000000");
}

TEST(OperatorExpressions, AndAndOrEvaluateBothOperands) {
    EXPECT_FALSE(Apply<CExpressionAnd>(Number(1), nullptr).IsTrue());
    EXPECT_TRUE(Apply<CExpressionOr>(Number(1), nullptr).IsTrue());

    TriggerNameSet::Get().Add("Second");
    // The 0 already decides the And, yet the trigger is lowered, so the second operand was
    // evaluated too. It has to be raised again before the Or, where the 1 decides just as early.
    EXPECT_FALSE(Apply<CExpressionAnd>(Number(0), CheckAndReset("Second")).IsTrue());
    EXPECT_FALSE(TriggerNameSet::Get().Contains("Second"));
    TriggerNameSet::Get().Add("Second");
    EXPECT_TRUE(Apply<CExpressionOr>(Number(1), CheckAndReset("Second")).IsTrue());
    EXPECT_FALSE(TriggerNameSet::Get().Contains("Second"));

    CExpressionAnd both;
    both.SetOperands(Number(1), nullptr);
    DString description;
    both.GetDescription(description);
    // A missing operand is described as "-".
    EXPECT_EQ(description, "Both 1 and -");
}

TEST(OperatorExpressions, NotAndIfThen) {
    CExpressionNot negation;
    // With no operand there is nothing true to negate, so the answer is true.
    EXPECT_TRUE(Evaluate(negation).IsTrue());
    negation.SetOperand(Text("5"));
    EXPECT_FALSE(Evaluate(negation).IsTrue());

    CExpressionIfThen choice;
    CExpressionValue untouched = Evaluate(choice);
    EXPECT_TRUE(untouched.IsEmpty());
    // When the chosen part is missing, the condition's own value remains as the result: here the
    // float 0, not an empty value.
    choice.SetParts(Number(0), Text("yes"), nullptr);
    CExpressionValue condition = Evaluate(choice);
    EXPECT_EQ(condition.GetType(), ExpressionValueType::kFloat);
    EXPECT_EQ(condition.GetFloat(), 0.0f);
    choice.SetParts(Number(2), Text("yes"), Text("no"));
    EXPECT_EQ(Evaluate(choice).GetString(), "yes");
    choice.SetParts(Number(0), Text("yes"), Text("no"));
    EXPECT_EQ(Evaluate(choice).GetString(), "no");
}

TEST(RandomExpressions, DrawWithinTheirBounds) {
    // A fixed seed gives the same draws on each run, so a failure can be repeated.
    GetRandom().Seed(7);
    CExpressionRandomInteger one;
    one.SetBounds(1, 1);
    CExpressionRandomInteger dice;
    // Both bounds can be drawn; with 1 and 1 above, the only answer is 1.
    dice.SetBounds(1, 6);
    CExpressionRandomFloat fraction;
    fraction.ResetToDefaults();
    // The range check below would also pass if each draw were 0, so this records that a real
    // fraction came up.
    bool sawNonZeroFraction = false;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Evaluate(one).GetInt(), 1);
        int roll = Evaluate(dice).GetInt();
        EXPECT_TRUE(roll >= 1 && roll <= 6) << roll;
        // Mended: the float is answered, not truncated to the integer 0.
        CExpressionValue value = Evaluate(fraction);
        EXPECT_EQ(value.GetType(), ExpressionValueType::kFloat);
        EXPECT_TRUE(value.GetFloat() >= 0.0f && value.GetFloat() < 1.0f);
        sawNonZeroFraction |= value.GetFloat() > 0.0f;
    }
    EXPECT_TRUE(sawNonZeroFraction);
    DString description;
    dice.GetDescription(description);
    EXPECT_EQ(description, "Random 1 to 6 inclusive");
}

TEST(RomanNumerals, UsesSubtractiveFormsAndFiveThousand) {
    // "(V)" stands for 5000: 4000 is one thousand before it, 9000 is 5000 + 4 * 1000, and 12000 is
    // 5000 + 7 * 1000. Zero has no numeral and comes back as a digit.
    const std::pair<int32_t, const char*> cases[] = {
        {1987, "MCMLXXXVII"},
        {4, "IV"},
        {3999, "MMMCMXCIX"},
        {4000, "M(V)"},
        {9000, "(V)MMMM"},
        {-14, "-XIV"},
        {0, "0"},
        {12345, "12345"},
        {-12000, "-(V)MMMMMMM"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(AsRomanNumerals(value), text) << value;

    // The smallest integer has no positive counterpart in 32 bits.
    DString smallest = AsRomanNumerals(std::numeric_limits<int32_t>::min());
    // The magnitude is 2147483648, whose thousands fill a very long text, so only the ends are
    // compared. The last 1648 is M + DC + XL + VIII.
    EXPECT_EQ(smallest.Left(4), "-(V)");
    EXPECT_EQ(smallest.Right(9), "MDCXLVIII");

    CExpressionAsRomanNumerals numeral;
    // With no value to convert, the result is a question mark.
    EXPECT_EQ(Evaluate(numeral).GetString(), "?");
    // The fraction is cut off rather than rounded: 14.7 becomes 14, not 15.
    numeral.SetValueToConvert(Number(14.7f));
    EXPECT_EQ(Evaluate(numeral).GetString(), "XIV");
}
