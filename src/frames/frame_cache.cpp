// The ".Frame" cache file and its lossless image body: four quantised, delta-coded planes in one
// compressed block. The reader checks every size against the width and height before it takes
// the pixels, because caches are files and files get damaged.

#include "frames/frame_cache.h"

#include <emmintrin.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/zlib_codec.h"
#include "frames/frame.h"
#include "frames/images/jpeg_codec.h"
#include "frames/images/jpeg_file_io.h"
#include "pixels/normal_blit_type.h"
#include "pixels/pixel_access.h"

namespace {

constexpr std::uint32_t kCacheBits = 32;
constexpr std::uint32_t kPlaneCount = 4;
// The plane order of the stored form, against the byte order of a 32-bit pixel.
constexpr int kPlaneByte[kPlaneCount] = {kRedByte, kGreenByte, kBlueByte, kAlphaByte};
// CFrame keeps its width and height in 16-bit fields, so a larger side read from a file could not
// be stored and has to be refused.
constexpr std::uint32_t kMaxSide = 0xffff;

constexpr double kJpegMarginFactor = static_cast<double>(1.0526316f);
constexpr double kJpegMarginBytes = 200;
// A JPEG that could not be made counts as this many bytes, so it is never chosen.
constexpr std::uint32_t kFailedBodySize = 2'147'483'647;

// A CFileBuf over a new memory stream, whose bytes are read back afterwards.
struct MemoryFile {
    CFileBuf file;
    MemoryStream* stream = nullptr;

    // The file takes ownership of the stream; the raw pointer is taken before the move and stays
    // usable only while the file holds the stream.
    MemoryFile() {
        auto owned = std::make_unique<MemoryStream>();
        stream = owned.get();
        static_cast<void>(file.AttachStream(std::move(owned), 0));
    }
    std::uint32_t Size() const { return stream->GetSize(); }
    const std::uint8_t* Bytes() const { return stream->GetData(); }
};

bool WriteAll(CFileBuf& file, const MemoryFile& body) {
    return file.Write(body.Bytes(), body.Size()) == body.Size();
}

// Both sides come from 16-bit fields, so the product is at most 65535 x 65535 = 4,294,836,225 and
// fits 32 bits.
std::uint32_t PixelCount(const CFrame& frame) {
    return frame.GetWidth() * frame.GetHeight();
}

// The channel of every pixel, in pixel order.
void ExtractPlane(const CFrame& frame, int byte, std::uint8_t* plane) {
    std::uint32_t i = 0;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        // Rows are addressed one by one while the output is packed, so the plane has no gaps
        // whatever the frame's row layout.
        const std::uint8_t* row = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            plane[i++] = row[4 * x + byte];
    }
}

// Writes the alpha that follows a JPEG image. Quantising must come before delta coding, since it
// works on real alpha values and not on differences. No sizes are stored; the reader checks the
// plane against the size of the decoded image.
bool WriteAlphaBlock(const CFrame& frame, CFileBuf& file) {
    const std::uint32_t n = PixelCount(frame);
    auto alpha = std::make_unique<std::uint8_t[]>(n);
    ExtractPlane(frame, kAlphaByte, alpha.get());
    QuantiseAlphaPlane({alpha.get(), n}, kCacheAlphaStep);
    DeltaCodeBytes({alpha.get(), n});
    ZlibCodec codec;
    return codec.WriteCompressed(file, alpha.get(), n, kCacheCompressionLevel);
}

