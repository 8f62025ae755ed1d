/*
 * Draws and measures text with glyphs rendered on demand from a font face and kept as frames in a
 * table indexed by character code. Drawing and measuring both come down to GetGlyph, which fills
 * an empty slot through GenerateGlyph, so even a width query may open the face and render. The
 * setters for family, point size and capitals go through DropGlyphs, which empties the table,
 * releases the face and voids the cached ascent and layout. The blit type is applied at drawing,
 * so changing it keeps the glyphs. DrawText settles alignment and spacing, then hands over to a
 * narrow or a wide loop.
 */
#include "shapes/fonts/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/files/memory_stream.h"
#include "foundation/system/tick_count.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "frames/stand_alone_frame.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/float_property.h"
#include "pixels/blit_type_list.h"
#include "pixels/color_property.h"
#include "shapes/fonts/font_face.h"
#include "shapes/fonts/font_preview.h"

namespace {

constexpr const char* kDefaultFontFamily = "!default.ttf";
constexpr float kDefaultPointSize = 12;
constexpr float kMinimumPointSize = 3;
constexpr float kMaximumPointSize = 72;
constexpr std::uint32_t kMeasuredGlyph = 'A';  // the glyph whose rendering measures the ascent
// While marking is on, text flashes: it is hidden while this bit of the millisecond tick is set.
constexpr std::uint32_t kMarkingBlinkBit = 64;

const StaticTableRecord kJustifications[] = {
    {kAlignLeft, "Justify Left", nullptr},
    {kAlignCenter, "Justify Center", nullptr},
    {kAlignRight, "Justify Right", nullptr},
    {0, nullptr, nullptr},
};

// Null until SetTextMarkingQuery is called, and marking stays off while it is null.
TextMarkingQuery g_TextMarkingQuery = nullptr;
// Set once by RegisterFontDynamicProperties and shared by all fonts; each font's own value is
// reached through it.
const FloatProperty* g_OriginalPointSize = nullptr;

// Alternates every 64 ms while marking is active: ticks 0 to 63 give true, 64 to 127 false, 128 to
// 191 true again.
bool IsMarkingModeOn() {
    if (!IsTextMarkingActive())
        return false;
    return (GetTickCountMs() & kMarkingBlinkBit) == 0;
}

bool IsDigit(std::uint32_t code) {
    return code >= '0' && code <= '9';
}

}  // namespace

bool IsTextMarkingActive() {
    return g_TextMarkingQuery != nullptr && g_TextMarkingQuery() && !IsEditorActive();
}

StaticTableArray& JustificationList() {
    static StaticTableArray list(kJustifications);
    return list;
}

void SetTextMarkingQuery(TextMarkingQuery query) {
    g_TextMarkingQuery = query;
}

void RegisterFontDynamicProperties() {
    // The constructor and ScalePointSize both call this, so every call after the first must do
    // nothing.
    if (g_OriginalPointSize != nullptr)
        return;
    auto descriptor = std::make_unique<FloatProperty>(
        "OriginalPointSize", "Points", 0, Property::Visibility::kShown, kDefaultPointSize, nullptr,
        0.0f, 200.0f, 1.0f);
    g_OriginalPointSize = static_cast<const FloatProperty*>(
        &RegisterDynamicProperty(std::move(descriptor), *CFont::SGetClassInfo(), 0));
}

// Family, point size and capitals are set through setters because glyphs already rendered depend
// on them; writing the field alone would go on drawing the old glyphs. The blit type has a setter
// because its index must also be resolved to the object that drawing uses.
PARVEL_REGISTER(CFont, 13.0f) {
    r.ListItem<&Self::m_FontFamily>("Font Family", FontFamilyList)
        .Default(kDefaultFontFamily)
        .Setter<&Self::SetFontFamily>();
    r.ListItem<&Self::m_BlitTypeIndex>("Blit Type", GetBlitTypeList)
        .Default(kDefaultBlitTypeName)
        .Setter<&Self::SetBlitTypeIndex>();
    r.Color<&Self::m_GeneratedColor>("Generated Color").Default(255, 255, 255, 255).WithAlpha();
    r.Float<&Self::m_PointSize>("Point Size")
        .Default(kDefaultPointSize)
        .Range(kMinimumPointSize, kMaximumPointSize)
        .Step(1)
        .Setter<&Self::SetPointSize>();
    r.Bool<&Self::m_GenerateAllCaps>("Generate All Caps")
        .Default(false)
        .Setter<&Self::SetGenerateAllCaps>();
}

