// Every test program from the shapes layer up starts with font families in place, as the game's
// data provides them: the class walk resets every reflected class to its defaults, and a font's
// default family "!default.ttf" must be an item of the family list.

#include <gtest/gtest.h>

#include "shapes/fonts/font_face.h"
#include "support/shapes/font_fixtures.h"

namespace {

class FontEnvironment : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(fixtures::InstallTestFontFamilies());
        EnumerateFontFamilies();
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new FontEnvironment);

}  // namespace
