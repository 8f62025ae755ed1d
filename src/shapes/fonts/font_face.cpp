/*
 * Opens a TrueType file as a FreeType face that reads through an engine file object, and renders
 * character codes one at a time into 32-bit frames. The faces share one FreeType library: the
 * first constructor starts it, and the destructor that brings the live count to zero shuts it
 * down. A face's size is set before any glyph is rendered, and the first rendered glyph also
 * records the ascent. The family list at the end is separate from the faces and is filled once by
 * a directory search.
 */
#include "shapes/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/system/fatal_error.h"
#include "frames/frame.h"

namespace {

constexpr int kFontFatalExitCode = 1;
constexpr FT_UInt kDotsPerInch = 72;  // so that points are pixels
constexpr int kFixedPointShift = 6;   // 26.6 fixed point
constexpr float kFixedPointOne = 64.0f;
constexpr std::uint32_t kCharCodeMask = 0xFFFF;  // the charmap lookup takes 16-bit codes
// The face reads its file on demand for its whole life, so it keeps a handle of its own on an
// archive rather than sharing the archive's position with other readers.
constexpr OpenFlags kFontOpenFlags = kOpenRead | kOpenPrivateArchiveHandle;

FT_Library g_Library = nullptr;
std::uint32_t g_LiveFaces = 0;

// For a non-zero count FreeType takes a short result as a read error, so the 0 after a failed seek
// makes the load fail.
unsigned long FontStreamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
    // A count of 0 is the library's seek-only request; reads always seek first anyway.
    if (count == 0)
        return 0;
    auto* file = static_cast<CFileBuf*>(stream->descriptor.pointer);
    if (!file->Seek(static_cast<std::uint32_t>(offset)))
        return 0;
    return file->Read(buffer, static_cast<std::uint32_t>(count));
}

// Reached through FT_Done_Face, so the file must still exist then. FreeType does not free the
// stream record, which belongs to the face state.
void FontStreamClose(FT_Stream stream) {
    (void)static_cast<CFileBuf*>(stream->descriptor.pointer)->Close();
}

}  // namespace

// The stream points at the file and the open arguments point at the stream, so this object must
// keep its address while the face is open.
struct FreeTypeFaceState {
    FT_Face face = nullptr;
    CFileBuf file;
    FT_StreamRec stream{};
    FT_Open_Args openArgs{};
};

// Fractions below 1/64 point are cut off: 12.5 gives 800, 10.01 gives 640.
std::int32_t CharSizeOfPointSize(float pointSize) {
    return static_cast<std::int32_t>(pointSize * kFixedPointOne);
}

// Ends the process, so callers have no path for carrying on after the error.
void ShowFontFatalError(std::string_view message, std::int32_t errorCode) {
    DString text;
    text.Format("%s\n  error = 0x%04x\n", std::string(message).c_str(),
                static_cast<unsigned>(errorCode));
    ShowFatalError("FATAL ERROR", text.View());
    std::exit(kFontFatalExitCode);
}

FontFace::FontFace(std::string_view path, float pointSize)
    : m_State(std::make_unique<FreeTypeFaceState>()) {
    if (g_Library == nullptr) {
        const FT_Error error = FT_Init_FreeType(&g_Library);
        if (error != 0)
            ShowFontFatalError("Could not initialize FreeType library", error);
    }
    // Starts non-zero so that a file that cannot be opened ends in the same fatal message as one
    // FreeType rejects.
    FT_Error error = -1;
    if (CFile_Open(m_State->file, path, kFontOpenFlags)) {
        FT_StreamRec& stream = m_State->stream;
        stream.base = nullptr;
        stream.size = m_State->file.GetSize();
        stream.pos = 0;
        stream.descriptor.pointer = &m_State->file;
        stream.read = &FontStreamRead;
        stream.close = &FontStreamClose;
        m_State->openArgs.flags = FT_OPEN_STREAM;
        m_State->openArgs.stream = &stream;
        error = FT_Open_Face(g_Library, &m_State->openArgs, 0, &m_State->face);
    }
    if (error != 0) {
        std::string message(path);
        message += " is not a font file or could not be opened";
        ShowFontFatalError(message, 0);
    }
    m_PointSize = pointSize;
    // Reads m_PointSize, so it must follow the assignment above.
    SetCharSize(kDotsPerInch, kDotsPerInch);
    // 0 means not measured yet; RenderGlyph fills it in.
    m_Ascent = 0;
    ++g_LiveFaces;
}

FontFace::~FontFace() {
    // The face goes before the library that owns it, and before the member state holding its
    // stream is destroyed.
    FT_Done_Face(m_State->face);
    if (--g_LiveFaces == 0) {
        FT_Done_FreeType(g_Library);
        // The null pointer makes the next constructor start the library again.
        g_Library = nullptr;
    }
}

