// Every test program from the frames layer up starts with the pixel tables built and the blit
// types registered, as the engine's start-up leaves them: frame classes name blit types in their
// defaults, so the walk over every class needs the list filled.

#include <gtest/gtest.h>

#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"

namespace {

class DrawingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
    }
};

// Enlisted before main; gtest runs it before the first test.
[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new DrawingEnvironment);

}  // namespace
