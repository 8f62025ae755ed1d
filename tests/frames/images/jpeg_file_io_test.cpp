/*
 * Checks JPEG decoding and encoding against the netpbm programs, which read and write the same
 * pictures as independent references. Pictures travel as files in the test's game folder: a
 * generated gradient is written, converted by a netpbm program and read back for comparison. The
 * later tests cover the choice between an external converter and the built-in encoder, so they
 * depend on whether a converter script is installed in that folder.
 */
#include "frames/images/jpeg_file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The library's headers expect the standard C declarations above them.
#include <jpeglib.h>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "frames/frame.h"
#include "frames/images/jpeg_codec.h"
#include "support/frames/image_fixtures.h"
#include "support/frames/netpbm_tool.h"
#include "support/game_folder.h"

namespace {

using fixtures::Bgra;
using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(std::string_view relative) {
    // A file that cannot be read and an empty file both give an empty vector, so the callers first
    // assert that the program writing the file succeeded.
    const auto content = fixtures::ReadGameFile(relative);
    return content ? Bytes(content->begin(), content->end()) : Bytes{};
}

// A smooth 16 x 8 picture, which JPEG keeps close.
fixtures::NetpbmImage Gradient(std::uint32_t depth) {
    // The largest sample, at x 15, y 7 and component 3, is 20 + 90 + 56 + 60 = 226. No sample
    // wraps past 255, which would put a hard edge into the gradient.
    fixtures::NetpbmImage image{16, 8, depth, {}};
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            for (std::uint32_t c = 0; c < depth; ++c)
                image.samples.push_back(static_cast<std::uint8_t>(20 + 6 * x + 8 * y + 20 * c));
    return image;
}

// Encodes with the library directly, for colour spaces our encoder never writes.
Bytes EncodeCmyk(std::uint32_t width, std::uint32_t height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before the compressor is created, because creation
    // itself can report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer and a size of zero make the library allocate the output itself. The caller
    // then owns that buffer and has to free it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first. CMYK input gives a file
    // with four components.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(width * 4, 100);
    while (info.next_scanline < height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress. The bytes are copied before
    // the buffer is freed, since jpeg_destroy_compress does not release it.
    Bytes bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

class JpegFiles : public ::testing::Test {
protected:
    void SetUp() override { fixtures::PrepareDrawing(); }
};

TEST_F(JpegFiles, NetpbmImagesDecodeAsNetpbmDecodesThem) {
    for (std::uint32_t depth : {1u, 3u}) {
        ASSERT_TRUE(fixtures::WritePam("in.pam", Gradient(depth)));
        ASSERT_TRUE(fixtures::RunNetpbm({"pnmtojpeg", "-quality=85"}, "in.pam", "in.jpg"));
        ASSERT_TRUE(fixtures::RunNetpbm({"jpegtopnm"}, "in.jpg", "in.pnm"));
        fixtures::NetpbmImage reference;
        ASSERT_TRUE(fixtures::ReadNetpbm("in.pnm", reference));
        CFrame frame;
        ASSERT_TRUE(LoadJPEGIntoFrame(frame, "in.jpg", 0)) << depth;
        ASSERT_EQ(frame.GetBitsPerPixel(), 24u);
        ASSERT_EQ(frame.GetWidth(), reference.width);
        ASSERT_EQ(frame.GetHeight(), reference.height);
        const std::vector<Bgra> got = fixtures::Pixels24(frame);
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The reference has one sample per pixel for grey and three for colour, while the
            // frame is 24 bits either way. Grey must therefore appear in all three channels, and
            // colour samples are turned from red first to blue first. The match is exact, with no
            // tolerance for rounding.
            const std::uint8_t* s = &reference.samples[i * reference.depth];
            const Bgra expected =
                depth == 1 ? Bgra{s[0], s[0], s[0], 0} : Bgra{s[2], s[1], s[0], 0};
            ASSERT_EQ(got[i], expected) << "pixel " << i << " depth " << depth;
        }
    }
}

TEST_F(JpegFiles, NetpbmReadsWhatWeEncode) {
    const fixtures::NetpbmImage image = Gradient(4);
    CFrame frame;
    std::vector<Bgra> pixels;
    // Only the first three of each four samples are used as red, green and blue. The fourth is
    // passed over and the pixel gets alpha 255.
    for (std::size_t i = 0; i < image.samples.size(); i += 4)
        pixels.push_back({image.samples[i + 2], image.samples[i + 1], image.samples[i], 255});
    fixtures::MakeFrame32(frame, image.width, image.height, pixels);
    ASSERT_TRUE(SaveFrameAsJPEG(frame, "ours.jpg", 95, 0, true));
    ASSERT_TRUE(fixtures::RunNetpbm({"jpegtopnm"}, "ours.jpg", "ours.ppm"));
    fixtures::NetpbmImage read;
    ASSERT_TRUE(fixtures::ReadNetpbm("ours.ppm", read));
    ASSERT_EQ(read.width, image.width);
    ASSERT_EQ(read.depth, 3u);
    int worst = 0;
    // The decoded picture has three samples per pixel and the source four, so the two are indexed
    // with different steps. JPEG loses detail, hence a limit on the worst difference instead of
    // equality; swapped channels would differ by up to 40.
    for (std::size_t p = 0; p < pixels.size(); ++p)
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(read.samples[3 * p + c] - image.samples[4 * p + c]));
    EXPECT_LE(worst, 6) << "red, green and blue in their places, close to the frame";
    EXPECT_EQ(fixtures::Pixels32(frame), pixels) << "the frame is not changed";
}

TEST_F(JpegFiles, RefusesWhatItCannotDecode) {
    ASSERT_TRUE(fixtures::WritePam("in.pam", Gradient(3)));
    ASSERT_TRUE(fixtures::RunNetpbm({"pnmtojpeg"}, "in.pam", "in.jpg"));
    const Bytes good = FileBytes("in.jpg");
    Bytes damaged = good;
    // The first two bytes, the start marker, stay intact, so the data still begins like a JPEG and
    // fails only in the segments after it.
    for (std::size_t i = 2; i < 40 && i < damaged.size(); ++i)
        damaged[i] = 0x5A;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not a JPEG", Bytes(300, 0x33)},
        {"damaged header", damaged},
        {"four components", EncodeCmyk(8, 8)},
    };
    for (const auto& c : cases) {
        DecodedJPEG image;
        EXPECT_FALSE(DecodeJPEGBytes(c.bytes, image)) << c.name;
        EXPECT_FALSE(image.pixels) << c.name;
    }
    // Data that ends early decodes with the end supplied.
    DecodedJPEG cut;
    // Only the last 20 bytes are gone, so the header still gives the full size and the image is
    // accepted.
    EXPECT_TRUE(DecodeJPEGBytes(std::span(good).first(good.size() - 20), cut));
    EXPECT_EQ(cut.width, 16u);

