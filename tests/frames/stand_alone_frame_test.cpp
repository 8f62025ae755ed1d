/*
 * Checks a stand-alone frame from its default settings through its rebuild chain to the files it
 * leaves on disk, and the library and browser item built on it. Tests that touch files write a
 * small image, build or load a frame from it, then look at its width, its stages or its cache and
 * description. Bit depth, run length and the editor query belong to the process, so the fixture
 * sets them up for a test and puts them back afterwards.
 */
#include "frames/stand_alone_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_open.h"
#include "frames/filtered_frame_library.h"
#include "frames/filters/frame_filter.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame_cache.h"
#include "frames/images/tga_codec.h"
#include "frames/images/tga_file_io.h"
#include "frames/properties/frame_properties.h"
#include "objects/files/folder_tree.h"
#include "objects/files/object_file_access.h"
#include "objects/libraries/object_file_names.h"
#include "pixels/blit_type_list.h"
#include "support/frames/image_fixtures.h"
#include "support/game_folder.h"

namespace {

using fixtures::StageIds;

// Every frame here starts from ResetToDefaults, so a test needs to name just the settings it
// changes.
std::unique_ptr<CStandAloneFrame> NewFrame() {
    auto frame = std::make_unique<CStandAloneFrame>();
    frame->ResetToDefaults();
    return frame;
}

// A 6 x 4 source image whose one opaque pixel sits at (2, 1).
void WriteDotSource(const char* path) {
    CFrame source;
    source.Create(6, 4, 32);
    std::uint8_t* dot = source.PixelAddress(2, 1);
    // Byte 3 is the alpha. Cropping leaves this one pixel, so a width of 1 later means that the
    // crop ran and a width of 6 that it did not.
    dot[2] = 200;
    dot[3] = 255;
    ASSERT_TRUE(WriteTGA(source, path, kOpenCreateFolders));
}

// Records the switches that are in force while the chain runs.
struct Switches {
    std::uint32_t minimumRunLength = 0;
    bool forceLossless = false;
    std::uint32_t quality = 0;
    int runs = 0;
};
// A stage that leaves the pixels alone and notes the process-wide switches at the moment it runs.
// Such values are gone once the rebuild returns, so they have to be caught from inside the chain.
class SwitchProbe : public CFrameFilter {
public:
    explicit SwitchProbe(Switches& seen) : CFrameFilter(kStageAmplifyLight), m_Seen(seen) {}
    // A clone writes to the same Switches, so the record reaches the test even if the rebuild runs
    // a copy of the chain.
    std::unique_ptr<CFrameFilter> Clone() const override {
        return std::make_unique<SwitchProbe>(m_Seen);
    }
    bool Apply(CFrameInterface&, const IRect&) override {
        m_Seen.minimumRunLength = GetMinimumRunLength();
        m_Seen.forceLossless = GetFrameBuildSettings().forceLossless;
        m_Seen.quality = GetFrameBuildSettings().jpegQuality;
        // The count shows that the stage really ran, and ran once; without it the zeros in
        // Switches could pass for recorded values.
        ++m_Seen.runs;
        return true;
    }

private:
    // Not owned: the Switches must outlive this stage and its clones. The test declares them
    // before the chain, so they are destroyed after it.
    Switches& m_Seen;
};

class StandAloneFrame : public ::testing::Test {
protected:
    // The saved values are read before the switches are changed. Tests then start at 24 bits with
    // the run length switch off, and pick another depth where the stages depend on it.
    void SetUp() override {
        fixtures::PrepareDrawing();
        m_SavedDepth = GetDefaultBitDepth();
        m_SavedRunLength = IsRunLengthEnabled();
        SetDefaultBitDepth(24);
        SetRunLengthEnabled(false);
    }
    // The switches are the process's own; the next test finds them as this one did.
    void TearDown() override {
        // Runs even when an ASSERT ended the test early, so an editor query set there cannot make
        // setters of later frames save and rebuild.
        SetEditorActiveQuery(nullptr);
        SetRunLengthEnabled(m_SavedRunLength);
        SetDefaultBitDepth(m_SavedDepth);
    }

