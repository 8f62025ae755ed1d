/*
 * Finds folders from the environment and from the running program's place, and keeps a symbolic
 * link in the game folder aimed at the data. A caller sees failure as an empty string or as false.
 * PrepareGameFolder makes the folder first, then inspects the link, and hands over to RenewLink
 * only when the link is absent or points elsewhere.
 */
#include "platform/game_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataLinkName = "Data";

// An unset or empty variable counts as missing; the base-directory rules also ignore relative
// paths in XDG_DATA_HOME.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Works on the text of the path, so the folder need not exist yet: "/home/a/../b" gives "/home/b".
std::string Absolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? std::string() : absolute.lexically_normal().string();
}

bool RenewLink(const fs::path& link, const fs::path& target) {
    // The process id keeps two launchers that start together off each other's temporary link. It
    // lies beside the final link because a rename cannot cross file systems.
    const fs::path renewing =
        link.parent_path() / (std::string(kDataLinkName) + ".renewing." + std::to_string(getpid()));
    std::error_code error;
    // A leftover of this name would make the creation below fail.
    fs::remove(renewing, error);
    fs::create_directory_symlink(target, renewing, error);
    if (!error)
        fs::rename(renewing, link, error);
    if (error) {
        std::fprintf(stderr, "Cannot link %s to %s: %s\n", link.c_str(), target.c_str(),
                     error.message().c_str());
        // The message is already printed, so the error can be overwritten here.
        fs::remove(renewing, error);
        return false;
    }
    return true;
}

}  // namespace

std::string GetDefaultGameFolder() {
    if (std::string home = Variable("PARVEL_HOME"); !home.empty())
        return Absolute(home);
    // An empty path is not absolute, so this one test passes over unset and relative values alike.
    if (fs::path data = Variable("XDG_DATA_HOME"); data.is_absolute())
        return Absolute(data / "parvel");
    if (fs::path home = Variable("HOME"); !home.empty())
        return Absolute(home / ".local/share/parvel");
    return "";
}

bool PrepareGameFolder(std::string_view folder, std::string_view dataFolder) {
    const fs::path root(folder);
    std::error_code error;
    fs::create_directories(root, error);
    if (error || !fs::is_directory(root)) {
        std::fprintf(stderr, "Cannot make the game folder %s: %s\n", root.c_str(),
                     error ? error.message().c_str() : "a file of that name is in the way");
        return false;
    }
    const fs::path link = root / kDataLinkName;
    // Looks at the link itself and does not follow it, so a link whose target is gone still counts
    // as a link and gets renewed.
    const fs::file_status status = fs::symlink_status(link, error);
    if (fs::exists(status) && !fs::is_symlink(status))
        return true;
    const fs::path target = Absolute(fs::path(dataFolder));
    // A link that already points there needs nothing, not even a folder that may be written.
    if (fs::is_symlink(status) && fs::read_symlink(link, error) == target && !error)
        return true;
    return RenewLink(link, target);
}

std::string FindBesideProgram(std::initializer_list<std::string_view> candidates) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    for (std::string_view candidate : candidates) {
        // From "/opt/game/bin/run" the candidate "../share" gives "/opt/game/share".
        const fs::path folder = (program.parent_path() / candidate).lexically_normal();
        if (fs::is_directory(folder, error))
            return folder.string();
    }
    return "";
}

}  // namespace platform
