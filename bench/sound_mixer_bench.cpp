// The cost of one output block of the software mixer, which the audio thread pays every 23 ms:
// the channel limit's worth of sounds at other rates than the output's, with gain and pan.

#include <benchmark/benchmark.h>

#include <vector>

#include "sound/sound_mixer.h"

namespace {

constexpr int kBlockFrames = 1024;  // what the output asks for at a time

void BM_MixBlock(benchmark::State& state) {
    SoundMixer mixer;
    mixer.SetOutputFormat(SoundMixer::kOutputRate, 2);
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    for (int i = 0; i < state.range(0); ++i) {
        const WaveFormat format = MakePcmFormat(static_cast<std::uint16_t>(i % 2 + 1), 22'050, 16);
        buffers.push_back(
            mixer.CreateBuffer(format, 22'050 * format.blockAlign, BufferKind::Static));
        buffers.back()->SetPan(i * 1000 - 8000);
        buffers.back()->SetVolume(-i * 100);
        buffers.back()->SetFrequency(22'050 + i * 500);
        buffers.back()->Play(true);
    }
    std::vector<std::int16_t> block(2 * kBlockFrames);
    for (auto _ : state) {
        mixer.Mix(std::as_writable_bytes(std::span(block)));
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames * state.range(0));
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(16);

}  // namespace
