// Every test program from the shapes layer up starts with font families in place, as the game's
// data provides them: the class walk resets every reflected class to its defaults, and a font's
// default family "!default.ttf" must be an item of the family list. The drawing tables are built
// too, since fonts draw through them.

#include <gtest/gtest.h>

#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"
#include "shapes/fonts/font_face.h"
#include "support/shapes/font_fixtures.h"

namespace {

class FontEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (!ArePixelTablesBuilt())
            BuildPixelTables();
        if (GetBlitTypeList().GetCount() == 0)
            RegisterBlitTypes();
        ASSERT_TRUE(fixtures::InstallTestFontFamilies());
        EnumerateFontFamilies();
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new FontEnvironment);

}  // namespace
