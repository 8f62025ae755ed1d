// Every test program from the frames layer up starts with the pixel tables and the blit types
// in place, as the engine's start-up leaves them: the class walk resets every reflected class to
// its defaults, and a property that names a blit type needs the list to hold it.

#include <gtest/gtest.h>

#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"

namespace {

class DrawingEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (!ArePixelTablesBuilt())
            BuildPixelTables();
        if (GetBlitTypeList().GetCount() == 0)
            RegisterBlitTypes();
    }
};

[[maybe_unused]] testing::Environment* const s_Environment =
    testing::AddGlobalTestEnvironment(new DrawingEnvironment);

}  // namespace
