#pragma once
// The rasteriser under every font: a FontFace is one TrueType face opened at one point size from
// a file of the data (disk folder or archive), read on demand through the program's own file
// object for as long as the face lives. It renders one character code at a time into a 32-bit
// glyph frame in a colour, with the glyph's coverage as alpha. A CFont owns at most one face
// through a FontFaceHandle. The TrueType library starts with the first face and stops with the
// last.
//
// FontFamilyList is the list of font files a font can choose from: every ".ttf" file below
// "Resources/" (skipping folders whose names begin with "-"), filled once at start-up by
// EnumerateFontFamilies.

#include <cstdint>
#include <memory>
#include <string_view>

#include "objects/files/file_list.h"
#include "pixels/color_value.h"

class CFrame;
struct FreeTypeFaceState;

class FontFace {
public:
    // Opens the face; a file that cannot be opened or read as a face ends the program.
    FontFace(std::string_view path, float pointSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Re-creates the frame as the glyph of the code (its low 16 bits reach the charmap) in the
    // colour. False when the glyph cannot be loaded or rendered; a face without a Unicode
    // charmap ends the program.
    [[nodiscard]] bool RenderGlyph(CFrame& frame, std::uint32_t code, const ColorValue& colour);
    // The ascent in pixels, measured while the first glyph renders; 0 before.
    [[nodiscard]] std::int32_t GetAscent() const { return m_Ascent; }
    [[nodiscard]] float GetPointSize() const { return m_PointSize; }
    // The character size at other resolutions (the face is set up at 72 x 72, so points are
    // pixels).
    void SetCharSize(std::uint32_t xResolution, std::uint32_t yResolution);

    // Live faces, and whether the library is running (for tests of the shared library).
    [[nodiscard]] static std::uint32_t GetLiveFaceCount();
    [[nodiscard]] static bool IsLibraryRunning();

private:
    std::unique_ptr<FreeTypeFaceState> m_State;
    float m_PointSize = 0;
    std::int32_t m_Ascent = 0;
};

// What a font holds: one owned face, created from a family path and a size.
class FontFaceHandle {
public:
    FontFaceHandle(std::string_view path, float pointSize)
        : m_Face(std::make_unique<FontFace>(path, pointSize)) {}
    FontFace& operator*() const { return *m_Face; }
    FontFace* operator->() const { return m_Face.get(); }

private:
    std::unique_ptr<FontFace> m_Face;
};

// The character size of a point size in 26.6 units: the size x 64, truncated.
[[nodiscard]] std::int32_t CharSizeOfPointSize(float pointSize);

// The fatal report of the rasteriser ("<message>\n  error = 0x%04x\n", titled "FATAL ERROR"),
// then the end of the process with exit code 1.
[[noreturn]] void ShowFontFatalError(std::string_view message, std::int32_t errorCode);

// The font families: one item per font file, named by its path below the data root
// ("Resources/Fonts/Serif.ttf"), in the order the search finds them, a name repeated in another
// letter case entered once. Finding by name tries the whole name, then the file-name part, both
// without regard to case.
FileNameList& FontFamilyList();
// Appends the font files of the data to a list, the search of the family list.
void ListFontFamilies(FileNameList& list);
// Fills the list on the first call; later calls do nothing. Start-up calls it before any font
// loads.
void EnumerateFontFamilies();
// The start-up's name for the same step.
inline void InitFontSystem() {
    EnumerateFontFamilies();
}