    std::uint32_t m_SavedDepth = 0;
    bool m_SavedRunLength = true;
};

TEST_F(StandAloneFrame, StartsWithItsDefaultSettings) {
    auto frame = NewFrame();
    EXPECT_EQ(frame->GetBuildFlags(), 0x11Eu);
    EXPECT_EQ(frame->GetJpegQuality(), 80);
    EXPECT_EQ(frame->GetBlitType(), FindBlitType("Transparent Mask"));
    EXPECT_TRUE(CStandAloneFrame::SGetClassInfo()->IsObsoletePropertyName("Final Bit Depth"));
}

TEST_F(StandAloneFrame, BlackBiasBlitTypeAndItsFlagFollowEachOther) {
    auto frame = NewFrame();
    // The link works both ways: this blit type raises the flag, dropping the flag returns to the
    // default blit type, and raising it brings the black bias back.
    frame->SetBlitTypeIndex(
        static_cast<std::uint32_t>(IndexOfBlitType(FindBlitType("Blend Black Bias"))));
    EXPECT_TRUE(frame->HasFlag(CStandAloneFrame::kLoadBlackBiased));
    frame->SetLoadBlackBiased(0);
    EXPECT_EQ(frame->GetBlitType(), FindBlitType("Transparent Mask"));
    frame->SetLoadBlackBiased(CStandAloneFrame::kLoadBlackBiased);
    EXPECT_EQ(frame->GetBlitType(), FindBlitType("Blend Black Bias"));

    // The frame is still black biased here, which adds stage 4 to the default list. At 8 bits
    // stage 7 drops out.
    const std::pair<std::uint32_t, std::vector<std::int32_t>> cases[] = {{8, {3, 4, 6, 8, 11}},
                                                                         {24, {3, 4, 6, 7, 8, 11}}};
    for (const auto& [depth, stages] : cases) {
        SetDefaultBitDepth(depth);
        CFrameFilter chain;
        frame->MakeRebuildChain(nullptr, chain);
        EXPECT_EQ(StageIds(chain), stages) << depth;
    }
}

TEST_F(StandAloneFrame, ReadingABlackBiasedFrameChoosesItsBlitType) {
    // The flag stands before Blit Type=Normal. If each line just replaced what came before, Normal
    // would win; the flag has to win whatever the order.
    ASSERT_TRUE(fixtures::WriteGameFile(
        "Art/dark.txt",
        "CStandAloneFrame\r\n{\r\n\tLoad Black Biased=1\r\n\tBlit Type=Normal\r\n}\r\n"));
    std::unique_ptr<CObject> object =
        CreateObjectFromFile("Art/dark.txt", 0, false, nullptr, false);
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->IsKindOf(CStandAloneFrame::SGetClassInfo()));
    // The cast relies on the IsKindOf check above, since the object's class came from the file's
    // text.
    const auto& frame = static_cast<CStandAloneFrame&>(*object);
    EXPECT_EQ(frame.GetBlitType(), FindBlitType("Blend Black Bias"));
    EXPECT_TRUE(frame.HasFlag(CStandAloneFrame::kLoadBlackBiased));
}

