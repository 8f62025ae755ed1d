/*
 * Checks the library that lists sequence folders, builds their sequences on first use, and can
 * release their pixels and read them back from the cache. A test writes files under Resources,
 * points a library at that folder and follows an entry from its name through loading to release
 * and reading back. ImageOf and ImagesOf turn frames into bytes, so that frames before and after
 * such a round trip can be compared whole. Most tests use a library of their own; the one that
 * edits a setting uses the process-wide library, which the fixture empties afterwards.
 */
#include "frames/sequences/sequence_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_open.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence_browsable_image.h"
#include "frames/sequences/sequence_coordinates.h"
#include "objects/files/object_file_access.h"
#include "support/frames/frame_fixtures.h"
#include "support/game_folder.h"

namespace {

// Names the class and sets no property, so the sequence keeps its defaults.
constexpr const char* kDefaultProperties = "CSequence\r\n{\r\n}\r\n";

void WriteImage(const std::string& path, std::uint32_t width, std::uint32_t height) {
    CFrame image;
    image.Create(width, height, 32);
    image.Fill(ColorValue(90, 60, 30, 255));
    ASSERT_TRUE(WriteTGA(image, path, kOpenCreateFolders)) << path;
}

std::vector<std::string> EntryNames(CSequenceLibrary& library) {
    std::vector<std::string> names;
    // Asks for names alone, so listing the entries does not need their sequences.
    for (std::uint32_t i = 0; i < library.GetCount(); ++i)
        names.emplace_back(library.GetName(i));
    return names;
}

// Sets a property by its name as text, the way an editor does, so whatever the class does on such
// a change happens as well. A wrong name fails here and leaves the object as it was.
void SetText(CObject& object, const char* name, const char* value) {
    const Property* descriptor = object.GetClass()->FindProperty(name);
    ASSERT_NE(descriptor, nullptr) << name;
    object.SetPropertyText(*descriptor, value, nullptr);
}

class SequenceLibraryTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        SetDefaultBitDepth(32);
        GetFrameBuildSettings().compression = true;
        // The tests find properties by name, so these must be registered before any of them runs.
        RegisterSequenceProperties();
    }
    // The sequence library is the process's one: the next test finds it empty.
    void TearDown() override {
        GetSequenceLibrary().ClearEntries();
        std::filesystem::remove_all(fixtures::GetGamePath("Resources"));
        std::filesystem::remove_all(fixtures::GetGamePath("Cache"));
    }

    // A sequence of frames of the given widths, not from any folder.
    static std::unique_ptr<CSequence> MakeSequence(std::uint32_t frames) {
        auto sequence = std::make_unique<CSequence>();
        // The defaults are set before the first frame is added; the frames then belong to the
        // sequence.
        sequence->ResetToDefaults();
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(2, 2, 32);
            sequence->AppendFrame(std::move(frame));
        }
        return sequence;
    }
};

TEST_F(SequenceLibraryTest, EntriesAreTheDashFoldersOrElseTheCaches) {
    for (const char* file : {"Resources/A/-One/Properties.txt", "Resources/-Two/Properties.txt",
                             "Resources/-Two/-Inner/Properties.txt", "Resources/Plain/x.txt"})
        ASSERT_TRUE(fixtures::WriteGameFile(file, kDefaultProperties));
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    // The dash is dropped from the names. -Inner lies inside another sequence folder and Plain has
    // no dash, so neither is an entry.
    EXPECT_EQ(EntryNames(library), (std::vector<std::string>{"A/One", "Two"}));
    DString source;
    library.GetSourceFileName(source, 0);
    // The way back from name to path puts the dash before the last part only: A/One becomes
    // A/-One.
    EXPECT_EQ(source, DString("Resources/A/-One/Properties.txt"));

    // With the source folder gone the names have to come from the cache files. Their content is a
    // mere x, so listing cannot depend on reading them.
    std::filesystem::remove_all(fixtures::GetGamePath("Resources"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Resources/A/One.Sequence", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Resources/Two.Sequence", "x"));
    CSequenceLibrary cached;
    cached.SetPendingFolder(nullptr, "Resources", 0);
    EXPECT_EQ(EntryNames(cached), (std::vector<std::string>{"A/One", "Two"}));
}