CFont::CFont() : m_Glyphs(kInitialGlyphCapacity) {
    m_GeneratedColor.SetUnmarked(255, 255, 255, 255);
    m_BlitType = FindBlitType(kDefaultBlitTypeName);
    RegisterFontDynamicProperties();
}

CFont::~CFont() {
    DropGlyphs();
}

// --- Glyphs ---------------------------------------------------------------------------------

CFrame* CFont::GetGlyphForChar(char ch) {
    // The cast keeps bytes above 127 in the range 128 to 255; a signed char would widen to a huge
    // code and a huge table.
    return GetGlyph(static_cast<unsigned char>(ch));
}

CFrame* CFont::GetGlyphForWideChar(char16_t unit) {
    return GetGlyph(unit);
}

// The returned frame belongs to the table and lives until the next DropGlyphs. Growing the table
// moves only the owning pointers, so frames handed out earlier stay where they are. Null means the
// face could not render the code.
CFrame* CFont::GetGlyph(std::uint32_t code) {
    // Only the ASCII letters are folded: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. Both cases
    // then share one slot.
    if (m_GenerateAllCaps && code >= 'a' && code <= 'z')
        code = code - 'a' + 'A';
    if (code >= m_Glyphs.size())
        GrowGlyphTable(code);
    if (m_Glyphs[code] != nullptr)
        return m_Glyphs[code].get();
    return GenerateGlyph(code);
}

void CFont::GrowGlyphTable(std::uint32_t code) {
    // Slots run from 0 to the code itself, hence the extra one: code 300 needs 301 slots. The new
    // ones are null, meaning not rendered yet.
    m_Glyphs.resize(static_cast<std::size_t>(code) + 1);
}

CFrame* CFont::GenerateGlyph(std::uint32_t code) {
    auto frame = std::make_unique<CFrame>();
    // Glyphs are rendered with full alpha whatever alpha the colour held; the member itself is
    // changed, not a copy.
    m_GeneratedColor.Set(m_GeneratedColor.GetRed(), m_GeneratedColor.GetGreen(),
                         m_GeneratedColor.GetBlue(), 255);
    // The face is opened at the first glyph needed after a drop, so it takes the family and point
    // size current at that moment.
    if (m_Face == nullptr) {
        // A family index that names no item opens no file, which the face reports.
        FileNameList& families = FontFamilyList();
        const char* path = m_FontFamily < families.GetCount() ? families.GetName(m_FontFamily) : "";
        m_Face = std::make_unique<FontFaceHandle>(path, m_PointSize);
    }
    // A failed glyph leaves its slot null, so the next request for the same code tries the face
    // again.
    if (!(*m_Face)->RenderGlyph(*frame, code, m_GeneratedColor))
        return nullptr;
    // Glyphs are kept in the screen's format, so drawing text is a run of plain blits.
    CFrameFilter chain;
    (void)chain.AddStage(kStageDepthConversion);
    (void)chain.AddStage(kStageRunLength);
    (void)chain.ApplyAll(*frame);
    m_Glyphs[code] = std::move(frame);
    return m_Glyphs[code].get();
}

void CFont::DropGlyphs() {
    // Goes up on every drop, even of an empty table, so a generation number noted earlier no
    // longer matches.
    ++m_GlyphGeneration;
    m_AscentCache = 0;
    m_Face.reset();
    for (std::unique_ptr<CFrame>& glyph : m_Glyphs)
        glyph.reset();
    // Laid-out text was measured with these glyphs.
    m_LayoutCache.identity = nullptr;
}

CFrame* CFont::GetGlyphOrNull(std::uint32_t code) {
    return code < kFirstVisibleCode ? nullptr : GetGlyph(code);
}

std::uint32_t CFont::CountGeneratedGlyphs() const {
    // Codes the face failed to render are not counted, since their slots stay null.
    return static_cast<std::uint32_t>(std::count_if(m_Glyphs.begin(), m_Glyphs.end(),
                                                    [](const auto& g) { return g != nullptr; }));
}

