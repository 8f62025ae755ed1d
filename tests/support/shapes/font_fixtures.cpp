#include "support/shapes/font_fixtures.h"

#include <filesystem>
#include <system_error>

#include "frames/filters/run_length_stage.h"
#include "shapes/fonts/font_face.h"
#include "support/game_folder.h"

namespace fixtures {

namespace {

// Where Debian's font packages put their files.
constexpr const char* kSystemFontFolder = "/usr/share/fonts";

}  // namespace

std::string FindSystemFont(std::string_view fileName) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(kSystemFontFolder, error);
    if (error)
        return {};
    for (const auto& entry : walk) {
        if (entry.is_regular_file(error) && entry.path().filename() == fileName)
            return entry.path().string();
    }
    return {};
}

bool InstallFont(std::string_view systemFileName, std::string_view relativeTarget) {
    const std::string source = FindSystemFont(systemFileName);
    if (source.empty())
        return false;
    const std::filesystem::path target = GetGamePath(relativeTarget);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    return std::filesystem::copy_file(source, target,
                                      std::filesystem::copy_options::overwrite_existing, error);
}

bool InstallTestFontFamilies() {
    // Folders whose names begin with "-" hold no families.
    return InstallFont("DejaVuSans.ttf", "Resources/Fonts/!default.ttf") &&
           InstallFont("DejaVuSansMono.ttf", "Resources/Mono.ttf") &&
           InstallFont("DejaVuSerif.ttf", "Resources/-Sources/Serif.ttf");
}

void FontTest::SetUpTestSuite() {
    SetDefaultBitDepth(32);
    SetRunLengthEnabled(false);
}

void FontTest::SetUp() {
    ASSERT_GE(FontFamilyList().GetCount(), 2u);
}

CFrame* BoxFont::GetGlyph(std::uint32_t code) {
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
        if (frame.PixelAddress(x, row)[3] != 0) {
            if (first < 0)
                first = x;
            last = x + 1;
        }
    }
    return {first, last};
}

}  // namespace fixtures
