#pragma once
// CFont: the engine's text font, a reflected content object that names a TrueType family file,
// a point size, a colour and a blit type, and makes one glyph frame per character code on first
// use. Every text on screen is measured and drawn through it, glyph by glyph with the frame
// interface's blit-at operation, so text takes the same blit types and proxies as any image.
// Fonts are items of the font library; each owns its face and its glyph frames.
//
// On top of single lines the font lays out text over several lines: split at line feeds, fitted
// word by word to a width, wrapped, or set in a box with its own justification and margins for
// the first and the other lines, measured through a one-entry cache held in the font.
//
// Codes below 20 have no glyph and no width and are never drawn. 8-bit text is Latin-1.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/lists/static_table_array.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"

class CBlitType;
class CFrame;
class CFrameInterface;
class FontFaceHandle;

// Where a line of text goes relative to its x; any other value counts as left. The box layout's
// justifications take the same values.
enum TextAlignment : std::uint32_t {
    kAlignLeft = 0,    // starts at x
    kAlignCenter = 1,  // centred on x
    kAlignRight = 2,   // ends at x
};

// "Justify Left", "Justify Center" and "Justify Right" with the values 0, 1 and 2, so that a
// property referring to one stores its value as its index.
StaticTableArray& JustificationList();

// Whether 8-bit text that did not come through the localisation table should flash (a check for
// untranslated text). Off unless the shell installs the question; while the level editor is open
// no text flashes whatever it answers.
using TextMarkingQuery = bool (*)();
void SetTextMarkingQuery(TextMarkingQuery query);

// The eight values of a box layout: the box width, the spacing between lines, and the
// justification and margins of the first line and of the other lines.
struct TextBoxLayout {
    std::uint32_t width = 0;
    std::uint32_t spacing = 0;
    std::uint32_t firstJustification = kAlignLeft;
    std::uint32_t firstLeftMargin = 0;
    std::uint32_t firstRightMargin = 0;
    std::uint32_t otherJustification = kAlignLeft;
    std::uint32_t otherLeftMargin = 0;
    std::uint32_t otherRightMargin = 0;

    friend bool operator==(const TextBoxLayout&, const TextBoxLayout&) = default;
};

class CFont : public CObject {
    PARVEL_CLASS(CFont, CObject);

public:
    static constexpr std::uint32_t kFirstVisibleCode = 20;    // codes below have no glyph
    static constexpr std::uint32_t kFirstPrintableCode = 32;  // what CountPrintableChars counts
    static constexpr std::uint32_t kInitialGlyphCapacity = 256;
    static constexpr int kWholeText = -1;

    CFont();
    ~CFont() override;

    // --- Glyphs ---------------------------------------------------------------------------
    // The byte taken as unsigned.
    virtual CFrame* GetGlyphForChar(char ch);
    virtual CFrame* GetGlyphForWideChar(char16_t unit);
    // The glyph frame of the code, generated on first request; null when the face cannot render
    // it (the next request tries again).
    virtual CFrame* GetGlyph(std::uint32_t code);
    // Deletes every glyph and the face; the glyph table keeps its size.
    virtual void DropGlyphs();
    // Null for codes below 20, else GetGlyph.
    CFrame* GetGlyphOrNull(std::uint32_t code);
    std::uint32_t GetGlyphCapacity() const { return static_cast<std::uint32_t>(m_Glyphs.size()); }
    std::uint32_t CountGeneratedGlyphs() const;
    // Changes whenever the glyphs are dropped, so that what was measured or drawn with them
    // can tell it is out of date.
    std::uint32_t GetGlyphGeneration() const { return m_GlyphGeneration; }
    bool HasFace() const { return m_Face != nullptr; }