TEST_F(StandAloneFrame, DefaultSettingsGiveTheFullChain) {
    SetDefaultBitDepth(16);
    auto frame = NewFrame();
    CFrameFilter chain;
    frame->MakeRebuildChain(nullptr, chain);
    EXPECT_EQ(StageIds(chain), (std::vector<std::int32_t>{3, 6, 7, 8, 11}));
    EXPECT_TRUE(chain.FindStage(kStageDepthConversion)->IsDithering());
    // The run length stage is in the chain although SetUp turned the process-wide switch off: the
    // frame's own flags choose the stages.
    EXPECT_EQ(static_cast<const CRunLengthStage*>(chain.FindStage(kStageRunLength))->GetForm(),
              CRunLengthStage::Form::kAlpha);

    // Clearing the first two flags takes stages 6 and 7 out and centring brings in stage 2.
    // Without dithering, stage 11 stays but no longer dithers.
    frame->SetBuildFlag<CStandAloneFrame::kCropColor0>(0);
    frame->SetBuildFlag<CStandAloneFrame::kBlendedWithBlack>(0);
    frame->SetBuildFlag<CStandAloneFrame::kCenterHotSpot>(CStandAloneFrame::kCenterHotSpot);
    frame->SetBuildFlag<CStandAloneFrame::kDoDither>(0);
    CFrameFilter changed;
    frame->MakeRebuildChain(nullptr, changed);
    EXPECT_EQ(StageIds(changed), (std::vector<std::int32_t>{2, 3, 8, 11}));
    EXPECT_FALSE(changed.FindStage(kStageDepthConversion)->IsDithering());
}

TEST_F(StandAloneFrame, RebuildSetsItsSwitchesAndRestoresThem) {
    WriteDotSource("Art/dot.TGA");
    struct Case {
        bool runLength;
        bool allCopy;
        bool lossless;
        std::uint32_t minimumRunLength;
    };
    // The minimum run length rises to 64 when run length coding and all-copy are both on; either
    // one alone leaves it at 8. Lossless is passed on by itself.
    const Case cases[] = {{true, true, true, 64}, {false, true, false, 8}, {true, false, false, 8}};
    for (const Case& c : cases) {
        auto frame = NewFrame();
        frame->SetBuildFlag<CStandAloneFrame::kRunLengthEncode>(c.runLength ? 1 : 0);
        frame->SetBuildFlag<CStandAloneFrame::kRleAllCopy>(c.allCopy ? 1 : 0);
        frame->SetBuildFlag<CStandAloneFrame::kLossLess>(c.lossless ? 1 : 0);
        frame->SetJpegQuality(33);
        Switches seen;
        CFrameFilter chain;
        // InsertStage takes the pointer by reference, so the probe needs a named variable of the
        // base pointer type rather than a temporary.
        std::unique_ptr<CFrameFilter> probe = std::make_unique<SwitchProbe>(seen);
        ASSERT_TRUE(chain.InsertStage(probe));
        // Removes the cache that the round before may have left. In the first round there may be
        // none, so the result of the delete is ignored.
        ASSERT_TRUE(DeleteDataFile("Cache/Art/dot.Frame", 0) || true);
        ASSERT_TRUE(frame->RebuildFromSource("Art", "dot", &chain, 1, 0));
        ASSERT_EQ(seen.runs, 1);
        EXPECT_EQ(seen.minimumRunLength, c.minimumRunLength);
        EXPECT_EQ(seen.forceLossless, c.lossless);
        EXPECT_EQ(seen.quality, 33u);
        // The switches must be back at their usual values, or the next frame built would inherit
        // this frame's settings.
        EXPECT_EQ(GetMinimumRunLength(), 8u);
        EXPECT_FALSE(GetFrameBuildSettings().forceLossless);
        EXPECT_EQ(GetFrameBuildSettings().jpegQuality, kDefaultFrameWriteQuality);
        // The crop still ran with the probe's chain passed in, so a caller's chain adds to the
        // frame's own stages instead of replacing them.
        EXPECT_EQ(frame->GetWidth(), 1u) << "cropped";
    }
}

