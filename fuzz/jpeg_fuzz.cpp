// JPEG images through the decoder and into a frame.

#include <cstdint>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/open_flags.h"
#include "frames/frame.h"
#include "frames/images/jpeg_codec.h"
#include "frames/images/jpeg_file_io.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        BuildPixelTables();
        RegisterBlitTypes();
        SetDefaultBitDepth(24);
        return fuzzing::StartQuietProcess();
    }();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    if (fuzzing::TakeMode(bytes, 2) == 0) {
        DecodedJPEG decoded;
        (void)DecodeJPEGBytes(bytes, decoded);
        return 0;
    }
    CFileBuf file;
    if (!file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead))
        return 0;
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Seek(0);
    CFrame frame;
    (void)LoadJPEGFromFile(frame, file);
    return 0;
}
