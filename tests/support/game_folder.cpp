#include "support/game_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_file_writer.h"
#include "platform/file_system.h"
#include "platform/key_store.h"
#include "platform/module_path.h"

namespace fixtures {
namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

const std::string& GetGameFolder() {
    return Folder();
}

std::string GetGamePath(std::string_view relative) {
    return Folder() + std::string(relative);
}

bool WriteGameFile(std::string_view relative, std::string_view content) {
    const std::filesystem::path path = GetGamePath(relative);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    return !error && platform::ReplaceFileContents(path.string(), std::span(bytes, content.size()));
}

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
    std::filesystem::copy(GetTestDataPath(source), target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}

bool CreateGameFolder() {
    std::string pattern = platform::GetTemporaryFolder() + "parvel-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    Folder() = pattern + "/";
    if (!platform::SetCurrentFolder(pattern))
        return false;
    platform::SetModulePath(pattern + "/Parvel");
    return true;
}

void RemoveGameFolder() {
    if (Folder().empty())
        return;
    std::error_code error;
    // Leave the folder first: some hosts refuse to remove the current folder.
    std::filesystem::current_path(platform::GetTemporaryFolder(), error);
    // Read-only entries would stop the removal of their folder's contents.
    for (auto it = std::filesystem::recursive_directory_iterator(Folder(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        std::filesystem::permissions(
            it->path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, error);
    std::filesystem::remove_all(Folder(), error);
    Folder().clear();
}

}  // namespace fixtures
