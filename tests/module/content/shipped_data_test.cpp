// The data that the build makes from content/: every entry of every library loads, the names
// that the code asks for are there, the pictures have the sizes the code needs, the sounds sound,
// each piece sits on its own cells, and the levels lie on their grids and keep the campaign's
// rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/overlays/frame_overlay_options.h"
#include "foundation/files/file_search.h"
#include "foundation/files/memory_stream.h"
#include "foundation/messages/message.h"
#include "foundation/system/app_exiting.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "frames/stand_alone_frame.h"
#include "game/board/board_services.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_primitive.h"
#include "game/board/power_ups.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/obelisk/obelisk.h"
#include "game/rules/obelisk/obelisk_pulley.h"
#include "game/rules/obelisk/obelisk_statements.h"
#include "game/rules/parvel_data.h"
#include "game/rules/parvel_rank.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_registry.h"
#include "objects/reflection/clone_as.h"
#include "pixels/color_value.h"
#include "player/ghost_recording.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/particles/particle_system.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "props/quality/quality_level.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/tutorials/tutorial_movie.h"
#include "script/expression.h"
#include "script/script_context.h"
#include "script/statement.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_face.h"
#include "shapes/fonts/font_library.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "sound/audio_library.h"
#include "sound/file_play_list.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_list.h"
#include "support/game/board_content.h"
#include "support/game/play_board.h"
#include "support/game_folder.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/font_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kShapeWidth = 28.0f;  // pixels per shape width
constexpr const char* kNone = "!None";
constexpr const char* kBurnFolder = "Resources/ABBurnTransitionStyleSheets";
constexpr std::uint32_t kTrueColourBits = 32;
constexpr std::size_t kTgaBitsOffset = 16;
constexpr std::uint8_t kOpaqueBits = 24;
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 255;

std::string FileNamePart(const std::string& name) {
    return name.substr(name.find_last_of('/') + 1);
}

// A library of the data, the names the code asks of it, and whether its first entry means none.
struct ShippedLibrary {
    const char* title;
    CObjectLibrary* library;
    std::vector<const char*> expected;
    bool firstIsNone;
};

// Copies the built data into the test's game folder, which the tests read as the data folder,
// and hands every library its folder as the game's start-up does.
class ShippedData : public testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        // The pictures are loaded for the game's depth, as the game draws them.
        SetDefaultBitDepth(kTrueColourBits);
        // The test families that every program starts with give way to the shipped ones.
        // That includes the short silent sounds that the registry walk writes for its lists.
        for (const char* folder : {"Resources", "Sounds", "Music"})
            fs::remove_all(fixtures::GetGamePath(folder));
        std::error_code error;
        fs::copy(PARVEL_BUILT_DATA_DIR, fixtures::GetGameFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        fs::remove_all(fixtures::GetGamePath("Cache"));

        GetSequenceLibrary().SetPendingFolder(nullptr, CSequenceLibrary::kFolder, 0);
        EngineFrameLibrary().SetPendingFolder(nullptr, "Resources", 0);
        Textures().SetPendingFolder(nullptr, "Resources/Editor UI/Textures", 0);
        FontFamilyList().Clear();
        ListFontFamilies(FontFamilyList());
        GetFontLibrary().Init(nullptr, CFontLibrary::kFolderText, 0);
        GetFrameOverlayOptionsLibrary().SetPendingFolder(
            nullptr, CFrameOverlayOptionsLibrary::kFolderText, 0);
        (void)GetSoundList().Load(kSoundFolder, kSoundFolder, ".wav", ".ogg");
        GetAudioLibrary().Init(nullptr, kSoundFolder);
        // The screens name their songs, which the music list knows once the music starts.
        FileSearchSpec music;
        music.InitFiles("Music/", "wav");
        music.AddExtension("ogg");
        (void)GetMusicPlayList().Load(music, PlayOrder::Found, nullptr, 0);
        GetParticleSystemLibrary().SetPendingFolder(nullptr, ParticleSystemLibrary::kFolder, 0);
        GetQualityLevelLibrary().SetPendingFolder(nullptr, QualityLevelLibrary::kFolder, 0);
        GetBurnTransitionStyleSheetLibrary().SetPendingFolder(nullptr, kBurnFolder, 0);
        GetGlowTransitionStyleSheetLibrary().SetPendingFolder(nullptr, kBurnFolder, 0);
        GetGeneralObjectLibrary().SetPendingFolder(nullptr, "Resources", 0);
        GetPlayfieldLayoutLibrary().SetPendingFolder(nullptr, CPlayfieldLayoutLibrary::kFolder, 0);
        GetTutorialMovieLibrary().SetPendingFolder(nullptr, TutorialMovieLibrary::kFolder, 0);
        GetGhostRecordingLibrary().SetPendingFolder(nullptr, CGhostRecordingLibrary::kFolder, 0);
        GetShapePrimitiveStyleSheetLibrary().SetPendingFolder(
            nullptr, CShapePrimitiveStyleSheetLibrary::kFolder, 0);
        GetShapeStyleSheetLibrary().SetPendingFolder(nullptr, CShapeStyleSheetLibrary::kFolder, 0);
        GetShapePlaySetManager().SetPendingFolder(nullptr, ShapePlaySetManager::kFolder, 0);
        GetMetaShapeStyleSheetLibrary().SetPendingFolder(nullptr,
                                                         MetaShapeStyleSheetLibrary::kFolder, 0);
        GetPowerUpStyleSheetLibrary().SetPendingFolder(nullptr, PowerUpStyleSheetLibrary::kFolder,
                                                       0);
        GetGamePlayModeLibrary().SetPendingFolder(nullptr, GamePlayModeLibrary::kFolder, 0);
        GetRankStyleSheetLibrary().SetPendingFolder(nullptr, RankStyleSheetLibrary::kFolder, 0);
        GetWormStyleSheetLibrary().SetPendingFolder(nullptr, WormStyleSheetLibrary::kFolder, 0);
        GetLevelSetManager().ClearEntries();
        GetLevelSetManager().SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
    }

    // The suites that follow find the game folder without the shipped data, and the libraries
    // empty, as a start finds them: a game started on a folder of its own reads nothing of it.
    static void TearDownTestSuite() {
        namespace fs = std::filesystem;
        GetListRegistry().DisposeAll();
        GetListRegistry().EmptyAll();
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(PARVEL_BUILT_DATA_DIR))
            fs::remove_all(fixtures::GetGamePath(entry.path().filename().string()), error);
        fs::remove_all(fixtures::GetGamePath("Cache"), error);
        // The test families that gave way to the shipped ones come back.
        ASSERT_TRUE(fixtures::InstallTestFontFamilies());
        FontFamilyList().Clear();
        ListFontFamilies(FontFamilyList());
    }

    static FilteredFrameLibrary& Textures() {
        static FilteredFrameLibrary library(CStandAloneFrame::SGetClassInfo());
        return library;
    }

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
              "Page Right Cursor",
              "Rec",
              "ShowMouse",
              "ShowClickLeft",
              "ShowClickRight",
              "ShowClickBoth",
              "Default Snake Body",
              "Default Snake Head",
              "Default Snake Tail"},
             true},
            {"frames", &EngineFrameLibrary(), {"Splash"}, false},
            {"interface textures", &Textures(), {"Window Texture", "Window Title Tile"}, false},
            {"fonts", &GetFontLibrary(), {"Small White", "Small Blue"}, true},
            {"frame overlay options", &GetFrameOverlayOptionsLibrary(), {"Splash"}, false},
            {"audio",
             &GetAudioLibrary(),
             {"AB Burn Start", "AB Burn New", "AB Flip Start", "AB Flip Stop", "AB Scroll Start",
              "AB Scroll Stop", "UI/Button Action", "UI/Button Switch", "Player Error",
              "ScreenShot", "Piece Place Varied"},
             true},
            {"particle systems", &GetParticleSystemLibrary(), {}, true},
            {"quality levels", &GetQualityLevelLibrary(), {"Default", "Reduced"}, false},
            {"burn style sheets", &GetBurnTransitionStyleSheetLibrary(), {}, false},
            {"glow style sheets", &GetGlowTransitionStyleSheetLibrary(), {}, false},
            {"general objects",
             &GetGeneralObjectLibrary(),
             {"Help Text Display", "Loading Feedback Display Options", "CommonParvelData",
              "Obelisk", "Obelisk Pulley"},
             false},
            {"playfield layouts", &GetPlayfieldLayoutLibrary(), {}, true},
            {"tutorials", &GetTutorialMovieLibrary(), {}, true},
            {"ghost recordings", &GetGhostRecordingLibrary(), {"Tutorial-1"}, false},
            {"primitive style sheets", &GetShapePrimitiveStyleSheetLibrary(), {}, false},
            {"piece style sheets", &GetShapeStyleSheetLibrary(), {}, true},
            {"play sets", &GetShapePlaySetManager(), {}, true},
            {"meta shapes", &GetMetaShapeStyleSheetLibrary(), {}, true},
            {"power-up kinds", &GetPowerUpStyleSheetLibrary(), {}, true},
            {"play modes", &GetGamePlayModeLibrary(), {}, false},
            {"ranks", &GetRankStyleSheetLibrary(), {}, false},
            {"worm kinds", &GetWormStyleSheetLibrary(), {}, false},
            {"level sets",
             &GetLevelSetManager(),
             {"Template", "Tutorial", "Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"},
             true},
        };
    }
};

