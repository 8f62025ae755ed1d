/*
 * Reads the credits file into a list of entries and scrolls them up through a clipping rectangle.
 * The prop's Update advances the list's time, and its Draw narrows the screen's bounds to the clip
 * and lets the list place its entries from speed and time. No per-line position is stored: each
 * draw walks the whole list from the first entry. Fading works through the alpha of the shared
 * default blit type and of the fonts' blit types, which is why drawing ends by setting them back
 * to opaque.
 */
#include "props/decorations/credits.h"

#include <algorithm>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "objects/properties/float_property.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type.h"
#include "pixels/color_value.h"
#include "pixels/normal_blit_type.h"
#include "props/playfield_hooks.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr char kCommentMark[] = "//";
constexpr char kFrameMark[] = "FRAME:";
constexpr char kAlternateFontMark = '&';
constexpr char kColumnMark = '~';
constexpr char kRedBarMark = '_';
constexpr char kGreenBarMark = '+';
const ColorValue kRedBar(156, 0, 0);
const ColorValue kGreenBar(0, 156, 0);
// Lines fade over an eighth of the clip's height at its top and bottom.
constexpr std::uint32_t kFadeZoneShift = 3;
constexpr std::int32_t kLineGap = 2;    // pixels between entries
constexpr std::int32_t kBarGap = 1;     // pixels between a line and its bar
constexpr std::int32_t kBarHeight = 2;  // pixels
constexpr std::int32_t kBarThirds = 3;  // an empty bar spans two thirds of the clip
const ColorValue kEditorOutline(255, 255, 255, 255);

// An index past the end of the library gives null, and the drawing code then skips the text
// instead of failing.
CFont* FontAt(ListIndex index) {
    CFontLibrary& library = GetFontLibrary();
    return index < library.GetCount() ? library.GetByIndex(index) : nullptr;
}

// A text shorter than the prefix does not match, because strncmp stops at the text's terminator.
bool StartsWith(const DString& text, const char* prefix) {
    return std::strncmp(text.CStr(), prefix, std::strlen(prefix)) == 0;
}

// The alpha that the default blit type and the text's blit type draw with.
void SetDrawingAlpha(CFont* font, float alpha) {
    DefaultBlitType.SetAlpha(alpha);
    if (font != nullptr && font->GetBlitType() != nullptr)
        font->GetBlitType()->SetAlpha(alpha);
}

}  // namespace

// Each line that is not a comment becomes one entry, blank lines included: they print nothing but
// still take up a font's height in the scroll.
FrameNameList::FrameNameList(const char* path, float speed) : m_Speed(speed) {
    CFileBuf file;
    if (!CFile_Open(file, path, kOpenRead | kOpenCompressed))
        return;
    DString line;
    FilteredFrameLibrary& frames = EngineFrameLibrary();
    while (file.ReadLine(line)) {
        if (StartsWith(line, kCommentMark))
            continue;
        Entry entry;
        if (StartsWith(line, kFrameMark)) {
            // Only the name after the mark is kept. If the library has no such frame, picture
            // stays null and DrawEntry prints the name as ordinary text.
            entry.text = DString(line.CStr() + std::strlen(kFrameMark));
            const int found = frames.Find(entry.text.CStr());
            if (found >= 0)
                entry.picture = frames.GetByIndex(static_cast<std::uint32_t>(found));
        } else {
            entry.text = line;
        }
        m_Entries.push_back(std::move(entry));
    }
}

