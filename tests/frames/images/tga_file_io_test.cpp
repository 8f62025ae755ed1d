/*
 * Checks the TGA packet coder, reader and writer, and the image lookup and loading built on them.
 * Small files are put together byte by byte with Header and Join, or exchanged with netpbm
 * programs, and the results are compared as blue, green, red, alpha pixels. Loading a source image
 * can rewrite the file on disk, so several tests look at the file as well as the frame. Failures
 * that end the program run in child processes, which also keeps an additional registered image
 * type out of the other tests.
 */
#include "frames/images/tga_file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/files/disk_queries.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "frames/images/tga_codec.h"
#include "objects/reflection/class_registration.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"
#include "support/foundation/fatal_report_capture.h"
#include "support/frames/image_fixtures.h"
#include "support/frames/netpbm_tool.h"
#include "support/game_folder.h"

namespace {

using fixtures::Bgra;
using Bytes = std::vector<std::uint8_t>;

Bytes Header(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
             std::uint8_t descriptor = 0, std::uint8_t idLength = 0) {
    TGAHeader header;
    header.idLength = idLength;
    header.imageType = type;
    header.width = width;
    header.height = height;
    header.pixelDepth = depth;
    header.descriptor = descriptor;
    std::uint8_t stored[kTGAHeaderSize];
    StoreTGAHeader(header, stored);
    Bytes bytes(stored, stored + sizeof stored);
    // The id bytes belong between the header and the pixels, so a reader that does not skip them
    // takes 'x' for colour. Pixel data is not added here; callers append it with Join.
    bytes.insert(bytes.end(), idLength, 'x');
    return bytes;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes FileBytes(std::string_view relative) {
    const auto content = fixtures::ReadGameFile(relative);
    return content ? Bytes(content->begin(), content->end()) : Bytes{};
}

// A 6 x 3 picture with runs, single pixels, black and, for alpha, a range of alpha.
fixtures::NetpbmImage TestPicture(std::uint32_t depth) {
    fixtures::NetpbmImage image{6, 3, depth, {}};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const bool run = y == 1 && x < 5;
            const std::uint8_t r = run ? 200 : static_cast<std::uint8_t>(40 * x + y);
            const std::uint8_t g = run ? 100 : static_cast<std::uint8_t>(17 * y);
            // Blue falls with x, and the formulas give black only at (0, 0). The largest values
            // are 202 for red and 250 for blue, so nothing wraps.
            const std::uint8_t b = (x == 0 && y == 0) ? 0 : static_cast<std::uint8_t>(250 - x);
            image.samples.insert(image.samples.end(), {r, g, b});
            // Alpha climbs with x in steps of 51, from 0 in the first column to 5 * 51 = 255 in
            // the last, so it covers both ends of the range.
            if (depth == 4)
                image.samples.push_back(static_cast<std::uint8_t>(x * 51));
        }
    }
    if (depth == 3) {
        // One black pixel, for the alpha of 24-bit images read at 32 bits.
        image.samples[0] = image.samples[1] = image.samples[2] = 0;
    }
    return image;
}

std::vector<Bgra> ExpectedPixels(const fixtures::NetpbmImage& image) {
    std::vector<Bgra> out;
    for (std::size_t i = 0; i < image.samples.size(); i += image.depth) {
        const std::uint8_t* s = &image.samples[i];
        // Netpbm samples are red first and the frame's bytes blue first. A picture without alpha
        // gets 0 here, the value its 24-bit pixels are compared with.
        out.push_back({s[2], s[1], s[0], image.depth == 4 ? s[3] : std::uint8_t{0}});
    }
    return out;
}

class TgaFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::PrepareDrawing();
        // Running before every test, this keeps a default depth left by one test from reaching the
        // next.
        SetDefaultBitDepth(24);
    }
};