TEST_F(ShippedData, EveryEntryOfEveryLibraryLoadsAndTheNamesTheCodeAsksForAreThere) {
    for (const ShippedLibrary& shipped : Libraries()) {
        CObjectLibrary& library = *shipped.library;
        ASSERT_GT(library.GetCount(), 0u) << shipped.title;
        EXPECT_EQ(FileNamePart(library.GetName(0)) == kNone, shipped.firstIsNone)
            << shipped.title << " starts with " << library.GetName(0);
        for (const char* name : shipped.expected)
            EXPECT_GE(library.Find(name), 0) << shipped.title << ": " << name;
        for (std::uint32_t i = 0; i < library.GetCount(); ++i)
            EXPECT_NE(library.GetByIndex(i), nullptr)
                << shipped.title << ": " << library.GetName(i);
    }
    EXPECT_EQ(GetSoundList().GetName(0), std::string("!None.wav"));
    for (const char* family : {"!default.ttf", "Title.ttf", "Text.ttf"})
        EXPECT_GE(FontFamilyList().Find(family), 0) << family;
}

TEST_F(ShippedData, SequencesHaveFramesAndWindowPicturesHaveTheirSizes) {
    CSequenceLibrary& sequences = GetSequenceLibrary();
    for (std::uint32_t i = 1; i < sequences.GetCount(); ++i) {
        const CSequence* sequence = sequences.GetByIndex(i);
        ASSERT_NE(sequence, nullptr);
        EXPECT_GT(sequence->GetFrameCount(), 0u) << sequences.GetName(i);
        for (std::uint32_t frame = 0; frame < sequence->GetFrameCount(); ++frame)
            EXPECT_GT(sequence->GetFrame(frame)->GetWidth(), 0u) << sequences.GetName(i);
    }
    auto frameNamed = [](CObjectLibrary& library, const char* name) {
        return static_cast<CFrame*>(library.GetByName(name));
    };
    const CFrame* windowTexture = frameNamed(Textures(), "Window Texture");
    EXPECT_EQ(windowTexture->GetWidth(), 800u);
    EXPECT_EQ(windowTexture->GetHeight(), 600u);
    for (const char* tile : {"Window Title Tile", "Inactive Window Title Tile"}) {
        const CFrame* frame = frameNamed(Textures(), tile);
        EXPECT_TRUE(std::has_single_bit(frame->GetWidth())) << tile;
        EXPECT_TRUE(std::has_single_bit(frame->GetHeight())) << tile;
    }
    const CFrame* splash = frameNamed(EngineFrameLibrary(), "Splash");
    EXPECT_EQ(splash->GetWidth(), 800u);
    EXPECT_EQ(splash->GetHeight(), 600u);
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Pictures come upright, premultiplied ("blended with black"), clear as 0,0,0,0 and, without
// translucency, with no pixel that the reader would take for clear.
TEST_F(ShippedData, PicturesAreUprightAndPremultiplied) {
    namespace fs = std::filesystem;
    std::uint32_t pictures = 0;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fixtures::GetGamePath("Resources"))) {
        if (entry.path().extension() != ".TGA")
            continue;
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        const std::string path = entry.path().string();
        CFrame frame;
        ASSERT_TRUE(ReadTGA(bytes, path, nullptr, kTrueColourBits, frame)) << path;
        const bool opaque = bytes[kTgaBitsOffset] == kOpaqueBits;
        for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
            for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
                const std::uint8_t* pixel =
                    frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                const std::uint8_t alpha = pixel[kAlphaByte];
                ASSERT_TRUE(!opaque || alpha == kOpaque) << path << " " << x << "," << y;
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
    EXPECT_EQ(cursor.PixelAddress(2, static_cast<std::int32_t>(cursor.GetHeight()) - 2)[kAlphaByte],
              0);
}

// Every sound and song decodes to something audible, but for the placeholders of none, which hold
// no more than the dither of their encoders.
constexpr int kWhisper = 64;
constexpr int kAudible = 1000;