TEST_F(SequenceLibraryTest, ItemsAreAlwaysSequencesBuiltOnFirstUse) {
    WriteImage("Resources/-Run/a.TGA", 3, 2);
    WriteImage("Resources/-Run/b.TGA", 3, 2);
    // A description that names some other class still gives a sequence.
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/-Run/Properties.txt",
                                        "CFrameInfo\r\n{\r\nLeft=4\r\n}\r\n"));
    WriteImage("Resources/-Walk/a.TGA", 4, 4);
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    ASSERT_EQ(library.GetCount(), 2u);
    // Entry 0 is Run with its two images and entry 1 is Walk with one.
    for (std::uint32_t i = 0; i < 2; ++i) {
        CSequence* sequence = library.GetByIndex(i);
        ASSERT_NE(sequence, nullptr) << i;
        EXPECT_TRUE(sequence->IsKindOf(CSequence::SGetClassInfo()));
        EXPECT_EQ(sequence->GetFrameCount(), i == 0 ? 2u : 1u) << i;
    }
    // The sequence without a description got one of the defaults on its build.
    EXPECT_TRUE(DataFileExists("Resources/-Walk/Properties.txt", 0));
}

TEST_F(SequenceLibraryTest, ABuildSettingChangedInTheEditorSavesAndRebuilds) {
    WriteImage("Resources/-Walk/a.TGA", 4, 4);
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/-Walk/Properties.txt", kDefaultProperties));
    // The process-wide library is registered and used here, unlike in most tests, as the changed
    // sequence has to find its own entry to save and rebuild it.
    CSequenceLibrary& library = GetSequenceLibrary();
    RegisterSequenceLibrary();
    library.SetPendingFolder(nullptr, "Resources", 0);
    CSequence* sequence = library.GetByName("Walk");
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetFrameCount(), 1u);
    const std::uint64_t builtAt = GetDataFileTime("Cache/Resources/Walk.Sequence", 0, 4);
    // Dates the cache back by 100,000,000 units, ten seconds, so that a rewrite shows even if it
    // comes within the same tick of the clock.
    ASSERT_TRUE(SetDataFileTime("Cache/Resources/Walk.Sequence", builtAt - 100'000'000, 4, 0));

    SetText(*sequence, "X Offset", "3");
    // The offset is no build setting, so changing it leaves the cache file alone.
    EXPECT_EQ(GetDataFileTime("Cache/Resources/Walk.Sequence", 0, 4), builtAt - 100'000'000);

    SetText(*sequence, "Do Dither", "0");
    const auto properties = fixtures::ReadGameFile("Resources/-Walk/Properties.txt");
    ASSERT_TRUE(properties.has_value());
    EXPECT_NE(properties->find("Do Dither=0"), std::string::npos) << *properties;
    // Dithering does go into the build, so the description is saved and the cache written again at
    // once.
    EXPECT_GT(GetDataFileTime("Cache/Resources/Walk.Sequence", 0, 4), builtAt - 100'000'000);
    EXPECT_FALSE(sequence->HasFlag(kSequenceDoDither));
    ASSERT_EQ(sequence->GetFrameCount(), 1u);
    // Centring a 4 x 4 frame gives -2, and the X Offset of 3 set earlier is taken off as well: -5.
    // The rebuild must not lose that offset.
    EXPECT_EQ(sequence->GetFrame(0)->GetOriginX(), -2 - 3);
}

