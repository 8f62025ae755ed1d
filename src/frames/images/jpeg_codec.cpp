#include "frames/images/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

// The library's headers expect the standard C declarations above them.
#include <jerror.h>
#include <jpeglib.h>

#include "foundation/files/file_buf.h"

// Control leaves the library by longjmp from the error exit back to the function that set the
// recovery point. No object with a destructor may be alive in the frames it jumps over, so the
// functions below that call the library hold only plain values and free by hand.

namespace {

constexpr std::size_t kChunkBytes = 4096;
// Decoded images are addressed with 32-bit sizes throughout the frame code.
constexpr std::uint64_t kLargestImageBytes = std::numeric_limits<std::int32_t>::max();
// A sequential image spends at least two bits on each 8 x 8 block of each component, so even a
// flat one expands a few hundred times; a header that claims far more than its bytes could hold
// would only reserve memory for the supplied end to fill.
constexpr std::uint64_t kMostExpansion = 8192;
constexpr int kGreyComponents = 1;
constexpr int kColourComponents = 3;

struct RecoveringErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JPEGErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<RecoveringErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->recovery, 1);
}

// Warnings are not shown.
void JPEGIgnoreMessage(j_common_ptr) {}

void InstallErrorManager(RecoveringErrorManager& errors, jpeg_error_mgr*& slot) {
    slot = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = JPEGErrorExit;
    errors.standard.output_message = JPEGIgnoreMessage;
    errors.message[0] = 0;
}

// The source manager over bytes in memory, handed out in chunks.
struct JPEGMemorySource {
    jpeg_source_mgr manager;
    const std::uint8_t* data;
    std::size_t remaining;
    JOCTET* chunk;
    bool atStartOfFile;
};

const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr info) {
    reinterpret_cast<JPEGMemorySource*>(info->src)->atStartOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    if (source->remaining == 0) {
        if (source->atStartOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = kEndOfImage;
        source->manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    const std::size_t n = std::min(kChunkBytes, source->remaining);
    std::memcpy(source->chunk, source->data, n);
    source->data += n;
    source->remaining -= n;
    source->manager.next_input_byte = source->chunk;
    source->manager.bytes_in_buffer = n;
    source->atStartOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* manager = info->src;
    auto n = static_cast<std::size_t>(count);
    while (n > manager->bytes_in_buffer) {
        n -= manager->bytes_in_buffer;
        (void)FillInputBuffer(info);
    }
    manager->next_input_byte += n;
    manager->bytes_in_buffer -= n;
}

void TermSource(j_decompress_ptr) {}

void UseMemorySource(j_decompress_ptr info, const std::uint8_t* data, std::size_t size) {
    if (info->src == nullptr) {
        auto* source = static_cast<JPEGMemorySource*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JPEGMemorySource)));
        source->chunk = static_cast<JOCTET*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kChunkBytes));
        info->src = &source->manager;
    }
    auto* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillInputBuffer;
    source->manager.skip_input_data = SkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->data = data;
    source->remaining = size;
}

// Stores one scan line as blue, green, red.
void StoreScanLine(const JSAMPLE* samples, int components, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        if (components == kGreyComponents) {
            out[0] = out[1] = out[2] = samples[x];
        } else {
            const JSAMPLE* rgb = samples + std::size_t{x} * kColourComponents;
            out[0] = rgb[2];
            out[1] = rgb[1];
            out[2] = rgb[0];
        }
    }
}

// Holds only plain values: see the note at the top.
std::uint8_t* DecodeWithRecovery(const std::uint8_t* data, std::size_t size, std::uint32_t& width,
                                 std::uint32_t& height) {
    jpeg_decompress_struct info;
    RecoveringErrorManager errors;
    std::uint8_t* volatile output = nullptr;
    InstallErrorManager(errors, info.err);
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&info);
        delete[] output;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.src = nullptr;
    UseMemorySource(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Checked before the decoder starts, since a multi-scan image reserves its whole size then.
    const std::uint64_t claimed = std::uint64_t{info.image_width} * info.image_height * 3;
    if (claimed > kLargestImageBytes || claimed > std::uint64_t{size} * kMostExpansion) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    if (info.jpeg_color_space != JCS_GRAYSCALE)
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    const std::uint64_t bytes = std::uint64_t{info.output_width} * info.output_height * 3;
    if ((components != kGreyComponents && components != kColourComponents) || bytes == 0 ||
        bytes > kLargestImageBytes || bytes > std::uint64_t{size} * kMostExpansion) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    output = new (std::nothrow) std::uint8_t[bytes];
    if (output == nullptr) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    width = info.output_width;
    height = info.output_height;
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * components, 1);
    while (info.output_scanline < info.output_height) {
        const std::uint32_t y = info.output_scanline;
        jpeg_read_scanlines(&info, line, 1);
        StoreScanLine(line[0], components, width, output + std::size_t{y} * width * 3);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return output;
}

// The destination manager that writes through a file object.
struct JPEGFileDestination {
    jpeg_destination_mgr manager;
    CFileBuf* file;
    JOCTET buffer[kChunkBytes];
};

void InitDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<JPEGFileDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kChunkBytes;
}

// Writes n bytes of the buffer; a short write stops the encoder.
void JPEGWriteToFile(j_compress_ptr info, std::size_t n) {
    auto* destination = reinterpret_cast<JPEGFileDestination*>(info->dest);
    if (destination->file->Write(destination->buffer, static_cast<std::uint32_t>(n)) != n)
        ERREXIT(info, JERR_FILE_WRITE);
}

boolean EmptyOutputBuffer(j_compress_ptr info) {
    JPEGWriteToFile(info, kChunkBytes);
    InitDestination(info);
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    JPEGWriteToFile(info, kChunkBytes - info->dest->free_in_buffer);
}

// Holds only plain values: see the note at the top.
bool EncodeWithRecovery(JPEGFileDestination& destination, const std::uint8_t* rgb,
                        std::uint32_t width, std::uint32_t height, int quality) {
    jpeg_compress_struct info;
    RecoveringErrorManager errors;
    InstallErrorManager(errors, info.err);
    if (setjmp(errors.recovery)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.manager.init_destination = InitDestination;
    destination.manager.empty_output_buffer = EmptyOutputBuffer;
    destination.manager.term_destination = TermDestination;
    info.dest = &destination.manager;
    info.image_width = width;
    info.image_height = height;
    info.input_components = kColourComponents;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = std::size_t{width} * kColourComponents;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool DecodeJPEGBytes(std::span<const std::uint8_t> data, DecodedJPEG& out) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t* pixels = DecodeWithRecovery(data.data(), data.size(), width, height);
    if (pixels == nullptr)
        return false;
    out.pixels.reset(pixels);
    out.width = width;
    out.height = height;
    return true;
}

bool DecodeJPEG(CFileBuf& file, DecodedJPEG& out) {
    const std::uint32_t position = file.Tell();
    const std::uint32_t size = file.GetSize();
    if (!file.IsOpen() || position > size)
        return false;
    std::vector<std::uint8_t> data(size - position);
    if (file.Read(data.data(), static_cast<std::uint32_t>(data.size())) != data.size())
        return false;
    return DecodeJPEGBytes(data, out);
}

bool EncodeJPEG(CFileBuf& file, const std::uint8_t* rgb, std::uint32_t width, std::uint32_t height,
                int quality) {
    if (rgb == nullptr || width == 0 || height == 0 || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION)
        return false;
    auto destination = std::make_unique<JPEGFileDestination>();
    destination->file = &file;
    return EncodeWithRecovery(*destination, rgb, width, height, quality);
}