TEST_F(ShippedData, SoundsAndSongsAreHeard) {
    std::vector<std::string> files;
    for (std::uint32_t i = 0; i < GetSoundList().GetCount(); ++i)
        files.push_back(std::string(kSoundFolder) + "/" + GetSoundList().GetName(i));
    files.push_back("Music/Theme.ogg");
    files.push_back("Music/!None.ogg");
    for (const std::string& file : files) {
        std::unique_ptr<SoundFileReader> reader = CreateSoundFileReader(file.c_str(), 0);
        ASSERT_NE(reader, nullptr) << file;
        ASSERT_TRUE(reader->HasFormat()) << file;
        EXPECT_EQ(reader->GetFormat().bitsPerSample, 16u) << file;
        std::vector<std::int16_t> samples(4096);
        int peak = 0;
        std::uint32_t bytes = 0;
        while ((bytes = reader->Read(samples.data(), samples.size() * 2)) > 0) {
            for (std::uint32_t s = 0; s < bytes / 2; ++s)
                peak = std::max(peak, std::abs(static_cast<int>(samples[s])));
        }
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
    EXPECT_EQ(primitives.GetCount(), 10u);
    for (std::uint32_t i = 0; i < primitives.GetCount(); ++i) {
        const std::string kind = primitives.GetName(i);
        const auto* sheet = primitives.GetByIndex(i);
        EXPECT_GE(sheet->GetPoints().Count(), 3u) << kind;
        EXPECT_NE(sheet->GetShapeSequence(), 0u) << kind;
        const ListIndex pieceIndex = sheet->GetCorrespondingShapeStyle();
        ASSERT_NE(pieceIndex, 0u) << kind;
        EXPECT_EQ(pieces.GetName(pieceIndex), "Single " + kind);
        const CPropParvelShapeStyleSheet* piece = pieces.GetByIndex(pieceIndex);
        ASSERT_EQ(piece->GetPrimitives().Count(), 1u) << kind;
        EXPECT_NE(piece->GetCenterSequence(), 0u) << kind;
        const GridPosition cell = piece->GetPrimitives()[0]->GetGridPosition();
        GridCellPlacement placement;
        ASSERT_TRUE(PlaceGridCell(cell.gridType, static_cast<std::int32_t>(cell.u),
                                  static_cast<std::int32_t>(cell.v),
                                  static_cast<std::int32_t>(cell.w), placement))
            << kind;
        EXPECT_NEAR(piece->GetOffsetToOrigin().x * kShapeWidth, placement.position.x, 0.01f)
            << kind;
        EXPECT_NEAR(piece->GetOffsetToOrigin().y * kShapeWidth, placement.position.y, 0.01f)
            << kind;
        const std::span<const float> angles = piece->GetMatchingAngles();
        ASSERT_FALSE(angles.empty()) << kind;
        EXPECT_EQ(angles[0], 0.0f) << kind;
        for (std::size_t a = 1; a < angles.size(); ++a)
            EXPECT_GT(angles[a], angles[a - 1]) << kind;
    }
}

// A piece of several cells lies on one grid, on cells the tiling has, and turns about their
// centre; every piece shows its picture and matches from an explicit 0 upwards.
TEST_F(ShippedData, EveryPieceLiesOnCellsOfOneGrid) {
    CShapeStyleSheetLibrary& pieces = GetShapeStyleSheetLibrary();
    std::uint32_t severalCells = 0;
    for (std::uint32_t i = 1; i < pieces.GetCount(); ++i) {
        const std::string name = pieces.GetName(i);
        const CPropParvelShapeStyleSheet* piece = pieces.GetByIndex(i);
        ASSERT_GT(piece->GetPrimitives().Count(), 0u) << name;
        EXPECT_NE(piece->GetCenterSequence(), 0u) << name;
        FloatPoint sum;
        const std::uint32_t grid = piece->GetPrimitives()[0]->GetGridType();
        for (const auto& cell : piece->GetPrimitives()) {
            EXPECT_EQ(cell->GetGridType(), grid) << name;
            GridCellPlacement placement;
            ASSERT_TRUE(PlaceGridCell(grid, static_cast<std::int32_t>(cell->GetU()),
                                      static_cast<std::int32_t>(cell->GetV()),
                                      static_cast<std::int32_t>(cell->GetW()), placement))
                << name;
            sum = {sum.x + placement.position.x, sum.y + placement.position.y};
        }
        const auto count = static_cast<float>(piece->GetPrimitives().Count());
        EXPECT_NEAR(piece->GetOffsetToOrigin().x * kShapeWidth, sum.x / count, 0.01f) << name;
        EXPECT_NEAR(piece->GetOffsetToOrigin().y * kShapeWidth, sum.y / count, 0.01f) << name;
        const std::span<const float> angles = piece->GetMatchingAngles();
        ASSERT_FALSE(angles.empty()) << name;
        EXPECT_EQ(angles[0], 0.0f) << name;
        for (std::size_t a = 1; a < angles.size(); ++a)
            EXPECT_GT(angles[a], angles[a - 1]) << name;
        severalCells += piece->GetPrimitives().Count() > 1 ? 1 : 0;
    }
    EXPECT_GE(severalCells, 2u * kGridTypeCount);
}

// Every grid has a play set, and every play set holds pieces of its own grid only, among them the
// piece of one cell of each primitive kind the grid has, so that any glyph of the grid can be
// filled.
TEST_F(ShippedData, EachPlaySetHoldsAOneCellPieceOfEveryKindOfItsGrid) {
    ShapePlaySetManager& playSets = GetShapePlaySetManager();
    CShapeStyleSheetLibrary& pieces = GetShapeStyleSheetLibrary();
    std::set<std::uint32_t> grids;
    for (std::uint32_t i = 1; i < playSets.GetCount(); ++i) {
        const std::string name = playSets.GetName(i);
        const CPropParvelShapePlaySet* set = playSets.GetByIndex(i);
        grids.insert(set->GetGridType());
        std::vector<ListIndex> singleKinds;
        for (std::uint32_t p = 0; p < set->GetStyleCount(); ++p) {
            const CPropParvelShapeStyleSheet* piece = pieces.GetByIndex(set->GetStyleByPosition(p));
            ASSERT_NE(piece, nullptr) << name;
            for (const auto& cell : piece->GetPrimitives())
                EXPECT_EQ(cell->GetGridType(), set->GetGridType()) << name;
            if (piece->GetPrimitives().Count() == 1) {
                GridCellPlacement placement;
                const GridPosition at = piece->GetPrimitives()[0]->GetGridPosition();
                ASSERT_TRUE(PlaceGridCell(at.gridType, static_cast<std::int32_t>(at.u),
                                          static_cast<std::int32_t>(at.v),
                                          static_cast<std::int32_t>(at.w), placement));
                singleKinds.push_back(placement.styleSheet);
            }
        }
        const PrimitiveGrid& grid = *GetPrimitiveGrid(set->GetGridType());
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            const CParvelPrimitive* cell = grid.GetEntry(e);
            if (cell == nullptr)
                continue;
            EXPECT_NE(std::find(singleKinds.begin(), singleKinds.end(), cell->GetStyleSheetIndex()),
                      singleKinds.end())
                << name << " lacks a piece of one "
                << GetShapePrimitiveStyleSheetLibrary().GetName(cell->GetStyleSheetIndex());
        }
    }
    EXPECT_EQ(grids.size(), kGridTypeCount);
}

// The build writes each play set as the game writes it, so that reading one finds nothing to
// write back: a write-back replaces the file, and waits for the disk, in the pass that enters a
// level. The built data folder holds the files as the build made them.
TEST_F(ShippedData, ThePlaySetsAreStoredAsTheGameWritesThem) {
    // The game reads them while it runs; on its way out it would write every value, defaults too.
    struct RunningGame {
        const bool wasExiting = IsAppExiting();
        RunningGame() { ClearAppExiting(); }
        ~RunningGame() {
            if (wasExiting)
                SetAppExiting();
        }
    } running;
    ShapePlaySetManager& playSets = GetShapePlaySetManager();
    ASSERT_GT(playSets.GetCount(), 1u);
    for (std::uint32_t i = 0; i < playSets.GetCount(); ++i) {
        const std::string name = playSets.GetName(i);
        std::ifstream built(std::string(PARVEL_BUILT_DATA_DIR) + "/Resources/ShapePlaySets/" +
                                name + ".ParvelShapePlaySet",
                            std::ios::binary);
        ASSERT_TRUE(built.good()) << name;
        const std::string stored{std::istreambuf_iterator<char>(built),
                                 std::istreambuf_iterator<char>()};
        const CPropParvelShapePlaySet* set = playSets.GetByIndex(i);
        ASSERT_NE(set, nullptr) << name;
        CObjectFileBuf written;
        ASSERT_TRUE(written.OpenMemory(
            std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
            set->UsesObjectIds() ? ObjectIdMode::kUsesIds : ObjectIdMode::kNoIds));
        written.SetIndenting(set->UsesIndentation());
        WriteAscii(*set, written, true);
        ASSERT_TRUE(written.FinishReferences());
        std::string text(written.GetSize(), '\0');
        written.Seek(0);
        ASSERT_EQ(written.Read(text.data(), static_cast<std::uint32_t>(text.size())), text.size());
        EXPECT_EQ(stored, text) << name;
    }
}

