// The data that the build makes from content/: every entry of every library loads, the names
// that the code asks for are there, the pictures have the sizes the code needs, the sounds sound
// and each piece of one cell sits on its own cell.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "app/overlays/frame_overlay_options.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "frames/stand_alone_frame.h"
#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "objects/libraries/object_library.h"
#include "props/particles/particle_system.h"
#include "props/playfield_layout.h"
#include "props/quality/quality_level.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/tutorials/tutorial_movie.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_face.h"
#include "shapes/fonts/font_library.h"
#include "sound/audio_library.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_list.h"
#include "support/game_folder.h"

namespace {

constexpr float kShapeWidth = 28.0f;  // pixels per shape width
constexpr const char* kNone = "!None";
constexpr const char* kBurnFolder = "Resources/ABBurnTransitionStyleSheets";
constexpr std::uint32_t kTrueColourBits = 32;
// Byte 16 of a TGA header holds the bits per pixel: 24 means colour alone, 32 leaves room for
// alpha.
constexpr std::size_t kTgaBitsOffset = 16;
constexpr std::uint8_t kOpaqueBits = 24;
// Alpha is the last of a pixel's four bytes, so a loop from 0 up to this index covers exactly the
// three colour bytes.
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 255;

// Cuts a library name down to what follows its last slash, so "Cursors/!None" gives "!None".
// Without a slash find_last_of answers npos, and adding 1 wraps it to 0, which keeps the whole
// name.
std::string FileNamePart(const std::string& name) {
    return name.substr(name.find_last_of('/') + 1);
}

// A library of the data, the names the code asks of it, and whether its first entry means none.
struct ShippedLibrary {
    const char* title;
    // Not owned: it points to a library that lives as long as the program.
    CObjectLibrary* library;
    std::vector<const char*> expected;
    bool firstIsNone;
};

// Copies the built data into the test's game folder, which the tests read as the data folder,
// and hands every library its folder as the game's start-up does.
class ShippedData : public testing::Test {
protected:
    // Runs once before the first test of the suite, since copying the data is slow work to repeat
    // and the libraries are shared by all the tests. A library listed in Libraries() needs its
    // folder set here as well.
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        // The test families that every program starts with give way to the shipped ones.
        fs::remove_all(fixtures::GetGamePath("Resources"));
        std::error_code error;
        // Without overwrite_existing the copy would fail on a file that is already in the game
        // folder outside Resources. The error code overload reports a failure instead of throwing,
        // and the assertion below then ends the set-up before a library gets its folder.
        fs::copy(PARVEL_BUILT_DATA_DIR, fixtures::GetGameFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        // Done after the copy, so that neither an earlier run nor the copied data leaves a Cache
        // folder for the libraries to find.
        fs::remove_all(fixtures::GetGamePath("Cache"));

        GetSequenceLibrary().SetPendingFolder(nullptr, CSequenceLibrary::kFolder, 0);
        EngineFrameLibrary().SetPendingFolder(nullptr, "Resources", 0);
        Textures().SetPendingFolder(nullptr, "Resources/Editor UI/Textures", 0);
        // Emptied first, so that the families listed from the test content do not stay in the list
        // beside the shipped ones.
        FontFamilyList().Clear();
        ListFontFamilies(FontFamilyList());
        GetFontLibrary().Init(nullptr, CFontLibrary::kFolderText, 0);
        GetFrameOverlayOptionsLibrary().SetPendingFolder(
            nullptr, CFrameOverlayOptionsLibrary::kFolderText, 0);
        (void)GetSoundList().Load(kSoundFolder, kSoundFolder, ".wav", ".ogg");
        GetAudioLibrary().Init(nullptr, kSoundFolder);
        GetParticleSystemLibrary().SetPendingFolder(nullptr, ParticleSystemLibrary::kFolder, 0);
        GetQualityLevelLibrary().SetPendingFolder(nullptr, QualityLevelLibrary::kFolder, 0);
        // Burn and glow style sheets share one folder, so both libraries are pointed at
        // kBurnFolder.
        GetBurnTransitionStyleSheetLibrary().SetPendingFolder(nullptr, kBurnFolder, 0);
        GetGlowTransitionStyleSheetLibrary().SetPendingFolder(nullptr, kBurnFolder, 0);
        GetGeneralObjectLibrary().SetPendingFolder(nullptr, "Resources", 0);
        GetPlayfieldLayoutLibrary().SetPendingFolder(nullptr, CPlayfieldLayoutLibrary::kFolder, 0);
        GetTutorialMovieLibrary().SetPendingFolder(nullptr, TutorialMovieLibrary::kFolder, 0);
        GetShapePrimitiveStyleSheetLibrary().SetPendingFolder(
            nullptr, CShapePrimitiveStyleSheetLibrary::kFolder, 0);
        GetShapeStyleSheetLibrary().SetPendingFolder(nullptr, CShapeStyleSheetLibrary::kFolder, 0);
    }

