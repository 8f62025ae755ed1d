#pragma once
// The font library: the object library of every font, one "FONT.TXT" object file each, found in
// "Resources" and its sub-folders and named by the file's path below "Resources" without the
// extension ("Fonts/Small Gold"). Everything that draws text names its font as an item here and
// fetches it with GetByIndex, which loads the file on first use. One library for the process,
// registered by the start-up as "Fonts" with the folder text "Resources|Fonts".
//
// FontLibraryPreview is the asset browser's item of a font: its 'A'.

#include <cstdint>

#include "frames/browsable_image.h"
#include "objects/libraries/object_library.h"
#include "shapes/fonts/font.h"

class CFontLibrary : public ObjectLibraryOf<CFont> {
public:
    static constexpr const char* kListName = "Fonts";
    static constexpr const char* kFolderText = "Resources|Fonts";
    static constexpr const char* kTypeName = "FONT.TXT";

    // The editor makes and copies fonts here.
    CFontLibrary() : ObjectLibraryOf<CFont>(kTypeName) { SetEditable(true); }

    // Registers the library under the name and hands it the folder to scan on first use.
    void Init(const char* listName, const char* folderText, std::uint32_t flags) {
        SetPendingFolder(listName, folderText, flags);
    }
    ItemViewFactory GetItemViewFactory() const override;

    // A font of default values under the name (less its type extension), saved to its file;
    // answers its index, or -1.
    int CreateNewItem(const char* name) { return Add(DString(name)); }
    // A copy of the font under the name, saved and announced to the list's listeners; answers
    // its index, or -1.
    int DuplicateItem(const CFont& font, const char* name);
};

CFontLibrary& GetFontLibrary();
// The start-up's registration: Init("Fonts", "Resources|Fonts", 0).
void RegisterFontLibrary();

class FontLibraryPreview : public CBrowsableImage {
public:
    // The library's font at the index, except that item 0 shows nothing when the first item's
    // name holds "none" in any letter case (a list's placeholder for "no font").
    FontLibraryPreview(CFontLibrary& library, std::uint32_t index);

    // The font's 'A' with the font's blit type, at the point.
    void Draw(CFrameInterface& target, IntPoint point) override;
    void Update(float) override {}
    // The rectangle of the 'A'; left as given without a font or glyph.
    void GetBounds(IRect& out) override;

    CFont* GetFont() const { return m_Font; }

private:
    CFont* m_Font = nullptr;
};