// No file of the built data is rewritten when the running game reads it: a write-back replaces
// the file, and waits for the disk, in the pass of play that first reads it (a worm kind and its
// sounds in the middle of a level, say), or at the first start (a lone picture's settings). Each
// item is read afresh from the file as the build made it; every built file must be left as it
// was, and no file is added beside them. The sequences are left out: their frames are pictures,
// which the game only reads, and each has its settings already.
TEST_F(ShippedData, NoBuiltFileIsRewrittenWhenTheGameReadsIt) {
    namespace fs = std::filesystem;
    struct RunningGame {
        const bool wasExiting = IsAppExiting();
        RunningGame() { ClearAppExiting(); }
        ~RunningGame() {
            if (wasExiting)
                SetAppExiting();
        }
    } running;
    const fs::path built(PARVEL_BUILT_DATA_DIR);
    auto contents = [](const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    };
    // What earlier reads wrote back goes; the built files are put back as they were.
    std::error_code error;
    fs::copy(built, fixtures::GetGameFolder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    // Items that no object file holds (a sound read from its recording) read as none.
    std::uint32_t read = 0;
    for (const ShippedLibrary& shipped : Libraries()) {
        CObjectLibrary& library = *shipped.library;
        if (&library == &GetSequenceLibrary())
            continue;
        for (std::uint32_t i = 0; i < library.GetCount(); ++i)
            read += library.ReadItemAgain(i) != nullptr ? 1 : 0;
    }
    EXPECT_GT(read, 100u);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), built);
        EXPECT_TRUE(contents(fixtures::GetGamePath(relative.string())) == contents(entry.path()))
            << relative.string() << " was rewritten";
    }
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fixtures::GetGamePath("Resources"))) {
        const fs::path relative = fs::relative(entry.path(), fixtures::GetGameFolder());
        EXPECT_TRUE(fs::exists(built / relative)) << relative.string() << " was added";
    }
}

constexpr std::uint32_t kMostWords = 32;
constexpr float kBoardWidth = 540.0f;
constexpr float kBoardHeight = 477.0f;
constexpr float kOnItsCell = 0.01f;  // pixels

std::uint32_t WordCount(const std::string& text) {
    std::uint32_t words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n';
        words += !space && !inWord ? 1 : 0;
        inWord = !space;
    }
    return words;
}

// Each primitive of a glyph lies where the grid has that cell: the grid finds its cell at the
// stored position, inside the board; the level plays a set of the glyph's grid; no glyph is empty
// and the words fit the level text and end on the last glyph. Each glyph is drawn on its grid
// for a person to look at.
TEST_F(ShippedData, EveryLevelsGlyphsLieOnTheirGridsCells) {
    StartShapeDrawing();
    fixtures::PropTestScreen screen;
    LevelSetManager& sets = GetLevelSetManager();
    std::uint32_t pictures = 0;
    for (std::uint32_t s = 0; s < sets.GetCount(); ++s) {
        CPropParvelLevelSet* set = sets.GetByIndex(s);
        ASSERT_NE(set, nullptr) << sets.GetName(s);
        for (std::uint32_t l = 0; l < set->GetLevelCount(); ++l) {
            CPropParvelLevelStyleSheet* level = set->GetLevel(static_cast<std::int32_t>(l));
            const std::string name = std::string(sets.GetName(s)) + " " + level->GetName().CStr();
            const CPropParvelShapePlaySet* playSet = GetShapePlaySetManager().GetByIndex(
                static_cast<ListIndex>(level->GetShapeSetToPlay()));
            ASSERT_GT(level->GetShapeSetToPlay(), 0) << name;
            ASSERT_NE(playSet, nullptr) << name;
            std::uint32_t words = 0;
            std::uint32_t lastWords = 0;
            for (std::uint32_t g = 0; g < level->GetGlyphCount(); ++g) {
                const CPropParvelGlyphStyleSheet* glyph =
                    level->GetGlyph(static_cast<std::int32_t>(g));
                ASSERT_GT(glyph->GetPrimitiveCount(), 0u) << name;
                DString text;
                glyph->GetTextToReveal(text);
                lastWords = WordCount(text.CStr());
                words += lastWords;
                CDirtyRectFrame& frame = screen.Screen();
                frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(236, 211, 164));
                const PrimitiveGrid& grid = *GetPrimitiveGrid(playSet->GetGridType());
                for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e)
                    if (CParvelPrimitive* cell = grid.GetEntry(e))
                        cell->Draw();
                for (std::uint32_t p = 0; p < glyph->GetPrimitiveCount(); ++p) {
                    const CParvelPrimitive& primitive = *glyph->GetPrimitive(p);
                    ASSERT_EQ(primitive.GetGridType(), playSet->GetGridType()) << name;
                    const FPoint& at = *primitive.GetPosition();
                    EXPECT_TRUE(at.x >= 0 && at.x <= kBoardWidth && at.y >= 0 &&
                                at.y <= kBoardHeight)
                        << name << " " << p;
                    CParvelPrimitive* cell = grid.GetPrimitive(primitive.GetGridPosition());
                    ASSERT_NE(cell, nullptr) << name << " " << p;
                    const FPoint& cellAt = *cell->GetPosition();
                    const FloatPoint origin = grid.GetOrigin();
                    EXPECT_NEAR(at.x + origin.x, cellAt.x, kOnItsCell) << name << " " << p;
                    EXPECT_NEAR(at.y + origin.y, cellAt.y, kOnItsCell) << name << " " << p;
                    // Neighbouring rows of the Polypons overlap, so there an earlier row's cell
                    // may hold the point too; the cell itself always does.
                    const FloatPoint point{at.x + origin.x, at.y + origin.y};
                    EXPECT_TRUE(grid.GetGridType() == GridType::kPolypons
                                    ? cell->ContainsPoint(point)
                                    : grid.FindPrimitiveAtPoint(point) == cell)
                        << name << " " << p;
                    std::unique_ptr<CParvelPrimitive> drawn = CreateGridPrimitive(
                        primitive.GetGridType(), static_cast<std::int32_t>(primitive.GetU()),
                        static_cast<std::int32_t>(primitive.GetV()),
                        static_cast<std::int32_t>(primitive.GetW()), PrimitiveKind::kGridCell);
                    drawn->SetPosition(cellAt.x, cellAt.y);
                    drawn->RebuildOutline();
                    drawn->FillOutline(primitive.GetPlayableDepth() > 1 ? 0xFF1B3A92u
                                                                        : 0xFF3563D0u);
                    drawn->Draw();
                }
                EXPECT_FALSE(
                    fixtures::WritePicture(frame, "glyph " + name + " " + std::to_string(g))
                        .empty());
                ++pictures;
            }
            EXPECT_LE(words, kMostWords) << name;
            if (level->GetGlyphCount() > 0) {
                EXPECT_GT(lastWords, 0u) << name;
            }
        }
    }
    EXPECT_GE(pictures, 13u);
}

