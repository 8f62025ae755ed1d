#include "script/roman_numerals.h"

#include "objects/reflection/class_registration.h"

namespace {

// From this value on numbers are written in decimal.
constexpr int64_t kFirstDecimal = 10000;

struct Place {
    int64_t power;
    char one;
    const char* five;
    char nextOne;  // the one-symbol of the place above, for the 9 of this place; 0 for none
};

const Place kPlaces[] = {
    {1000, 'M', "(V)", 0},
    {100, 'C', "D", 'M'},
    {10, 'X', "L", 'C'},
    {1, 'I', "V", 'X'},
};

// The thousands digit of a large negative number can run into the millions.
void AppendOnes(DString& out, const Place& place, int64_t count) {
    out.AppendRepeated(static_cast<char16_t>(place.one), static_cast<int>(count));
}

void AppendDigit(DString& out, const Place& place, int64_t digit) {
    if (digit == 9 && place.nextOne != 0) {
        out.AppendChar(place.one);
        out.AppendChar(place.nextOne);
    } else if (digit == 4) {
        out.AppendChar(place.one);
        out += place.five;
    } else if (digit >= 5) {
        out += place.five;
        AppendOnes(out, place, digit - 5);
    } else {
        AppendOnes(out, place, digit);
    }
}

}  // namespace

DString AsRomanNumerals(int32_t value) {
    DString text;
    if (value == 0)
        return DString("0");
    if (value >= kFirstDecimal) {
        text.Format("%d", value);
        return text;
    }
    // 64 bits hold the magnitude of the smallest integer too.
    int64_t rest = value;
    if (rest < 0) {
        text += "-";
        rest = -rest;
    }
    for (const Place& place : kPlaces) {
        AppendDigit(text, place, rest / place.power);
        rest %= place.power;
    }
    return text;
}

PARVEL_REGISTER(CExpressionAsRomanNumerals, 1.0f) {
    r.Object<&Self::m_ValueToConvert>("Value to Convert");
}

void CExpressionAsRomanNumerals::Evaluate(ScriptContext& context, CExpressionValue& out) {
    if (m_ValueToConvert == nullptr) {
        out.SetString("?");
        return;
    }
    CExpressionValue value;
    m_ValueToConvert->Evaluate(context, value);
    out.SetString(AsRomanNumerals(value.GetInt()));
}