    // Built on the first call and kept until the program ends, so the folder set in SetUpTestSuite
    // is still in place when the tests ask for the library. The class info passed in limits it to
    // stand-alone frames.
    static FilteredFrameLibrary& Textures() {
        static FilteredFrameLibrary library(CStandAloneFrame::SGetClassInfo());
        return library;
    }

    // Pairs each library with the names that must be found in it. An empty list of names still has
    // the library's entries loaded and its first entry checked against the flag for none.
    static std::vector<ShippedLibrary> Libraries() {
        return {
            {"sequences",
             &GetSequenceLibrary(),
             {"Menu Cursor",
              "falcon cursor",
              "Exploding countdown",
              "ParticleBasicBlur",
              "boardedge",
              "EditorMouseCursor",
              "PositionMarker",
              "PropIcon",
              "PropSelectedIcon",
              "MouseCursor",
              "Text Cursor",
              "Set X Cursor",
              "Set Y Cursor",
              "Set XY Cursor",
              "Can Move Cursor",
              "Moving Cursor",
              "Can Move X Cursor",
              "Moving X Cursor",
              "Can Move Y Cursor",
              "Moving Y Cursor",
              "Can Resize Cursor",
              "Resizing Cursor",
              "Can Resize Other Cursor",
              "Resizing Other Cursor",
              "Page Up Cursor",
              "Page Down Cursor",
              "Page Left Cursor",
              "Page Right Cursor"},
             true},
            {"frames", &EngineFrameLibrary(), {"Splash"}, false},
            {"interface textures", &Textures(), {"Window Texture", "Window Title Tile"}, false},
            {"fonts", &GetFontLibrary(), {"Small White", "Small Blue"}, true},
            {"frame overlay options", &GetFrameOverlayOptionsLibrary(), {"Splash"}, false},
            {"audio",
             &GetAudioLibrary(),
             {"AB Burn Start", "AB Burn New", "AB Flip Start", "AB Flip Stop", "AB Scroll Start",
              "AB Scroll Stop", "UI/Button Action", "UI/Button Switch", "Player Error",
              "Piece Place Varied"},
             true},
            {"particle systems", &GetParticleSystemLibrary(), {}, true},
            {"quality levels", &GetQualityLevelLibrary(), {"Default", "Reduced"}, false},
            {"burn style sheets", &GetBurnTransitionStyleSheetLibrary(), {}, false},
            {"glow style sheets", &GetGlowTransitionStyleSheetLibrary(), {}, false},
            {"general objects",
             &GetGeneralObjectLibrary(),
             {"Help Text Display", "Loading Feedback Display Options"},
             false},
            {"playfield layouts", &GetPlayfieldLayoutLibrary(), {}, true},
            {"tutorials", &GetTutorialMovieLibrary(), {}, true},
            {"primitive style sheets", &GetShapePrimitiveStyleSheetLibrary(), {}, false},
            {"piece style sheets", &GetShapeStyleSheetLibrary(), {}, true},
        };
    }
};

// An empty library ends the test at once, because its first name is read next. The other checks go
// on after a failure, so one run reports every missing name and every entry that does not load,
// each with its library's title.
TEST_F(ShippedData, EveryEntryOfEveryLibraryLoadsAndTheNamesTheCodeAsksForAreThere) {
    for (const ShippedLibrary& shipped : Libraries()) {
        CObjectLibrary& library = *shipped.library;
        ASSERT_GT(library.GetCount(), 0u) << shipped.title;
        // Both ways count: a library marked true must start with "!None", and one marked false
        // must start with a real entry. Index 0 is used elsewhere as the answer for none, so the
        // order of entries matters.
        EXPECT_EQ(FileNamePart(library.GetName(0)) == kNone, shipped.firstIsNone)
            << shipped.title << " starts with " << library.GetName(0);
        for (const char* name : shipped.expected)
            EXPECT_GE(library.Find(name), 0) << shipped.title << ": " << name;
        for (std::uint32_t i = 0; i < library.GetCount(); ++i)
            EXPECT_NE(library.GetByIndex(i), nullptr)
                << shipped.title << ": " << library.GetName(i);
    }
    // Sound names keep their extension, so the whole file name is compared here and not kNone.
    EXPECT_EQ(GetSoundList().GetName(0), std::string("!None.wav"));
    for (const char* family : {"!default.ttf", "Title.ttf", "Text.ttf"})
        EXPECT_GE(FontFamilyList().Find(family), 0) << family;
}

TEST_F(ShippedData, SequencesHaveFramesAndWindowPicturesHaveTheirSizes) {
    CSequenceLibrary& sequences = GetSequenceLibrary();
    // Starts at 1 because entry 0 of the sequences is the one for none, which need not have
    // frames.
    for (std::uint32_t i = 1; i < sequences.GetCount(); ++i) {
        const CSequence* sequence = sequences.GetByIndex(i);
        ASSERT_NE(sequence, nullptr);
        EXPECT_GT(sequence->GetFrameCount(), 0u) << sequences.GetName(i);
        for (std::uint32_t frame = 0; frame < sequence->GetFrameCount(); ++frame)
            EXPECT_GT(sequence->GetFrame(frame)->GetWidth(), 0u) << sequences.GetName(i);
    }
    // Looks an entry up by name and casts it without a check of its type, so it is meant for
    // libraries whose entries are frames.
    auto frameNamed = [](CObjectLibrary& library, const char* name) {
        return static_cast<CFrame*>(library.GetByName(name));
    };
    const CFrame* windowTexture = frameNamed(Textures(), "Window Texture");
    EXPECT_EQ(windowTexture->GetWidth(), 800u);
    EXPECT_EQ(windowTexture->GetHeight(), 600u);
    for (const char* tile : {"Window Title Tile", "Inactive Window Title Tile"}) {
        const CFrame* frame = frameNamed(Textures(), tile);
        // A power of two has a single bit set: 64 passes, while 96, which is 64 + 32, does not,
        // and neither does 0.
        EXPECT_TRUE(std::has_single_bit(frame->GetWidth())) << tile;
        EXPECT_TRUE(std::has_single_bit(frame->GetHeight())) << tile;
    }
    const CFrame* splash = frameNamed(EngineFrameLibrary(), "Splash");
    EXPECT_EQ(splash->GetWidth(), 800u);
    EXPECT_EQ(splash->GetHeight(), 600u);
}

// Reads a whole file as raw bytes. Binary mode keeps line ends from being translated, and a file
// that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Pictures come upright, premultiplied ("blended with black"), clear as 0,0,0,0 and, without
// translucency, with no pixel that the reader would take for clear.
TEST_F(ShippedData, PicturesAreUprightAndPremultiplied) {
    namespace fs = std::filesystem;
    // Counted so that the test cannot pass by finding no pictures, for instance when the folder is
    // empty or the extension is spelt otherwise.
    std::uint32_t pictures = 0;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fixtures::GetGamePath("Resources"))) {
        // The comparison heeds case, so a file ending in ".tga" would be passed over.
        if (entry.path().extension() != ".TGA")
            continue;
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        const std::string path = entry.path().string();
        CFrame frame;
        ASSERT_TRUE(ReadTGA(bytes, path, nullptr, kTrueColourBits, frame)) << path;
        // Taken from the file's own header, because the frame is asked for in 32 bits whatever the
        // file holds. The byte is read only after ReadTGA has accepted the data.
        const bool opaque = bytes[kTgaBitsOffset] == kOpaqueBits;
        for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
            for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
                const std::uint8_t* pixel =
                    frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                const std::uint8_t alpha = pixel[kAlphaByte];
                // A picture stored in 24 bits must be opaque at each pixel; one stored with more
                // bits may have any alpha here.
                ASSERT_TRUE(!opaque || alpha == kOpaque) << path << " " << x << "," << y;
                // Colour multiplied by alpha can never exceed it. White at alpha 128 is stored as
                // 128,128,128 and passes, while 255,255,255 at that alpha fails. At alpha 0 the
                // check leaves only 0,0,0.
                for (int channel = 0; channel < kAlphaByte; ++channel)
                    ASSERT_LE(pixel[channel], alpha) << path << " " << x << "," << y;
            }
        }
        ++pictures;
    }
    EXPECT_GT(pictures, 100u);

    // The arrow's tip is its hot spot, at the top left.
    CFrame cursor;
    const std::string arrow = fixtures::GetGamePath("Resources/Cursors/-Menu Cursor/Cursor.TGA");
    ASSERT_TRUE(ReadTGA(ReadBytes(arrow), arrow, nullptr, kTrueColourBits, cursor));
    EXPECT_EQ(cursor.PixelAddress(2, 4)[kAlphaByte], kOpaque);
    // The second row from the bottom must be clear in the same column. A picture loaded upside
    // down would fail, as these two rows would then change places.
    EXPECT_EQ(cursor.PixelAddress(2, static_cast<std::int32_t>(cursor.GetHeight()) - 2)[kAlphaByte],
              0);
}