// A u32 that must be there in full.
bool ReadWord(CFileBuf& file, std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (file.Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    // Lowest byte first: 0x40 0x01 0x00 0x00 gives 320. The top byte is widened to unsigned before
    // its shift, because a promoted int would shift into its sign bit. After a short read the
    // value is left untouched.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
    return true;
}

// Mirrors EncodeFramePlanes: the compressed planes come first and the width and height after them,
// so the sizes can only be checked once the block is unpacked. A 2 x 3 image needs exactly 24
// plane bytes; the comparison is made in 64 bits because four planes of the largest size exceed
// 32.
bool ReadLossless(CFrame& frame, CFileBuf& file) {
    ZlibCodec codec;
    std::unique_ptr<std::uint8_t[]> planes;
    std::uint32_t size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (codec.ReadCompressed(file, planes, size) != CompressedBlockResult::kBlock ||
        !ReadWord(file, width) || !ReadWord(file, height))
        return false;
    // The planes must describe exactly width x height pixels.
    if (width > kMaxSide || height > kMaxSide ||
        std::uint64_t{size} != std::uint64_t{kPlaneCount} * width * height)
        return false;
    const std::uint32_t n = width * height;
    frame.Create(width, height, kCacheBits);
    // A zero-sized image is a valid result. It has no pixel block, so it must be accepted before
    // the null test below, which stands for a failed creation.
    if (n == 0)
        return true;
    if (!frame.GetPixels())
        return false;
    InterleaveDeltaPlanes(planes.get(), n, frame.GetPixels());
    return true;
}

}  // namespace

DString GetFrameCachePath(std::string_view folder, std::string_view name) {
    DString path;
    // The views need not end in a zero byte, which %s requires, hence the temporary strings.
    // Folder "ui" and name "ok" give "ui/ok.Frame" below the cache folder.
    path.Format("%s/%s/%s.Frame", GetCacheFolderName(), std::string(folder).c_str(),
                std::string(name).c_str());
    return path;
}

DString GetFrameDescriptionPath(std::string_view folder, std::string_view name) {
    DString path;
    // The explicit lengths let the views be formatted without copies. This path is not below the
    // cache folder.
    path.Format("%.*s/%.*s.txt", static_cast<int>(folder.size()), folder.data(),
                static_cast<int>(name.size()), name.data());
    return path;
}

const char* GetFrameFileExtension() {
    // The compression setting takes precedence over the depth; without it, a depth other than the
    // four listed gives an empty extension.
    if (GetFrameBuildSettings().compression)
        return "FRAME";
    switch (GetDefaultBitDepth()) {
    case 8:
        return "frm";
    case 16:
        return "frm16";
    case 24:
        return "frm24";
    case 32:
        return "frm32";
    default:
        return "";
    }
}

// Coarser alpha makes longer runs of equal values and so of zero deltas. After the first byte, a
// step of 8 turns 251 to 255 into 255, 100 into 96 and 1 to 7 into 8, while 0 stays 0: faint
// pixels never vanish and nearly opaque ones become opaque. The step must not be 0, as it is a
// divisor.
void QuantiseAlphaPlane(std::span<std::uint8_t> plane, std::uint32_t step) {
    const std::uint32_t opaqueFrom = 255 - step / 2;
    for (std::size_t i = 1; i < plane.size(); ++i) {
        std::uint32_t a = plane[i];
        if (a >= opaqueFrom)
            a = 255;
        else if (a != 0)
            a = std::max(a / step * step, step);
        plane[i] = static_cast<std::uint8_t>(a);
    }
}

// Runs from the end so that the left neighbour still has its original value when it is subtracted.
// The first byte stays as it is: 10, 12, 9 becomes 10, 2, 253, the last difference wrapping modulo
// 256. Empty and one-byte planes are left alone.
void DeltaCodeBytes(std::span<std::uint8_t> plane) {
    for (std::size_t i = plane.size(); i-- > 1;)
        plane[i] = static_cast<std::uint8_t>(plane[i] - plane[i - 1]);
}

// Must run forwards, because each sum needs the neighbour already restored: 10, 2, 253 gives back
// 10, 12, 9.
void UndoByteDeltas(std::span<std::uint8_t> plane) {
    for (std::size_t i = 1; i < plane.size(); ++i)
        plane[i] = static_cast<std::uint8_t>(plane[i] + plane[i - 1]);
}

namespace {

// The running sum of the 16 bytes (mod 256), each lane the sum of itself and those before it.
__m128i PrefixSumBytes(__m128i v) {
    // Each shift moves the bytes to higher lanes and fills with zeros, so the sums span 2, 4, 8
    // and then 16 lanes. Sixteen ones become 1, 2, 2, 2..., then 1, 2, 3, 4, 4..., and end as 1 to
    // 16.
    v = _mm_add_epi8(v, _mm_slli_si128(v, 1));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 2));
    v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
    return _mm_add_epi8(v, _mm_slli_si128(v, 8));
}

