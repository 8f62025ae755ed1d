// Ini files are written by players' editors as well as by the game. The first line of an input
// names the section and key to look up ("section|key"); the rest is the file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/settings/ini_file.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = fuzzing::StartQuietProcess();
    (void)started;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string_view query = input.substr(0, lineEnd);
    const size_t bar = std::min(query.find('|'), query.size());
    const std::string section(query.substr(0, bar));
    const std::string key(query.substr(std::min(bar + 1, query.size())));
    const std::span<const uint8_t> file(data + std::min(lineEnd + 1, size),
                                        size - std::min(lineEnd + 1, size));
    const std::string path = fuzzing::WriteScratchFile("fuzz.ini", file);
    if (path.empty())
        return 0;

    char buffer[64] = "default";
    GetIniString(path, section, key, buffer, sizeof buffer);
    (void)GetIniInt(path, section, key, 7);
    (void)GetIniFloat(path, section, key, 0.5f);
    (void)GetIniBool(path, section, key, false);
    // A write must keep the rest of the file readable.
    WriteIniString(path, section, key, "written");
    char again[64] = "";
    GetIniString(path, section, key, again, sizeof again);
    return 0;
}