// Every set but "Template" ends with one entry that is unlocked and never played; the three
// main sets play equally many levels, whole bins of them; the later sets play at least one.
TEST_F(ShippedData, TheLevelSetsKeepTheCampaignsRules) {
    LevelSetManager& sets = GetLevelSetManager();
    auto setNamed = [&](const char* name) { return sets.GetByName(name); };
    ASSERT_NE(setNamed("Template"), nullptr);
    EXPECT_EQ(setNamed("Template")->GetLevelCount(), 1u);
    EXPECT_GT(setNamed("Template")->GetLevel(0)->GetGlyphCount(), 0u);
    auto playable = [&](const char* name) -> std::uint32_t {
        CPropParvelLevelSet* set = setNamed(name);
        if (set == nullptr || set->GetLevelCount() == 0)
            return 0;
        const std::uint32_t last = set->GetLevelCount() - 1;
        for (std::uint32_t l = 0; l < last; ++l)
            EXPECT_GT(set->GetLevel(static_cast<std::int32_t>(l))->GetGlyphCount(), 0u)
                << name << " " << l;
        EXPECT_EQ(set->GetLevel(static_cast<std::int32_t>(last))->GetGlyphCount(), 0u) << name;
        return last;
    };
    const std::uint32_t anubis = playable("Anubis");
    const auto bin = static_cast<std::uint32_t>(GetCommonParvelData().GetNumLevelsPerBin());
    ASSERT_GT(bin, 0u);
    EXPECT_GE(anubis, 3u);
    EXPECT_EQ(anubis % bin, 0u);
    EXPECT_EQ(playable("Isis"), anubis);
    EXPECT_EQ(playable("Ra"), anubis);
    for (const char* later : {"Tutankhamun", "Bonus1", "Bonus2"})
        EXPECT_GE(playable(later), 1u) << later;
}

// Between them the campaign's levels play on every grid, reveal their glyphs through every kind
// of transition and offer each of the board's mechanics, while the first level offers none of
// them but the pieces; every glyph is revealed as a picture of its own.
TEST_F(ShippedData, TheCampaignMeetsEveryMechanic) {
    std::set<std::uint32_t> grids;
    std::set<std::string> transitions;
    bool severalGlyphs = false, deepCells = false, lightning = false, foldOut = false;
    bool powerUps = false, boardPowerUps = false, metaShapes = false, worms = false;
    std::set<std::string> pictures;
    for (const char* name : {"Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"}) {
        CPropParvelLevelSet* set = GetLevelSetManager().GetByName(name);
        ASSERT_NE(set, nullptr) << name;
        for (std::uint32_t l = 0; l + 1 < set->GetLevelCount(); ++l) {
            CPropParvelLevelStyleSheet* level = set->GetLevel(static_cast<std::int32_t>(l));
            ASSERT_NE(level, nullptr) << name << " " << l;
            const CPropParvelShapePlaySet* playSet = GetShapePlaySetManager().GetByIndex(
                static_cast<ListIndex>(level->GetShapeSetToPlay()));
            ASSERT_NE(playSet, nullptr) << name << " " << l;
            grids.insert(playSet->GetGridType());
            severalGlyphs |= level->GetGlyphCount() > 1;
            lightning |= level->GetChainLightningChance() > 0;
            foldOut |= level->GetFoldOutChance() > 0;
            powerUps |= level->GetPowerUpProbabilityCount() > 0;
            boardPowerUps |= level->GetPowerUpSpawner() != nullptr;
            metaShapes |= level->GetMetaShapeCount() > 0;
            worms |= level->GetWormSpawner() != nullptr;
            for (std::uint32_t g = 0; g < level->GetGlyphCount(); ++g) {
                CPropParvelGlyphStyleSheet* glyph = level->GetGlyph(static_cast<std::int32_t>(g));
                ASSERT_NE(glyph, nullptr);
                transitions.insert(glyph->GetRevealTransition()->GetClass()->GetClassName());
                if (g + 1 < level->GetGlyphCount())
                    transitions.insert(glyph->GetNextGlyphTransition()->GetClass()->GetClassName());
                for (std::uint32_t p = 0; p < glyph->GetPrimitiveCount(); ++p)
                    deepCells |= glyph->GetPrimitive(p)->GetPlayableDepth() > 1;
                ASSERT_EQ(glyph->GetPropCount(CPropParvelGlyphStyleSheet::kRevealedProps), 1u)
                    << name << " " << l;
                const auto* picture = dynamic_cast<const CPropFrameSequence*>(
                    glyph->GetProp(CPropParvelGlyphStyleSheet::kRevealedProps, 0));
                ASSERT_NE(picture, nullptr) << name << " " << l;
                const ListIndex sequence = picture->GetActiveSequence();
                EXPECT_NE(sequence, 0u) << name << " " << l;
                EXPECT_TRUE(pictures.insert(GetSequenceLibrary().GetName(sequence)).second)
                    << name << " " << l << " shows another glyph's picture";
            }
        }
    }
    EXPECT_EQ(grids.size(), kGridTypeCount);
    EXPECT_EQ(transitions,
              (std::set<std::string>{"CABAlphaTransition", "CABBurnTransition", "CABFlipTransition",
                                     "CABGlowTransition", "CABLaserWormTransition",
                                     "CABScrollTransition", "CABWaterfallTransition"}));
    EXPECT_TRUE(severalGlyphs && deepCells && lightning && foldOut);
    EXPECT_TRUE(powerUps && boardPowerUps && metaShapes && worms);

    const CPropParvelLevelStyleSheet* first = GetLevelSetManager().GetByName("Anubis")->GetLevel(0);
    EXPECT_EQ(first->GetWormSpawner(), nullptr);
    EXPECT_EQ(first->GetPowerUpSpawner(), nullptr);
    EXPECT_EQ(first->GetChainLightningChance(), 0);
    EXPECT_EQ(first->GetFoldOutChance(), 0);
    EXPECT_EQ(first->GetGlyphCount(), 1u);
}

// The common data has an open colour for every depth a primitive can have and a font for the
// floating scores; there is a play mode and a ladder of ranks with insignia.
TEST_F(ShippedData, TheCommonDataRanksAndPlayModesAreComplete) {
    const CParvelData& data = GetCommonParvelData();
    ASSERT_GE(GetGeneralObjectLibrary().Find("CommonParvelData"), 0);
    const ColorValue* none = data.GetOpenFilledColorByDepth(0);
    for (std::int32_t depth = 1; depth <= CParvelPrimitive::kMaxPlayableDepth; ++depth)
        EXPECT_NE(data.GetOpenFilledColorByDepth(depth), none) << depth;
    EXPECT_NE(data.GetFloatingTextFont(), 0u);
    EXPECT_GT(GetGamePlayModeLibrary().GetCount(), 0u);
    RankStyleSheetLibrary& ranks = GetRankStyleSheetLibrary();
    EXPECT_GE(ranks.GetCount(), 4u);
    for (std::uint32_t i = 0; i < ranks.GetCount(); ++i) {
        const CParvelRankStyleSheet* rank = ranks.GetByIndex(i);
        EXPECT_NE(rank->GetBaseSequence(static_cast<std::int32_t>(RankGender::kMale)), 0u)
            << ranks.GetName(i);
        EXPECT_NE(rank->GetBaseSequence(static_cast<std::int32_t>(RankGender::kFemale)), 0u)
            << ranks.GetName(i);
        EXPECT_FALSE(
            rank->GetTitle(static_cast<std::int32_t>(RankGender::kMale)).GetText().IsEmpty())
            << ranks.GetName(i);
    }
}

