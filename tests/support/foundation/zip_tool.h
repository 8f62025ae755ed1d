#pragma once

// Runs the system's own zip and unzip tools on files of the game folder, so that archive tests
// read what an independent writer made and have an independent reader check what we wrote.

#include <initializer_list>
#include <string>
#include <string_view>

namespace fixtures {

// Writes each (path, content) pair below folder, then stores them with "zip -0" into
// archive (both relative to the game folder, the entries relative to folder). False on failure.
[[nodiscard]] bool MakeStoredZip(
    std::string_view archive, std::string_view folder,
    std::initializer_list<std::pair<std::string_view, std::string_view>> files);
// "unzip -t -qq" of an archive of the game folder: true when every entry tests good.
[[nodiscard]] bool UnzipTestPasses(std::string_view archive);
// The content of one entry as "unzip -p" gives it.
[[nodiscard]] std::string UnzipEntry(std::string_view archive, std::string_view entry);

}  // namespace fixtures
