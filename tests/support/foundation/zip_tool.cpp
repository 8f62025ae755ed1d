/*
 * Writes the files to pack, then starts the command-line tools and judges them by their exit code.
 * Run is the common path: it starts a hidden process in a folder of the game folder and waits for
 * it to end.
 */
#include "support/foundation/zip_tool.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/process.h"
#include "support/game_folder.h"

namespace fixtures {
namespace {

bool Run(std::vector<std::string> arguments, std::string_view folder) {
    platform::Process process;
    platform::ProcessOptions options;
    options.workingFolder = GetGamePath(folder);
    options.hidden = true;
    if (!process.Start(arguments, options))
        return false;
    process.Wait();
    return process.GetExitCode() == 0;
}

}  // namespace

bool MakeStoredZip(std::string_view archive, std::string_view folder,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> files) {
    // An archive that already exists is not removed, and zip would add to it.
    std::vector<std::string> arguments = {"zip", "-0", "-q", GetGamePath(archive)};
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(GetGamePath(archive)).parent_path(),
                                        error);
    const std::string base = folder.empty() ? std::string() : std::string(folder) + "/";
    // With folder "in", the path "a/b.txt" is written to "in/a/b.txt" but passed to zip as
    // "a/b.txt", because zip runs inside the folder.
    for (const auto& [path, content] : files) {
        if (!WriteGameFile(base + std::string(path), content))
            return false;
        arguments.emplace_back(path);
    }
    return Run(arguments, folder);
}

bool UnzipTestPasses(std::string_view archive) {
    return Run({"unzip", "-t", "-qq", GetGamePath(archive)}, "");
}

std::string UnzipEntry(std::string_view archive, std::string_view entry) {
    const std::string output = GetGamePath("unzipped.out");
    std::remove(output.c_str());
    // The names travel as quoted shell parameters, so spaces in them do not split. Failure gives
    // an empty string, just as an empty entry does.
    if (!Run({"sh", "-c", "unzip -p \"$0\" \"$1\" > \"$2\"", GetGamePath(archive),
              std::string(entry), output},
             ""))
        return {};
    std::FILE* file = std::fopen(output.c_str(), "rb");
    std::string content;
    if (file == nullptr)
        return content;
    char buffer[4096];
    // Appending by count keeps zero bytes; 10000 bytes arrive as 4096, 4096 and 1808.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        content.append(buffer, got);
    std::fclose(file);
    return content;
}

}  // namespace fixtures
