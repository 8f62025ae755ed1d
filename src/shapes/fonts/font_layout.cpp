// The font's layout of text over several lines: fitting words to a width, wrapping, and boxes
// with their own margins and justification for the first and the other lines.

#include <algorithm>
#include <cstdint>

#include "shapes/fonts/font.h"

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';

bool IsTrailingWhiteSpace(char16_t unit) {
    return unit == u'\t' || unit == kSpace || unit == u'\r' || unit == kLineFeed;
}

// The text without its trailing tabs, spaces, carriage returns and line feeds.
DString TrimmedLine(const DString& text, int count) {
    // A line of nothing but white space comes back empty. The count must not exceed the text's
    // length, since the characters are read unchecked.
    while (count > 0 && IsTrailingWhiteSpace(text.GetAtUnchecked(count - 1)))
        --count;
    return text.Left(count);
}

// The paragraphs of a text: the pieces between line feeds.
template <typename Visit>
void ForEachParagraph(const DString& text, Visit visit) {
    // A line feed separates two pieces, so "a\n\nb" is visited as "a", "" and "b". A trailing line
    // feed gives a last empty piece, and an empty text gives one empty piece.
    int start = 0;
    while (true) {
        const int feed = text.FindChar(kLineFeed, start);
        if (feed < 0) {
            visit(text.Mid(start));
            return;
        }
        visit(text.Mid(start, feed - start));
        start = feed + 1;
    }
}

// The spaces a line skips at its start: never more than the previous line took.
int SkipLeadingSpaces(const DString& text, int position, std::uint32_t previousTaken) {
    // The callers pass the text's length before their first line, so all leading spaces are
    // skipped there. Later, after a line that took 3 characters, a run of 5 spaces loses 3 and the
    // other 2 start the line.
    for (std::uint32_t skipped = 0; skipped < previousTaken && position < text.GetLength() &&
                                    text.GetAtUnchecked(position) == kSpace;
         ++skipped)
        ++position;
    return position;
}

// The margins are added in 64 bits because their sum can exceed 32. A box of 200 with margins 20
// and 30 leaves 150; with 120 and 90 it leaves 0, and FitLine then takes nothing.
std::uint32_t WidthLessMargins(std::uint32_t width, std::uint32_t left, std::uint32_t right) {
    // Margins wider than the box leave no room rather than wrapping round to a huge width.
    const std::uint64_t margins = static_cast<std::uint64_t>(left) + right;
    return margins >= width ? 0 : width - static_cast<std::uint32_t>(margins);
}

}  // namespace

// Extents are right edges counted from the box's left edge, left margin included. One measure is
// passed through all paragraphs of a text, so the widest grows over them and the last is that of
// the final line laid out.
struct CFont::BoxMeasure {
    std::int32_t widestExtent = 0;
    std::int32_t lastExtent = 0;
};

std::int32_t CFont::LineAdvance(std::uint32_t spacing) {
    return GetLineHeight() + static_cast<std::int32_t>(spacing);
}

// --- Lines split at line feeds ---------------------------------------------------------------

std::uint32_t CFont::GetMultiLineTextWidth(const DString& text) {
    if (text.IsEmpty())
        return 0;
    std::uint32_t widest = 0;
    ForEachParagraph(text,
                     [&](const DString& line) { widest = std::max(widest, GetTextWidth(line)); });
    return widest;
}

// One more line than there are line feeds: "a\nb" at an advance of 12 gives 24. The spacing is
// counted after the last line too, and an empty text has the height of one line.
std::uint32_t CFont::GetMultiLineTextHeight(const DString& text, std::uint32_t spacing) {
    const auto lines = static_cast<std::uint32_t>(text.CountChar(kLineFeed)) + 1;
    return static_cast<std::uint32_t>(LineAdvance(spacing)) * lines;
}

std::uint32_t CFont::DrawMultiLineText(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                                       const DString& text, std::uint32_t spacing,
                                       std::uint32_t alignment, std::int32_t* endY) {
    std::uint32_t lines = 0;
    int start = 0;
    // Without a further line feed the rest of the text is the last line, and start then passes the
    // length and ends the loop. A text that ends in a line feed draws no empty line after it.
    while (start < text.GetLength()) {
        int feed = text.FindChar(kLineFeed, start);
        if (feed < 0)
            feed = text.GetLength();
        DrawText(frame, x, y, text.Mid(start, feed - start), alignment, 0);
        y += LineAdvance(spacing);
        ++lines;
        start = feed + 1;
    }
    if (endY != nullptr)
        *endY = y;
    return lines;
}