void FontFace::SetCharSize(std::uint32_t xResolution, std::uint32_t yResolution) {
    const FT_F26Dot6 size = CharSizeOfPointSize(m_PointSize);
    (void)FT_Set_Char_Size(m_State->face, size, size, xResolution, yResolution);
}

std::uint32_t FontFace::GetLiveFaceCount() {
    return g_LiveFaces;
}

bool FontFace::IsLibraryRunning() {
    return g_Library != nullptr;
}

namespace {

// Builds the glyph frame: the larger of the bitmap and the advance wide, the larger of the line
// and the bitmap high, the coverage copied in unblended below the ascent line and clipped to the
// frame, the origin putting the frame's top at y + 1 - descent.
bool CopyBitmapToFrame(CFrame& frame, const ColorValue& colour, const FT_Bitmap& bitmap,
                       std::int32_t advance, std::int32_t left, std::int32_t top,
                       std::int32_t ascent, std::int32_t descent) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    const auto bitmapWidth = static_cast<std::int32_t>(bitmap.width);
    const auto bitmapRows = static_cast<std::int32_t>(bitmap.rows);
    // An empty bitmap with an advance of 4, as for a space, still gives a frame 4 wide, so text
    // width can be read from the frame.
    const std::int32_t width = std::max(bitmapWidth, std::max(advance, 1));
    const std::int32_t height = std::max(ascent + descent, std::max(bitmapRows, 1));
    frame.Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 32);
    // FreeType counts top upwards from the baseline: with ascent 10 and top 7 the bitmap starts at
    // row 3.
    const std::int32_t originY = ascent - top;
    for (std::int32_t row = 0; row < bitmapRows; ++row) {
        const std::int32_t y = originY + row;
        if (y < 0 || y >= height)
            continue;
        // The pitch is the signed byte step between rows and can differ from the bitmap's width.
        const unsigned char* coverage =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (std::int32_t column = 0; column < bitmapWidth; ++column) {
            // A negative left bearing loses columns: with left -1, column 0 falls at x -1 and is
            // skipped.
            const std::int32_t x = left + column;
            if (x < 0 || x >= width)
                continue;
            std::uint8_t* pixel = frame.PixelAddress(x, y);
            pixel[0] = colour.GetBlue();
            pixel[1] = colour.GetGreen();
            pixel[2] = colour.GetRed();
            pixel[3] = coverage[column];
        }
    }
    frame.SetOrigin(0, 1 - descent);
    return true;
}

}  // namespace

bool FontFace::RenderGlyph(CFrame& frame, std::uint32_t code, const ColorValue& colour) {
    FT_Face face = m_State->face;
    const FT_Error charmapError = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (charmapError != 0)
        ShowFontFatalError("Invalid charmap.\n", charmapError);
    // A character the font lacks gives index 0, the font's missing-glyph shape, and not a failure.
    // Codes above 16 bits wrap: 0x10041 looks up 0x0041.
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, code & kCharCodeMask);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0 || glyph == nullptr)
        return false;
    // The last argument frees the outline glyph once the bitmap glyph replaces it. On failure the
    // outline is still ours, hence the release below.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    const auto ascent = static_cast<std::int32_t>(metrics.ascender >> kFixedPointShift);
    // The descender is negative below the baseline. Negating before the shift rounds towards zero:
    // -200 gives 3, where shifting first would give -4.
    const auto descent = static_cast<std::int32_t>((-metrics.descender) >> kFixedPointShift);
    // The ascender belongs to the face's size, not to the glyph, so any code serves to measure it.
    if (m_Ascent == 0)
        m_Ascent = ascent;
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    // A bitmap that is not grey leaves the frame as it was; the glyph then has no size.
    (void)CopyBitmapToFrame(frame, colour, bitmapGlyph->bitmap,
                            static_cast<std::int32_t>(face->glyph->advance.x >> kFixedPointShift),
                            bitmapGlyph->left, bitmapGlyph->top, ascent, descent);
    FT_Done_Glyph(glyph);
    return true;
}

FileNameList& FontFamilyList() {
    static FileNameList list;
    return list;
}

void ListFontFamilies(FileNameList& list) {
    FileSearchSpec search;
    search.InitFiles("Resources/", "ttf");
    FileListSinkAdapter sink(list);
    (void)EnumerateFiles(sink, search, 0);
}

// Later calls return at once, so font files added after the first search do not appear in the
// shared list.
void EnumerateFontFamilies() {
    static bool done = false;
    if (done)
        return;
    ListFontFamilies(FontFamilyList());
    done = true;
}
