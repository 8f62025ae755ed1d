/*
 * Checks how a formatter puts the values of its segments into a pattern, and where that
 * replacement stops. Most formatters are built as object-file text and read back, so reading the
 * properties is tested along with the formatting. The results are then evaluated without an owner
 * and compared as strings. The later tests feed values that contain their own placeholder, which
 * would grow without end if nothing limited them.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/constant_expressions.h"
#include "script/text_formatter_expression.h"
#include "support/script/script_fixtures.h"

namespace {

// Evaluates without an owner. The type check is an EXPECT because gtest's fatal assertions cannot
// be used in a function that returns a value.
DString Format(CExpression& expression) {
    CExpressionValue out;
    CExpression::EvaluateImmediately(&expression, out, nullptr, 0);
    EXPECT_EQ(out.GetType(), ExpressionValueType::kString);
    return out.GetString();
}

// A formatter over one pattern whose segments are (identifier, text) pairs; a null text leaves
// the segment without an expression.
std::unique_ptr<CExpressionLocalizedTextFormatter> Formatter(
    const char* pattern, std::initializer_list<std::pair<const char*, const char*>> segments) {
    // Pattern, identifier and value go into the text unescaped, so a line break in one of them
    // would change the structure of the object.
    std::string text = std::string("CExpressionLocalizedTextFormatter\n{\nFormatting String=") +
                       pattern + "\nText Segments=Array\n{\n";
    for (auto [identifier, value] : segments) {
        text += std::string("Text Segment=CExpressionLocalizedTextFormatterSegment\n{\n") +
                "Segment Identifier=" + identifier + "\n";
        // Leaving the property out altogether is what produces a segment with no expression, the
        // case that yields the error text.
        if (value != nullptr)
            text += std::string("Segment Expression=CExpressionText\n{\nConstant Value=") + value +
                    "\n}\n";
        text += "}\n";
    }
    text += "}\n}\n";
    // Callers assert that the result is not null before they use it.
    return fixtures::ReadAs<CExpressionLocalizedTextFormatter>(text);
}

}  // namespace

// The segment holds an addition, so the value must be computed and turned into text: 1000 + 500
// gives 1500, without decimals. Here the segments come before the pattern, the reverse of what
// Formatter writes, so the order of the properties must not matter.
TEST(TextFormatter, FormatsAScoreReadFromAnObjectFile) {
    auto formatter = fixtures::ReadAs<CExpressionLocalizedTextFormatter>(
        "CExpressionLocalizedTextFormatter\n{\n"
        "\tText Segments=Array\n\t{\n"
        "\t\tText Segment=CExpressionLocalizedTextFormatterSegment\n\t\t{\n"
        "\t\t\tSegment Identifier=[S]\n"
        "\t\t\tSegment Expression=CExpressionAdd\n\t\t\t{\n"
        "\t\t\t\tOperand A=CExpressionNumber\n\t\t\t\t{\n\t\t\t\t\tValue=1000\n\t\t\t\t}\n"
        "\t\t\t\tOperand B=CExpressionNumber\n\t\t\t\t{\n\t\t\t\t\tValue=500\n\t\t\t\t}\n"
        "\t\t\t}\n\t\t}\n\t}\n"
        "\tFormatting String=You scored [S] points\n}\n");
    ASSERT_NE(formatter, nullptr);
    EXPECT_EQ(Format(*formatter), "You scored 1500 points");
}

TEST(TextFormatter, ReplacesEveryOccurrenceUpToItsLimit) {
    // The rows also fix two rules. Identifiers match by case, so [s] stays while [S] is replaced.
    // Segments are applied in order to the text so far, so [A] becomes [B] and the second segment
    // then turns that into b.
    const std::pair<std::unique_ptr<CExpressionLocalizedTextFormatter>, const char*> cases[] = {
        {Formatter("[A] [A] [A]", {{"[A]", "x"}}), "x x x"},
        {Formatter("[s] and [S]", {{"[S]", "1"}}), "[s] and 1"},
        {Formatter("no placeholder", {{"[S]", "1"}}), "no placeholder"},
        {Formatter("plain", {}), "plain"},
        {Formatter("[A]", {{"[A]", "[B]"}, {"[B]", "b"}}), "b"},
        {Formatter("<[S]>", {{"[S]", nullptr}}), "<[Error: TextFormatterSegment is empty]>"},
        // Mended: an empty identifier used to be inserted at the start again and again.
        {Formatter("kept", {{"", "x"}}), "kept"},
    };
    for (const auto& [formatter, expected] : cases) {
        ASSERT_NE(formatter, nullptr);
        EXPECT_EQ(Format(*formatter), expected);
    }

    // A value holding its own identifier is replaced again, 101 times in all.
    auto growing = Formatter("[S]", {{"[S]", "[S]x"}});
    ASSERT_NE(growing, nullptr);
    DString text = Format(*growing);
    // Each replacement turns [S] into [S]x and so adds one character. After 101 of them the three
    // characters of the placeholder are followed by 101 x's.
    EXPECT_EQ(text.GetLength(), 3 + 101);
    EXPECT_EQ(text.Left(3), "[S]");
}

TEST(TextFormatter, BoundsTheTextOfNestedFormatters) {
    // Each level multiplies the placeholders of the one inside it.
    auto inner = Formatter("[S][S]", {{"[S]", "[S][S]"}});
    ASSERT_NE(inner, nullptr);
    std::unique_ptr<CExpression> level = std::move(inner);
    // Each round moves the formatter built so far into a segment of a new one, which owns it from
    // then on. After four rounds the innermost formatter sits below four others, each with four
    // placeholders to fill.
    for (int depth = 0; depth < 4; ++depth) {
        auto segment = std::make_unique<CExpressionLocalizedTextFormatterSegment>();
        segment->SetIdentifier("[S]");
        segment->SetExpression(std::move(level));
        auto outer = Formatter("[S][S][S][S]", {});
        // Append adds an empty slot to the array, which the next statement fills. The segment is
        // attached by hand because Formatter can only write constant text as a value.
        static_cast<const ArrayProperty&>(
            *CExpressionLocalizedTextFormatter::SGetClassInfo()->FindProperty("Text Segments"))
            .Append(outer.get());
        outer->Segments()[0] = std::move(segment);
        level = std::move(outer);
    }
    // Only the upper bound is checked, as the point is that the growth stops and not what the text
    // says.
    EXPECT_LE(Format(*level).GetLength(), CExpressionLocalizedTextFormatter::kMaxTextLength);
}