    // --- Metrics --------------------------------------------------------------------------
    // The point size rounded up; many callers take it as the height of a line.
    std::uint32_t GetPointSize() const;
    float GetPointSizeValue() const { return m_PointSize; }
    // The face's ascent in pixels, measured once (on 'A') and kept.
    std::uint32_t GetHeight();
    // The advance from one line to the next: ascent - descent + 1.
    std::int32_t GetLineHeight();
    // 0 for codes below 20, else the glyph's width, which is its advance.
    std::uint32_t GetCharWidth(std::uint32_t code);
    // The width of at most maxChars characters (kWholeText: all).
    std::uint32_t GetTextWidth(const DString& text, int maxChars = kWholeText);
    std::uint32_t GetTextWidthA(const char* text, int maxChars = kWholeText);
    std::uint32_t GetTextWidthW(const char16_t* text, int maxChars = kWholeText);
    // Characters of code 32 or above.
    static std::uint32_t CountPrintableChars(const DString& text);
    // The lowest row that any glyph of the text inks, at least 0.
    std::int32_t GetInkBottom(const char* text);
    std::int32_t GetInkBottom(const DString& text);

    // --- Single lines ---------------------------------------------------------------------
    // One line with its top at y, aligned on x. A fixed-advance code of 20 or above gives every
    // character the width of that code's glyph, centring each glyph in it.
    void DrawText(CFrameInterface& frame, std::int32_t x, std::int32_t y, const DString& text,
                  std::uint32_t alignment = kAlignLeft, std::uint32_t fixedAdvanceCode = 0);
    void DrawTextA(CFrameInterface& frame, std::int32_t x, std::int32_t y, const char* text,
                   std::uint32_t alignment = kAlignLeft, std::uint32_t fixedAdvanceCode = 0);
    void DrawNumber(CFrameInterface& frame, std::int32_t x, std::int32_t y, std::int32_t number,
                    std::uint32_t alignment = kAlignLeft);
    // Clears the rectangle the text would take: its width by the point size.
    void ClearTextArea(CFrameInterface& frame, std::int32_t x, std::int32_t y, const char* text,
                       std::uint32_t alignment = kAlignLeft);
    void ClearNumberArea(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                         std::int32_t number, std::uint32_t alignment = kAlignLeft);

    // --- Style ----------------------------------------------------------------------------
    void SetUnderline(bool on) { m_Underline = on; }
    bool IsUnderlined() const { return m_Underline; }
    CBlitType* GetBlitType() const { return m_BlitType; }
    // Sets the blit type object without touching "Blit Type"; answers the previous one.
    CBlitType* SetBlitTypeObject(CBlitType* blitType);
    const ColorValue& GetGeneratedColor() const { return m_GeneratedColor; }
    void SetGeneratedColor(const ColorValue& colour) { m_GeneratedColor = colour; }
    void SetPointSize(float size);
    void SetFontFamily(ListIndex family);
    ListIndex GetFontFamily() const { return m_FontFamily; }
    void SetGenerateAllCaps(bool on);
    void SetBlitTypeIndex(ListIndex index);
    // Scales from the first size the font was scaled from, kept as "OriginalPointSize".
    void ScalePointSize(float factor);
    // Reads the text as the lines of a font object; answers true.
    bool SetFromText(const char* text);
    // Point size, generated colour and all-caps flag; glyphs already made stay as they are.
    void CopyStyleFrom(const CFont& other);

    // Lets the editor show its preview row; the face is released (glyphs stay).
    void AddEditorPreview(CJPropertyWindow& window) override;

    // --- Several lines --------------------------------------------------------------------
    std::uint32_t GetMultiLineTextWidth(const DString& text);
    // (line height + spacing) per line, the spacing counted after the last line too.
    std::uint32_t GetMultiLineTextHeight(const DString& text, std::uint32_t spacing);
    // Each line of the text at its own y; answers the lines drawn, the y after them in *endY.
    std::uint32_t DrawMultiLineText(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                                    const DString& text, std::uint32_t spacing,
                                    std::uint32_t alignment, std::int32_t* endY = nullptr);
    // Word-wrapped to the width; with no frame only measures. Answers the total height.
    std::int32_t DrawWrappedText(CFrameInterface* frame, std::int32_t x, std::int32_t y,
                                 const DString& text, std::uint32_t width, std::uint32_t spacing,
                                 std::uint32_t alignment);
    // As DrawWrappedText, the first lines (all with a count of 0) narrower by the indent and
    // moved right by it.
    std::int32_t DrawWrappedTextIndented(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                                         const char* text, std::uint32_t width,
                                         std::uint32_t indent, std::uint32_t indentedLines,
                                         std::uint32_t spacing, std::uint32_t alignment);
    // Each paragraph laid out in the box; answers the line count.
    std::uint32_t DrawTextInBox(CFrameInterface* frame, std::int32_t x, std::int32_t y,
                                const DString& text, const TextBoxLayout& layout);