std::uint8_t LastByte(__m128i v) {
    // SSE2 can only extract 16-bit words; byte 15 is the upper half of word 7.
    return static_cast<std::uint8_t>(_mm_extract_epi16(v, 7) >> 8);
}

}  // namespace

void InterleaveDeltaPlanes(const std::uint8_t* planes, std::uint32_t n, std::uint8_t* pixels) {
    InterleaveDeltaPlanes(planes, n, pixels, 0, n);
}

// Restores pixels from up to but not including to. Slices must be done in ascending order on the
// same packed pixel buffer, since a slice takes its starting values from the pixel before it. Here
// n is the pixel count of the whole image, not of the slice, because it locates the planes.
void InterleaveDeltaPlanes(const std::uint8_t* planes, std::uint32_t n, std::uint8_t* pixels,
                           std::uint32_t from, std::uint32_t to) {
    // The unpack instructions below fix the byte order by their operands and do not consult the
    // constants, so a different pixel layout has to stop the build.
    static_assert(
        kPlaneByte[0] == 2 && kPlaneByte[1] == 1 && kPlaneByte[2] == 0 && kPlaneByte[3] == 3,
        "the pixel's bytes are blue, green, red, alpha");
    const std::uint8_t* red = planes;
    const std::uint8_t* green = planes + n;
    const std::uint8_t* blue = planes + 2 * std::size_t{n};
    const std::uint8_t* alpha = planes + 3 * std::size_t{n};
    // The value before the first pixel is 0, so its delta is its value; a later slice goes on
    // from the pixel before it.
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    // No running values have to be kept between calls: a slice from pixel 5 reads them back from
    // bytes 16 to 19.
    if (from > 0) {
        const std::uint8_t* before = pixels + 4 * (std::size_t{from} - 1);
        r = before[kRedByte];
        g = before[kGreenByte];
        b = before[kBlueByte];
        a = before[kAlphaByte];
    }
    std::uint32_t i = from;
    // Whole groups of 16 go through the vector path and the rest through the scalar loop: 35
    // pixels take two rounds here and three below. Loads and stores are unaligned because neither
    // the planes nor a slice's start need fall on 16 bytes.
    for (; i + 16 <= to; i += 16) {
        const __m128i rv =
            _mm_add_epi8(PrefixSumBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(red + i))),
                         _mm_set1_epi8(static_cast<char>(r)));
        const __m128i gv = _mm_add_epi8(
            PrefixSumBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(green + i))),
            _mm_set1_epi8(static_cast<char>(g)));
        const __m128i bv = _mm_add_epi8(
            PrefixSumBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + i))),
            _mm_set1_epi8(static_cast<char>(b)));
        const __m128i av = _mm_add_epi8(
            PrefixSumBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i))),
            _mm_set1_epi8(static_cast<char>(a)));
        // The last lane is the channel value of the 16th pixel, which the next group or the scalar
        // loop adds to its own sums.
        r = LastByte(rv);
        g = LastByte(gv);
        b = LastByte(bv);
        a = LastByte(av);
        // Pairing blue with green and red with alpha, then interleaving those pairs as 16-bit
        // units, yields blue, green, red, alpha. Each of the four stores holds four pixels.
        const __m128i bgLow = _mm_unpacklo_epi8(bv, gv);
        const __m128i bgHigh = _mm_unpackhi_epi8(bv, gv);
        const __m128i raLow = _mm_unpacklo_epi8(rv, av);
        const __m128i raHigh = _mm_unpackhi_epi8(rv, av);
        auto* out = reinterpret_cast<__m128i*>(pixels + 4 * std::size_t{i});
        _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    for (; i < to; ++i) {
        r = static_cast<std::uint8_t>(r + red[i]);
        g = static_cast<std::uint8_t>(g + green[i]);
        b = static_cast<std::uint8_t>(b + blue[i]);
        a = static_cast<std::uint8_t>(a + alpha[i]);
        std::uint8_t* pixel = pixels + 4 * std::size_t{i};
        pixel[kBlueByte] = b;
        pixel[kGreenByte] = g;
        pixel[kRedByte] = r;
        pixel[kAlphaByte] = a;
    }
}

