/*
 * Builds a display text by starting from the translated pattern and replacing each segment's
 * identifier with its expression's value. The segments work in array order on one shared text, so
 * a value put in by an earlier segment can itself contain, and have replaced, the identifier of a
 * later one.
 */
#include "script/text_formatter_expression.h"

#include "foundation/profiling/profile_zone.h"
#include "objects/reflection/class_registration.h"

namespace {

ProfileZone FormatterZone("ExpressionLocalizedTextFormatter", 0, 1.0f);

const DString& GetEmptySegmentText() {
    static const DString text("[Error: TextFormatterSegment is empty]");
    return text;
}

// Replaces the first occurrence, searching from the start each time, while the limits allow.
void ReplaceIdentifier(DString& text, const DString& identifier, const DString& value) {
    // Negative when the value is shorter than the identifier. "[S]" replaced by "1500" grows the
    // text by 1.
    const int growth = value.GetLength() - identifier.GetLength();
    for (int i = 0; i < CExpressionLocalizedTextFormatter::kMaxReplacementsPerSegment; ++i) {
        // Checked before replacing, so the limit is never passed by a replacement: at 65536
        // characters a growth of 1 stops here, while a growth of 0 goes on.
        if (text.GetLength() + growth > CExpressionLocalizedTextFormatter::kMaxTextLength)
            return;
        if (!text.ReplaceFirst(identifier, value))
            return;
    }
}

}  // namespace

PARVEL_REGISTER(CExpressionLocalizedTextFormatterSegment, 1.0f) {
    r.String<&Self::m_SegmentIdentifier>("Segment Identifier");
    r.Object<&Self::m_SegmentExpression>("Segment Expression");
}

void CExpressionLocalizedTextFormatterSegment::GetSegmentText(ScriptContext& context,
                                                              DString& out) {
    if (m_SegmentExpression == nullptr) {
        out = GetEmptySegmentText();
        return;
    }
    CExpressionValue value;
    m_SegmentExpression->Evaluate(context, value);
    out = value.GetString();
}

PARVEL_REGISTER(CExpressionLocalizedTextFormatter, 1.0f) {
    // The registered member name differs from the field's, so renaming the field must leave that
    // string alone.
    r.Array<&Self::m_TextSegments>("Text Segments", "Text Segment")
        .SetMemberName("m_TextSegmentArray");
    r.String<&Self::m_FormattingString>("Formatting String");
}

void CExpressionLocalizedTextFormatter::Evaluate(ScriptContext& context, CExpressionValue& out) {
    ProfileZoneScope timing(FormatterZone);
    DString text = m_FormattingString.GetText();
    for (std::unique_ptr<CExpressionLocalizedTextFormatterSegment>& segment : m_TextSegments) {
        if (segment == nullptr)
            continue;
        DString value;
        // Evaluated even when the identifier is empty, so any side effects of the expression still
        // happen.
        segment->GetSegmentText(context, value);
        // An empty identifier would match at the start of every text.
        if (segment->GetIdentifier().IsNotEmpty())
            ReplaceIdentifier(text, segment->GetIdentifier(), value);
    }
    out.SetString(text);
}