// --- Metrics --------------------------------------------------------------------------------

std::uint32_t CFont::GetPointSize() const {
    // Rounds up, so a size of 12.5 counts as 13 pixels for the underline and the cleared area.
    return static_cast<std::uint32_t>(std::ceil(m_PointSize));
}

std::uint32_t CFont::GetHeight() {
    // Zero stands for not measured. Asking for the glyph is what opens the face, and without a
    // face the answer stays 0 and is tried again next time.
    if (m_AscentCache == 0) {
        (void)GetGlyphForChar(static_cast<char>(kMeasuredGlyph));
        if (m_AscentCache == 0 && m_Face != nullptr)
            m_AscentCache = (*m_Face)->GetAscent();
    }
    return static_cast<std::uint32_t>(m_AscentCache);
}

std::int32_t CFont::GetLineHeight() {
    // The height first: measuring it makes a glyph, so that the first answer equals the later
    // ones.
    const auto height = static_cast<std::int32_t>(GetHeight());
    // The origin is taken from the first rendered glyph in code order, not from a particular
    // character.
    for (const std::unique_ptr<CFrame>& glyph : m_Glyphs) {
        if (glyph != nullptr)
            return glyph->GetOriginY() + height;
    }
    return height;
}

std::uint32_t CFont::GetCharWidth(std::uint32_t code) {
    if (code < kFirstVisibleCode)
        return 0;
    const CFrame* glyph = GetGlyph(code);
    return glyph != nullptr ? glyph->GetWidth() : 0;
}

std::uint32_t CFont::GetTextWidth(const DString& text, int maxChars) {
    return text.IsWide() ? GetTextWidthW(text.WStr(), maxChars)
                         : GetTextWidthA(text.CStr(), maxChars);
}

std::uint32_t CFont::GetTextWidthA(const char* text, int maxChars) {
    std::uint32_t width = 0;
    // A negative limit never equals the index and so measures the whole string, while 0 measures
    // nothing. Null text has width 0.
    for (int i = 0; text != nullptr && text[i] != 0 && i != maxChars; ++i)
        width += GetCharWidth(static_cast<unsigned char>(text[i]));
    return width;
}

std::uint32_t CFont::GetTextWidthW(const char16_t* text, int maxChars) {
    std::uint32_t width = 0;
    for (int i = 0; text != nullptr && text[i] != 0 && i != maxChars; ++i)
        width += GetCharWidth(text[i]);
    return width;
}

std::uint32_t CFont::CountPrintableChars(const DString& text) {
    std::uint32_t count = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        count += text.GetAtUnchecked(i) >= kFirstPrintableCode ? 1 : 0;
    return count;
}

namespace {

// The bottom of a glyph's ink: its full height when it has none.
std::int32_t InkBottomOf(const CFrame* glyph) {
    if (glyph == nullptr)
        return 0;
    IRect bounds;
    if (glyph->GetNonEmptyBounds(bounds))
        return static_cast<std::int32_t>(glyph->GetHeight());
    return bounds.bottom;
}

}  // namespace

std::int32_t CFont::GetInkBottom(const char* text) {
    std::int32_t bottom = 0;
    for (int i = 0; text != nullptr && text[i] != 0; ++i)
        bottom = std::max(bottom, InkBottomOf(GetGlyphForChar(text[i])));
    return bottom;
}

std::int32_t CFont::GetInkBottom(const DString& text) {
    std::int32_t bottom = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        bottom = std::max(bottom, InkBottomOf(GetGlyphForWideChar(text.GetAtUnchecked(i))));
    return bottom;
}

// --- Single lines ---------------------------------------------------------------------------

std::uint32_t CFont::AlignmentShift(std::uint32_t alignment, std::uint32_t width) const {
    switch (alignment) {
    case kAlignCenter:
        // Halves round down: a text 101 wide moves left by 50. An alignment that is neither centre
        // nor right counts as left.
        return width >> 1;
    case kAlignRight:
        return width;
    default:
        return 0;
    }
}

