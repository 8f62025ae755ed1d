// The cost of the path resolver, which every file operation pays: a path spelled as on disk, one
// spelled in another case (answered from the cached listing), and a missing file (which reads the
// folder again).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"

namespace {

constexpr int kFilesInFolder = 2000;  // about the size of the largest content folders

class ResolverFolder {
public:
    ResolverFolder() {
        std::error_code error;
        m_Root = std::filesystem::temp_directory_path(error) /
                 ("parvel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Root / "Data" / "Cache", error);
        for (int i = 0; i < kFilesInFolder; ++i)
            std::ofstream(m_Root / "Data" / "Cache" / ("Frame " + std::to_string(i) + ".FRM"));
    }
    ~ResolverFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    std::string Path(const char* relative) const { return (m_Root / relative).string(); }

private:
    std::filesystem::path m_Root;
};

const ResolverFolder& GetFolder() {
    static const ResolverFolder folder;
    return folder;
}

void Resolve(benchmark::State& state, const char* relative) {
    const std::string path = GetFolder().Path(relative);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ResolvePath(path));
}

void BM_ResolveExactSpelling(benchmark::State& state) {
    Resolve(state, "Data/Cache/Frame 1234.FRM");
}
void BM_ResolveOtherCase(benchmark::State& state) {
    Resolve(state, "data\\cache\\frame 1234.frm");
}
void BM_ResolveMissingFile(benchmark::State& state) {
    Resolve(state, "Data/Cache/Frame 99999.FRM");
}

BENCHMARK(BM_ResolveExactSpelling);
BENCHMARK(BM_ResolveOtherCase);
BENCHMARK(BM_ResolveMissingFile);

}  // namespace
