#pragma once

// Every test process runs in a game folder of its own: a fresh temporary folder that is the
// current folder, holds the module path "<folder>/Parvel" and is removed when the tests end. The
// process's home, config and data homes point into it too, so that no test reads or writes the
// files of the person running the tests. Each test finds the folder as the set-ups left it: what
// a test adds below it is removed when the test ends, so no test sees another's files, whatever
// the order. These functions put files there and fetch the project's test data.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fixtures {

// The absolute path of this process's game folder, ending with "/".
const std::string& GetGameFolder();
// The game folder joined with a relative path.
std::string GetGamePath(std::string_view relative);

// Writes a file below the game folder, creating its folders.
[[nodiscard]] bool WriteGameFile(std::string_view relative, std::string_view content);
[[nodiscard]] std::optional<std::string> ReadGameFile(std::string_view relative);

// A path below tests/support of the source tree, where fixtures live.
std::string GetTestDataPath(std::string_view relative);
// Copies a file or a whole folder of test data to a relative path in the game folder.
[[nodiscard]] bool CopyTestData(std::string_view source, std::string_view relativeTarget);

// Keeps the values of some environment variables and puts them back when it goes, for tests that
// change them.
class SavedEnvironment {
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names);
    ~SavedEnvironment();
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

// Made by main() before any test runs; not for tests to call.
[[nodiscard]] bool CreateGameFolder();
// Removes the folder; only the process that made it does, never a child forked from it.
void RemoveGameFolder();

// main() calls these around each test: the first notes what the game folder holds, the second
// removes whatever was added since, and makes the game folder the current folder and
// "<folder>/Parvel" the module path again.
void NoteGameFolderContents();
void RemoveAddedGameFiles();

}  // namespace fixtures
