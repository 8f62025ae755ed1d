/*
 * Checks how DString turns values into text, by printf-style formatting, by filling placeholders
 * already in the string, and by fixed forms for thousands and times. Formatting has to give whole
 * results of any tested length, leave strings that share the record alone, and read arguments that
 * point into the target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/strings/dstring.h"
#include "support/foundation/dstring_printing.h"

namespace {

std::u16string Units(const DString& s) {
    return std::u16string(s.WideView());
}

TEST(DStringFormat, WritesAnEightBitRecordOfItsOwn) {
    DString shared("shared text");
    // Both strings hold one record now, so formatting into s must not write through to the other.
    DString s = shared;
    s.Format("%d-%s", 7, "x");
    EXPECT_EQ(s, "7-x");
    EXPECT_EQ(shared, "shared text");

    DString other = shared;
    other.Format("%s", "");
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(shared, "shared text");

    DString wide(u"\u4E2D");
    wide.Format("%u", 5u);
    EXPECT_FALSE(wide.IsWide());
    EXPECT_EQ(wide, "5");
}

TEST(DStringFormat, TextsLongerThanTheEstimateStillComeOutWhole) {
    // A double of 1e300 prints 301 digits, far past the estimate of 64 for one conversion.
    DString s;
    s.Format("[%f]", 1e300);
    // Two brackets, 301 digits, and 7 for the point with its six decimals.
    EXPECT_EQ(s.GetLength(), 2 + 301 + 7);
    EXPECT_EQ(s.GetAt(0), '[');
    EXPECT_EQ(s.GetAt(s.GetLength() - 1), ']');

    DString precise;
    // The precision pads 5 with zeros to 40 digits, which puts the bar at index 40. The pointer
    // text differs between platforms, so it is not compared.
    precise.Format("%.40d|%p", 5, static_cast<void*>(&s));
    EXPECT_EQ(precise.Find("|"), 40);

    DString appended("x");
    appended.AppendFormat("%.100f", 1.0);
    // The "x", then "1." and 100 decimals.
    EXPECT_EQ(appended.GetLength(), 1 + 102);
}

TEST(DStringFormat, ArgumentsMayComeFromTheStringItself) {
    DString s("abc");
    // With 64 characters reserved the result would fit in place, and writing there directly would
    // destroy the arguments while they are still being read.
    s.Reserve(64);
    s.Format("%s-%s", s.CStr(), s.CStr());
    EXPECT_EQ(s, "abc-abc");
    s.AppendFormat("+%s", s.CStr());
    EXPECT_EQ(s, "abc-abc+abc-abc");
}

TEST(DStringFormat, AppendingToUtf16TextWidensTheFormattedText) {
    DString s(u"\u263A ");
    s.AppendFormat("%d%s", 42, "!");
    ASSERT_TRUE(s.IsWide());
    EXPECT_EQ(Units(s), u"\u263A 42!");
}

TEST(DStringFormat, LengthModifiersKeepLaterArgumentsInStep) {
    DString s;
    // Each argument has to be fetched with the size its modifier names. A wrong size for the first
    // would make the ones after it come out wrong.
    s.Format("%lld %zu %s %Lg %hhd", 1LL << 40, size_t(3), "text", 2.5L, 7);
    EXPECT_EQ(s, "1099511627776 3 text 2.5 7");
}

TEST(DStringSubstitute, IntegerPlaceholders) {
    struct Case {
        const char* pattern;
        int value;
        int zeroPad;
        int width;
        bool replaced;
        const char* result;
    };
    // "%d" is preferred over an earlier "%u", which is used when it stands alone. A "%%" before
    // the placeholder shrinks to "%", and without a placeholder just the first one does. Width
    // counts the sign, so -1 in 4 columns gets two spaces.
    const Case cases[] = {
        {"x%dy", 5, 1, 3, true, "x005y"},
        {"100%% of %i", 7, 0, 0, true, "100% of 7"},
        {"%u and %d", 3, 0, 0, true, "%u and 3"},
        {"%u left", -1, 0, 4, true, "  -1 left"},
        {"none %% here %%", 1, 0, 0, false, "none % here %%"},
    };
    for (const Case& c : cases) {
        DString s(c.pattern);
        EXPECT_EQ(s.SubstituteInt(c.value, c.zeroPad, c.width), c.replaced) << c.pattern;
        EXPECT_EQ(s, c.result) << c.pattern;
    }
}

TEST(DStringSubstitute, FloatConversionsFollowTheirArguments) {
    struct Case {
        int zeroPad;
        int width;
        int precision;
        const char* result;
    };
    // With width and precision both 0 the value prints in short form. A positive width applies the
    // precision even when it is 0, so 2.5 prints as 2, rounded to even. A negative width ignores
    // the precision.
    const Case cases[] = {{0, 0, 0, "<2.5>"},    {0, -1, 0, "<2.5>"},   {0, 0, 2, "<2.50>"},
                          {0, 5, 0, "<    2>"},  {1, 6, 1, "<0002.5>"}, {0, -1, 3, "<2.5>"},
                          {0, 7, 3, "<  2.500>"}};
    for (const Case& c : cases) {
        DString s("<%f>");
        EXPECT_TRUE(s.SubstituteFloat(2.5f, c.zeroPad, c.width, c.precision));
        EXPECT_EQ(s, c.result) << c.zeroPad << " " << c.width << " " << c.precision;
    }
    DString g("%g only");
    EXPECT_TRUE(g.SubstituteFloat(0.125f));
    EXPECT_EQ(g, "0.125 only");
    DString none("no placeholder");
    EXPECT_FALSE(none.SubstituteFloat(1.0f));
}

TEST(DStringSubstitute, StringsAndNamedPlaceholders) {
    DString s("50%% of %s and %s");
    s.SubstituteString(DString("one"));
    EXPECT_EQ(s, "50% of one and %s");
    EXPECT_TRUE(s.ReplacePercentS(DString("two")));
    // Both placeholders are used up, so nothing changes and the result is false.
    EXPECT_FALSE(s.ReplacePercentS(DString("three")));
    EXPECT_EQ(s, "50% of one and two");

    DString named("Level [N] of [n]");
    EXPECT_EQ(named.ReplaceAllNoCaseWithInt("[n]", 12), 2);
    EXPECT_EQ(named, "Level 12 of 12");
    DString first("Frame #.");
    EXPECT_TRUE(first.ReplaceFirstWithInt("#", 9, 1, 2));
    EXPECT_EQ(first, "Frame 09.");
}

TEST(DStringSubstitute, AppendedPlaceholdersReplaceTheFirstOneOfTheString) {
    DString s("a%db");
    s.AppendIntFormatted(3);
    // The call appends "%d" and then fills the first placeholder it finds. "a%db%d" therefore
    // becomes "a3b%d", with the appended one left over.
    EXPECT_EQ(s, "a3b%d");
    DString t("n=");
    t.AppendIntFormatted(4, 1, 3);
    t.AppendFloatFormatted(0.5f);
    // Zero padding to width 3 gives "004", and 0.5 follows without a gap.
    EXPECT_EQ(t, "n=0040.5");
}

TEST(DStringNumberTexts, ThousandsSeparatorsGroupFromTheRight) {
    // The minus sign is no digit of a group: -123 gets no comma, while -1234 gets one after the 1.
    const std::pair<int, const char*> cases[] = {{1234567, "1,234,567"},
                                                 {-123, "-123"},
                                                 {-1234, "-1,234"},
                                                 {0, "0"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {INT32_MIN, "-2,147,483,648"}};
    for (auto [value, text] : cases) {
        DString s(u"previous");
        s.FormatWithThousands(value);
        EXPECT_EQ(s, text) << value;
    }
}

TEST(DStringTimeTexts, ElapsedTimeBands) {
    // Below an hour the form is m:ss, from 3600 h:mm:ss with an "s", and from 86400 days with h:mm
    // and an "m". Fractions are cut off, so 59.9 shows 0:59, and the day form drops seconds: 90061
    // is one day, one hour, one minute and a second that is not shown.
    const std::pair<float, const char*> cases[] = {{0.0f, "0:00"},          {59.9f, "0:59"},
                                                   {75.0f, "1:15"},         {3599.0f, "59:59"},
                                                   {3600.0f, "1:00:00s"},   {3661.0f, "1:01:01s"},
                                                   {86399.0f, "23:59:59s"}, {86400.0f, "1d 0:00m"},
                                                   {86401.0f, "1d 0:00m"},  {90061.0f, "1d 1:01m"}};
    for (auto [seconds, text] : cases) {
        DString s;
        s.FormatElapsedTime(seconds);
        EXPECT_EQ(s, text) << seconds;
    }
}

TEST(DStringTimeTexts, ClockTexts) {
    DString s;
    // 3723 is 1 * 3600 + 2 * 60 + 3.
    s.FormatHoursMinutesSeconds(3723.0f);
    EXPECT_EQ(s, "01:02:03");
    s.FormatMinutesSeconds(605.0f);
    EXPECT_EQ(s, "10:05");
    // The caller's pattern receives minutes, seconds and hundredths in that order: 61.5 gives 1, 1
    // and 50.
    s.FormatMinutesSecondsHundredths("%d'%02d\"%02d", 61.5f);
    EXPECT_EQ(s, "1'01\"50");
}

}  // namespace