TEST_F(SequenceLibraryTest, NewSequencesAreSavedAsTheirFolderDescriptions) {
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/-Walk/Properties.txt", kDefaultProperties));
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    // The answer is the index of the new entry, or -1 when the name is refused, so it is checked
    // before it is used as an index.
    const int added = library.AddNew(DString("Menus/Spin"));
    ASSERT_GE(added, 0);
    // The description is written at once, in a folder whose last part gets the dash.
    EXPECT_TRUE(DataFileExists("Resources/Menus/-Spin/Properties.txt", 0));
    const int copied = library.AddCopy(static_cast<std::uint32_t>(added), DString("Menus/Turn"));
    ASSERT_GE(copied, 0);
    EXPECT_TRUE(DataFileExists("Resources/Menus/-Turn/Properties.txt", 0));
    // A name that climbs out of the library's folder is refused.
    EXPECT_EQ(library.AddNew(DString("../Outside")), -1);
    EXPECT_EQ(library.CreateNewItemRequest(), nullptr);
}

TEST_F(SequenceLibraryTest, CoordinatesTravelWithTheSequenceText) {
    auto sequence = MakeSequence(6);
    CSequenceOfCoordinates* list = GetSequenceCoordinates(*sequence);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0u);
    // The first call gave an empty list; asking again must answer the same object, or marks set
    // through one pointer would be missing from the other.
    EXPECT_EQ(GetSequenceCoordinates(*sequence), list);

    CSequenceBrowsableImage item(sequence.get());
    item.SetShowCoordinates(true);
    EXPECT_FALSE(item.Click(0, {5, -3}));  // only while paused
    item.Pause();
    item.SetFrame(3);
    // Button 1 sets nothing even while paused; button 0 on the next line does.
    EXPECT_FALSE(item.Click(1, {5, -3}));
    EXPECT_TRUE(item.Click(0, {5, -3}));
    // One click fills the list up to the frame count, with (0, 0) for the frames not clicked, so
    // the index in the list is the frame's index.
    ASSERT_EQ(list->GetCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(list->GetAt(i), i == 3 ? (IntPoint{5, -3}) : (IntPoint{0, 0})) << i;

    ASSERT_TRUE(SaveToFile(*sequence, "Resources/-Walk/Properties.txt", kOpenCreateFolders));
    CSequence reread;
    // Read into a fresh sequence, so the coordinates can have come only from the text.
    ASSERT_TRUE(LoadFromFile(reread, "Resources/-Walk/Properties.txt", kOpenRead));
    CSequenceOfCoordinates* back = GetSequenceCoordinates(reread);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetCount(), 6u);
    EXPECT_EQ(back->GetAt(3), (IntPoint{5, -3}));
}

TEST_F(SequenceLibraryTest, TheBrowserItemPlaysStepsAndMarks) {
    auto sequence = MakeSequence(4);
    SetText(*sequence, "Frames Per Second", "10");
    CSequenceBrowsableImage item(sequence.get());
    item.SetFrame(3);
    item.Update(0.5f);
    // Half a second at 10 frames a second adds 5 to frame 3, which runs past the last of the 4
    // frames and comes back to 0.
    EXPECT_FLOAT_EQ(item.GetPosition(), 0.0f);

    // Steps go from the whole part of the position; paused, the position stays.
    const std::pair<std::uint32_t, std::uint32_t> previous[] = {{0, 3}, {2, 1}};
    for (auto [from, expected] : previous) {
        item.SetFrame(from);
        item.Pause();
        // A whole second passes while paused; were it counted, the position would move on by 10
        // frames before the step.
        item.Update(1.0f);
        item.Play();
        item.Update(0.07f);
        item.PreviousFrame();
        EXPECT_EQ(item.GetFrameIndex(), expected) << from;
    }
    item.SetFrame(3);
    item.Update(0.02f);
    item.NextFrame();
    // 3 + 0.02 * 10 = 3.2, whose whole part is the last frame, so the next one is 0.
    EXPECT_EQ(item.GetFrameIndex(), 0u);

    CFrame target;
    target.Create(8, 8, 32);
    item.SetShowHotSpot(true);
    item.Pause();
    item.Draw(target, {4, 4});
    // The hot spot shows as a white pixel at the drawing point with a black one diagonally below
    // it, and nothing is drawn at (6, 6).
    EXPECT_EQ(target.GetPixel(4, 4), ColorValue(255, 255, 255, 255).GetPixel32());
    EXPECT_EQ(target.GetPixel(5, 5), ColorValue(0, 0, 0, 255).GetPixel32());
    EXPECT_EQ(target.GetPixel(6, 6), 0u);
    IRect bounds;
    item.GetBounds(bounds);
    // These frames were added by hand and not built from a folder, so they were not centred and
    // start at (0, 0).
    EXPECT_EQ(bounds, (IRect{0, 0, 2, 2}));
}