void FrameNameList::Draw(CFrameInterface& frame, ListIndex fontIndex,
                         ListIndex alternateFontIndex) {
    const IRect clip = frame.GetRect();
    const std::int32_t centre = clip.left + (clip.right - clip.left) / 2;
    const std::int32_t height = std::max(clip.bottom - clip.top, 0);
    // An eighth by shifting: a clip 200 pixels high has fade zones of 25. The height was held at
    // zero or more above, so the unsigned cast cannot turn a reversed clip into a huge number.
    const auto zone =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(height) >> kFadeZoneShift);
    CFont* font = FontAt(fontIndex);
    CFont* alternateFont = FontAt(alternateFontIndex);
    // The first entry starts at the clip's bottom and rises with time: bottom 300, speed 20 and
    // time 5 put it at 200. The whole distance is recomputed from the current speed, so changing
    // the speed in mid-scroll makes the lines jump.
    std::int32_t y = clip.bottom - static_cast<std::int32_t>(m_Speed * m_Time);
    for (const Entry& entry : m_Entries) {
        const bool alternate = entry.text.CStr()[0] == kAlternateFontMark;
        CFont* chosen = alternate ? alternateFont : font;
        // A copy without the alternate font mark, so that DrawEntry sees any bar mark as the first
        // character: "&_Title" arrives as "_Title" and gets a red bar in the alternate font.
        Entry shown{alternate ? DString(entry.text.CStr() + 1) : entry.text, entry.picture};
        std::int32_t h = 0;
        if (shown.picture != nullptr)
            h = static_cast<std::int32_t>(shown.picture->GetHeight());
        else if (chosen != nullptr)
            h = static_cast<std::int32_t>(chosen->GetPointSize());
        // Entries outside the clip are not drawn, but their height is still added to y below,
        // since it places the later entries and decides when the scroll restarts.
        if (y <= clip.bottom && y + h >= clip.top) {
            // A clip too short for a fade zone shows its lines without fading.
            float alpha = 1.0f;
            // With the clip's top at 100 and a zone of 25, a line at y 110 gets alpha 10 / 25 =
            // 0.4. The bottom zone measures from the line's lower edge. The top is tested first,
            // so a line touching both zones follows the top fade.
            if (zone > 0) {
                if (y < clip.top + zone)
                    alpha = static_cast<float>(y - clip.top) / static_cast<float>(zone);
                else if (y + h > clip.bottom - zone)
                    alpha = static_cast<float>(clip.bottom - y - h) / static_cast<float>(zone);
            }
            // A line partly outside the clip gives a negative alpha, which becomes zero here.
            alpha = std::clamp(alpha, 0.0f, 1.0f);
            SetDrawingAlpha(chosen, alpha);
            DrawEntry(frame, shown, chosen, centre, y, clip.right - clip.left, alpha);
        }
        y += h + kLineGap;
    }
    // DefaultBlitType is shared with other drawing, so the alpha of the last line drawn must not
    // stay in it or in the fonts.
    SetDrawingAlpha(font, 1.0f);
    SetDrawingAlpha(alternateFont, 1.0f);
    // The bottom of the last entry has left the top of the frame: start again.
    if (!m_Entries.empty() && y - kLineGap < 0)
        m_Time = 0;
}

void FrameNameList::DrawEntry(CFrameInterface& frame, const Entry& entry, CFont* font,
                              std::int32_t centre, std::int32_t y, std::int32_t clipWidth,
                              float alpha) const {
    const char* text = entry.text.CStr();
    // The search starts at the second character, so a mark at the very start does not split the
    // line. The test for an empty text keeps text + 1 from stepping past the terminator.
    const char* column = text[0] != '\0' ? std::strchr(text + 1, kColumnMark) : nullptr;
    if (entry.picture == nullptr && column != nullptr) {
        if (font != nullptr) {
            // The left column ends at the centre: for "Name~Role" this draws "Name",
            // right-aligned.
            font->DrawText(frame, centre, y, DString(text, static_cast<int>(column - text)),
                           kAlignRight);
            font->DrawText(frame, centre, y, DString(column), kAlignLeft);
        }
        return;
    }
    DString shown = entry.text;
    if (entry.picture == nullptr && (text[0] == kRedBarMark || text[0] == kGreenBarMark)) {
        ColorValue bar = text[0] == kRedBarMark ? kRedBar : kGreenBar;
        // FillRect takes a colour and no blit type, so the bar needs the line's fade in its own
        // alpha: 0.4 becomes 102.
        bar.Set(bar.GetRed(), bar.GetGreen(), bar.GetBlue(), static_cast<int>(alpha * 255.0f));
        shown = DString(text + 1);
        const std::int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 0;
        // Used when there is no text to measure: a clip 200 wide gives 66 pixels on either side of
        // the centre.
        std::int32_t left = centre - clipWidth / kBarThirds;
        std::int32_t right = centre + clipWidth / kBarThirds;
        if (shown.IsNotEmpty() && font != nullptr) {
            const auto width = static_cast<std::int32_t>(font->GetTextWidth(shown));
            left = centre - width / 2;
            // The extra pixel makes up for the halving of odd widths: 51 gives 25 to the left and
            // 26 to the right.
            right = centre + width / 2 + 1;
        }
        const std::int32_t top = y + lineHeight + kBarGap;
        frame.FillRect(IRect{left, top, right, top + kBarHeight}, bar);
    }
    if (entry.picture != nullptr) {
        IRect source = entry.picture->GetRect();
        const std::int32_t left = centre - static_cast<std::int32_t>(entry.picture->GetWidth()) / 2;
        IRect destination{left, y, left + source.Width(), y + source.Height()};
        // The picture fades with the text because Draw has already put the line's alpha into
        // DefaultBlitType.
        [[maybe_unused]] const bool drawn =
            frame.Blit(*entry.picture, source, destination, DefaultBlitType);
    } else if (font != nullptr && shown.IsNotEmpty()) {
        font->DrawText(frame, centre, y, shown, kAlignCenter);
    }
}