TEST_F(TgaFiles, CodesRunAndRawPackets) {
    const Bytes five = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    // Twice the row is always enough room: even if every one-byte pixel had a packet of its own,
    // it would take one header byte and one pixel byte.
    Bytes out(2 * five.size());
    out.resize(EncodeTGARunLengthRow(five, 5, 3, out.data()));
    // The top bit of a packet header marks a run and the low seven bits hold the count less one,
    // so 0x84 means five copies of the pixel that follows.
    EXPECT_EQ(out, (Bytes{0x84, 1, 2, 3}));

    const Bytes single = {9, 8, 7, 6};
    out.assign(8, 0);
    out.resize(EncodeTGARunLengthRow(single, 1, 4, out.data()));
    EXPECT_EQ(out, (Bytes{0x00, 9, 8, 7, 6}));

    // Index rows: a run pays from three pixels; two equal ones stay raw.
    const Bytes indices = {5, 5, 6, 6, 6};
    out.assign(10, 0);
    out.resize(EncodeTGARunLengthRow(indices, 5, 1, out.data()));
    // The header 0x03 announces four raw pixels and 0x00 a single one.
    EXPECT_EQ(out, (Bytes{0x03, 5, 5, 6, 6, 0x00, 6}));

    // Whatever the row, decoding gives it back.
    Bytes row;
    // The third byte changes from each pixel to the next, so no two neighbours are equal. A packet
    // holds at most 128 pixels, so 300 pixels need several and the decoder has to carry on across
    // packet ends.
    for (int i = 0; i < 300; ++i)
        row.insert(row.end(),
                   {static_cast<std::uint8_t>(i / 7), 0, static_cast<std::uint8_t>(i % 3)});
    out.assign(2 * row.size(), 0);
    out.resize(EncodeTGARunLengthRow(row, 300, 3, out.data()));
    Bytes back(row.size());
    std::size_t position = 0;
    ASSERT_EQ(DecodeTGARunLengthRow(out, position, back, 300, 3), TGARowResult::kDecoded);
    EXPECT_EQ(back, row);
    // Decoding moves the position on by what it used. It must stop exactly at the end, because in
    // a file the next row starts there.
    EXPECT_EQ(position, out.size());
}

TEST_F(TgaFiles, NetpbmImagesLoadWithTheirPixels) {
    for (std::uint32_t depth : {3u, 4u}) {
        for (bool rle : {false, true}) {
            const fixtures::NetpbmImage image = TestPicture(depth);
            ASSERT_TRUE(fixtures::WritePam("picture.pam", image));
            std::vector<std::string> program = {"pamtotga", "-rgb"};
            // The program packs its output unless told not to, so the extra option gives the
            // uncompressed case.
            if (!rle)
                program.push_back("-norle");
            ASSERT_TRUE(fixtures::RunNetpbm(program, "picture.pam", "picture.tga"));
            const Bytes bytes = FileBytes("picture.tga");
            CTGAFileIO io;
            ASSERT_EQ(io.GetFileBitDepth(bytes), depth * 8);
            CFrame frame;
            ASSERT_TRUE(io.Read(frame, bytes, "picture.tga", depth * 8)) << depth << rle;
            std::vector<Bgra> got =
                depth == 4 ? fixtures::Pixels32(frame) : fixtures::Pixels24(frame);
            EXPECT_EQ(got, ExpectedPixels(image)) << "depth " << depth << " rle " << rle;
        }
    }
}

TEST_F(TgaFiles, NetpbmReadsWhatWeWrite) {
    const fixtures::NetpbmImage image = TestPicture(4);
    CFrame frame;
    fixtures::MakeFrame32(frame, image.width, image.height, ExpectedPixels(image));
    // The origin is moved so that a writer confusing frame coordinates with pixel positions would
    // shift the picture.
    frame.SetOrigin(-2, -1);
    ASSERT_TRUE(WriteTGA(frame, "ours.tga", 0));
    const Bytes bytes = FileBytes("ours.tga");
    ASSERT_GE(bytes.size(), kTGAHeaderSize);
    // Byte 2 of the header is the image type and byte 17 the descriptor, whose row order bit is
    // clear for bottom row first.
    EXPECT_EQ(bytes[2], kTGARunLengthTrueColor);
    EXPECT_EQ(bytes[17], 0) << "bottom row first";
    ASSERT_TRUE(fixtures::RunNetpbm({"tgatoppm"}, "ours.tga", "ours.ppm"));
    fixtures::NetpbmImage read;
    ASSERT_TRUE(fixtures::ReadNetpbm("ours.ppm", read));
    ASSERT_EQ(read.width, image.width);
    ASSERT_EQ(read.height, image.height);
    // The converted picture has three samples per pixel and the source four, so the two indices
    // move at different steps and alpha is not compared.
    for (std::size_t i = 0, j = 0; i < read.samples.size(); i += 3, j += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(read.samples[i + c], image.samples[j + c]) << i;
    }
}

