/*
 * Checks how a sequence stores its frames, derives bounds from them, reacts to changed settings,
 * comes back from text and binary form, and picks build stages and cache names. Most tests append
 * small frames from one helper or set properties by their text names, then compare origins, bounds
 * or stage ids. A counter shared by the file shows whether a setter ran the change handler. The
 * cache name test changes process-wide switches and puts them back at its end.
 */
#include "frames/sequences/sequence.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "frames/filters/frame_filter.h"
#include "frames/filters/image_stages.h"
#include "frames/frame.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "pixels/blit_type_list.h"
#include "support/frames/frame_fixtures.h"

namespace {

// The handler receives just the sequence, so it counts in a file-wide variable. Tests set it to 0
// after ResetToDefaults and the appends, so that what they read comes from the setters alone.
int s_HandlerRuns = 0;

// A sequence whose change handler only counts, so that the setters can be watched without a
// rebuild.
class CountingSequence : public CSequence {
public:
    ChangeHandler GetChangeHandler() const override {
        return [](CSequence&) { ++s_HandlerRuns; };
    }
};

// The origin is the frame's top-left corner: a 3 x 2 frame at (-1, -1) covers {-1, -1, 2, 1}.
std::unique_ptr<CFrame> MakeFrame(std::uint32_t width, std::uint32_t height, std::int32_t ox,
                                  std::int32_t oy) {
    auto frame = std::make_unique<CFrame>();
    frame->Create(width, height, 32);
    frame->SetOrigin(ox, oy);
    return frame;
}

// Sets a property by its text name. A failed ASSERT_NE leaves this helper but not the calling
// test, which goes on with the property unchanged.
void SetText(CObject& object, const char* name, const char* value) {
    const Property* descriptor = object.GetClass()->FindProperty(name);
    ASSERT_NE(descriptor, nullptr) << name;
    object.SetPropertyText(*descriptor, value, nullptr);
}

class SequenceTest : public fixtures::FrameTest {};

TEST_F(SequenceTest, FrameAccessStaysWithinTheSlots) {
    CSequence sequence;
    EXPECT_EQ(sequence.GetFrame(0), nullptr);
    EXPECT_EQ(sequence.GetFrameAtFraction(0.5f), nullptr);
    EXPECT_EQ(sequence.GetFrameForClock(), nullptr);
    IRect bounds;
    sequence.RecomputeBounds();
    // With no frames the bounds are inside out, left beyond right and top beyond bottom, not a
    // rectangle of zeros.
    EXPECT_EQ(*sequence.GetBounds(&bounds), (IRect{99999, 999999, -999999, -999999}));

    for (int i = 0; i < 10; ++i)
        sequence.AppendFrame(MakeFrame(2, 2, i, 0));
    CFrame* first = sequence.GetFrame(0);
    CFrame* last = sequence.GetFrame(9);
    EXPECT_EQ(sequence.GetFrame(10), nullptr);
    // The expected frames match the fraction times 10 cut towards zero: 0.25 gives 2.5 and slot 2,
    // and -0.05 gives -0.5 and slot 0. Where the result falls outside the slots, as 10 for 1.0 or
    // -5 for -0.5, the last frame is expected.
    const std::pair<float, CFrame*> fractions[] = {
        {1.0f, last},   {-0.5f, last}, {0.0f, first}, {0.999f, last}, {0.25f, sequence.GetFrame(2)},
        {-0.05f, first}};
    for (auto [fraction, frame] : fractions)
        EXPECT_EQ(sequence.GetFrameAtFraction(fraction), frame) << fraction;

    CFrame stranger;
    // A frame that is not in the sequence gets 0, the same answer as the first frame, so 0 alone
    // does not prove membership.
    EXPECT_EQ(sequence.IndexOfFrame(&stranger), 0u);
    EXPECT_EQ(sequence.IndexOfFrame(last), 9u);
    // The last frame starts at x = 9 and is 2 wide, hence 11. Appending must have updated the
    // bounds, as nothing recomputed them since the sequence was empty.
    EXPECT_EQ(*sequence.GetBounds(&bounds), (IRect{0, 0, 11, 2}));
}

TEST_F(SequenceTest, OffsetMovesEveryFrameAndTheBounds) {
    CountingSequence sequence;
    sequence.ResetToDefaults();
    sequence.AppendFrame(MakeFrame(4, 3, -2, -1));
    // An empty slot keeps its index, so the next frame is number 2; moving the frames and uniting
    // their bounds must pass over it.
    sequence.AppendFrame(nullptr);
    sequence.AppendFrame(MakeFrame(6, 2, 1, 1));
    s_HandlerRuns = 0;

    // The offset is subtracted from each origin: -2 becomes -7 and 1 becomes -4. The bounds then
    // run from -7 to -4 + 6 = 2.
    SetText(sequence, "X Offset", "5");
    IRect bounds;
    EXPECT_EQ(sequence.GetFrame(0)->GetOriginX(), -7);
    EXPECT_EQ(sequence.GetFrame(2)->GetOriginX(), -4);
    EXPECT_EQ(*sequence.GetBounds(&bounds), (IRect{-7, -1, 2, 3}));
    SetText(sequence, "Y Offset", "-2");
    EXPECT_EQ(sequence.GetFrame(0)->GetOriginY(), 1);

    // An offset is a setting, not a step: going from 5 to 0 moves the frames back by 5, so the
    // original origins return.
    SetText(sequence, "X Offset", "0");
    SetText(sequence, "Y Offset", "0");
    EXPECT_EQ(sequence.GetFrame(0)->GetOriginX(), -2);
    EXPECT_EQ(sequence.GetFrame(0)->GetOriginY(), -1);
    EXPECT_EQ(*sequence.GetBounds(&bounds), (IRect{-2, -1, 7, 3}));
    EXPECT_EQ(s_HandlerRuns, 0);  // offsets never rebuild
}

TEST_F(SequenceTest, BuildSettingsRunTheChangeHandlerOnlyWhenTheyChange) {
    CountingSequence sequence;
    sequence.ResetToDefaults();
    EXPECT_EQ(sequence.GetFlags(), kDefaultSequenceFlags);
    s_HandlerRuns = 0;
    // 0 is already the value after the reset, so the handler must stay quiet. The three settings
    // after it differ from their defaults and run it once each.
    SetText(sequence, "Use 8 Bit Alpha", "0");
    EXPECT_EQ(s_HandlerRuns, 0);
    SetText(sequence, "Use 8 Bit Alpha", "1");
    SetText(sequence, "JPEG Quality 2", "60");
    SetText(sequence, "Blit Type", "Normal");
    EXPECT_EQ(s_HandlerRuns, 3);
    EXPECT_TRUE(sequence.HasFlag(kSequenceUse8BitAlpha));
    EXPECT_EQ(sequence.GetJpegQuality(), 60u);
    EXPECT_EQ(sequence.GetBlitType(), FindBlitType("Normal"));
}

TEST_F(SequenceTest, TheOldBlackBiasKeySelectsItsBlitType) {
    // The old key follows Blit Type=Normal in the text, so with 1 it has to override a blit type
    // that was already read.
    const std::pair<const char*, const char*> cases[] = {{"1", "Blend Black Bias"},
                                                         {"0", "Normal"}};
    for (auto [value, expected] : cases) {
        DString text("CSequence\r\n{\r\nBlit Type=Normal\r\nLoad Black Bias=");
        text += value;
        text += "\r\n}\r\n";
        CObjectFileBuf stream(false);
        auto bytes = std::make_unique<std::uint8_t[]>(text.GetLength());
        std::memcpy(bytes.get(), text.CStr(), text.GetLength());
        ASSERT_TRUE(
            stream.OpenMemory(std::make_unique<MemoryStream>(std::move(bytes), text.GetLength()),
                              kOpenRead, ObjectIdMode::kNoIds));
        CSequence sequence;
        ASSERT_TRUE(ReadAscii(sequence, stream));
        EXPECT_EQ(sequence.GetBlitType(), FindBlitType(expected)) << value;
    }
}

TEST_F(SequenceTest, BinaryFormKeepsBoundsAndFramesAndDropsEmptyOnes) {
    CSequence sequence;
    sequence.ResetToDefaults();
    auto drawn = MakeFrame(3, 2, -1, -1);
    drawn->SetPixel(0, 0, ColorValue(10, 20, 30, 255));
    sequence.AppendFrame(std::move(drawn));
    // The slot itself is stored, so the copy still counts three frames and the last one keeps
    // index 2.
    sequence.AppendFrame(std::make_unique<CFrame>());  // no pixels: comes back empty
    sequence.AppendFrame(MakeFrame(1, 1, 4, 4));

    CFileBuf file;
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), 0));
    WriteBin(sequence, file);
    // Writing left the position at the end of the stream; reading starts from the beginning.
    ASSERT_TRUE(file.Seek(0));
    CSequence copy;
    ASSERT_TRUE(CObject_ReadBin(copy, file));
    ASSERT_EQ(copy.GetFrameCount(), 3u);
    // Each call gets a rectangle of its own, so that one result cannot overwrite the other before
    // they are compared.
    IRect a;
    IRect b;
    EXPECT_EQ(*copy.GetBounds(&a), *sequence.GetBounds(&b));
    EXPECT_EQ(copy.GetFrame(1), nullptr);
    ASSERT_NE(copy.GetFrame(0), nullptr);
    EXPECT_EQ(copy.GetFrame(0)->GetRect(), (IRect{-1, -1, 2, 1}));
    EXPECT_EQ(copy.GetFrame(0)->GetPixel(-1, -1), sequence.GetFrame(0)->GetPixel(-1, -1));
    EXPECT_EQ(copy.GetFrame(2)->GetRect(), (IRect{4, 4, 5, 5}));

    // A record cut short, or one whose frame count promises more slots than it holds, empties
    // the sequence instead of reading past its end.
    for (std::uint32_t cut : {file.GetSize() - 3, file.GetSize() - 40}) {
        CFileBuf shortFile;
        auto bytes = std::make_unique<std::uint8_t[]>(cut);
        ASSERT_TRUE(file.Seek(0));
        ASSERT_EQ(file.Read(bytes.get(), cut), cut);
        ASSERT_TRUE(
            shortFile.AttachStream(std::make_unique<MemoryStream>(std::move(bytes), cut), 0));
        CSequence damaged;
        EXPECT_FALSE(CObject_ReadBin(damaged, shortFile)) << cut;
        EXPECT_EQ(damaged.GetFrameCount(), 0u);
    }
}