namespace {

// The shares of a body read in pieces: about a third of a millisecond each for a whole screen.
constexpr std::uint32_t kExpandShareBytes = 256 * 1024;
constexpr std::uint32_t kInterleaveSharePixels = 128 * 1024;

}  // namespace

FrameCacheBodyReading::FrameCacheBodyReading() = default;
FrameCacheBodyReading::~FrameCacheBodyReading() = default;

// Reads the headers of a lossless body and leaves the unpacking to Step. The stage is set to
// failed first, so that each early return leaves the object refusing to step. A JPEG body is
// refused with its form byte already consumed, so another reader has to start again from the
// body's beginning.
bool FrameCacheBodyReading::Begin(CFileBuf& file) {
    m_Stage = Stage::kFailed;
    std::uint8_t form = 0;
    if (file.Read(&form, 1) != 1 || form == static_cast<std::uint8_t>(FrameCacheForm::kJpeg))
        return false;
    m_Expansion = std::make_unique<ZlibBlockExpansion>();
    if (m_Expansion->Begin(file) != CompressedBlockResult::kBlock || !ReadWord(file, m_Width) ||
        !ReadWord(file, m_Height))
        return false;
    // The planes must describe exactly width x height pixels.
    if (m_Width > kMaxSide || m_Height > kMaxSide ||
        std::uint64_t{m_Expansion->GetUnpackedSize()} !=
            std::uint64_t{kPlaneCount} * m_Width * m_Height)
        return false;
    m_Stage = Stage::kExpand;
    return true;
}

// Does one share of the work per call. True means only that nothing has failed, not that the frame
// is ready; callers go on until IsDone. Calls after completion do nothing, and calls after a
// failure keep answering false.
bool FrameCacheBodyReading::Step() {
    switch (m_Stage) {
    case Stage::kExpand:
        if (!m_Expansion->Expand(kExpandShareBytes)) {
            m_Stage = Stage::kFailed;
        } else if (m_Expansion->IsDone()) {
            // The unpacked bytes are taken out before the expansion object is released; they are
            // needed until the last pixel is interleaved.
            m_Planes = m_Expansion->TakeBytes();
            m_Expansion.reset();
            m_Stage = Stage::kCreate;
        }
        break;
    case Stage::kCreate:
        m_Frame = std::make_unique<CFrame>();
        m_Frame->Create(m_Width, m_Height, kCacheBits);
        // Begin has limited both sides to 65535, so the product cannot wrap. With no pixels there
        // is nothing to interleave, and the missing pixel block is not a failure.
        if (m_Width * m_Height == 0)
            m_Stage = Stage::kDone;
        else
            m_Stage = m_Frame->GetPixels() ? Stage::kInterleave : Stage::kFailed;
        break;
    case Stage::kInterleave: {
        const std::uint32_t n = m_Width * m_Height;
        // Comparing the remainder avoids a sum that could pass the 32-bit limit. An image of
        // 300,000 pixels stops at 131,072, 262,144 and 300,000, so it takes three steps.
        const std::uint32_t to =
            n - m_NextPixel > kInterleaveSharePixels ? m_NextPixel + kInterleaveSharePixels : n;
        InterleaveDeltaPlanes(m_Planes.get(), n, m_Frame->GetPixels(), m_NextPixel, to);
        m_NextPixel = to;
        if (m_NextPixel == n) {
            m_Planes.reset();
            m_Stage = Stage::kDone;
        }
        break;
    }
    case Stage::kDone:
        break;
    case Stage::kFailed:
        return false;
    }
    return m_Stage != Stage::kFailed;
}

std::unique_ptr<CFrame> FrameCacheBodyReading::TakeFrame() {
    // Ownership goes to the caller, so a second call gives null, as does a call before the reading
    // is done.
    return IsDone() ? std::move(m_Frame) : nullptr;
}

