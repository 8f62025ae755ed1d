// The text reader of object files, which every content load pays: files of a growing number of
// objects, each a block of typical name-and-value lines, read from memory as a library reads
// the file it has loaded whole. Bytes per second give the reader's rate; the complexity fit
// shows whether its cost grows with the file alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/reflection/class_registration.h"

// A record with the mix of fields that props and statements have.
class CBenchRecord : public CObject {
    PARVEL_CLASS(CBenchRecord, CObject);

public:
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Layer = 0;
    uint32_t m_Mode = 0;
    uint32_t m_Flags = 0;
    double m_Speed = 0;
    int64_t m_Seed = 0;
    int32_t m_Count = 0;
};

PARVEL_REGISTER(CBenchRecord, 1.0f) {
    r.Int<&Self::m_X>("Position/X");
    r.Int<&Self::m_Y>("Position/Y");
    r.Int<&Self::m_Layer>("Position/Layer").Default(1);
    r.Enum<&Self::m_Mode>("Behaviour/Mode").Named(0, "Still").Named(1, "Drift").Named(2, "Orbit");
    r.Enum<&Self::m_Flags>("Behaviour/Flags");
    r.Double<&Self::m_Speed>("Behaviour/Speed");
    r.Int64<&Self::m_Seed>("Behaviour/Seed");
    r.Int<&Self::m_Count>("Behaviour/Count");
}

namespace {

std::string MakeFileOf(int64_t objects) {
    std::string text;
    for (int64_t i = 0; i < objects; ++i) {
        text += "CBenchRecord\r\n{\r\n";
        text += "\tX=" + std::to_string(i * 7 % 800) + "\r\n";
        text += "\tY=" + std::to_string(i * 13 % 600) + "\r\n";
        text += "\tLayer=3\r\n\tMode=Orbit\r\n\tFlags=0x00000011\r\n";
        text += "\tSpeed=12.5\r\n\tSeed=" + std::to_string(i * 7919) + "\r\n";
        text += "\t----------\r\n\tCount=" + std::to_string(i % 40) + "\r\n}\r\n";
    }
    return text;
}

void ReadObjectTextFile(benchmark::State& state) {
    const std::string text = MakeFileOf(state.range(0));
    for (auto _ : state) {
        auto bytes = std::make_unique<uint8_t[]>(text.size());
        std::memcpy(bytes.get(), text.data(), text.size());
        CObjectFileBuf file;
        if (!file.OpenMemory(std::make_unique<MemoryStream>(std::move(bytes),
                                                            static_cast<uint32_t>(text.size())),
                             kOpenRead, ObjectIdMode::kNoIds))
            state.SkipWithError("the memory file did not open");
        int64_t read = 0;
        while (std::unique_ptr<CObject> object = CreateObjectFromStream(file)) {
            benchmark::DoNotOptimize(object.get());
            ++read;
        }
        if (read != state.range(0))
            state.SkipWithError("not every object was read");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(ReadObjectTextFile)->RangeMultiplier(8)->Range(16, 16 << 9)->Complexity(benchmark::oN);