    // The same few bytes claiming 30000 x 30000 pixels reserve nothing for them.
    Bytes huge = good;
    const std::size_t frameStart =
        std::string_view(reinterpret_cast<const char*>(huge.data()), huge.size()).find("\xFF\xC0");
    ASSERT_NE(frameStart, std::string_view::npos);
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // is at offset 5 and the width at offset 7. The value 0x7530 is 30000. At three bytes a pixel
    // the claim amounts to 2.7 billion bytes, so it has to be refused before any buffer is sized
    // from it.
    for (std::size_t at : {frameStart + 5, frameStart + 7}) {
        huge[at] = 0x75;  // 30000, high byte first
        huge[at + 1] = 0x30;
    }
    DecodedJPEG refused;
    EXPECT_FALSE(DecodeJPEGBytes(huge, refused));
    EXPECT_FALSE(refused.pixels);
}

TEST_F(JpegFiles, ReadsFromTheFilePosition) {
    ASSERT_TRUE(fixtures::WritePam("in.pam", Gradient(3)));
    ASSERT_TRUE(fixtures::RunNetpbm({"pnmtojpeg"}, "in.pam", "in.jpg"));
    Bytes bytes = {1, 2, 3};
    const Bytes jpeg = FileBytes("in.jpg");
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    CFileBuf file;
    ASSERT_TRUE(
        file.AttachStream(std::make_unique<MemoryStream>(
                              bytes.data(), static_cast<std::uint32_t>(bytes.size()), false),
                          0));
    // Three bytes of other data stand before the JPEG. Loading works only if it starts at the
    // current position and not at the start of the file.
    ASSERT_TRUE(file.Seek(3));
    CFrame frame;
    ASSERT_TRUE(LoadJPEGFromFile(frame, file));
    EXPECT_EQ(frame.GetWidth(), 16u);
    EXPECT_EQ(frame.GetHeight(), 8u);

    CJPEGFileIO io;
    CFrame viaType;
    EXPECT_TRUE(io.Read(viaType, jpeg, "in.jpg", 24));
    EXPECT_EQ(io.GetFileBitDepth(jpeg), 24u);
    EXPECT_FALSE(io.IsStoredUncompressed("in.jpg"));
}