PARVEL_REGISTER(CPropCredits, 1.0f) {
    r.ListItem<&Self::m_Font>("Font", GetFontLibrary);
    r.ListItem<&Self::m_AlternateFont>("Alternate Font", GetFontLibrary);
    r.Int<&Self::m_ClipLeft>("Clip Left").Default(100).Units("pixels");
    r.Int<&Self::m_ClipTop>("Clip Top").Default(100).Units("pixels");
    r.Int<&Self::m_ClipRight>("Clip Right").Default(300).Units("pixels");
    r.Int<&Self::m_ClipBottom>("Clip Bottom").Default(300).Units("pixels");
    // The list keeps its own copy of the speed, so the property goes through a setter that updates
    // both.
    r.Float<&Self::m_ScrollSpeed>("Scroll Speed")
        .Default(20.0f)
        .Units("pixels per second")
        .Setter<&Self::SetScrollSpeed>();
}

CPropCredits::CPropCredits() = default;
CPropCredits::~CPropCredits() = default;

FrameNameList& CPropCredits::GetList() {
    // Making the list reads the file, so this happens once, and the speed of that moment is passed
    // in.
    if (m_List == nullptr)
        m_List = std::make_unique<FrameNameList>(FrameNameList::kCreditsPath, m_ScrollSpeed);
    return *m_List;
}

void CPropCredits::AfterRead(PointerVisitor* fixUp) {
    CProp::AfterRead(fixUp);
    GetList().ResetTime();
}

void CPropCredits::SetScrollSpeed(float speed) {
    m_ScrollSpeed = speed;
    GetList().SetSpeed(speed);
}

void CPropCredits::SetClip(const IRect& clip) {
    m_ClipLeft = clip.left;
    m_ClipTop = clip.top;
    m_ClipRight = clip.right;
    m_ClipBottom = clip.bottom;
}

void CPropCredits::Update(float dt) {
    // A prop made in the editor has read nothing yet: its list is made here.
    GetList().Advance(dt);
    // The lines move on every frame, and in play the screen erases and draws only what props
    // mark: without this the old lines would stay under the new ones.
    MarkAreaOf([this] {
        // The fill covers the whole clip, not the lines' own boxes, so places that a line has just
        // left are included too.
        if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
            screen->FillRect(GetClip(), ColorValue(0, 0, 0, 0));
    });
}

void CPropCredits::Draw() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const IRect clip = GetClip();
    // The bounds override belongs to CDirtyRectFrame, so the kind is checked before the cast, and
    // nothing is drawn on another kind of frame.
    auto* dirty = screen->IsKindOf(CDirtyRectFrame::SGetClassInfo())
                      ? static_cast<CDirtyRectFrame*>(screen)
                      : nullptr;
    if (dirty == nullptr)
        return;
    // The override is given the address of a local, so it must be cleared before this method
    // returns; no return may be added between the two calls.
    dirty->SetBoundsOverride(&clip);
    GetList().Draw(*dirty, m_Font, m_AlternateFont);
    dirty->SetBoundsOverride(nullptr);
}

void CPropCredits::DrawEditor() {
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame()) {
        const float l = static_cast<float>(m_ClipLeft), t = static_cast<float>(m_ClipTop);
        const float r = static_cast<float>(m_ClipRight), b = static_cast<float>(m_ClipBottom);
        screen->DrawSmoothLine(l, t, r, t, kEditorOutline, 1.0f);
        screen->DrawSmoothLine(r, t, r, b, kEditorOutline, 1.0f);
        screen->DrawSmoothLine(r, b, l, b, kEditorOutline, 1.0f);
        screen->DrawSmoothLine(l, b, l, t, kEditorOutline, 1.0f);
    }
    CProp::DrawEditor();
}
