/*
 * Creates the one font library on first use, copies fonts into it, and gives the asset browser a
 * factory for previews that draw a single glyph. A preview fetches its font once, in its
 * constructor, and keeps a pointer it does not own. Draw and GetBounds accept a null pointer and
 * ask for the same glyph, so the bounds are those of the picture drawn.
 */
#include "shapes/fonts/font_library.h"

#include <memory>

#include "frames/frame.h"

namespace {

constexpr std::uint32_t kPreviewGlyph = 'A';
constexpr const char* kNoFontMarker = "none";

std::unique_ptr<ItemView> MakeFontLibraryPreview(FolderTree*, std::uint32_t index) {
    return std::make_unique<FontLibraryPreview>(GetFontLibrary(), index);
}

}  // namespace

ItemViewFactory CFontLibrary::GetItemViewFactory() const {
    return &MakeFontLibraryPreview;
}

int CFontLibrary::DuplicateItem(const CFont& font, const char* name) {
    const int index = AddCreatedItem(font.Clone(), DString(name));
    if (index != kNotFound)
        NotifyItemAdded(static_cast<std::uint32_t>(index));
    return index;
}

CFontLibrary& GetFontLibrary() {
    static CFontLibrary library;
    return library;
}

void RegisterFontLibrary() {
    GetFontLibrary().Init(CFontLibrary::kListName, CFontLibrary::kFolderText, 0);
}

FontLibraryPreview::FontLibraryPreview(CFontLibrary& library, std::uint32_t index)
    : CBrowsableImage(&library, index) {
    // The name is tested before the font is fetched, so a placeholder item is not loaded for its
    // preview; the font pointer stays null.
    if (index == 0 && library.GetCount() != 0) {
        DString first;
        library.GetNameString(first, 0);
        if (first.FindNoCase(kNoFontMarker) >= 0)
            return;
    }
    m_Font = library.GetByIndex(index);
}

void FontLibraryPreview::Draw(CFrameInterface& target, IntPoint point) {
    if (m_Font == nullptr || m_Font->GetBlitType() == nullptr)
        return;
    const CFrame* glyph = m_Font->GetGlyph(kPreviewGlyph);
    if (glyph != nullptr)
        target.BlitAt(*glyph, point.x, point.y, *m_Font->GetBlitType());
}

void FontLibraryPreview::GetBounds(IRect& out) {
    if (m_Font == nullptr)
        return;
    const CFrame* glyph = m_Font->GetGlyph(kPreviewGlyph);
    if (glyph != nullptr)
        out = glyph->GetRect();
}