    // How many characters of the text one line of the width takes; the line, without its
    // trailing white space, goes to *outLine. Without breakAnywhere a word is never split.
    std::uint32_t FitLine(const DString& text, std::uint32_t width, DString* outLine,
                          bool breakAnywhere);
    void InsertLineBreaks(DString& out, const DString& text, std::uint32_t width);
    std::uint32_t CountWrappedLines(const char* text, std::uint32_t width);

    // The box layout's results, through the one-entry cache.
    std::int32_t GetWrappedTextHeight(const DString& text, const TextBoxLayout& layout);
    std::uint32_t GetWrappedLineCount(const DString& text, const TextBoxLayout& layout);
    std::int32_t GetWrappedTextWidth(const DString& text, const TextBoxLayout& layout);
    std::int32_t GetWrappedLastLineWidth(const DString& text, const TextBoxLayout& layout);
    std::int32_t GetWrappedTextHeightA(const char* text, const TextBoxLayout& layout);
    std::uint32_t GetWrappedLineCountA(const char* text, const TextBoxLayout& layout);
    std::int32_t GetWrappedTextWidthA(const char* text, const TextBoxLayout& layout);
    std::int32_t GetWrappedLastLineWidthA(const char* text, const TextBoxLayout& layout);
    // How many times the cache has laid a text out (for tests of the cache).
    std::uint32_t GetLayoutComputeCount() const { return m_LayoutCache.computeCount; }

private:
    struct LayoutCache {
        const DString* identity = nullptr;
        DString text;
        TextBoxLayout layout;
        std::int32_t height = 0;
        std::uint32_t lineCount = 0;
        std::int32_t widestExtent = 0;
        std::int32_t lastExtent = 0;
        std::uint32_t computeCount = 0;
    };
    // The current line of a box layout: its width, left margin and justification.
    struct BoxLine {
        std::uint32_t width;
        std::uint32_t leftMargin;
        std::uint32_t justification;
    };
    struct BoxMeasure;

    CFrame* GenerateGlyph(std::uint32_t code);
    void GrowGlyphTable(std::uint32_t code);
    std::uint32_t AlignmentShift(std::uint32_t alignment, std::uint32_t width) const;
    void DrawWideGlyphs(CFrameInterface& frame, std::int32_t x, std::int32_t y, const DString& text,
                        std::uint32_t fixedAdvance);
    void DrawNarrowGlyphs(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                          const DString& text, std::uint32_t fixedAdvance, bool marking);
    void DrawGlyphAt(CFrameInterface& frame, const CFrame& glyph, std::int32_t x, std::int32_t y,
                     std::uint32_t fixedAdvance);
    // One word of FitLine from the position: its length and whether it ends in a line feed.
    std::uint32_t LayoutParagraphInBox(CFrameInterface* frame, std::int32_t x, std::int32_t& y,
                                       const DString& paragraph, const TextBoxLayout& layout,
                                       BoxMeasure* measure);
    void MeasureParagraphInBox(const DString& paragraph, const TextBoxLayout& layout,
                               BoxMeasure& measure);
    void RecomputeLayoutCache();
    void UpdateLayoutCache(const DString& text, const TextBoxLayout& layout);
    std::int32_t LineAdvance(std::uint32_t spacing);

    std::unique_ptr<FontFaceHandle> m_Face;
    std::vector<std::unique_ptr<CFrame>> m_Glyphs;
    std::int32_t m_AscentCache = 0;
    CBlitType* m_BlitType = nullptr;
    ListIndex m_BlitTypeIndex = 0;
    float m_PointSize = 0;
    ListIndex m_FontFamily = 0;
    bool m_GenerateAllCaps = false;
    bool m_Underline = false;
    ColorValue m_GeneratedColor;
    LayoutCache m_LayoutCache;
    std::uint32_t m_GlyphGeneration = 0;
};

// True while untranslated text blinks: at times it then shows only its digits.
bool IsTextMarkingActive();

// Registers the font's dynamic property "OriginalPointSize"; also done on first use.
void RegisterFontDynamicProperties();