// Board cells in a line that bends, for worms to lie on.
class BendingRow final : public BoardServices {
public:
    explicit BendingRow(std::uint32_t cells) {
        for (std::uint32_t i = 0; i < cells; ++i) {
            auto cell = std::make_unique<CParvelPrimitive>();
            cell->SetGridPosition(0, i, 0, 0);
            m_Cells.push_back(std::move(cell));
        }
        PlaceRow(0);
    }
    CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t, std::uint32_t u, std::uint32_t,
                                             std::uint32_t) override {
        return u < m_Cells.size() ? m_Cells[u].get() : nullptr;
    }
    CParvelPrimitive& Cell(std::uint32_t i) { return *m_Cells[i]; }
    // The row's cells, a cell apart, on a wave a little lower for each row.
    void PlaceRow(std::uint32_t row) {
        for (std::uint32_t i = 0; i < m_Cells.size(); ++i) {
            const float t = static_cast<float>(i);
            m_Cells[i]->SetPosition(120 + 28 * t,
                                    100 + 130 * static_cast<float>(row) + 40 * std::sin(t * 0.7f));
        }
    }

private:
    std::vector<std::unique_ptr<CParvelPrimitive>> m_Cells;
};

// The sequence's pictures as the build made them, as plain frames with their hot spots where the
// sequence puts them, in place of the frames the library holds (which only the game's display
// conversion draws).
void UsePlainFrames(const char* name, const char* folder, bool centred) {
    namespace fs = std::filesystem;
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fixtures::GetGamePath(std::string(folder) + "-" + name)))
        if (entry.path().extension() == ".TGA")
            pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    CSequence plain;
    for (const fs::path& picture : pictures) {
        auto frame = std::make_unique<CFrame>();
        ASSERT_TRUE(
            ReadTGA(ReadBytes(picture), picture.string(), nullptr, kTrueColourBits, *frame));
        if (centred)
            frame->SetOrigin(-static_cast<std::int32_t>(frame->GetWidth() / 2),
                             -static_cast<std::int32_t>(frame->GetHeight() / 2));
        plain.AppendFrame(std::move(frame));
    }
    CSequence* shipped = GetSequenceLibrary().GetByName(name);
    ASSERT_NE(shipped, nullptr) << name;
    ASSERT_EQ(plain.GetFrameCount(), shipped->GetFrameCount()) << name;
    shipped->TakeFramesFrom(plain);
}

TEST_F(ShippedData, EveryWormKindDrawsItsBandAndSprites) {
    constexpr const char* kSequences = "Resources/Worms/Sequences/";
    for (const char* name : {"Default Snake Head", "Default Snake Tail", "Worm Stomper",
                             "Worm Stomper Squish", "Worm Stomper Splinter"})
        UsePlainFrames(name, kSequences, true);
    UsePlainFrames("Default Snake Body", kSequences, false);

    fixtures::PropTestScreen screen;
    CDirtyRectFrame& frame = screen.Screen();
    constexpr std::uint32_t kGround = 0xFF4A3622;
    fixtures::MakeSolidFrame(frame, 800, 600, kGround);
    frame.MarkDirtyEverywhere(nullptr);
    auto previous = SetBoardServices(std::make_unique<BendingRow>(16));
    auto& row = static_cast<BendingRow&>(GetBoardServices());
    WormStyleSheetLibrary& kinds = GetWormStyleSheetLibrary();
    ASSERT_GE(kinds.GetCount(), 2u);
    for (std::uint32_t k = 0; k < kinds.GetCount(); ++k) {
        row.PlaceRow(k);
        CParvelWorm worm;
        worm.SetStyleSheetIndex(k);
        const std::uint32_t length = 4 + 3 * k;
        for (std::uint32_t i = length + 1; i-- > 0;)
            worm.AppendWaypoint(CParvelWormWaypoint::MakeOn(row.Cell(i), 0));
        worm.SetOffset(0.4f);
        worm.SetLength(static_cast<float>(length) - 0.6f);
        for (int step = 0; step < 60; ++step)
            worm.TurnBody(1.0f / 60);
        worm.Draw();
        const FloatPoint middle = worm.GetPointAtDistance(worm.GetCurrentLength() / 2);
        EXPECT_NE(fixtures::PixelWord(frame, static_cast<std::int32_t>(middle.x),
                                      static_cast<std::int32_t>(middle.y)),
                  kGround)
            << kinds.GetName(k);
    }
    // The stomper over the board, and its effects' frames below it.
    auto stomper =
        fixtures::ReadPropObjectText("CWormStomper\n{\nStomper Sequence=Worm Stomper\n}\n");
    ASSERT_NE(stomper, nullptr);
    auto* seal = static_cast<CProp*>(stomper.get());
    seal->SetCurrentPosition(FPoint{680, 470});
    seal->Draw();
    FPoint at;
    seal->GetCurrentPosition(at);
    EXPECT_NE(fixtures::PixelWord(frame, static_cast<std::int32_t>(at.x),
                                  static_cast<std::int32_t>(at.y)),
              kGround);
    float x = 60;
    for (const char* name : {"Worm Stomper Squish", "Worm Stomper Splinter"}) {
        const CSequence* effect = GetSequenceLibrary().GetByName(name);
        for (std::uint32_t i = 0; i < effect->GetFrameCount(); ++i, x += 64) {
            CBlitXParams blit(effect->GetFrame(i), x, 555, 0, 1.0f, 1.0f,
                              ColorValue(255, 255, 255, 255), 0, 0, 0);
            frame.DrawRenderable(blit);
        }
    }
    EXPECT_FALSE(fixtures::WritePicture(frame, "shipped_worms").empty());
    (void)SetBoardServices(std::move(previous));
}