TEST_F(SequenceTest, FlagsChooseTheBuildStages) {
    CSequence sequence;
    sequence.ResetToDefaults();
    CFrameFilter chain;
    // The flags are applied to a copy, because the default chain is shared and must not keep one
    // sequence's choices.
    GetDefaultSequenceChain().CopyStagesTo(chain);
    ApplySequenceFlagsToChain(sequence, &chain);
    std::vector<std::int32_t> ids;
    // The chain object is just the head of the list; its stages start at GetNext().
    for (const CFrameFilter* stage = chain.GetNext(); stage; stage = stage->GetNext())
        ids.push_back(stage->GetId());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 6, 7, 8, 11}));
    EXPECT_TRUE(chain.FindStage(kStageDepthConversion)->IsDithering());

    SetText(sequence, "Blit Type", "Blend Amplify Light");
    SetText(sequence, "Crop Clor 0", "0");
    SetText(sequence, "Run Length Encode", "0");
    SetText(sequence, "Do Dither", "0");
    CFrameFilter other;
    GetDefaultSequenceChain().CopyStagesTo(other);
    ApplySequenceFlagsToChain(sequence, &other);
    ids.clear();
    for (const CFrameFilter* stage = other.GetNext(); stage; stage = stage->GetNext())
        ids.push_back(stage->GetId());
    // Stage 5 joins and 6, 7 and 8 leave. Depth conversion stays in the chain without dithering:
    // the flag changes how it works, not whether it runs.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 5, 11}));
    EXPECT_FALSE(other.FindStage(kStageDepthConversion)->IsDithering());

    // With 8-bit alpha the threshold stage keeps every alpha from 3 up.
    SetText(sequence, "Use 8 Bit Alpha", "1");
    CFrameFilter alpha;
    GetDefaultSequenceChain().CopyStagesTo(alpha);
    ApplySequenceFlagsToChain(sequence, &alpha);
    // A cast of a null pointer stays null, so the check below still catches a chain without this
    // stage.
    const auto* threshold =
        static_cast<const CAlphaThresholdStage*>(alpha.FindStage(kStageAlphaThreshold));
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->GetThreshold(), 3u);
}

TEST_F(SequenceTest, CacheExtensionFollowsCompressionAndDepth) {
    const std::uint32_t savedDepth = GetDefaultBitDepth();
    GetFrameBuildSettings().compression = true;
    EXPECT_STREQ(GetSequenceCacheExtension(), "SEQUENCE");
    GetFrameBuildSettings().compression = false;
    // An unlisted depth such as 15 gives an empty extension.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {8, "seq"}, {16, "seq16"}, {24, "seq24"}, {32, "seq32"}, {15, ""}};
    for (auto [depth, extension] : cases) {
        SetDefaultBitDepth(depth);
        EXPECT_STREQ(GetSequenceCacheExtension(), extension) << depth;
    }
    // Compression is still off and the depth still 15 here, yet the path ends in .Sequence: it
    // does not depend on those switches.
    EXPECT_EQ(GetSequenceCachePath("Resources/Interface", "Cursor"),
              DString("Cache/Resources/Interface/Cursor.Sequence"));
    // The switches are the process's own: back for the tests that follow.
    GetFrameBuildSettings().compression = true;
    SetDefaultBitDepth(savedDepth);
}

}  // namespace
