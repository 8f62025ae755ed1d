/*
 * Finds fonts by asking the system's package manager for the files of one package, then copies the
 * wanted ones into the game folder under the names the tests expect. The listing is fetched once
 * and shared by all lookups; when it cannot be had it is empty, so lookups find nothing and
 * installs answer false. The box font needs none of this and makes its glyphs itself on demand.
 */
#include "support/shapes/font_fixtures.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "frames/filters/run_length_stage.h"
#include "platform/process.h"
#include "shapes/fonts/font_face.h"
#include "support/game_folder.h"

namespace fixtures {

namespace {

// The package that every font test takes its families from.
constexpr const char* kFontPackage = "fonts-dejavu-core";
constexpr const char* kPackageListing = "font-package-files.txt";

// The files of the font package, one a line, as the package manager lists them (asked once).
const std::string& ListFontPackage() {
    static const std::string listing = [] {
        // The second "sh" becomes $0, so the package is $1 and the output path $2. Passed as
        // quoted arguments, a path with spaces stays whole.
        const std::vector<std::string> arguments = {
            "sh", "-c",         "dpkg -L \"$1\" > \"$2\"",
            "sh", kFontPackage, GetGamePath(kPackageListing)};
        platform::Process process;
        if (!process.Start(arguments, platform::ProcessOptions{}))
            return std::string();
        process.Wait();
        const std::optional<std::string> read = ReadGameFile(kPackageListing);
        // The shell creates the output file even when dpkg fails, so the exit code decides as well
        // as the file.
        return process.GetExitCode() == 0 && read ? *read : std::string();
    }();
    return listing;
}

}  // namespace

std::string FindSystemFont(std::string_view fileName) {
    std::istringstream lines(ListFontPackage());
    for (std::string line; std::getline(lines, line);) {
        if (std::filesystem::path(line).filename() == fileName)
            return line;
    }
    return {};
}

bool InstallFont(std::string_view systemFileName, std::string_view relativeTarget) {
    const std::string source = FindSystemFont(systemFileName);
    if (source.empty())
        return false;
    const std::filesystem::path target = GetGamePath(relativeTarget);
    std::error_code error;
    // A failure here needs no check of its own: without the folder the copy below fails and
    // answers false.
    std::filesystem::create_directories(target.parent_path(), error);
    return std::filesystem::copy_file(source, target,
                                      std::filesystem::copy_options::overwrite_existing, error);
}

bool InstallTestFontFamilies() {
    return InstallFont("DejaVuSans.ttf", "Resources/Fonts/!default.ttf") &&
           InstallFont("DejaVuSansMono.ttf", "Resources/Mono.ttf");
}

void FontTest::SetUpTestSuite() {
    SetDefaultBitDepth(32);
    SetRunLengthEnabled(false);
}

void FontTest::SetUp() {
    ASSERT_GE(FontFamilyList().GetCount(), 2u);
}

CFrame* BoxFont::GetGlyph(std::uint32_t code) {
    // The lookup adds an empty slot for a new code, filled below. A box keeps the width it was
    // made with, so widths must be set before the code's first request. The font owns the frame.
    std::unique_ptr<CFrame>& box = m_Boxes[code];
    if (box == nullptr) {
        const auto found = m_Widths.find(code);
        const std::uint32_t width = found != m_Widths.end() ? found->second : kDefaultWidth;
        box = std::make_unique<CFrame>();
        box->Create(width, kBoxHeight, 32);
        box->Fill(ColorValue(255, 255, 255, 255));
    }
    return box.get();
}

std::pair<std::int32_t, std::int32_t> InkedColumns(const CFrame& frame, std::int32_t row) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.GetWidth()); ++x) {
        // Byte 3 of a pixel is its alpha.
        if (frame.PixelAddress(x, row)[3] != 0) {
            if (first < 0)
                first = x;
            // One past the column, so ink in columns 2 and 4 gives (2, 5); the gap at 3 does not
            // show.
            last = x + 1;
        }
    }
    return {first, last};
}

}  // namespace fixtures