// Every sound and song decodes to something audible, but for the placeholders of none, which hold
// no more than the dither of their encoders.
constexpr int kWhisper = 64;
// Peaks are measured on the 16-bit scale, which reaches 32768. The wide gap above kWhisper keeps
// the two kinds apart: a peak of 500 fails both as silence and as a sound.
constexpr int kAudible = 1000;

TEST_F(ShippedData, SoundsAndSongsAreHeard) {
    std::vector<std::string> files;
    // Starts at 0, unlike the loop over sequences, so that the placeholder "!None.wav" is measured
    // too.
    for (std::uint32_t i = 0; i < GetSoundList().GetCount(); ++i)
        files.push_back(std::string(kSoundFolder) + "/" + GetSoundList().GetName(i));
    files.push_back("Music/Theme.ogg");
    files.push_back("Music/!None.ogg");
    for (const std::string& file : files) {
        std::unique_ptr<SoundFileReader> reader = CreateSoundFileReader(file.c_str(), 0);
        ASSERT_NE(reader, nullptr) << file;
        ASSERT_TRUE(reader->HasFormat()) << file;
        // The loop below takes the data as 16-bit samples, so its peak has a meaning only in this
        // format.
        EXPECT_EQ(reader->GetFormat().bitsPerSample, 16u) << file;
        std::vector<std::int16_t> samples(4096);
        int peak = 0;
        std::uint32_t bytes = 0;
        // Read counts in bytes, two to a sample, so the buffer of 4096 samples is offered as 8192
        // bytes. The loop ends when a read brings nothing.
        while ((bytes = reader->Read(samples.data(), samples.size() * 2)) > 0) {
            // Only the samples just read are looked at, since a short read leaves older ones
            // behind them: 6000 bytes make 3000 samples. Widening to int before abs lets -32768
            // become 32768 without overflow.
            for (std::uint32_t s = 0; s < bytes / 2; ++s)
                peak = std::max(peak, std::abs(static_cast<int>(samples[s])));
        }
        // Looks for "!None" anywhere in the path, which covers both the sound and the song that
        // stand for none.
        const bool none = file.find(kNone) != std::string::npos;
        if (none)
            EXPECT_LT(peak, kWhisper) << file;
        else
            EXPECT_GT(peak, kAudible) << file;
    }
}