TEST_F(TgaFiles, ReadsRowsInTheStoredOrderAndConvertsToTheFrameDepth) {
    const Bytes pixels = {0, 0, 0, 10, 20, 30};  // bottom-first: row 1 black, row 0 colour
    const Bytes bottomFirst = Join(Header(kTGATrueColor, 1, 2, 24), pixels);
    // The same pixel bytes follow a three-byte id this time, so the test covers skipping the id as
    // well as the other row order.
    const Bytes topFirst = Join(Header(kTGATrueColor, 1, 2, 24, kTGATopRowFirst, 3), pixels);
    CFrame frame;
    ASSERT_TRUE(ReadTGA(bottomFirst, "a.tga", nullptr, 32, frame));
    // The 24-bit source has no alpha, so at 32 bits the reader supplies it: 255 for the coloured
    // pixel and 0 for the black one.
    EXPECT_EQ(fixtures::Pixels32(frame), (std::vector<Bgra>{{10, 20, 30, 255}, {0, 0, 0, 0}}));
    CFrame top;
    ASSERT_TRUE(ReadTGA(topFirst, "a.tga", nullptr, 32, top));
    EXPECT_EQ(fixtures::Pixels32(top), (std::vector<Bgra>{{0, 0, 0, 0}, {10, 20, 30, 255}}));

    CFrame sixteen;
    ASSERT_TRUE(ReadTGA(bottomFirst, "a.tga", nullptr, 16, sixteen));
    std::uint16_t value;
    std::memcpy(&value, sixteen.PixelAddress(0, 0), 2);
    // The stored bytes 10, 20, 30 are blue, green, red, so the arguments appear in the opposite
    // order.
    EXPECT_EQ(value, MakeRGB16(30, 20, 10));

    Palette palette;
    palette.Create(PaletteKind::kColors);
    // Entries 0 and 7 hold the same colour, so a plain search for the nearest entry would stop at
    // 0. The result 7 shows that the search passes over index 0.
    palette.SetEntry(0, 30, 20, 10);
    palette.SetEntry(7, 30, 20, 10);
    CFrame indexed;
    ASSERT_TRUE(ReadTGA(bottomFirst, "a.tga", &palette, 8, indexed));
    EXPECT_EQ(*indexed.PixelAddress(0, 0), 7) << "index 0 is kept for black";
    EXPECT_EQ(*indexed.PixelAddress(0, 1), 0);

    // A frame holding a block of the image's size keeps its depth.
    CFrame reused;
    reused.Create(1, 2, 16);
    // The call asks for 32 bits, but the frame already has the image's width and height, so the
    // pixels are converted to its 16 bits. A caller that needs a certain depth must pass an empty
    // frame or check the depth afterwards.
    ASSERT_TRUE(ReadTGA(bottomFirst, "a.tga", nullptr, 32, reused));
    EXPECT_EQ(reused.GetBitsPerPixel(), 16u);
}