// Everything a frame holds of its image: size, origin, flags and the bytes of every block.
std::vector<std::uint8_t> ImageOf(CFrame& frame) {
    std::vector<std::uint8_t> image;
    for (const std::int32_t value :
         {static_cast<std::int32_t>(frame.GetWidth()), static_cast<std::int32_t>(frame.GetHeight()),
          frame.GetOriginX(), frame.GetOriginY(), static_cast<std::int32_t>(frame.GetFlags())})
        image.insert(image.end(), reinterpret_cast<const std::uint8_t*>(&value),
                     reinterpret_cast<const std::uint8_t*>(&value) + sizeof value);
    // The blocks go in a fixed order, so equal bytes mean equal blocks.
    for (const FrameBlock block : {FrameBlock::Pixels, FrameBlock::Second, FrameBlock::Third,
                                   FrameBlock::Fourth, FrameBlock::Fifth}) {
        // A null pointer means that the frame does not have this block; its marker byte is still
        // written, but nothing follows it.
        const std::uint8_t* bytes = frame.GetBlockForWrite(block);
        image.push_back(0xB1);  // keeps an absent block apart from an empty one
        if (bytes != nullptr)
            image.insert(image.end(), bytes, bytes + frame.GetBlockSize(block));
    }
    return image;
}

// An image whose pixels all differ, with a transparent border that the build crops.
void WritePicture(const std::string& path, std::uint32_t width, std::uint32_t height) {
    CFrame image;
    image.Create(width, height, 32);
    // Written as y + 1 < height because height - 1 would wrap round to a huge number for a height
    // of 0. The outermost pixels are skipped and form the border.
    for (std::uint32_t y = 1; y + 1 < height; ++y)
        for (std::uint32_t x = 1; x + 1 < width; ++x) {
            // From x = 7 on, x * 37 is above 255 and runs into the alpha byte, but that byte
            // already has all its bits set, so each pixel written stays opaque.
            const std::uint32_t pixel = 0xFF000000u | (x * 37u) << 16 | (y * 53u) << 8 | (x ^ y);
            // Copies the four bytes as they are, which avoids writing through a pointer of another
            // type.
            std::memcpy(
                image.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &pixel, sizeof pixel);
        }
    ASSERT_TRUE(WriteTGA(image, path, kOpenCreateFolders)) << path;
}

