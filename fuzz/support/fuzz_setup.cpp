/*
 * Gives a fuzz process a temporary folder to work in and turns input bytes into files there.
 * StartQuietProcess does its work once and stores the folder's path, which the scratch functions
 * put before their relative names, so it has to run before them. The handlers it installs answer
 * message boxes by default and count fatal reports.
 */
#include "support/fuzz_setup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/system/fatal_error.h"
#include "platform/atomic_file_writer.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/module_path.h"

namespace fuzzing {
namespace {

size_t g_FatalReports = 0;

std::string& Folder() {
    static std::string folder;
    return folder;
}

// Leaves the folder before deleting it, since some systems refuse to remove a working directory.
// The error-code overloads keep a failed removal from throwing during exit.
void RemoveFolder() {
    std::error_code error;
    std::filesystem::current_path(platform::GetTemporaryFolder(), error);
    std::filesystem::remove_all(Folder(), error);
}

}  // namespace

bool StartQuietProcess() {
    static const bool started = [] {
        std::string pattern = platform::GetTemporaryFolder() + "parvel-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr || !platform::SetCurrentFolder(pattern))
            std::abort();
        Folder() = pattern + "/";
        platform::SetModulePath(pattern + "/Parvel");
        // Registered after Folder() has built its static string: exit handlers and static
        // destructors run in reverse order, so the path still exists when RemoveFolder reads it.
        std::atexit(RemoveFolder);
        platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
            return platform::GetDefaultAnswer(request.buttons);
        });
        SetFatalErrorHandler([](std::string_view, std::string_view) { ++g_FatalReports; });
        return true;
    }();
    return started;
}

size_t GetFatalReportCount() {
    return g_FatalReports;
}

std::string GetScratchPath(std::string_view relative) {
    return Folder() + std::string(relative);
}

std::string WriteScratchFile(std::string_view relative, std::span<const uint8_t> bytes) {
    const std::filesystem::path path = GetScratchPath(relative);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error || !platform::ReplaceFileContents(path.string(), bytes))
        return {};
    return path.string();
}

}  // namespace fuzzing