TEST_F(TgaFiles, RefusesFilesThatDoNotHoldTheirImage) {
    const Bytes pixels(2 * 2 * 3, 7);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"short header", Bytes(10, 0)},
        {"colour map",
         [] {
             Bytes b = Header(kTGATrueColor, 2, 2, 24);
             b[1] = 1;
             return b;
         }()},
        {"16 bits", Header(kTGATrueColor, 2, 2, 16)},
        {"unknown type", Header(3, 2, 2, 24)},
        {"no pixels", Header(kTGATrueColor, 2, 2, 24)},
        {"half the pixels", Join(Header(kTGATrueColor, 2, 2, 24), Bytes(6, 7))},
        {"id beyond the file",
         [] {
             Bytes b = Header(kTGATrueColor, 1, 1, 24);
             b[0] = 200;
             return Join(b, Bytes(3, 1));
         }()},
        {"packets end early",
         Join(Header(kTGARunLengthTrueColor, 2, 2, 24), Bytes{0x81, 1, 2, 3, 0x81})},
        {"huge size, tiny file", Join(Header(kTGATrueColor, 65535, 65535, 32), Bytes(64, 1))},
        {"huge packed size",
         Join(Header(kTGARunLengthTrueColor, 65535, 65535, 32), Bytes(64, 0xFF))},
        {"empty image", Header(kTGATrueColor, 0, 5, 24)},
    };
    // A few cases in numbers: half the pixels is 6 of 12 bytes. The early end has one run of two
    // pixels, which fills a row, and then a bare header. The huge size claims 65535 * 65535 * 4
    // bytes, about 17 billion, which 32-bit arithmetic would wrap. The packed one holds 12 whole
    // packets of 128 pixels at most, 1536 in all, not even one row.
    for (const auto& c : cases) {
        CFrame frame;
        EXPECT_FALSE(ReadTGA(c.bytes, "bad.tga", nullptr, 32, frame)) << c.name;
        // A refusal must leave the frame without pixels, so no caller can mistake a partly read
        // image for a result.
        EXPECT_EQ(frame.GetPixels(), nullptr) << c.name;
    }
    CFrame frame;
    // The file is complete and valid, so the depth asked for is the only reason to refuse.
    EXPECT_FALSE(
        ReadTGA(Join(Header(kTGATrueColor, 2, 2, 24), pixels), "a.tga", nullptr, 12, frame))
        << "a depth without a form";
}

TEST_F(TgaFiles, PacketCrossingARowEndIsReportedAndRefused) {
    // The header 0x82 announces a run of three pixels, one more than the row of two can take.
    const Bytes bytes = Join(Header(kTGARunLengthTrueColor, 2, 2, 24), Bytes{0x82, 1, 2, 3});
    // The capture has to exist before the read, or the report would not be collected by it.
    fixtures::FatalReportCapture capture;
    CFrame frame;
    EXPECT_FALSE(ReadTGA(bytes, "broken.tga", nullptr, 24, frame));
    EXPECT_EQ(frame.GetPixels(), nullptr);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_NE(capture.Reports()[0].text.find("'broken.tga' is corrupt (line 1)"),
              std::string::npos);
}

TEST_F(TgaFiles, WritesSixteenBitFramesAtTwentyFourAndIndexedOnesWithAGreyMap) {
    CFrame sixteen;
    sixteen.Create(3, 1, 16);
    const std::uint16_t red = MakeRGB16(255, 0, 0);
    for (int x = 0; x < 3; ++x)
        std::memcpy(sixteen.PixelAddress(x, 0), &red, 2);
    ASSERT_TRUE(WriteTGA(sixteen, "sixteen.tga", 0));
    CFrame back;
    const Bytes bytes = FileBytes("sixteen.tga");
    ASSERT_GE(bytes.size(), kTGAHeaderSize);
    EXPECT_EQ(bytes[16], 24);
    ASSERT_TRUE(ReadTGA(bytes, "sixteen.tga", nullptr, 24, back));
    // Full red comes back as 255, so widening the 16-bit value to 24 bits must reach the top of
    // the range and not stop short of it.
    EXPECT_EQ(fixtures::Pixels24(back)[2], (Bgra{0, 0, 255, 0}));

    CFrame indexed;
    indexed.Create(4, 2, 8);
    std::memset(indexed.GetPixels(), 9, 8);
    ASSERT_TRUE(WriteTGA(indexed, "indexed.tga", 0));
    const Bytes stored = FileBytes("indexed.tga");
    // After the header come 256 map entries of three bytes, then two rows of two bytes each: a run
    // header and the index 9. The header 0x83 stands for the four equal pixels of a row.
    ASSERT_EQ(stored.size(), kTGAHeaderSize + 256 * 3 + 2 * 2);
    EXPECT_EQ(stored[1], 1);
    EXPECT_EQ(stored[2], kTGARunLengthColorMapped);
    // The map length is stored low byte first in bytes 5 and 6, and byte 7 gives the bits of each
    // map entry.
    EXPECT_EQ(stored[5] | stored[6] << 8, 256);
    EXPECT_EQ(stored[7], 24);
    EXPECT_EQ(stored[kTGAHeaderSize + 3 * 200], 200) << "a grey ramp";
    EXPECT_EQ(stored[kTGAHeaderSize + 256 * 3], 0x83);
}