// Writes the form that ReadLossless and FrameCacheBodyReading expect after the form byte: one
// compressed block with the red, green, blue and alpha planes back to back, then the width and
// height.
bool EncodeFramePlanes(const CFrame& frame, CFileBuf& file) {
    const std::uint32_t n = PixelCount(frame);
    auto planes = std::make_unique<std::uint8_t[]>(std::size_t{kPlaneCount} * n);
    if (n != 0) {
        for (std::uint32_t p = 0; p < kPlaneCount; ++p)
            ExtractPlane(frame, kPlaneByte[p], planes.get() + p * n);
        // Only the alpha plane loses precision; the colour planes are stored exactly. It has to
        // happen before the deltas are formed.
        QuantiseAlphaPlane({planes.get() + 3 * n, n}, kCacheAlphaStep);
        for (std::uint32_t p = 0; p < kPlaneCount; ++p)
            DeltaCodeBytes({planes.get() + p * n, n});
    }
    ZlibCodec codec;
    bool written =
        codec.WriteCompressed(file, planes.get(), kPlaneCount * n, kCacheCompressionLevel);
    file.WriteU32(frame.GetWidth()).WriteU32(frame.GetHeight());
    return written;
}

bool PrefersJpegBody(std::uint32_t jpegSize, std::uint32_t losslessSize) {
    // The JPEG must win by a clear margin, as it loses colour detail. At 9,000 bytes it counts as
    // 9,200 x 1.0526316, about 9,684.2, so a lossless body of 9,684 bytes is kept and one of 9,685
    // gives way. The sum is made in floating point and cannot wrap.
    return (jpegSize + kJpegMarginBytes) * kJpegMarginFactor < losslessSize;
}

bool EncodeFrameJPEG(const CFrame& frame, CFileBuf& file, std::uint32_t quality) {
    const std::uint32_t start = file.Tell();
    file.WriteU32(0);  // the length, known once the image is written
    const std::uint32_t jpegQuality =
        quality == kJpegQualityRaisedFrom ? kJpegQualityRaisedTo : quality;
    if (!WriteFrameJPEG(frame, file, static_cast<int>(jpegQuality), false))
        return false;
    // The length includes its own four bytes. With a start of 1 and an image of 5,000 bytes it is
    // 5,004, and the alpha block begins at 5,005.
    const std::uint32_t length = file.Tell() - start;
    if (!file.Seek(start))
        return false;
    file.WriteU32(length);
    // Filling in the length moved the position back, so it must return to the end of the image
    // before the alpha is written.
    return file.Seek(start + length) && WriteAlphaBlock(frame, file);
}

bool CFrame::ReadFrameCacheJpeg(CFileBuf& file) {
    const std::uint32_t start = file.Tell();
    std::uint32_t length = 0;
    // A length below 4 would wrap in the subtraction that sizes the buffer. The upper limit, the
    // bytes left from the length word on, keeps a damaged length from asking for a huge
    // allocation.
    if (!ReadWord(file, length) || length < sizeof length ||
        length > file.GetSize() - std::min(file.GetSize(), start))
        return false;
    std::vector<std::uint8_t> bytes(length - sizeof length);
    DecodedJPEG image;
    if (file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size() ||
        !DecodeJPEGBytes(bytes, image) || image.width > kMaxSide || image.height > kMaxSide)
        return false;
    ZlibCodec codec;
    std::unique_ptr<std::uint8_t[]> alpha;
    std::uint32_t alphaSize = 0;
    const std::uint32_t n = image.width * image.height;
    // The alpha plane must cover exactly the pixels of the image.
    if (!file.Seek(start + length) ||
        codec.ReadCompressed(file, alpha, alphaSize) != CompressedBlockResult::kBlock ||
        alphaSize != n)
        return false;
    UndoByteDeltas({alpha.get(), n});
    Create(image.width, image.height, kCacheBits);
    std::uint8_t* pixels = GetPixels();
    // Creating a zero-sized frame leaves no pixel block, which is right for an empty image and a
    // failure for any other.
    if (!pixels)
        return n == 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The three colour bytes are copied unchanged, so the decoder's order must be that of the
        // pixel's first three bytes: blue, green, red.
        std::memcpy(pixels + 4 * i, image.pixels.get() + 3 * i, 3);
        pixels[4 * i + kAlphaByte] = alpha[i];
    }
    return true;
}