// The shipped obelisk and pulley beside the first level of the campaign: the tower rising on a
// pulley's success, then raised with the level's pieces set into it, one of them thrown.
TEST_F(ShippedData, TheObeliskAndItsPulleyDrawnBesideALevel) {
    StartShapeDrawing();
    fixtures::UsePropPlugins();
    fixtures::PropTestScreen screen;
    CPropParvelLevelStyleSheet* level =
        GetLevelSetManager()
            .GetByIndex(static_cast<ListIndex>(GetLevelSetManager().Find("Anubis")))
            ->GetLevel(0);
    ASSERT_NE(level, nullptr);
    std::vector<GridPosition> cells;
    const CPropParvelGlyphStyleSheet* glyph = level->GetGlyph(0);
    for (std::uint32_t i = 0; i < glyph->GetPrimitiveCount(); ++i) {
        const CParvelPrimitive& primitive = *glyph->GetPrimitive(i);
        cells.push_back({primitive.GetGridType(), static_cast<std::uint32_t>(primitive.GetU()),
                         static_cast<std::uint32_t>(primitive.GetV()),
                         static_cast<std::uint32_t>(primitive.GetW())});
    }
    fixtures::PlayBoard board(static_cast<ListIndex>(level->GetShapeSetToPlay()), cells);
    CPlayfieldLayout& layout = fixtures::PushPlayScreen();
    const CObject* shipped = GetGeneralObjectLibrary().GetByIndex(
        static_cast<ListIndex>(GetGeneralObjectLibrary().Find("Obelisk")));
    ASSERT_NE(shipped, nullptr);
    layout.AddPropToLayer(CloneAs<CPropParvelObelisk>(*shipped), "Game");
    CParvelGameManager::Get().FindSpecialProps();
    board.MakeCurrent();
    CPropParvelObelisk* obelisk = GetGameObelisk();
    ASSERT_NE(obelisk, nullptr);
    obelisk->ResetForNewAttempt();
    obelisk->SetFallPause(true);
    constexpr float kStep = 1.0f / 60;
    const auto run = [](float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            GetPlayfieldStack().Update(kStep);
            GetPlayfieldStack().DeleteMarkedProps();
        }
    };
    const auto draw = [&](const char* name) {
        CFrame& frame = screen.Screen();
        frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(60, 40, 24));
        board.Level().UpdateCachedFrame(0);
        board.Level().Draw();
        GetPlayfieldStack().Draw();
        EXPECT_FALSE(fixtures::WritePicture(frame, name).empty());
    };

    // A success handed over by the shipped pulley, from the middle of the board.
    const CObject* pulley = GetGeneralObjectLibrary().GetByIndex(
        static_cast<ListIndex>(GetGeneralObjectLibrary().Find("Obelisk Pulley")));
    ASSERT_NE(pulley, nullptr);
    CStatementObeliskSuccess success;
    success.ResetToDefaults();
    CStatementObeliskSuccess::SGetClassInfo()
        ->FindProperty("Success Amount")
        ->SetValueFromText(&success, "60", nullptr);
    success.SetPulleyToClone(CloneAs<CPropParvelObeliskPulley>(*pulley));
    CProp owner;
    owner.SetCurrentPosition(FPoint{400, 300});
    ScriptContext context;
    context.owner = &owner;
    success.Execute(context);
    run(5.5f);
    EXPECT_EQ(obelisk->GetLevel(), 60.0f);
    draw("shipped_obelisk_rising_on_its_pulley");

    obelisk->ApplySuccess(100, 0);
    for (float t = 0; t < 15 && obelisk->GetState() != CPropParvelObelisk::State::kAtMaximum;
         t += kStep)
        run(kStep);
    ASSERT_EQ(obelisk->GetState(), CPropParvelObelisk::State::kAtMaximum);
    ASSERT_GT(obelisk->GetMagicShapeCount(), 1u);
    run(static_cast<float>(obelisk->GetMagicShapeCount() + 1) * kStep);
    obelisk->HandleInput(CMouseUpMessage(0, kMouseLeft, IntPoint{0, 0}));
    const auto iconPoint = [&](std::uint32_t index) {
        const FPoint tower = obelisk->GetTowerPosition();
        const FloatPoint at = obelisk->GetMagicShape(index).at;
        return IntPoint{static_cast<std::int32_t>(tower.x + at.x),
                        static_cast<std::int32_t>(tower.y + at.y)};
    };
    obelisk->HandleInput(CMouseDownMessage(0, kMouseLeft, iconPoint(0)));
    obelisk->HandleInput(CMouseUpMessage(0, kMouseLeft, iconPoint(0)));
    EXPECT_TRUE(obelisk->GetMagicShape(0).thrown);
    run(0.5f);
    obelisk->HandleInput(CMouseMovedMessage(0, iconPoint(1), IntPoint{0, 0}));
    run(kStep);
    draw("shipped_obelisk_raised_with_its_magic_shapes");
    GetPlayfieldStack().Clear();
    CParvelGameManager::Destroy();
}

// The players' folder for one test; afterwards the level-set library holds the shipped sets
// only, as the other tests expect.
class PlayersFolder {
public:
    PlayersFolder() { std::filesystem::create_directories(fixtures::GetGamePath("Levels")); }
    ~PlayersFolder() {
        std::filesystem::remove_all(fixtures::GetGamePath("Levels"));
        GetLevelSetManager().ClearEntries();
        GetLevelSetManager().SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
    }
    PlayersFolder(const PlayersFolder&) = delete;
    PlayersFolder& operator=(const PlayersFolder&) = delete;
};

// A player who copies a shipped set into "Levels" gets it as a set of their own, whole.
TEST_F(ShippedData, EveryShippedSetLoadsFromThePlayersFolder) {
    namespace fs = std::filesystem;
    const std::string extension = std::string(".") + LevelSetManager::kTypeName;
    std::vector<std::string> shipped;
    const PlayersFolder players;
    for (const fs::directory_entry& file :
         fs::directory_iterator(fixtures::GetGamePath(LevelSetManager::kFolder))) {
        if (file.path().extension() != extension)
            continue;
        shipped.push_back(file.path().stem().string());
        // Through the platform's files, whose listings of the folder then know the copy.
        const std::string name = file.path().filename().string();
        const std::optional<std::string> text =
            fixtures::ReadGameFile(std::string(LevelSetManager::kFolder) + "/" + name);
        ASSERT_TRUE(text.has_value()) << name;
        ASSERT_TRUE(fixtures::WriteGameFile("Levels/" + name, *text)) << name;
    }
    ASSERT_GE(shipped.size(), 8u);
    // The next start lists the folder anew, as a shut-down left the library: empty, without the
    // refusal of a set that a test before read.
    LevelSetManager& sets = GetLevelSetManager();
    sets.Empty();
    sets.SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
    sets.LoadAllLevelSets();
    EXPECT_TRUE(sets.GetLastRefusal().IsEmpty()) << sets.GetLastRefusal().CStr();
    for (const std::string& name : shipped) {
        CPropParvelLevelSet* own = sets.GetByName(name.c_str());
        CPropParvelLevelSet* copy = sets.GetByName(("./Levels/" + name).c_str());
        ASSERT_NE(own, nullptr) << name;
        ASSERT_NE(copy, nullptr) << name;
        ASSERT_NE(copy, own) << name;
        EXPECT_EQ(copy->GetLevelCount(), own->GetLevelCount()) << name;
        EXPECT_TRUE(copy->IsEqualTo(*own)) << name;
    }
}

// The lines of a block of the class.
std::string Block(const std::string& className, const std::string& lines = "") {
    return className + "\n{\n" + lines + "}\n";
}

// A player's set "Sneaky" whose one level "One" holds the level lines and a glyph of the glyph
// lines.
std::string SneakySet(const std::string& glyph, const std::string& level = "") {
    return Block("CPropParvelLevelSetUserMade",
                 "Name=Sneaky\nLevels=Array\n{\nLevel=" +
                     Block("CPropParvelLevelStyleSheet",
                           "Name=One\n" + level + "Glyphs=Array\n{\nGlyph=" +
                               Block("CPropParvelGlyphStyleSheet", glyph) + "}\n") +
                     "}\n");
}

std::string OnCompletion(const std::string& statement) {
    return "Glyph Completion Statement=" + statement;
}

// A text on the board whose script runs the statement.
std::string PropRunning(const std::string& statement) {
    const std::string state =
        Block("CState", "Name=Go\nStatements=Array\n{\nStatement=" + statement + "}\n");
    return "Props=Array\n{\nProp=" +
           Block("CPropText",
                 "Script=" + Block("CScript", "States=Array\n{\nState=" + state + "}\n")) +
           "}\n";
}