TEST_F(TgaFiles, FailedWriteAnswersFalseAndKeepsTheOldFile) {
    ASSERT_TRUE(fixtures::WriteGameFile("kept.tga", "old"));
    CFrame empty;
    EXPECT_FALSE(WriteTGA(empty, "kept.tga", 0));
    CFrame twelve;
    // The unsupported depth leaves a frame with a size but no pixels, so the writer cannot rely on
    // width and height alone.
    twelve.Create(2, 2, 12);
    EXPECT_FALSE(WriteTGA(twelve, "kept.tga", 0));
    EXPECT_EQ(fixtures::ReadGameFile("kept.tga").value_or(""), "old");
    CFrame frame;
    frame.Create(2, 2, 24);
    // This frame could be written, so only the folder that does not exist can make the call fail;
    // the writer is expected not to create it.
    EXPECT_FALSE(WriteTGA(frame, "no/such/folder/x.tga", kOpenPathAsGiven));
}

TEST_F(TgaFiles, LoadRewritesAnUncompressedSourceOnce) {
    const fixtures::NetpbmImage image = TestPicture(3);
    ASSERT_TRUE(fixtures::WritePam("Art/pic.pam", image));
    ASSERT_TRUE(fixtures::RunNetpbm({"pamtotga", "-rgb", "-norle"}, "Art/pic.pam", "Art/pic.TGA"));
    // Only folder and name are given; the registered image types supply the extensions to try.
    std::unique_ptr<CFrameImageIO> io = FindSourceImageIO("Art", "pic", 0);
    ASSERT_TRUE(io);
    EXPECT_EQ(io->GetPath().View(), "Art/pic.TGA");
    EXPECT_TRUE(io->IsStoredUncompressed(io->GetPath().View()));
    CFrameFilter noStages;
    CFrame frame;
    // Loading an uncompressed source also replaces the file by a run-length coded one. The frame
    // must still hold the picture as it was before the rewrite.
    ASSERT_TRUE(io->Load(frame, &noStages, 0));
    EXPECT_EQ(fixtures::Pixels24(frame), ExpectedPixels(image));
    const Bytes rewritten = FileBytes("Art/pic.TGA");
    ASSERT_GE(rewritten.size(), kTGAHeaderSize);
    EXPECT_EQ(rewritten[2], kTGARunLengthTrueColor);
    EXPECT_FALSE(io->IsStoredUncompressed(io->GetPath().View()));

    CFrame again;
    ASSERT_TRUE(io->Load(again, &noStages, 0));
    // The file is already packed, so the second load must leave it byte for byte the same.
    EXPECT_EQ(FileBytes("Art/pic.TGA"), rewritten);
    EXPECT_EQ(fixtures::Pixels24(again), ExpectedPixels(image));
    EXPECT_FALSE(FindSourceImageIO("Art", "missing", 0));
}