void CFont::DrawText(CFrameInterface& frame, std::int32_t x, std::int32_t y, const DString& text,
                     std::uint32_t alignment, std::uint32_t fixedAdvanceCode) {
    const bool marking = IsMarkingModeOn();
    // A code below kFirstVisibleCode, such as the 0 DrawNumber passes, turns fixed spacing off;
    // otherwise the width of that character's glyph becomes the step for every glyph.
    const std::uint32_t fixedAdvance =
        fixedAdvanceCode >= kFirstVisibleCode ? GetCharWidth(fixedAdvanceCode) : 0;
    const std::uint32_t width =
        fixedAdvance != 0 ? fixedAdvance * CountPrintableChars(text) : GetTextWidth(text);
    // From here on x is the left edge, whatever the alignment, and both glyph loops rely on that.
    x -= static_cast<std::int32_t>(AlignmentShift(alignment, width));
    // The underline is white whatever the generated colour, and lies the rounded-up point size
    // below y.
    if (m_Underline) {
        const std::int32_t lineY = y + static_cast<std::int32_t>(GetPointSize());
        frame.DrawLine(x, lineY, x + static_cast<std::int32_t>(width), lineY,
                       ColorValue(255, 255, 255, 255));
    }
    if (text.IsEmpty())
        return;
    if (text.IsWide())
        DrawWideGlyphs(frame, x, y, text, fixedAdvance);
    else
        DrawNarrowGlyphs(frame, x, y, text, fixedAdvance, marking);
}

void CFont::DrawGlyphAt(CFrameInterface& frame, const CFrame& glyph, std::int32_t x, std::int32_t y,
                        std::uint32_t fixedAdvance) {
    // Without a blit type nothing is drawn, but the callers still advance, so positions do not
    // change.
    if (m_BlitType == nullptr)
        return;
    // Centres the glyph in its cell: a 6 wide glyph in a cell of 10 moves right by 2, a 14 wide
    // one left by 2. The casts matter because the unsigned difference would wrap for the wider
    // glyph.
    if (fixedAdvance != 0)
        x += (static_cast<std::int32_t>(fixedAdvance) -
              static_cast<std::int32_t>(glyph.GetWidth())) /
             2;
    frame.BlitAt(glyph, x, y, *m_BlitType);
}

void CFont::DrawWideGlyphs(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                           const DString& text, std::uint32_t fixedAdvance) {
    for (const char16_t* unit = text.WStr(); *unit != 0; ++unit) {
        if (*unit < kFirstVisibleCode)
            continue;
        // Each 16-bit unit is looked up on its own; surrogate pairs are not joined into one
        // character.
        const CFrame* glyph = GetGlyph(*unit);
        if (glyph == nullptr)
            continue;
        DrawGlyphAt(frame, *glyph, x, y, fixedAdvance);
        x += static_cast<std::int32_t>(fixedAdvance != 0 ? fixedAdvance : glyph->GetWidth());
    }
}

void CFont::DrawNarrowGlyphs(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                             const DString& text, std::uint32_t fixedAdvance, bool marking) {
    // Localised text carries a character below 20 before each of its characters; while marking,
    // other text shows only its digits, so that untranslated text flashes.
    bool followsInvisible = false;
    for (const char* byte = text.CStr(); *byte != 0; ++byte) {
        const auto code = static_cast<std::uint32_t>(static_cast<unsigned char>(*byte));
        if (code < kFirstVisibleCode) {
            followsInvisible = true;
            continue;
        }
        // With marking on, the bytes 1, 'A', 'B', '7' show 'A', because it follows an invisible
        // byte, and '7', because it is a digit; 'B' is hidden.
        const bool shown =
            !marking || IsDigit(code) || code < kFirstPrintableCode || followsInvisible;
        // The exemption covers one character only, so each localised character needs its own
        // invisible byte before it.
        followsInvisible = false;
        const CFrame* glyph = GetGlyph(code);
        if (glyph == nullptr)
            continue;
        if (shown)
            DrawGlyphAt(frame, *glyph, x, y, fixedAdvance);
        // The pen moves past hidden glyphs too, so the visible ones keep their places as the text
        // flashes.
        x += static_cast<std::int32_t>(fixedAdvance != 0 ? fixedAdvance : glyph->GetWidth());
    }
}