TEST_F(SequenceLibraryTest, ReleasedFramesAreReadBackWholeIntoTheSameFrames) {
    WritePicture("Resources/-Glyph/a.TGA", 9, 7);
    WritePicture("Resources/-Glyph/b.TGA", 12, 5);
    WriteImage("Resources/-Other/a.TGA", 4, 4);
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    ASSERT_EQ(library.GetCount(), 2u);
    CSequence* sequence = library.GetByIndex(0);
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetFrameCount(), 2u);
    // What live objects hold: the sequence, its frames, and what they show.
    const std::vector<CFrame*> frames{sequence->GetFrame(0), sequence->GetFrame(1)};
    // The bytes are copied now, because releasing the frames empties the very objects that the
    // pointers lead to.
    std::vector<std::vector<std::uint8_t>> images;
    for (CFrame* frame : frames)
        images.push_back(ImageOf(*frame));
    IRect bounds;
    sequence->GetBounds(&bounds);

    // Once by a frame asked of the sequence, once by the library's read ahead of a use.
    for (const bool throughLibrary : {false, true}) {
        // The trace names the way of reading in any failure message, since both rounds run the
        // same checks.
        SCOPED_TRACE(throughLibrary ? "read whole by the library" : "read on a frame's access");
        ASSERT_TRUE(library.ReleaseFrames(0));
        EXPECT_FALSE(library.IsReadWhole(0));
        // Releasing takes the pixels and not the entry: it counts as loaded but no longer as read
        // whole.
        EXPECT_TRUE(library.IsItemLoaded(0));
        // The objects live on, empty, with the count and bounds kept.
        EXPECT_EQ(frames[0]->GetWidth(), 0u);
        EXPECT_EQ(frames[0]->GetBlockForWrite(FrameBlock::Pixels), nullptr);
        EXPECT_EQ(sequence->GetFrameCount(), 2u);
        IRect kept;
        EXPECT_EQ(*sequence->GetBounds(&kept), bounds);

        if (throughLibrary) {
            // The library hands back the sequence it already holds and does not make a new one.
            EXPECT_EQ(library.ReadWhole(0), sequence);
            EXPECT_TRUE(library.IsReadWhole(0));
        }
        // Pointers to frames are held elsewhere, so the read must fill the old objects again. In
        // the first round this call is also what starts the read.
        EXPECT_EQ(sequence->GetFrame(1), frames[1]);
        // Asking for frame 1 brought back the whole sequence; the loop below finds frame 0 filled
        // too.
        EXPECT_TRUE(library.IsReadWhole(0));
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(ImageOf(*frames[i]), images[i]) << i;
    }
}

// Reads the entry in pieces and answers how many calls came before the last one.
std::uint32_t ReadInPieces(CSequenceLibrary& library, std::uint32_t index) {
    // A limit that keeps a read which never ends from hanging the test; reaching it is reported as
    // a failure.
    constexpr std::uint32_t kMostCalls = 1000;
    std::uint32_t calls = 0;
    // Each call does one share and answers true once the entry is whole. The call that answers
    // true is not counted, so an entry that is already whole gives 0.
    while (!library.ReadWholeInPieces(index) && calls < kMostCalls)
        ++calls;
    EXPECT_LT(calls, kMostCalls);
    return calls;
}

std::vector<std::vector<std::uint8_t>> ImagesOf(const CSequence& sequence) {
    std::vector<std::vector<std::uint8_t>> images;
    // Asking for a frame reads back released ones, so this compares contents but cannot show
    // whether the frames were present before. A slot without a frame must not occur, as the
    // pointer is used unchecked.
    for (std::uint32_t i = 0; i < sequence.GetFrameCount(); ++i)
        images.push_back(ImageOf(*sequence.GetFrame(i)));
    return images;
}