TEST_F(JpegFiles, WithoutConverterOnlyTheAllowedFallbackWrites) {
    CFrame frame;
    frame.Create(4, 4, 24);
    CFileBuf file;
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), 0));
    // With no converter installed, the last argument decides: false forbids the built-in encoder,
    // so the call fails and leaves the stream empty, and true lets it write.
    EXPECT_FALSE(WriteFrameJPEG(frame, file, 80, false));
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_TRUE(WriteFrameJPEG(frame, file, 80, true));
    EXPECT_GT(file.GetSize(), 0u);

    ASSERT_TRUE(fixtures::WriteGameFile("kept.jpg", "old"));
    CFrame empty;
    // The frame has no pixels, so the save fails even with the fallback allowed, and the file
    // already at that path must keep its content.
    EXPECT_FALSE(SaveFrameAsJPEG(empty, "kept.jpg", 90, 0, true));
    EXPECT_EQ(fixtures::ReadGameFile("kept.jpg").value_or(""), "old");
}

// The converter beside the module: here a script over netpbm that honours the argument vector
// (-quality N input output) and the working folder, or fails when asked to.
void InstallConverter(bool works) {
    // Any first argument other than -quality ends the script with code 3, so a changed argument
    // order fails the test. The quality is the second argument, the TGA to read the third and the
    // JPEG to write the fourth.
    const std::string script = works ? "#!/bin/sh\n[ \"$1\" = -quality ] || exit 3\n"
                                       "tgatoppm \"$3\" | pnmtojpeg -quality=\"$2\" > \"$4\"\n"
                                     : "#!/bin/sh\nexit 1\n";
    ASSERT_TRUE(fixtures::WriteGameFile(kJpegConverterRelativePath, script));
    // A newly written file need not be executable, and the script can only be started once its
    // owner may run it.
    std::filesystem::permissions(fixtures::GetGamePath(kJpegConverterRelativePath),
                                 std::filesystem::perms::owner_all);
}

TEST_F(JpegFiles, ConverterRouteDecidesByTheConvertersOwnOutput) {
    InstallConverter(true);
    CFrame frame;
    frame.Create(8, 8, 24);
    frame.FillBytes(0x80);
    CFileBuf file;
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), 0));
    // The fallback is forbidden, so success here can only come from the converter.
    ASSERT_TRUE(WriteFrameJPEG(frame, file, 70, false));
    EXPECT_EQ(JPEGConverterPath(), fixtures::GetGamePath(kJpegConverterRelativePath));
    EXPECT_FALSE(std::filesystem::exists(fixtures::GetGamePath("TempFrameToJPEG.TGA")));
    EXPECT_FALSE(std::filesystem::exists(fixtures::GetGamePath("TempJPEGedFrame.jpg")));
    // Writing left the position behind the JPEG, and loading starts at the current position.
    ASSERT_TRUE(file.Seek(0));
    CFrame decoded;
    ASSERT_TRUE(LoadJPEGFromFile(decoded, file));
    EXPECT_EQ(decoded.GetWidth(), 8u);

    // A converter that fails does not succeed through a file an earlier run left behind.
    InstallConverter(false);
    // The old file lies where the converter's output is expected. If its mere existence counted as
    // success, the word "stale" would end up in the stream, so the size must stay 0.
    ASSERT_TRUE(fixtures::WriteGameFile("TempJPEGedFrame.jpg", "stale"));
    CFileBuf second;
    ASSERT_TRUE(second.AttachStream(std::make_unique<MemoryStream>(), 0));
    EXPECT_FALSE(WriteFrameJPEG(frame, second, 70, false));
    EXPECT_EQ(second.GetSize(), 0u);
    EXPECT_TRUE(WriteFrameJPEG(frame, second, 70, true)) << "the built-in encoder takes over";
}

}  // namespace