// A primitive's piece of one cell lies on that cell: its offset is the cell's centre in shape
// widths, its turns start at 0 and climb, and it shows a gem.
TEST_F(ShippedData, EachPrimitiveKindHasAPieceOfOneCellOnItsCell) {
    CShapePrimitiveStyleSheetLibrary& primitives = GetShapePrimitiveStyleSheetLibrary();
    CShapeStyleSheetLibrary& pieces = GetShapeStyleSheetLibrary();
    // An exact count, so adding or removing a primitive kind means changing this number too.
    EXPECT_EQ(primitives.GetCount(), 10u);
    for (std::uint32_t i = 0; i < primitives.GetCount(); ++i) {
        const std::string kind = primitives.GetName(i);
        const auto* sheet = primitives.GetByIndex(i);
        // Three points are the fewest that enclose an area.
        EXPECT_GE(sheet->GetPoints().Count(), 3u) << kind;
        EXPECT_NE(sheet->GetShapeSequence(), 0u) << kind;
        const ListIndex pieceIndex = sheet->GetCorrespondingShapeStyle();
        // Index 0 is the piece library's entry for none. The test stops here, as the index is used
        // to fetch the piece below.
        ASSERT_NE(pieceIndex, 0u) << kind;
        // The link is made by name as well: a primitive called "X" must lead to the piece called
        // "Single X".
        EXPECT_EQ(pieces.GetName(pieceIndex), "Single " + kind);
        const CPropParvelShapeStyleSheet* piece = pieces.GetByIndex(pieceIndex);
        // Must hold before the first primitive is taken below; a second one would also make the
        // comparison with a single cell meaningless.
        ASSERT_EQ(piece->GetPrimitives().Count(), 1u) << kind;
        EXPECT_NE(piece->GetCenterSequence(), 0u) << kind;
        const GridPosition cell = piece->GetPrimitives()[0]->GetGridPosition();
        GridCellPlacement placement;
        // Fills in the placement from the cell's grid type and its three coordinates, and the
        // position is used only if this succeeds.
        ASSERT_TRUE(PlaceGridCell(cell.gridType, static_cast<std::int32_t>(cell.u),
                                  static_cast<std::int32_t>(cell.v),
                                  static_cast<std::int32_t>(cell.w), placement))
            << kind;
        // The offset is in shape widths and the placement in pixels, so an offset of 0.5 is
        // compared as 14 pixels. The tolerance of 0.01 is in pixels and allows for float rounding.
        EXPECT_NEAR(piece->GetOffsetToOrigin().x * kShapeWidth, placement.position.x, 0.01f)
            << kind;
        EXPECT_NEAR(piece->GetOffsetToOrigin().y * kShapeWidth, placement.position.y, 0.01f)
            << kind;
        // A span only refers to the angles held elsewhere, so it must not be used after they
        // change or go away.
        const std::span<const float> angles = piece->GetMatchingAngles();
        ASSERT_FALSE(angles.empty()) << kind;
        EXPECT_EQ(angles[0], 0.0f) << kind;
        // Each angle must be strictly greater than the one before, so a repeated angle fails as
        // well. With a single angle the loop does not run.
        for (std::size_t a = 1; a < angles.size(); ++a)
            EXPECT_GT(angles[a], angles[a - 1]) << kind;
    }
}

}  // namespace
