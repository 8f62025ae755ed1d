// Fixtures of the font tests: TrueType files from the system's fonts copied into the game folder
// as font families, and a font whose glyphs are solid boxes of chosen widths, for layout tests
// that count pixels exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "frames/frame.h"
#include "shapes/fonts/font.h"

namespace fixtures {

// The path of a file of the system's font package found by its file name, or empty.
std::string FindSystemFont(std::string_view fileName);
// Copies the system font to a path below the game folder; false when it cannot be had.
[[nodiscard]] bool InstallFont(std::string_view systemFileName, std::string_view relativeTarget);

// Installs a proportional family as "Resources/Fonts/!default.ttf" and a fixed-pitch one as
// "Resources/Mono.ttf". Every test program from this layer up does so, then lists the families,
// before its tests run.
[[nodiscard]] bool InstallTestFontFamilies();

// Keeps glyphs as plain 32-bit frames, so that tests read their pixels.
class FontTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
};

// A font whose glyph for every code is a solid white box, 5 pixels wide unless set otherwise,
// 8 pixels high, origin (0, 0). It opens no face.
class BoxFont : public CFont {
public:
    static constexpr std::uint32_t kDefaultWidth = 5;
    static constexpr std::uint32_t kBoxHeight = 8;

    void SetWidth(std::uint32_t code, std::uint32_t width) { m_Widths[code] = width; }
    CFrame* GetGlyph(std::uint32_t code) override;

private:
    std::map<std::uint32_t, std::uint32_t> m_Widths;
    std::map<std::uint32_t, std::unique_ptr<CFrame>> m_Boxes;
};

// The columns of a 32-bit frame's row whose alpha is not 0: first and one past the last, or
// (-1, -1) when there are none.
std::pair<std::int32_t, std::int32_t> InkedColumns(const CFrame& frame, std::int32_t row);

}  // namespace fixtures
