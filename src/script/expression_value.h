#pragma once
// CExpressionValue is the typed result of a script expression: empty, integer (booleans are the
// integers 0 and 1), float or text. A value converts when it is read, never when it is stored:
// the integer 12 read as text is "12", the text "12" read as an integer is 12 and stays a text.
// The printed form of a number is made only when someone asks for it, because most values are
// compared or added and never shown. A plain value owned by whoever evaluates into it.

#include <cstdint>

#include "foundation/strings/dstring.h"

class VirtualArray;

// The stored numbers of the types are part of object files ("Unknown", "Integer", ...).
enum class ExpressionValueType : uint32_t {
    kEmpty = 0,
    kInteger = 1,
    kFloat = 2,
    kString = 3,
};

// The editor's names of the four types, in the order of their numbers.
VirtualArray& GetExpressionValueTypeList();

class CExpressionValue {
public:
    CExpressionValue() = default;
    CExpressionValue(const CExpressionValue& other) = default;
    CExpressionValue& operator=(const CExpressionValue& other) = default;
    virtual ~CExpressionValue() = default;

    ExpressionValueType GetType() const { return m_Type; }
    bool IsEmpty() const { return m_Type == ExpressionValueType::kEmpty; }

    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetBool(bool value);
    // The number is left as it was.
    void SetString(const DString& text);
    // Keeps the text as given; an integer or float type also reads the number from it.
    void SetFromText(const DString& text, ExpressionValueType type);
    void Clear() { *this = CExpressionValue(); }

    // An integer as it is; a float truncated toward zero, saturating, NaN as 0; a text's leading
    // decimal integer; empty 0.
    int32_t GetInt() const;
    float GetFloat() const;
    // An integer printed with "%d", a float with "%g", a text as it is, empty as "".
    const DString& GetString() const;
    // A non-zero number (NaN included), or a text whose integer reading is not 0.
    bool IsTrue() const;

    // -1, 0 or 1 for this value against the right one: as floats when either is a float, else as
    // integers when either is an integer, else as texts.
    int Compare(const CExpressionValue& right, bool caseSensitive) const;

    // In place, with the right value. A zero divisor leaves this value unchanged; a text on the
    // left appends the right value's text for every operator; an empty value on either side
    // leaves this one unchanged.
    void Add(const CExpressionValue& right) { Arithmetic(right, '+'); }
    void Subtract(const CExpressionValue& right) { Arithmetic(right, '-'); }
    void Multiply(const CExpressionValue& right) { Arithmetic(right, '*'); }
    void Divide(const CExpressionValue& right) { Arithmetic(right, '/'); }
    void Modulo(const CExpressionValue& right) { Arithmetic(right, '%'); }
    void Arithmetic(const CExpressionValue& right, char op);

private:
    void SetNumberType(ExpressionValueType type);
    void IntegerArithmetic(int32_t right, char op);
    void FloatArithmetic(float left, float right, char op);
    void AppendText(const CExpressionValue& right);

    union {
        int32_t m_Int = 0;
        float m_Float;
    };
    mutable DString m_Text;
    // False while the text of a number has not been printed yet.
    mutable bool m_HasText = true;
    ExpressionValueType m_Type = ExpressionValueType::kEmpty;
};
