/*
 * Gives the test process a temporary folder to live in, clears it between tests and deletes it at
 * the end. CreateGameFolder has to run first, because the other functions build their paths on the
 * folder name it stores. Around each test, NoteGameFolderContents records the paths present and
 * RemoveAddedGameFiles deletes those that are new. The name, the owning process and the recorded
 * paths are kept in function-local statics shared by these functions.
 */
#include "support/game_folder.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "platform/atomic_file_writer.h"
#include "platform/file_system.h"
#include "platform/key_store.h"
#include "platform/module_path.h"

namespace fixtures {
namespace {

// Empty until the folder is made and again once it is removed. It ends with "/", so paths are
// joined by plain appending.
std::string& Folder() {
    static std::string folder;
    return folder;
}

// The process that made the game folder; death tests fork children that share it.
pid_t& FolderOwner() {
    static pid_t owner = 0;
    return owner;
}

// Every path below the game folder when the running test started.
std::unordered_set<std::string>& NotedContents() {
    static std::unordered_set<std::string> contents;
    return contents;
}

// Adds to the rights already there and does not follow a symbolic link, whose target may lie
// outside the game folder. Errors are dropped; the removal that follows is still tried.
void AddOwnerRights(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_all,
        std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, error);
}

// Read-only entries would stop the removal of their folder's contents.
void MakeWritable(const std::filesystem::path& path) {
    // The folder itself comes first, since it cannot be listed without the right to read it.
    AddOwnerRights(path);
    std::error_code error;
    // The iterator enters a folder only when it is advanced, after the loop body has added the
    // rights needed to list it.
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        AddOwnerRights(it->path());
}

// The folders below the game folder that stand in for the user's own.
constexpr std::string_view kHomeFolder = "home";
// These two are the usual XDG defaults below the home folder, so code that reads the variables and
// code that falls back on HOME reach the same place.
constexpr std::string_view kConfigHomeFolder = "home/.config";
constexpr std::string_view kDataHomeFolder = "home/.local/share";
constexpr std::string_view kModuleName = "Parvel";

}  // namespace

const std::string& GetGameFolder() {
    return Folder();
}

// The relative path must not start with "/"; an empty one gives the folder itself.
std::string GetGamePath(std::string_view relative) {
    return Folder() + std::string(relative);
}

bool WriteGameFile(std::string_view relative, std::string_view content) {
    const std::filesystem::path path = GetGamePath(relative);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    // Nothing is written when the parent folders could not be made. The length is passed along, so
    // content may hold zero bytes.
    return !error && platform::ReplaceFileContents(path.string(), std::span(bytes, content.size()));
}

// An empty file gives an empty string; nullopt means that the read failed.
std::optional<std::string> ReadGameFile(std::string_view relative) {
    std::string content;
    if (!platform::ReadFileContents(GetGamePath(relative), content))
        return std::nullopt;
    return content;
}

std::string GetTestDataPath(std::string_view relative) {
    return std::string(PARVEL_TEST_SUPPORT_DIR "/") + std::string(relative);
}

bool CopyTestData(std::string_view source, std::string_view relativeTarget) {
    const std::filesystem::path target = GetGamePath(relativeTarget);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return false;
    // Copying a folder merges it into the target: files of the same name are replaced and others
    // already there stay.
    std::filesystem::copy(GetTestDataPath(source), target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}

SavedEnvironment::SavedEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, apart from one set to an empty string. The text is
        // copied because a later setenv may invalidate the pointer from getenv.
        m_Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
}

// A variable that was unset before is removed again rather than left empty.
SavedEnvironment::~SavedEnvironment() {
    for (const auto& [name, value] : m_Saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

bool CreateGameFolder() {
    // mkdtemp writes the unique name over the X's in place, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = platform::GetTemporaryFolder() + "parvel-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    // Stored before the steps below, which build their paths from it. With the owner also set,
    // RemoveGameFolder can clear up even if a later step fails.
    Folder() = pattern + "/";
    FolderOwner() = getpid();
    if (!platform::SetCurrentFolder(pattern))
        return false;
    platform::SetModulePath(GetGamePath(kModuleName));
    // Settings files without a folder, the launcher's game folder and anything else kept below
    // the home folder land here and go with the game folder.
    std::error_code error;
    for (std::string_view folder : {kConfigHomeFolder, kDataHomeFolder})
        std::filesystem::create_directories(GetGamePath(folder), error);
    if (error)
        return false;
    // An inherited value could lead out of the game folder.
    unsetenv("PARVEL_HOME");
    return setenv("HOME", GetGamePath(kHomeFolder).c_str(), 1) == 0 &&
           setenv("XDG_CONFIG_HOME", GetGamePath(kConfigHomeFolder).c_str(), 1) == 0 &&
           setenv("XDG_DATA_HOME", GetGamePath(kDataHomeFolder).c_str(), 1) == 0;
}

void RemoveGameFolder() {
    // A forked child holds a copy of the name but has another process id, so it leaves the folder
    // to its parent. A second call finds the name empty and does nothing.
    if (Folder().empty() || FolderOwner() != getpid())
        return;
    std::error_code error;
    // Leave the folder first: some hosts refuse to remove the current folder.
    std::filesystem::current_path(platform::GetTemporaryFolder(), error);
    MakeWritable(Folder());
    std::filesystem::remove_all(Folder(), error);
    Folder().clear();
}

void NoteGameFolderContents() {
    // The notes of the test before are dropped, so each comparison is with the latest call only.
    std::unordered_set<std::string>& contents = NotedContents();
    contents.clear();
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(Folder(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        contents.insert(it->path().string());
}

void RemoveAddedGameFiles() {
    const std::unordered_set<std::string>& contents = NotedContents();
    // Paths are gathered first and removed afterwards, because deleting entries during the walk
    // would disturb the iterator.
    std::vector<std::filesystem::path> added;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(Folder(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Only paths are compared: a noted file whose content has changed stays as it is.
        if (contents.contains(it->path().string()))
            continue;
        added.push_back(it->path());
        // An added folder goes whole.
        it.disable_recursion_pending();
    }
    for (const std::filesystem::path& path : added) {
        // Removing an entry needs write access to the folder that holds it, which a test may have
        // made read-only.
        AddOwnerRights(path.parent_path());
        MakeWritable(path);
        std::filesystem::remove_all(path, error);
    }
    (void)platform::SetCurrentFolder(Folder());
    // This also forgets the key stores, which are read again from the files that stay.
    platform::SetModulePath(Folder() + std::string(kModuleName));
}

}  // namespace fixtures
