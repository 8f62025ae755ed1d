/*
 * Pins down how a script value converts, calculates and compares, whether it holds an integer, a
 * float, a text or nothing. Small builders make one value of each kind, and a table feeds pairs of
 * them through Arithmetic, checking both the type and the text of the result. The other tests read
 * values as types they do not hold, then check truth and ordering. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/expression_value.h"

namespace {

CExpressionValue Int(int32_t v) {
    CExpressionValue value;
    value.SetInt(v);
    return value;
}
CExpressionValue Float(float v) {
    CExpressionValue value;
    value.SetFloat(v);
    return value;
}
CExpressionValue Text(const char* v) {
    CExpressionValue value;
    value.SetString(v);
    return value;
}
CExpressionValue Empty() {
    return {};
}

// One row of the table: the operation, then the type and the GetString() text expected of the left
// value afterwards.
struct ArithmeticCase {
    CExpressionValue left;
    char op;
    CExpressionValue right;
    ExpressionValueType type;
    const char* text;
};

}  // namespace

TEST(ExpressionValue, ArithmeticFollowsTheTypeOfBothSides) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    using T = ExpressionValueType;
    // The left side leads. A zero divisor leaves it as it was, type included: 5 % 0.0 stays the
    // integer 5. A text on the left appends the right side for +, - and *, but is unchanged by /
    // or an unknown operator. A text on the right counts as a number, and "3.00001" is near enough
    // to whole to give the integer 7. An empty left side stays empty.
    const ArithmeticCase cases[] = {
        {Int(7), '/', Int(2), T::kInteger, "3"},
        {Int(-7), '%', Int(3), T::kInteger, "-1"},
        {Int(7), '/', Float(2), T::kFloat, "3.5"},
        {Float(7.5f), '%', Int(2), T::kFloat, "1.5"},
        {Int(5), '/', Int(0), T::kInteger, "5"},
        {Int(5), '%', Float(0), T::kInteger, "5"},
        {Text("abc"), '/', Int(0), T::kString, "abc"},
        {Int(4), '+', Text("2.5"), T::kFloat, "6.5"},
        {Int(4), '+', Text("3"), T::kInteger, "7"},
        {Int(4), '+', Text("3.00001"), T::kInteger, "7"},
        {Int(4), '-', Text("-2"), T::kInteger, "6"},
        {Int(4), '+', Text(""), T::kInteger, "4"},
        {Text("Score: "), '+', Int(12), T::kString, "Score: 12"},
        {Text("Score: "), '*', Int(12), T::kString, "Score: 12"},
        {Text("x"), '+', Float(1.5f), T::kString, "x1.500000"},
        {Text("x"), '-', Text("y"), T::kString, "xy"},
        {Text("x"), '?', Text("y"), T::kString, "x"},
        {Empty(), '+', Int(3), T::kEmpty, ""},
        {Int(3), '+', Empty(), T::kInteger, "3"},
        {Float(3), '+', Empty(), T::kFloat, "3"},
        // Faults mended: a text that passes the zero test but reads as the integer 0, the one
        // quotient that does not fit, and sums that overflow.
        {Int(5), '/', Text("0.00001"), T::kInteger, "5"},
        {Int(5), '%', Text("0.00001"), T::kInteger, "5"},
        {Int(kMin), '/', Int(-1), T::kInteger, "-2147483648"},
        {Int(kMin), '%', Int(-1), T::kInteger, "0"},
        {Int(kMax), '+', Int(1), T::kInteger, "-2147483648"},
        {Int(kMax), '*', Int(2), T::kInteger, "-2"},
    };
    for (const ArithmeticCase& c : cases) {
        // Arithmetic changes its object in place, so it works on a copy; the trace below still
        // prints the untouched operands.
        CExpressionValue value = c.left;
        value.Arithmetic(c.right, c.op);
        SCOPED_TRACE(testing::Message() << c.left.GetString().View() << " " << c.op << " "
                                        << c.right.GetString().View());
        EXPECT_EQ(value.GetType(), c.type);
        EXPECT_EQ(value.GetString().View(), c.text);
    }
}

TEST(ExpressionValue, ReadsEveryTypeAsEveryOther) {
    CExpressionValue text = Text("12");
    EXPECT_EQ(text.GetInt(), 12);
    // Reading a text as a number must not convert the value itself.
    EXPECT_EQ(text.GetType(), ExpressionValueType::kString);
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_EQ(Text("  -7xyz").GetInt(), -7);
    EXPECT_EQ(Text("abc").GetInt(), 0);
    EXPECT_FLOAT_EQ(Text("2.5").GetFloat(), 2.5f);
    // Floats are cut towards zero, so -2.9 gives -2. Those beyond 32 bits stop at the nearest
    // limit, and NaN reads as 0.
    EXPECT_EQ(Float(-2.9f).GetInt(), -2);
    EXPECT_EQ(Float(1e20f).GetInt(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Float(-1e20f).GetInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Float(std::nanf("")).GetInt(), 0);
    EXPECT_EQ(Empty().GetInt(), 0);
    EXPECT_EQ(Empty().GetString(), "");

    CExpressionValue flag;
    flag.SetBool(true);
    EXPECT_EQ(flag.GetString(), "1");
    EXPECT_EQ(flag.GetType(), ExpressionValueType::kInteger);
    // A float on its own prints in short form, whereas one appended to a text gets six decimals,
    // as "x1.500000" in the table shows.
    EXPECT_EQ(Float(0.1f).GetString(), "0.1");

    CExpressionValue parsed;
    // The source text is kept beside the parsed 42 until a new value is set; SetInt must drop it,
    // or "42 apples" would outlive the 9.
    parsed.SetFromText("42 apples", ExpressionValueType::kInteger);
    EXPECT_EQ(parsed.GetInt(), 42);
    EXPECT_EQ(parsed.GetString(), "42 apples");
    parsed.SetInt(9);
    EXPECT_EQ(parsed.GetString(), "9");
}

TEST(ExpressionValue, TruthAndOrder) {
    // A text is judged by its integer reading, so "0.9" becomes 0 and is false, while the float
    // 0.1 is true because it differs from zero. NaN differs from zero too.
    EXPECT_FALSE(Text("0.9").IsTrue());
    EXPECT_FALSE(Text("abc").IsTrue());
    EXPECT_TRUE(Text("3 lives").IsTrue());
    EXPECT_TRUE(Float(0.1f).IsTrue());
    EXPECT_TRUE(Float(std::nanf("")).IsTrue());
    EXPECT_FALSE(Float(0).IsTrue());
    EXPECT_FALSE(Empty().IsTrue());

    // The flag asks for case to count. Then 'a' (97) sorts after 'B' (66) and the answer is 1;
    // without it, "apple" comes before "banana".
    EXPECT_EQ(Text("apple").Compare(Text("Banana"), false), -1);
    EXPECT_EQ(Text("apple").Compare(Text("Banana"), true), 1);
    EXPECT_EQ(Text("Yes").Compare(Text("yes"), false), 0);
    EXPECT_EQ(Text("").Compare(Text("a"), false), -1);
    // An integer against a numeric text compares as numbers; as texts, "2" would sort after "10".
    EXPECT_EQ(Int(2).Compare(Text("10"), false), -1);
    EXPECT_EQ(Int(2).Compare(Float(2.0f), false), 0);
    EXPECT_EQ(Float(2.5f).Compare(Int(2), false), 1);
}