TEST_F(TgaFiles, LoadRunsTheChain) {
    CFrame source;
    source.Create(4, 4, 32);
    // Everything else in the frame is zero, so this one pixel, with red 99 and full alpha, is all
    // that the crop can keep.
    std::uint8_t* dot = source.PixelAddress(2, 1);
    dot[2] = 99;
    dot[3] = 255;
    ASSERT_TRUE(WriteTGA(source, "dot.TGA", 0));
    CFrameFilter crop;
    ASSERT_TRUE(crop.AddStage(kStageCropColor0));
    // The extension is matched without regard to case, and the path takes the registered spelling,
    // so ".tga" leads to "dot.TGA".
    std::unique_ptr<CFrameImageIO> io = CFrameImageIO::CreateForPath(nullptr, "dot", ".tga");
    ASSERT_TRUE(io);
    EXPECT_EQ(io->GetPath().View(), "dot.TGA");
    CFrame frame;
    ASSERT_TRUE(io->Load(frame, &crop, 0));
    EXPECT_EQ(frame.GetWidth(), 1u);
    // The cropped frame is one pixel wide, and its origin records where that pixel stood, so it
    // still draws at (2, 1).
    EXPECT_EQ(frame.GetOriginX(), 2);
    EXPECT_EQ(frame.GetOriginY(), 1);
    EXPECT_FALSE(CFrameImageIO::CreateForPath(nullptr, "dot", ".png"));
}

TEST_F(TgaFiles, WriteProtectedUncompressedSourceIsAFatalDataError) {
    const Bytes bytes = Join(Header(kTGATrueColor, 1, 1, 24), Bytes{1, 2, 3});
    ASSERT_TRUE(fixtures::WriteGameFile("locked.TGA", Text(bytes)));
    // The protection comes after the file is written. Loading then has to rewrite the uncompressed
    // source and cannot, which ends the program with a message instead of an ordinary false.
    ASSERT_TRUE(SetFileReadOnly(fixtures::GetGamePath("locked.TGA"), true));
    EXPECT_EXIT(
        {
            std::unique_ptr<CFrameImageIO> io = CreateFrameImageIO(".TGA");
            io->SetPath("locked.TGA");
            CFrame frame;
            (void)io->Load(frame, nullptr, 0);
        },
        ::testing::ExitedWithCode(255), "is an uncompressed TGA and is write protected");
}

// A second registered type, to show that one image name may have only one file.
class CTestImageIO : public CTGAFileIO {
    PARVEL_CLASS(CTestImageIO, CTGAFileIO);

public:
    // Only the extension differs; everything else is inherited from the TGA type, so both types
    // compete for the same image name.
    const char* GetExtension() const override { return ".RLA"; }
};

PARVEL_REGISTER(CTestImageIO, 1.0f) {}

// A second type registered for good would stay for every later test of the program, so each
// registration happens in a child process of its own.
void RegisterTheSecondType() {
    RegisterFrameImageIO(std::make_unique<CTestImageIO>());
}

TEST_F(TgaFiles, TwoSourceImagesOfOneNameAreAFatalDataError) {
    EXPECT_EQ(GetFrameImageIOCount(), 1u);
    EXPECT_STREQ(GetFrameImageIOExtension(0), ".TGA");
    ASSERT_TRUE(fixtures::WriteGameFile("twice.TGA", "x"));
    // The lower-case name shows that the lookup for ".RLA" ignores case.
    ASSERT_TRUE(fixtures::WriteGameFile("once.rla", "x"));
    // The child prints what it found to stderr and leaves with code 0, because EXPECT_EXIT can
    // compare only the exit code and that output.
    EXPECT_EXIT(
        {
            RegisterTheSecondType();
            const std::unique_ptr<CFrameImageIO> io = FindSourceImageIO(nullptr, "once", 0);
            std::fprintf(stderr, "found %s\n", io ? io->GetExtension() : "nothing");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "found \\.RLA");
    // With this file the name exists under both registered extensions, and the lookup must stop
    // the program instead of picking one.
    ASSERT_TRUE(fixtures::WriteGameFile("twice.RLA", "x"));
    EXPECT_EXIT(
        {
            RegisterTheSecondType();
            (void)FindSourceImageIO(nullptr, "twice", 0);
        },
        ::testing::ExitedWithCode(255), "more than one image file of the same name");
    // Both registrations happened in child processes, so the count here is still the one from the
    // start of the test.
    EXPECT_EQ(GetFrameImageIOCount(), 1u);
}

}  // namespace
