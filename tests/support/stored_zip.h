#pragma once

// The bytes of a stored zip archive written here, entry names exactly as given, so that a test
// can hand a reader names that no zip tool would write (ones that climb out of their folder).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fixtures {

// Local headers, data, central directory and end record, with real CRCs.
[[nodiscard]] std::string MakeStoredZipBytes(
    const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace fixtures
