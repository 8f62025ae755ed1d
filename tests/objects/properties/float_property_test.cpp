/*
 * Checks how a float descriptor turns text into a value and back, with and without a range.
 * MakeFloat builds a descriptor over the single field of Fields, and ReadText runs a text through
 * it on a fresh block, so no case inherits a value from the one before.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "objects/properties/float_property.h"

namespace {

struct Fields {
    float value = 0;
};

// A minimum and maximum of 0 mean no range. The default value is 0.25 throughout, and a step of 0
// leaves the choice of step to the descriptor.
FloatProperty MakeFloat(float minimum, float maximum, float step = 0) {
    return FloatProperty("Speed", "seconds", offsetof(Fields, value), Property::Visibility::kShown,
                         0.25f, nullptr, minimum, maximum, step);
}

float ReadText(const FloatProperty& descriptor, const char* text) {
    Fields fields;
    descriptor.SetValueFromText(&fields, text, nullptr);
    return fields.value;
}

}  // namespace

TEST(FloatProperty, ClampsIntoItsRangeAndTakesAnyValueWithoutOne) {
    FloatProperty ranged = MakeFloat(0, 1);
    EXPECT_EQ(ReadText(ranged, "1.5"), 1.0f);
    EXPECT_EQ(ReadText(ranged, "-3"), 0.0f);
    EXPECT_EQ(ReadText(ranged, "0.5 seconds"), 0.5f);
    EXPECT_EQ(ReadText(ranged, "fast"), 0.0f);
    FloatProperty open = MakeFloat(0, 0);
    EXPECT_EQ(ReadText(open, "-1234.5"), -1234.5f);
}

// A file may spell infinity or not-a-number, or a number no float holds; none of them is a
// number the game could draw or count with, so each reads as no number.
TEST(FloatProperty, ReadsNoNumberFromInfinityNotANumberOrAValueBeyondAFloat) {
    FloatProperty open = MakeFloat(0, 0);
    for (const char* text : {"nan", "-nan", "NaN(1)", "inf", "-inf", "Infinity", "1e39", "-1e39"})
        EXPECT_EQ(ReadText(open, text), 0.0f) << text;
    // The largest float is about 3.4e38, so 3e38 must still be read while 1e39 above is refused.
    EXPECT_EQ(ReadText(open, "3e38"), 3e38f);
    EXPECT_EQ(ReadText(open, ".5"), 0.5f);
}

TEST(FloatProperty, LooksUpNamedValuesBeforeTheRange) {
    // Runs once with the range 0 to 10 and once without a range. The named value -1 lies outside 0
    // to 10 and would be clamped to 0 if the range were applied first.
    for (float maximum : {10.0f, 0.0f}) {
        FloatProperty speed = MakeFloat(0, maximum);
        speed.Named(-1, "Unlimited");
        EXPECT_EQ(ReadText(speed, "Unlimited"), -1.0f) << maximum;
        EXPECT_EQ(ReadText(speed, "-1"), -1.0f) << maximum;
        Fields fields{-1};
        DString text;
        speed.GetValueText(&fields, text);
        EXPECT_EQ(text, "Unlimited");
    }
    // -2 has no name, so the range applies and clamps it to 0.
    EXPECT_EQ(ReadText(MakeFloat(0, 10).Named(-1, "Unlimited"), "-2"), 0.0f);
}

TEST(FloatProperty, WritesTheShortestGeneralForm) {
    // Six significant digits are kept: 1234567 becomes 1.23457e+06, while 8 is written without a
    // decimal point.
    const std::pair<float, const char*> cases[] = {
        {0.25f, "0.25"}, {8.0f, "8"}, {1234567.0f, "1.23457e+06"}, {-0.5f, "-0.5"}};
    FloatProperty open = MakeFloat(0, 0);
    for (auto [value, expected] : cases) {
        Fields fields{value};
        DString text;
        open.GetValueText(&fields, text);
        EXPECT_EQ(text, expected);
    }
}

TEST(FloatProperty, DefaultsStepAndEditText) {
    FloatProperty speed = MakeFloat(0, 10);
    Fields fields{3};
    EXPECT_FALSE(speed.IsDefault(&fields));
    speed.SetDefault(&fields);
    EXPECT_EQ(fields.value, 0.25f);
    EXPECT_TRUE(speed.IsDefault(&fields));
    EXPECT_EQ(speed.GetStep(), 0.5f);
    EXPECT_EQ(MakeFloat(0, 10, 2).GetStep(), 2.0f);
    // What the user types is neither clamped nor looked up.
    speed.SetValueFromTextAlt(&fields, "42");
    EXPECT_EQ(fields.value, 42.0f);
}
