// DString's hot paths beside std::string doing the same work: building a text piece by piece,
// formatting, and copying a shared string.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "foundation/strings/dstring.h"

namespace {

// Each DString benchmark has a std::string counterpart with the same input, so their times can be
// compared directly. The append pair starts from an empty string in every iteration, the
// formatting pair reuses one string throughout, and the copy pair makes and destroys one copy per
// iteration.
constexpr int kPieces = 64;

void DStringAppendPieces(benchmark::State& state) {
    for (auto _ : state) {
        DString text;
        for (int i = 0; i < kPieces; ++i) {
            text += "piece ";
            text.AppendInt(i);
        }
        benchmark::DoNotOptimize(text.CStr());
    }
}
BENCHMARK(DStringAppendPieces);

// Records grow to exactly what an append needs, so builders of long texts reserve first.
void DStringAppendPiecesReserved(benchmark::State& state) {
    // 16 characters a piece gives 1024, ample for the 502 written: 10 pieces of 7 characters and
    // 54 of 8.
    constexpr int kRoom = 16 * kPieces;
    for (auto _ : state) {
        DString text;
        text.Reserve(kRoom);
        for (int i = 0; i < kPieces; ++i) {
            text += "piece ";
            text.AppendInt(i);
        }
        benchmark::DoNotOptimize(text.CStr());
    }
}
BENCHMARK(DStringAppendPiecesReserved);

void StdStringAppendPieces(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < kPieces; ++i) {
            text += "piece ";
            text += std::to_string(i);
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StdStringAppendPieces);

void DStringFormat(benchmark::State& state) {
    DString text;
    int i = 0;
    for (auto _ : state) {
        text.Format("%s/%s/%s.Frame %d", "Data", "Frames", "Hero", ++i);
        benchmark::DoNotOptimize(text.CStr());
    }
}
BENCHMARK(DStringFormat);

void StdStringSnprintf(benchmark::State& state) {
    std::string text;
    int i = 0;
    for (auto _ : state) {
        // With a null buffer of size 0, snprintf only returns the length needed, without the
        // terminator.
        const int length =
            std::snprintf(nullptr, 0, "%s/%s/%s.Frame %d", "Data", "Frames", "Hero", ++i);
        text.resize(size_t(length));
        // Passes i without a second increment, so the text has the measured length; the extra 1 is
        // room for the terminator.
        std::snprintf(text.data(), size_t(length) + 1, "%s/%s/%s.Frame %d", "Data", "Frames",
                      "Hero", i);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StdStringSnprintf);

void DStringCopyShared(benchmark::State& state) {
    const DString source("Resources/PlayModes/Timed Challenge.PlayMode");
    for (auto _ : state) {
        DString copy = source;
        benchmark::DoNotOptimize(copy.CStr());
    }
}
BENCHMARK(DStringCopyShared);

void StdStringCopy(benchmark::State& state) {
    // At 44 characters the text exceeds the usual in-object buffer of std::string, so each copy
    // typically allocates.
    const std::string source("Resources/PlayModes/Timed Challenge.PlayMode");
    for (auto _ : state) {
        std::string copy = source;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(StdStringCopy);

}  // namespace