// --- Fitting and wrapping -------------------------------------------------------------------

std::uint32_t CFont::FitLine(const DString& text, std::uint32_t width, DString* outLine,
                             bool breakAnywhere) {
    if (outLine != nullptr)
        outLine->Empty();
    const int length = text.GetLength();
    if (length == 0 || width == 0)
        return 0;
    std::uint32_t used = 0;
    int taken = 0;
    // Takes whole words while they fit and returns the characters consumed, including the spaces
    // and the line feed that are trimmed from the output line. Callers advance by this count;
    // advancing by the trimmed length would read those characters again.
    while (taken < length) {
        // A space where a word would start is a word of its own, so runs of spaces are measured.
        int end = taken;
        if (text.GetAtUnchecked(end) != kSpace) {
            while (end < length && text.GetAtUnchecked(end) != kSpace &&
                   text.GetAtUnchecked(end) != kLineFeed)
                ++end;
        }
        const bool endsLine = end < length && text.GetAtUnchecked(end) == kLineFeed;
        // The space or line feed after a word belongs to it; only the space counts in its width.
        const int wordEnd = end < length ? end + 1 : end;
        std::uint32_t wordWidth = 0;
        for (int i = taken; i < wordEnd; ++i)
            wordWidth += GetCharWidth(text.GetAtUnchecked(i));
        // The line has to stay narrower than the width; an exact fit is refused. With words of 40,
        // their space included, and a width of 100, two are taken (80) and the third would make
        // 120. With a width of 80 one is taken.
        if (used + wordWidth >= width)
            break;
        used += wordWidth;
        taken = wordEnd;
        if (endsLine)
            break;
    }
    if (taken == 0 && breakAnywhere) {
        // A word longer than the line is broken, also when a line feed follows it, so that the
        // text after it still gets its lines.
        used = 0;
        // A first character as wide as the line still gives 0, which makes the wrapping loops stop
        // and leave out the rest of the text instead of looping without progress.
        while (taken < length) {
            const std::uint32_t charWidth = GetCharWidth(text.GetAtUnchecked(taken));
            if (used + charWidth >= width)
                break;
            used += charWidth;
            ++taken;
        }
    }
    if (outLine != nullptr && taken != 0)
        *outLine = TrimmedLine(text, taken);
    return static_cast<std::uint32_t>(taken);
}

void CFont::InsertLineBreaks(DString& out, const DString& text, std::uint32_t width) {
    // Cleared first, so the output must be another object than the text. A line feed between two
    // lines of the text is consumed by FitLine and written back here as the join; none follows the
    // last line.
    out.Empty();
    DString line;
    int position = 0;
    bool first = true;
    while (position < text.GetLength()) {
        const std::uint32_t taken = FitLine(text.Mid(position), width, &line, true);
        if (taken == 0)
            break;
        if (!first)
            out.AppendChar('\n');
        out += line;
        first = false;
        position += static_cast<int>(taken);
    }
}

// Steps through the text as InsertLineBreaks does, so it counts the lines written there.
// DrawWrappedText skips spaces at line starts and can differ: a text of two spaces that fit is one
// line here and none there.
std::uint32_t CFont::CountWrappedLines(const char* text, std::uint32_t width) {
    const DString whole(text);
    std::uint32_t lines = 0;
    int position = 0;
    while (position < whole.GetLength()) {
        const std::uint32_t taken = FitLine(whole.Mid(position), width, nullptr, true);
        if (taken == 0)
            break;
        ++lines;
        position += static_cast<int>(taken);
    }
    return lines;
}

std::int32_t CFont::DrawWrappedText(CFrameInterface* frame, std::int32_t x, std::int32_t y,
                                    const DString& text, std::uint32_t width, std::uint32_t spacing,
                                    std::uint32_t alignment) {
    std::int32_t height = 0;
    auto previousTaken = static_cast<std::uint32_t>(text.GetLength());
    int position = 0;
    DString line;
    while (true) {
        position = SkipLeadingSpaces(text, position, previousTaken);
        const std::uint32_t taken = FitLine(text.Mid(position), width, &line, true);
        if (taken == 0)
            break;
        if (frame != nullptr)
            DrawText(*frame, x, y + height, line, alignment, 0);
        height += LineAdvance(spacing);
        position += static_cast<int>(taken);
        previousTaken = taken;
    }
    return height;
}