TEST_F(StandAloneFrame, RebuildDropsDataDerivedFromTheOldPixels) {
    WriteDotSource("Art/dot.TGA");
    auto frame = NewFrame();
    ASSERT_TRUE(frame->RebuildFromSource("Art", "dot", nullptr, 1, 0));
    // Asking for a property computes it and leaves it on the frame, which gives the second rebuild
    // something to drop.
    ASSERT_NE(GetMaxAlphaFrameProperty(*frame), nullptr);
    ASSERT_NE(GetGrayscaleFrameProperty(*frame), nullptr);
    ASSERT_TRUE(frame->RebuildFromSource("Art", "dot", nullptr, 1, 0));
    // Asks the descriptors, not the getters: a getter would supply the property again and hide
    // that it was gone.
    EXPECT_FALSE(CMaxAlphaFrameProperty::Descriptor().IsOnObject(*frame));
    EXPECT_FALSE(CGrayscaleFrameProperty::Descriptor().IsOnObject(*frame));
}

// The frame whose file the handler below knows. Handlers stay for the rest of the program, so
// it must know no other object, nor this one once the test is over.
const CObject* g_ImageFrame = nullptr;

bool ReportsTheImageAsTheFile(const CObject& object, DString* out) {
    // Compares addresses, so no other object matches, and a null g_ImageFrame matches none.
    if (&object != g_ImageFrame)
        return false;
    *out = "Art/dot.TGA";
    return true;
}

TEST_F(StandAloneFrame, EditorChangeSavesBesideTheImageAndRebuilds) {
    WriteDotSource("Art/dot.TGA");
    // A stale cache under another name and depth, which the rebuild has to remove as well.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Art/-dot.frm16", "old"));
    std::unique_ptr<CFrame> loaded =
        LoadFrameFromFolder("Art", "dot", nullptr, 1, 0, CStandAloneFrame::SGetClassInfo());
    ASSERT_TRUE(loaded);
    auto& frame = static_cast<CStandAloneFrame&>(*loaded);
    ASSERT_EQ(frame.GetWidth(), 1u);

    // No editor query is set yet, so this changes the flag without saving or rebuilding.
    frame.SetBuildFlag<CStandAloneFrame::kCropColor0>(0);
    EXPECT_EQ(frame.GetWidth(), 1u) << "outside the editor only the field changes";

    AddObjectFileNameHandler(&ReportsTheImageAsTheFile);
    // The handler and its frame are in place before the editor counts as active, because the
    // setters then need a file name to save to.
    g_ImageFrame = &frame;
    SetEditorActiveQuery([] { return true; });
    // The flag is already off from the step above. Turning it on first makes the second call a
    // real change, and the frame ends uncropped.
    frame.SetBuildFlag<CStandAloneFrame::kCropColor0>(CStandAloneFrame::kCropColor0);
    frame.SetBuildFlag<CStandAloneFrame::kCropColor0>(0);
    // Cleared before the next check that could leave the test, as the frame dies with the test and
    // its address may be used again.
    g_ImageFrame = nullptr;
    EXPECT_EQ(frame.GetWidth(), 6u) << "rebuilt without cropping";
    EXPECT_FALSE(DataFileExists("Cache/Art/-dot.frm16", 0));

    // The handler named the image as the frame's file. Saving there would replace the picture with
    // text, so the settings must go to dot.txt beside it.
    const auto image = fixtures::ReadGameFile("Art/dot.TGA");
    ASSERT_TRUE(image);
    TGAHeader header;
    EXPECT_TRUE(ParseTGAHeader(
        std::span(reinterpret_cast<const std::uint8_t*>(image->data()), image->size()), header))
        << "the image is still an image";
    const auto settings = fixtures::ReadGameFile("Art/dot.txt");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->find("Crop Color 0"), std::string::npos);
}

