#pragma once
// Display texts built from a translatable pattern: "You scored [S] points" with the segment [S]
// gives "You scored 1500 points". The pattern is a localised text (the file stores the English,
// the expression uses the translation); each segment names a placeholder, a plain piece of text
// the author chose, and the expression whose value replaces it. There is no escape syntax.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/properties/localized_text.h"
#include "script/expression.h"

class CExpressionLocalizedTextFormatterSegment : public CObject {
    PARVEL_CLASS(CExpressionLocalizedTextFormatterSegment, CObject);

public:
    // The expression's value as text, or an error text without an expression.
    void GetSegmentText(ScriptContext& context, DString& out);
    const DString& GetIdentifier() const { return m_SegmentIdentifier; }
    void SetIdentifier(const DString& identifier) { m_SegmentIdentifier = identifier; }
    void SetExpression(std::unique_ptr<CExpression> expression) {
        m_SegmentExpression = std::move(expression);
    }

private:
    DString m_SegmentIdentifier;
    std::unique_ptr<CExpression> m_SegmentExpression;
};

class CExpressionLocalizedTextFormatter : public CExpression {
    PARVEL_CLASS(CExpressionLocalizedTextFormatter, CExpression);

public:
    // Replacements of one identifier per evaluation, the first included: a value that contains
    // its own identifier is replaced again, up to this count.
    static constexpr int kMaxReplacementsPerSegment = 101;
    // The longest text a replacement may produce. Nested formatters multiply their lengths, so
    // without a bound a few levels of self-containing values would exhaust memory.
    static constexpr int kMaxTextLength = 65536;

    // out becomes the translated pattern with each segment's placeholder replaced.
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

    void SetFormattingString(const DString& source) { m_FormattingString.SetSource(source); }
    PropertyArray<std::unique_ptr<CExpressionLocalizedTextFormatterSegment>>& Segments() {
        return m_TextSegments;
    }

private:
    PropertyArray<std::unique_ptr<CExpressionLocalizedTextFormatterSegment>> m_TextSegments;
    LocalizedText m_FormattingString;
};