void CFont::DrawTextA(CFrameInterface& frame, std::int32_t x, std::int32_t y, const char* text,
                      std::uint32_t alignment, std::uint32_t fixedAdvanceCode) {
    DrawText(frame, x, y, DString(text), alignment, fixedAdvanceCode);
}

void CFont::DrawNumber(CFrameInterface& frame, std::int32_t x, std::int32_t y, std::int32_t number,
                       std::uint32_t alignment) {
    DString text;
    text.SetFromInt(number);
    DrawText(frame, x, y, text, alignment, 0);
}

void CFont::ClearTextArea(CFrameInterface& frame, std::int32_t x, std::int32_t y, const char* text,
                          std::uint32_t alignment) {
    // The left edge is found as in DrawText without fixed spacing, so the same x and alignment
    // clear where the text was drawn. The height is the rounded-up point size.
    const std::uint32_t width = GetTextWidthA(text);
    const std::int32_t left = x - static_cast<std::int32_t>(AlignmentShift(alignment, width));
    frame.ClearRectLTRB(left, y, left + static_cast<std::int32_t>(width),
                        y + static_cast<std::int32_t>(GetPointSize()));
}

void CFont::ClearNumberArea(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                            std::int32_t number, std::uint32_t alignment) {
    DString text;
    text.SetFromInt(number);
    ClearTextArea(frame, x, y, text.CStr(), alignment);
}

// --- Style ----------------------------------------------------------------------------------

CBlitType* CFont::SetBlitTypeObject(CBlitType* blitType) {
    CBlitType* previous = m_BlitType;
    m_BlitType = blitType;
    return previous;
}

void CFont::SetPointSize(float size) {
    // Dropping before the assignment is harmless, as nothing renders in between; the next glyph
    // opens a face at the new size.
    DropGlyphs();
    m_PointSize = size;
}

void CFont::SetFontFamily(ListIndex family) {
    m_FontFamily = family;
    DropGlyphs();
}

void CFont::SetGenerateAllCaps(bool on) {
    DropGlyphs();
    m_GenerateAllCaps = on;
}

void CFont::SetBlitTypeIndex(ListIndex index) {
    m_BlitTypeIndex = index;
    m_BlitType = GetBlitTypeAt(static_cast<int>(index));
}

void CFont::ScalePointSize(float factor) {
    RegisterFontDynamicProperties();
    float size = 0;
    // The first call records the unscaled size on the font and later calls scale from that, so
    // factors do not pile up: from 12, a factor of 1.5 gives 18, a following 2 gives 24 and not
    // 36, and 1 returns to 12.
    if (!HasDynamicProperty(*g_OriginalPointSize)) {
        g_OriginalPointSize->SetDynamic(*this, m_PointSize);
        size = factor * m_PointSize;
    } else {
        size = factor * g_OriginalPointSize->GetDynamic(*this);
    }
    // An unchanged size keeps the glyphs, so repeating the same factor costs no rendering.
    if (size != m_PointSize)
        SetPointSize(size);
}

bool CFont::SetFromText(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The array starts zeroed, so the extra byte ends the text; the stream is given the length
    // without it. Null text is read as an empty stream.
    auto bytes = std::make_unique<std::uint8_t[]>(length + 1);
    if (length != 0)
        std::memcpy(bytes.get(), text, length);
    CObjectFileBuf stream(false);
    if (stream.OpenMemory(
            std::make_unique<MemoryStream>(std::move(bytes), static_cast<std::uint32_t>(length)),
            kOpenRead, ObjectIdMode::kNoIds))
        (void)Object_ReadAsciiNoReset(*this, stream, true);
    // The answer is true whatever became of the read.
    return true;
}

void CFont::CopyStyleFrom(const CFont& other) {
    m_PointSize = other.m_PointSize;
    m_GeneratedColor = other.m_GeneratedColor;
    m_GenerateAllCaps = other.m_GenerateAllCaps;
}

void CFont::AddEditorPreview(CJPropertyWindow& window) {
    AddFontPreviewRow(window, *this);
    // Only the face is let go; rendered glyphs stay, and the next missing one opens the face
    // again.
    m_Face.reset();
}