// The description a first load writes must not be newer than the cache built with it, or every
// such frame would be rebuilt once more at the next start.
TEST_F(StandAloneFrame, FirstLoadLeavesACacheTheNextLoadUses) {
    WriteDotSource("Art/dot.TGA");
    // The frame is discarded at once; what counts is the pair of files that the load leaves
    // behind.
    ASSERT_TRUE(
        LoadFrameFromFolder("Art", "dot", nullptr, 1, 0, CStandAloneFrame::SGetClassInfo()));
    const DString description = GetFrameDescriptionPath("Art", "dot");
    const DString cache = GetFrameCachePath("Art", "dot");
    ASSERT_TRUE(DataFileExists(description.View(), 0));
    EXPECT_FALSE(IsNewer(description.View(), 0, cache.View(), 0));

    const std::uint64_t built = GetDataFileTime(cache.View(), 0, 0);
    // Rules out 0, so that the equality below cannot come from two look-ups that found no file.
    ASSERT_NE(built, 0u);
    ASSERT_TRUE(
        LoadFrameFromFolder("Art", "dot", nullptr, 1, 0, CStandAloneFrame::SGetClassInfo()));
    EXPECT_EQ(GetDataFileTime(cache.View(), 0, 0), built) << "the second load rebuilt";
}

TEST_F(StandAloneFrame, LibraryBuildsThroughItsChain) {
    FilteredFrameLibrary library(CStandAloneFrame::SGetClassInfo());
    // The chain is filled in on first request: GetFilterChain sets it from the default chain and
    // then copies it out.
    EXPECT_FALSE(library.IsFilterChainSet());
    CFrameFilter copy;
    library.GetFilterChain(copy);
    EXPECT_TRUE(library.IsFilterChainSet());
    EXPECT_EQ(StageIds(copy), StageIds(GetDefaultFrameFilterChain()));

    FilteredFrameLibrary textures(CStandAloneFrame::SGetClassInfo());
    CFrameFilter ditherOnly;
    ASSERT_TRUE(ditherOnly.AddStage(kStageDepthConversionDithered));
    textures.SetFilterChain(ditherOnly);
    CFrameFilter got;
    textures.GetFilterChain(got);
    // A chain set explicitly is kept as given, with no default stages added.
    EXPECT_EQ(StageIds(got), std::vector<std::int32_t>{11});
    EXPECT_EQ(EngineFrameLibrary().GetItemClass(), CStandAloneFrame::SGetClassInfo());
}

TEST_F(StandAloneFrame, BrowserItemDrawsWithTheFramesBlitType) {
    auto frame = NewFrame();
    frame->Create(2, 2, 32);
    frame->FillBytes(0xFF);
    frame->SetOrigin(-1, -1);
    CFrameBrowsableImage item(frame.get());
    IRect bounds;
    item.GetBounds(bounds);
    EXPECT_EQ(bounds, (IRect{-1, -1, 1, 1}));
    CFrame target;
    target.Create(4, 4, 32);
    // The origin shifts the drawing: placed at (2, 2) with origin (-1, -1), the 2 x 2 frame covers
    // pixels 1 and 2 each way, so (3, 3) stays clear.
    item.Draw(target, {2, 2});
    EXPECT_TRUE(target.IsPixelSet(1, 1));
    EXPECT_TRUE(target.IsPixelSet(2, 2));
    EXPECT_FALSE(target.IsPixelSet(3, 3));

    // The library's factory makes the same item for an entry.
    FilteredFrameLibrary library(CStandAloneFrame::SGetClassInfo());
    auto entry = NewFrame();
    // Taken before the move, since entry is null once the library owns the frame.
    CStandAloneFrame* held = entry.get();
    ASSERT_EQ(library.AddLoadedItem(std::move(entry), "Sub/Dot"), 0);
    FolderTree tree(library);
    std::unique_ptr<ItemView> view = library.GetItemViewFactory()(&tree, 0);
    ASSERT_TRUE(view);
    EXPECT_EQ(static_cast<CFrameBrowsableImage&>(*view).GetFrame(), held);

    // An item without a frame has empty bounds, and drawing it must simply return.
    CFrameBrowsableImage none(static_cast<CFrame*>(nullptr));
    none.GetBounds(bounds);
    EXPECT_EQ(bounds, IRect{});
    none.Draw(target, {0, 0});
}

}  // namespace
