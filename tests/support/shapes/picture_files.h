#pragma once
// Pictures that drawing tests write so that a person can look at them: a 32-bit frame becomes a
// PNG file (through netpbm). They go to the folder named by PARVEL_TEST_PICTURES when it is set,
// else into the test's game folder, which is removed when the tests end.

#include <string>
#include <string_view>

class CFrame;

namespace fixtures {

// Writes the frame's colours (alpha dropped) as "<name>.png"; answers the file's path, or an
// empty string when it could not be written.
std::string WritePicture(const CFrame& frame, std::string_view name);

}  // namespace fixtures
