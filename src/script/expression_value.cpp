/*
 * Stores, converts and combines script values. The type tag decides which union member or text is
 * current, so the setters change the number and the tag together and the getters convert by the
 * tag. The printed text of a number is a cache filled by GetString, which the number setters
 * invalidate. Arithmetic picks integer arithmetic, float arithmetic or text appending mainly by
 * the left type, and the numeric results go back through SetInt or SetFloat, so an operation can
 * change the value's type.
 */
#include "script/expression_value.h"

#include <cmath>
#include <limits>

#include "objects/lists/static_table_array.h"

namespace {

// A text divisor or operand this close above a whole number counts as that whole number, so that
// "3.00001" typed by hand still divides as the integer 3.
constexpr double kIntegralTolerance = 0.00005;

// The closing record has the same number as kEmpty, so only its null name tells the two apart.
const StaticTableRecord kTypeNames[] = {
    {static_cast<uint32_t>(ExpressionValueType::kEmpty), "Unknown", nullptr},
    {static_cast<uint32_t>(ExpressionValueType::kInteger), "Integer", nullptr},
    {static_cast<uint32_t>(ExpressionValueType::kFloat), "Float", nullptr},
    {static_cast<uint32_t>(ExpressionValueType::kString), "String", nullptr},
    {0, nullptr, nullptr},
};

// Truncation toward zero that stays inside the integers: out-of-range floats saturate and NaN,
// which has no integer, reads as 0.
int32_t TruncateToInt(float value) {
    // NaN fails both range tests below and would reach the cast, whose result is then undefined.
    if (std::isnan(value))
        return 0;
    constexpr float kLimit = 2147483648.0f;  // 2^31, the first float past the largest integer
    if (value >= kLimit)
        return std::numeric_limits<int32_t>::max();
    // The limits are not symmetric: -2147483648 is itself a valid integer, so this test is strict,
    // while 2147483648 is not and the upper test includes it.
    if (value < -kLimit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Integer arithmetic wraps like the processor's, without the undefined behaviour of signed
// overflow.
int32_t Wrap(int64_t value) {
    // Keeps the low 32 bits: 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

template <typename V>
int Sign(V left, V right) {
    // NaN fails both comparisons and yields 0, so it counts as equal to any number.
    if (left < right)
        return -1;
    return left > right ? 1 : 0;
}

}  // namespace

VirtualArray& GetExpressionValueTypeList() {
    static StaticTableArray list(kTypeNames);
    return list;
}

// The caller has already stored the number. Dropping the text flag makes GetString print the new
// number instead of returning the text of the previous one.
void CExpressionValue::SetNumberType(ExpressionValueType type) {
    m_Type = type;
    m_HasText = false;
}

void CExpressionValue::SetInt(int32_t value) {
    m_Int = value;
    SetNumberType(ExpressionValueType::kInteger);
}

void CExpressionValue::SetFloat(float value) {
    m_Float = value;
    SetNumberType(ExpressionValueType::kFloat);
}

void CExpressionValue::SetBool(bool value) {
    SetInt(value ? 1 : 0);
}

void CExpressionValue::SetString(const DString& text) {
    m_Text = text;
    m_HasText = true;
    m_Type = ExpressionValueType::kString;
}

// The given spelling survives until the next setter: "007" as an integer reads as 7 but still
// shows as "007".
void CExpressionValue::SetFromText(const DString& text, ExpressionValueType type) {
    m_Text = text;
    m_HasText = true;
    m_Type = type;
    if (type == ExpressionValueType::kInteger)
        m_Int = text.ToInt();
    else if (type == ExpressionValueType::kFloat)
        m_Float = static_cast<float>(text.ToFloat());
}

int32_t CExpressionValue::GetInt() const {
    switch (m_Type) {
    case ExpressionValueType::kInteger:
        return m_Int;
    case ExpressionValueType::kFloat:
        return TruncateToInt(m_Float);
    case ExpressionValueType::kString:
        return m_Text.ToInt();
    case ExpressionValueType::kEmpty:
        break;
    }
    return 0;
}

float CExpressionValue::GetFloat() const {
    switch (m_Type) {
    case ExpressionValueType::kInteger:
        return static_cast<float>(m_Int);
    case ExpressionValueType::kFloat:
        return m_Float;
    case ExpressionValueType::kString:
        return static_cast<float>(m_Text.ToFloat());
    case ExpressionValueType::kEmpty:
        break;
    }
    return 0;
}

const DString& CExpressionValue::GetString() const {
    // Printing happens at most once per stored number. The returned reference is to this object's
    // own text, so a later setter or append can change what it shows.
    if (!m_HasText) {
        if (m_Type == ExpressionValueType::kInteger)
            m_Text.Format("%d", m_Int);
        else
            m_Text.Format("%g", static_cast<double>(m_Float));
        m_HasText = true;
    }
    // SetFromText can store a text under the empty type, so the type has to be tested even when a
    // text is held.
    if (m_Type == ExpressionValueType::kEmpty) {
        static const DString s_Empty;
        return s_Empty;
    }
    return m_Text;
}

bool CExpressionValue::IsTrue() const {
    switch (m_Type) {
    case ExpressionValueType::kInteger:
        return m_Int != 0;
    case ExpressionValueType::kFloat:
        return m_Float != 0.0f;  // NaN is true
    case ExpressionValueType::kString:
        // The integer reading decides, so the text "0.5" is false although the float 0.5 is true.
        return m_Text.ToInt() != 0;
    case ExpressionValueType::kEmpty:
        break;
    }
    return false;
}

int CExpressionValue::Compare(const CExpressionValue& right, bool caseSensitive) const {
    // The float test comes first because it keeps fractions: the float 3 is less than the text
    // "3.9", but the integer 3 equals it, since the text is then read as 3. An empty value counts
    // as 0 in both numeric cases.
    if (m_Type == ExpressionValueType::kFloat || right.m_Type == ExpressionValueType::kFloat)
        return Sign(GetFloat(), right.GetFloat());
    if (m_Type == ExpressionValueType::kInteger || right.m_Type == ExpressionValueType::kInteger)
        return Sign(GetInt(), right.GetInt());
    // Two texts compare by characters even when they look like numbers, so "10" comes before "9".
    const DString& left = GetString();
    int order =
        caseSensitive ? left.Compare(right.GetString()) : left.CompareNoCase(right.GetString());
    // Reduced to exactly -1, 0 or 1, because the comparison expressions test for those numbers.
    return Sign(order, 0);
}

void CExpressionValue::Arithmetic(const CExpressionValue& right, char op) {
    if (op != '+' && op != '-' && op != '*' && op != '/' && op != '%')
        return;
    // Tested before the left type is looked at, so even a text on the left stays as it is when
    // divided by 0 instead of having "0" appended.
    if ((op == '/' || op == '%') && right.GetFloat() == 0.0f)
        return;
    switch (m_Type) {
    case ExpressionValueType::kInteger:
        switch (right.m_Type) {
        case ExpressionValueType::kInteger:
            IntegerArithmetic(right.m_Int, op);
            break;
        case ExpressionValueType::kFloat:
            FloatArithmetic(static_cast<float>(m_Int), right.m_Float, op);
            break;
        case ExpressionValueType::kString: {
            double x = right.m_Text.ToFloat();
            // The tolerance works only upward from a whole number. With 7 on the left, dividing by
            // "3.00001" gives the integer 2, while "2.99999" lies 0.99999 above its floor and
            // gives the float 2.33334.
            if (x - std::floor(x) < kIntegralTolerance)
                IntegerArithmetic(right.m_Text.ToInt(), op);
            else
                FloatArithmetic(static_cast<float>(m_Int), static_cast<float>(x), op);
            break;
        }
        case ExpressionValueType::kEmpty:
            break;
        }
        break;
    case ExpressionValueType::kFloat:
        FloatArithmetic(m_Float, right.GetFloat(), op);
        break;
    case ExpressionValueType::kString:
        AppendText(right);
        break;
    case ExpressionValueType::kEmpty:
        break;
    }
}

void CExpressionValue::IntegerArithmetic(int32_t right, char op) {
    // 64 bits hold every sum, difference and product of two 32-bit integers, and also -2147483648
    // / -1, which would overflow in 32 bits; Wrap then cuts the result down.
    int64_t left = m_Int;
    switch (op) {
    case '+':
        SetInt(Wrap(left + right));
        break;
    case '-':
        SetInt(Wrap(left - right));
        break;
    case '*':
        SetInt(Wrap(left * right));
        break;
    // A text such as "0.00001" passes the float test for zero but reads as the integer 0.
    case '/':
        if (right != 0)
            SetInt(Wrap(left / right));
        break;
    case '%':
        // The remainder takes the sign of the left value: -7 % 3 is -1.
        if (right != 0)
            SetInt(Wrap(left % right));
        break;
    default:
        break;
    }
}

// The operands come as parameters because the left one may be a converted integer; storing the
// result turns this value into a float, so the integer 7 plus 0.5 becomes the float 7.5.
void CExpressionValue::FloatArithmetic(float left, float right, char op) {
    switch (op) {
    case '+':
        SetFloat(left + right);
        break;
    case '-':
        SetFloat(left - right);
        break;
    case '*':
        SetFloat(left * right);
        break;
    case '/':
        SetFloat(left / right);
        break;
    case '%':
        SetFloat(std::fmod(left, right));
        break;
    default:
        break;
    }
}

// Numbers are printed anew from their stored value, not taken from GetString: a float 1.5 is
// appended as "1.500000", and an integer read from "007" as "7".
void CExpressionValue::AppendText(const CExpressionValue& right) {
    switch (right.m_Type) {
    case ExpressionValueType::kInteger:
        m_Text.AppendFormat("%d", right.m_Int);
        break;
    case ExpressionValueType::kFloat:
        m_Text.AppendFormat("%f", static_cast<double>(right.m_Float));
        break;
    case ExpressionValueType::kString:
        m_Text += right.m_Text;
        break;
    case ExpressionValueType::kEmpty:
        break;
    }
}