TEST_F(SequenceLibraryTest, ReadingInPiecesGivesWhatAWholeReadGives) {
    // A picture large enough for several shares, beside a small one.
    WritePicture("Resources/-Ending/a.TGA", 500, 300);
    WritePicture("Resources/-Ending/b.TGA", 12, 5);
    std::vector<std::vector<std::uint8_t>> images;
    {
        // This library lives only to build the cache and take the expected bytes. The one after it
        // starts with nothing loaded but finds the cache on disk.
        CSequenceLibrary library;
        library.SetPendingFolder(nullptr, "Resources", 0);
        ASSERT_NE(library.GetByIndex(0), nullptr);
        images = ImagesOf(*library.GetByIndex(0));
        ASSERT_EQ(images.size(), 2u);
    }
    // An entry not loaded yet stays so until the last call, which loads it.
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    // The first call does part of the work and must not yet show the entry as loaded.
    EXPECT_FALSE(library.ReadWholeInPieces(0));
    EXPECT_FALSE(library.IsItemLoaded(0));
    // Several calls are needed for the large picture; a read that did everything in one or two
    // would pass the comparison but miss the purpose.
    EXPECT_GT(ReadInPieces(library, 0), 4u);
    ASSERT_TRUE(library.IsReadWhole(0));
    CSequence* sequence = library.GetByIndex(0);
    EXPECT_EQ(ImagesOf(*sequence), images);

    // Released frames come back into the same frames, and a read whole at once needs no call.
    const CFrame* first = sequence->GetFrame(0);
    ASSERT_TRUE(library.ReleaseFrames(0));
    // The same holds for an entry that is loaded but released, where the shares go into existing
    // frames.
    EXPECT_GT(ReadInPieces(library, 0), 4u);
    EXPECT_EQ(sequence->GetFrame(0), first);
    EXPECT_EQ(ImagesOf(*sequence), images);
    EXPECT_TRUE(library.ReadWholeInPieces(0));
}

TEST_F(SequenceLibraryTest, ACacheWrittenWhileReadingInPiecesIsReadAsWritten) {
    WritePicture("Resources/-Ending/a.TGA", 500, 300);
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    CSequence* sequence = library.GetByIndex(0);
    ASSERT_NE(sequence, nullptr);
    // The sequence stays in the library while its pixels are gone, so the calls that follow have
    // to read the cache again.
    ASSERT_TRUE(library.ReleaseFrames(0));
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(library.ReadWholeInPieces(0));
    // Meanwhile the sequence is built again from another picture.
    WritePicture("Resources/-Ending/a.TGA", 300, 200);
    CSequence rebuilt;
    // Building writes a new cache under the same name while the other read is still under way.
    ASSERT_TRUE(rebuilt.BuildFromSource("Resources", "Ending", nullptr));
    (void)ReadInPieces(library, 0);
    // The result must match the new picture throughout; shares kept from the old cache would show
    // up as wrong sizes or bytes.
    EXPECT_EQ(ImagesOf(*sequence), ImagesOf(rebuilt));
}

TEST_F(SequenceLibraryTest, OnlyWhatTheCacheCanGiveBackIsReleased) {
    WriteImage("Resources/-Glyph/a.TGA", 6, 6);
    WriteImage("Resources/-Other/a.TGA", 4, 4);
    CSequenceLibrary library;
    library.SetPendingFolder(nullptr, "Resources", 0);
    ASSERT_EQ(library.GetCount(), 2u);
    // An entry not loaded stays so.
    EXPECT_FALSE(library.ReleaseFrames(1));
    // Being refused must not load the entry as a side effect.
    EXPECT_FALSE(library.IsItemLoaded(1));
    EXPECT_FALSE(library.IsReadWhole(1));
    // A sequence made in memory has no cache to read its frames from.
    std::unique_ptr<CSequence> made = MakeSequence(2);
    EXPECT_FALSE(made->ReleaseFrames());
    // A refused release leaves the pixels in place, which matters here because nothing could bring
    // them back.
    EXPECT_EQ(made->GetFrame(1)->GetWidth(), 2u);
    // Nor has one whose cache has gone since it was loaded.
    CSequence* sequence = library.GetByIndex(0);
    ASSERT_NE(sequence, nullptr);
    // The source image is still there, but releasing relies on the cache file alone.
    ASSERT_TRUE(std::filesystem::remove(fixtures::GetGamePath("Cache/Resources/Glyph.Sequence")));
    EXPECT_FALSE(library.ReleaseFrames(0));
    EXPECT_TRUE(library.IsReadWhole(0));
    // Had the pixels been dropped before the cache was looked for, the width would be 0 here.
    EXPECT_NE(sequence->GetFrame(0)->GetWidth(), 0u);
}

}  // namespace