std::int32_t CFont::DrawWrappedTextIndented(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                                            const char* text, std::uint32_t width,
                                            std::uint32_t indent, std::uint32_t indentedLines,
                                            std::uint32_t spacing, std::uint32_t alignment) {
    const DString whole(text);
    std::int32_t height = 0;
    auto previousTaken = static_cast<std::uint32_t>(whole.GetLength());
    int position = 0;
    DString line;
    while (true) {
        position = SkipLeadingSpaces(whole, position, previousTaken);
        // An indent as wide as the text leaves a width of 0, for which FitLine returns 0, so
        // drawing stops. With an indented count of 2, two lines start at x plus the indent; the
        // count then reaches 0, the indent is cleared and the third line has the full width.
        const std::uint32_t lineWidth = indent < width ? width - indent : 0;
        const std::uint32_t taken = FitLine(whole.Mid(position), lineWidth, &line, true);
        if (taken == 0)
            break;
        DrawText(frame, x + static_cast<std::int32_t>(indent), y + height, line, alignment, 0);
        height += LineAdvance(spacing);
        position += static_cast<int>(taken);
        previousTaken = taken;
        // A count of 0 indents every line.
        if (indentedLines != 0 && --indentedLines == 0)
            indent = 0;
    }
    return height;
}

// --- Boxes ----------------------------------------------------------------------------------

std::uint32_t CFont::DrawTextInBox(CFrameInterface* frame, std::int32_t x, std::int32_t y,
                                   const DString& text, const TextBoxLayout& layout) {
    std::uint32_t lines = 0;
    ForEachParagraph(text, [&](const DString& paragraph) {
        // y is this method's own copy, and the layout moves it down by the height it used, so the
        // next paragraph starts below this one while the caller's position stays as it was. Each
        // paragraph begins again with the first-line margins.
        lines += LayoutParagraphInBox(frame, x, y, paragraph, layout, nullptr);
    });
    return lines;
}

std::uint32_t CFont::LayoutParagraphInBox(CFrameInterface* frame, std::int32_t x, std::int32_t& y,
                                          const DString& paragraph, const TextBoxLayout& layout,
                                          BoxMeasure* measure) {
    const BoxLine other{
        WidthLessMargins(layout.width, layout.otherLeftMargin, layout.otherRightMargin),
        layout.otherLeftMargin, layout.otherJustification};
    BoxLine current{WidthLessMargins(layout.width, layout.firstLeftMargin, layout.firstRightMargin),
                    layout.firstLeftMargin, layout.firstJustification};
    std::int32_t height = 0;
    std::uint32_t lines = 0;
    auto previousTaken = static_cast<std::uint32_t>(paragraph.GetLength());
    int position = 0;
    DString line;
    while (true) {
        position = SkipLeadingSpaces(paragraph, position, previousTaken);
        // A word that does not fit a narrower first line moves to the next line unbroken.
        const bool narrower = current.width < other.width;
        const std::uint32_t taken =
            FitLine(paragraph.Mid(position), current.width, &line, !narrower);
        // Taking nothing ends the paragraph unless the first line is narrower. If that is 30 wide
        // and the others 100, a word of 50 leaves line one empty and lands on line two. From the
        // second pass on the widths are equal, so the loop cannot repeat this.
        if (taken == 0 && !narrower)
            break;
        std::int32_t extent = 0;
        if (taken != 0) {
            // DrawText gets the anchor for the justification, not the left edge. With x 10, a left
            // margin of 20 and a line width of 100, that is 30 for left, 80 for centre and 130 for
            // right.
            std::int32_t lineX = x + static_cast<std::int32_t>(current.leftMargin);
            if (current.justification == kAlignCenter)
                lineX += static_cast<std::int32_t>(current.width >> 1);
            else if (current.justification == kAlignRight)
                lineX += static_cast<std::int32_t>(current.width);
            if (frame != nullptr)
                DrawText(*frame, lineX, y + height, line, current.justification, 0);
            if (measure != nullptr) {
                // The right edge within the line: a text of 40 in a width of 100 ends at 40 if
                // left-justified, at 70 if centred and at 100 if right-justified.
                const std::uint32_t lineWidth = GetTextWidth(line);
                const std::uint32_t right = current.justification == kAlignCenter
                                                ? (lineWidth + current.width) / 2
                                            : current.justification == kAlignRight ? current.width
                                                                                   : lineWidth;
                extent = static_cast<std::int32_t>(current.leftMargin + right);
            }
        }
        if (measure != nullptr) {
            measure->widestExtent = std::max(measure->widestExtent, extent);
            measure->lastExtent = extent;
        }
        ++lines;
        height += LineAdvance(layout.spacing);
        position += static_cast<int>(taken);
        previousTaken = taken;
        current = other;
    }
    y += height;
    return lines;
}

