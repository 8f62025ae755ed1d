// Compressed blocks as image caches and containers hold them: a header of sizes and a zlib
// stream, one block after another, and the compressed container opened as a file.

#include <cstdint>
#include <memory>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/open_flags.h"
#include "foundation/files/zlib_codec.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = fuzzing::StartQuietProcess();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    if (fuzzing::TakeMode(bytes, 2) == 0) {
        CFileBuf file;
        if (!fuzzing::FillMemoryFile(file, bytes))
            return 0;
        ZlibCodec codec;
        std::unique_ptr<uint8_t[]> out;
        uint32_t unpacked = 0;
        while (codec.ReadCompressed(file, out, unpacked) == CompressedBlockResult::kBlock)
            out.reset();
        return 0;
    }
    const std::string path = fuzzing::WriteScratchFile("fuzz.dat", bytes);
    CFileBuf file;
    if (path.empty() || !CFile_Open(file, path, kOpenRead | kOpenCompressed | kOpenPathAsGiven))
        return 0;
    uint8_t buffer[1024];
    while (file.Read(buffer, sizeof buffer) == sizeof buffer) {
    }
    return 0;
}