bool CFrame::WriteFrameCacheBody(CFileBuf& file, std::uint32_t quality, bool forceLossless) const {
    // A frame without a pixel block, such as a zero-sized one, is refused too.
    if (GetBitsPerPixel() != kCacheBits || !IsPlainWithPixels())
        return false;
    // Both forms are built in memory, because their sizes have to be known before one is chosen
    // and nothing may reach the file until then.
    MemoryFile lossless;
    lossless.file.WriteByte(static_cast<std::uint8_t>(FrameCacheForm::kLossless));
    const bool losslessOk = EncodeFramePlanes(*this, lossless.file);
    if (GetFrameBuildSettings().jpegAllowed && !forceLossless) {
        MemoryFile jpeg;
        jpeg.file.WriteByte(static_cast<std::uint8_t>(FrameCacheForm::kJpeg));
        const bool jpegOk = EncodeFrameJPEG(*this, jpeg.file, quality);
        if (PrefersJpegBody(jpegOk ? jpeg.Size() : kFailedBodySize, lossless.Size()))
            return WriteAll(file, jpeg) && jpegOk;
    }
    return WriteAll(file, lossless) && losslessOk;
}

bool CFrame::ReadFrameCacheBody(CFileBuf& file) {
    // The old image and palette go first, so a failed read leaves an empty frame and not the
    // previous picture.
    Free();
    RemovePalette();
    std::uint8_t form = 0;
    if (file.Read(&form, 1) != 1)
        return false;
    const bool read = form == static_cast<std::uint8_t>(FrameCacheForm::kJpeg)
                          ? ReadFrameCacheJpeg(file)
                          : ReadLossless(*this, file);
    // The reader may have created the frame before it failed.
    if (!read)
        Free();
    return read;
}

bool CFrame::WriteFrameCache(std::string_view folder, std::string_view name, std::uint32_t quality,
                             bool forceLossless) const {
    CFileBuf file;
    if (!CFile_Open(file, GetFrameCachePath(folder, name).CStr(),
                    kOpenCreateWrite | kOpenCreateFolders))
        return false;
    file.WriteI32(GetOriginX()).WriteI32(GetOriginY());
    // The cache holds the image as 32-bit pixels from (0, 0), whatever the frame's format.
    CFrame image;
    image.Create(m_Width, m_Height, kCacheBits);
    // Blitting at the negated origin cancels it: a frame with origin (5, 7) is drawn at (-5, -7),
    // so its first pixel lands on (0, 0). The origin itself survives in the two words written
    // before the body.
    if (GetPixels())
        image.BlitAt(*this, -GetOriginX(), -GetOriginY(), NormalBlitType);
    const bool written = image.WriteFrameCacheBody(file, quality, forceLossless);
    // Close comes first in the expression so that it runs even when the body failed; its own
    // failure also counts.
    return file.Close() && written;
}

// If the file cannot be opened the frame keeps its image; once it is open, any failure leaves the
// frame empty.
bool CFrame::ReadFrameCache(std::string_view folder, std::string_view name) {
    CFileBuf file;
    if (!CFile_Open(file, GetFrameCachePath(folder, name).CStr(), kOpenRead))
        return false;
    std::uint32_t originX = 0;
    std::uint32_t originY = 0;
    if (!ReadWord(file, originX) || !ReadWord(file, originY)) {
        Free();
        return false;
    }
    const bool read = ReadFrameCacheBody(file);
    // Must follow the body, because creating the image resets the origin to (0, 0). The narrowing
    // restores the sign: the stored word 0xfffffff6 becomes -10.
    SetOrigin(static_cast<std::int16_t>(originX), static_cast<std::int16_t>(originY));
    return read;
}