void CFont::MeasureParagraphInBox(const DString& paragraph, const TextBoxLayout& layout,
                                  BoxMeasure& measure) {
    // No frame is passed, so nothing is drawn, and the moved y is discarded. The line count adds
    // to the cache, which RecomputeLayoutCache must have zeroed first.
    std::int32_t y = 0;
    m_LayoutCache.lineCount += LayoutParagraphInBox(nullptr, 0, y, paragraph, layout, &measure);
}

void CFont::RecomputeLayoutCache() {
    LayoutCache& cache = m_LayoutCache;
    ++cache.computeCount;
    cache.lineCount = 0;
    BoxMeasure measure;
    ForEachParagraph(cache.text, [&](const DString& paragraph) {
        MeasureParagraphInBox(paragraph, cache.layout, measure);
    });
    cache.widestExtent = measure.widestExtent;
    cache.lastExtent = measure.lastExtent;
    const auto lines = static_cast<std::int32_t>(cache.lineCount);
    // Spacing goes between lines but not after the last: 3 lines of 12 with a spacing of 2 give 36
    // + 4 = 40. Zero lines are handled apart, as the formula would subtract one spacing.
    cache.height = lines == 0 ? 0
                              : lines * GetLineHeight() +
                                    (lines - 1) * static_cast<std::int32_t>(cache.layout.spacing);
}

void CFont::UpdateLayoutCache(const DString& text, const TextBoxLayout& layout) {
    LayoutCache& cache = m_LayoutCache;
    // A hit needs the same object, unchanged text and an equal layout. The address alone is not
    // enough, since the object may have been edited or another may now live there. An equal text
    // in another object is laid out again.
    if (cache.identity == &text && cache.text.Compare(text) == 0 && cache.layout == layout)
        return;
    cache.identity = &text;
    cache.text = text;
    cache.layout = layout;
    RecomputeLayoutCache();
}

std::int32_t CFont::GetWrappedTextHeight(const DString& text, const TextBoxLayout& layout) {
    UpdateLayoutCache(text, layout);
    return m_LayoutCache.height;
}

std::uint32_t CFont::GetWrappedLineCount(const DString& text, const TextBoxLayout& layout) {
    UpdateLayoutCache(text, layout);
    return m_LayoutCache.lineCount;
}

std::int32_t CFont::GetWrappedTextWidth(const DString& text, const TextBoxLayout& layout) {
    UpdateLayoutCache(text, layout);
    return m_LayoutCache.widestExtent;
}

std::int32_t CFont::GetWrappedLastLineWidth(const DString& text, const TextBoxLayout& layout) {
    UpdateLayoutCache(text, layout);
    return m_LayoutCache.lastExtent;
}

// The C-string forms lay out a text of their own, which is a new object at every call.
std::int32_t CFont::GetWrappedTextHeightA(const char* text, const TextBoxLayout& layout) {
    return GetWrappedTextHeight(DString(text), layout);
}

std::uint32_t CFont::GetWrappedLineCountA(const char* text, const TextBoxLayout& layout) {
    return GetWrappedLineCount(DString(text), layout);
}

std::int32_t CFont::GetWrappedTextWidthA(const char* text, const TextBoxLayout& layout) {
    return GetWrappedTextWidth(DString(text), layout);
}

std::int32_t CFont::GetWrappedLastLineWidthA(const char* text, const TextBoxLayout& layout) {
    return GetWrappedLastLineWidth(DString(text), layout);
}