// Whatever a player's set holds beyond what a level needs, at any depth, keeps the whole set out,
// and the report names the set and the class.
TEST_F(ShippedData, PlayersSetsReachingBeyondTheLevelAreRefusedByName) {
    struct Case {
        std::string what;
        std::string glyph;
        std::string refused;
    };
    std::vector<Case> cases = {
        {"the real delete screen",
         OnCompletion(
             Block("CStatementPushPlayfieldLayout", "Playfield To Push=MenuDeletePlayer\n")),
         "CStatementPushPlayfieldLayout"},
        {"wins booked on a shipped set",
         OnCompletion(Block("CStatementSetGameManagerLevelSet", "Level Set=Anubis\n")),
         "CStatementSetGameManagerLevelSet"},
        {"an editing mode",
         OnCompletion(Block("CStatementSetGameManagerMode", "Mode To Set=Level Edit Glyphs\n")),
         "CStatementSetGameManagerMode"},
        {"a statement in a list in a condition",
         OnCompletion(Block("CStatementSequence",
                            "Statements=Array\n{\nStatement=" +
                                Block("CStatementIfCondition",
                                      "Expression=" + Block("CExpressionNumber") +
                                          "If True=" + Block("CStatementWait") + "If False=" +
                                          Block("CStatementPushPlayfieldLayout",
                                                "Playfield To Push=MenuDeletePlayer\n")) +
                                "}\n")),
         "CStatementPushPlayfieldLayout"},
        {"an expression in a condition",
         OnCompletion(
             Block("CStatementIfCondition", "Expression=" + Block("CExpressionIsLevelLocked") +
                                                "If True=" + Block("CStatementPlayAudio"))),
         "CExpressionIsLevelLocked"},
        {"a statement in a prop's script",
         PropRunning(Block("CStatementSetGameManagerMode", "Mode To Set=Level Edit Props\n")),
         "CStatementSetGameManagerMode"},
        {"a prop held by a statement",
         OnCompletion(
             Block("CStatementSpawnObject", "Object to Spawn=" + Block("CPropParvelGameManager"))),
         "CPropParvelGameManager"},
        {"a prop that sets an option",
         "Revealed Props=Array\n{\nRevealed Prop=" + Block("CPropMusicSlider") + "}\n",
         "CPropMusicSlider"},
    };
    // What profiles, files, options, the editor and the application answer to.
    for (const char* old : {"CStatementAddPlayer",
                            "CStatementDeletePlayer",
                            "CStatementSetCurrentPlayer",
                            "CStatementSaveProfiles",
                            "CStatementSaveSuspendedGame",
                            "CStatementSaveDataForEndOfGame",
                            "CStatementDeleteCurrentPlayersSuspendedGame",
                            "CStatementResetStatisticsForStartOfGame",
                            "CStatementUnlockLevel",
                            "CStatementUnlockNextLevel",
                            "CStatementUnlockNextLevelAndSelectItForPlay",
                            "CStatementIncreaseRankIfNextLevelIsLocked",
                            "CStatementSetGamePlayMode",
                            "CStatementFTPPlayerData",
                            "CStatementSaveCurrentLevelSet",
                            "CStatementSetCurrentQualityLevel",
                            "CStatementEnableVSynch",
                            "CStatementDisableVSynch",
                            "CStatementRunFullScreen",
                            "CStatementRunInAWindow",
                            "CStatementExitGame",
                            "CStatementOpenPropertyEditorWindow",
                            "CStatementOpenPropertyEditorGlyph",
                            "CStatementClosePropertyEditor",
                            "CStatementOpenLevelSetEditorWindow",
                            "CStatementOpenSelectLevelSetWindow",
                            "CStatementSetEditorColorToMyColor",
                            "CStatementSetEditorParticleIndexToMyParticleIndex"}) {
        // An old name stands for its class, which the report names.
        const ClassInfo* cls = GetClassRegistry().FindClass(old);
        ASSERT_NE(cls, nullptr) << old;
        cases.push_back({old, OnCompletion(Block(old)), cls->GetClassName()});
    }

    const PlayersFolder players;
    LevelSetManager& sets = GetLevelSetManager();
    sets.LoadAllLevelSets();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string entry = "./Levels/Set" + std::to_string(i);
        ASSERT_TRUE(fixtures::WriteGameFile(entry.substr(2) + "." + LevelSetManager::kTypeName,
                                            SneakySet(c.glyph)));
        sets.MarkDirty();
        sets.LoadAllLevelSets();
        const int index = sets.Find(entry.c_str());
        ASSERT_GE(index, 0) << c.what;
        EXPECT_EQ(sets.GetByIndex(static_cast<std::uint32_t>(index)), nullptr) << c.what;
        const std::string report = sets.GetLastRefusal().CStr();
        EXPECT_NE(report.find("\"Sneaky\" (" + entry + ")"), std::string::npos)
            << c.what << ": " << report;
        EXPECT_NE(report.find("\"" + c.refused + "\""), std::string::npos)
            << c.what << ": " << report;
    }
    // The same set holding only what a level does loads.
    const std::string condition =
        Block("CStatementIfCondition", "Expression=" + Block("CExpressionIsCurrentLevelLastInSet") +
                                           "If True=" + Block("CStatementPlayAudio"));
    const std::string shown = Block("CStatementSetPropShown", "Prop Name=falcons\n");
    ASSERT_TRUE(fixtures::WriteGameFile(std::string("Levels/Fine.") + LevelSetManager::kTypeName,
                                        SneakySet(OnCompletion(condition) + PropRunning(shown))));
    sets.MarkDirty();
    sets.LoadAllLevelSets();
    CPropParvelLevelSet* fine = sets.GetByName("./Levels/Fine");
    ASSERT_NE(fine, nullptr) << sets.GetLastRefusal().CStr();
    EXPECT_NE(fine->GetLevel(0)->GetGlyph(0)->GetCompletionStatement(), nullptr);
}

// A level whose piece set the game does not have would deal nothing, and could never be won: the
// set is left out with a report, while a set that names one of the game's pieces sets loads.
TEST_F(ShippedData, PlayersSetsPlayingAPieceSetTheGameDoesNotHaveAreRefused) {
    const PlayersFolder players;
    LevelSetManager& sets = GetLevelSetManager();
    sets.LoadAllLevelSets();
    const auto count = static_cast<std::int32_t>(GetShapePlaySetManager().GetCount());
    ASSERT_GT(count, 2);
    const std::pair<std::int32_t, bool> cases[] = {{-1, false}, {count, false}, {2147483647, false},
                                                   {0, true},   {1, true},      {count - 1, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto [playSet, loads] = cases[i];
        const std::string entry = "./Levels/Plays" + std::to_string(i);
        ASSERT_TRUE(fixtures::WriteGameFile(
            entry.substr(2) + "." + LevelSetManager::kTypeName,
            SneakySet("", "Shape Set To Play=" + std::to_string(playSet) + "\n")));
        sets.MarkDirty();
        sets.LoadAllLevelSets();
        CPropParvelLevelSet* set = sets.GetByName(entry.c_str());
        EXPECT_EQ(set != nullptr, loads) << playSet;
        if (loads)
            continue;
        const std::string report = sets.GetLastRefusal().CStr();
        EXPECT_NE(report.find("\"Sneaky\" (" + entry + ")"), std::string::npos) << report;
        EXPECT_NE(report.find("piece set " + std::to_string(playSet)), std::string::npos) << report;
    }
}

// A misspelt name in the lists would refuse what it meant to allow.
TEST(PlayersLevelSets, TheAllowedClassesAreStatementsExpressionsAndPropsByTheirOwnNames) {
    for (std::string_view name : LevelSetReadPolicy::GetAllowedClassNames()) {
        const std::string text(name);
        const ClassInfo* cls = GetClassRegistry().FindClass(text.c_str());
        ASSERT_NE(cls, nullptr) << text;
        EXPECT_EQ(std::string_view(cls->GetClassName()), name);
        EXPECT_TRUE(cls->IsKindOf(CStatement::SGetClassInfo()) ||
                    cls->IsKindOf(CExpression::SGetClassInfo()) ||
                    cls->IsKindOf(CProp::SGetClassInfo()))
            << text;
    }
}

}  // namespace
