/*
 * Draws decoration props on a test screen and checks single pixels, positions and boxes. The
 * credits tests write a credits file, build a prop that reads it, move the scroll by hand and then
 * look at which columns of a row were drawn. The logo, decal and design note tests need no such
 * file and set their props up directly. Fonts and sequences go into shared libraries that outlast
 * a test, so they are looked up by name before being added.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/images/jpeg_file_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "props/decorations/channel_logo.h"
#include "props/decorations/credits.h"
#include "props/decorations/decal.h"
#include "props/decorations/design_note.h"
#include "shapes/fonts/font_library.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/font_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

// Succeeds only if every byte was accepted and the file closed without error; a short write skips
// the explicit Close. Each call writes to the same path, so the newest text is the one a new prop
// finds.
bool WriteCredits(const std::string& text) {
    CFileBuf file;
    if (!CFile_Open(file, FrameNameList::kCreditsPath,
                    kOpenCreateWrite | kOpenCompressed | kOpenCreateFolders))
        return false;
    return file.Write(text.data(), static_cast<std::uint32_t>(text.size())) == text.size() &&
           file.Close();
}

// Credits in a clip from (100, 100) to (300, 300), in fonts of boxes 5 pixels wide.
class CreditsTest : public fixtures::FontTest {
protected:
    // A negative index means the font is not in the library yet. Without that check, each test of
    // the fixture would try to add the same two names again.
    void SetUp() override {
        FontTest::SetUp();
        for (const char* name : {"Credits Font", "Credits Alternate"}) {
            if (GetFontLibrary().Find(name) < 0) {
                ASSERT_GE(
                    GetFontLibrary().AddLoadedItem(std::make_unique<fixtures::BoxFont>(), name), 0);
            }
        }
        m_Font = static_cast<ListIndex>(GetFontLibrary().Find("Credits Font"));
    }

    // The file is written before the prop exists, so the prop finds these lines and not those of
    // an earlier test. The defaults are reset before the setters, which would otherwise be undone.
    // EXPECT is used because a function that returns a value cannot contain an ASSERT.
    std::unique_ptr<CPropCredits> MakeCredits(const std::string& lines, float speed) {
        EXPECT_TRUE(WriteCredits(lines));
        auto credits = std::make_unique<CPropCredits>();
        credits->ResetToDefaults();
        credits->SetFonts(m_Font, m_Font);
        credits->SetScrollSpeed(speed);
        return credits;
    }
    // The columns of the clip's row that are not the background.
    std::pair<std::int32_t, std::int32_t> Inked(std::int32_t row) {
        // The second value is one past the last drawn column, so ink in columns 188 to 212 gives
        // {188, 213}. Gaps in between are not noticed, and an empty row gives {-1, -1}.
        std::int32_t first = -1, last = -1;
        for (std::int32_t x = 0; x < 800; ++x) {
            if ((fixtures::PixelWord(m_Screen.Screen(), x, row) & 0xFFFFFF) != 0) {
                if (first < 0)
                    first = x;
                last = x + 1;
            }
        }
        return {first, last};
    }

    ListIndex m_Font = 0;
    fixtures::PropTestScreen m_Screen;
};

TEST_F(CreditsTest, ReadsLinesSkippingCommentsAndKeepsUnknownPicturesAsText) {
    auto credits =
        MakeCredits("// who did what\nRole~Name\n_\nFRAME:No Such Picture\n&Thanks\n", 0);
    const auto& entries = credits->GetList().GetEntries();
    // Five lines give four entries, since the comment line is dropped. The "_" line takes index 1,
    // and the picture line at index 2 loses its "FRAME:" prefix.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_STREQ(entries[0].text.CStr(), "Role~Name");
    EXPECT_STREQ(entries[2].text.CStr(), "No Such Picture");
    EXPECT_EQ(entries[2].picture, nullptr);
    EXPECT_STREQ(entries[3].text.CStr(), "&Thanks");
}

TEST_F(CreditsTest, ColumnsMeetAtTheCentreAndABareMarkDrawsABar) {
    // Still in the middle of the clip: the first line's top at y = 300 - 100.
    auto credits = MakeCredits("Role~Name\n_\n", 0);
    credits->GetList().Advance(0);
    auto& list = credits->GetList();
    // The prop was made with speed 0, so the list gets its own speed here: 100 pixels a second for
    // one second lifts the first line from 300 to 200.
    list.SetSpeed(100);
    list.Advance(1.0f);
    credits->Draw();
    fixtures::WritePicture(m_Screen.Screen(), "credits-columns");
    // "Role" (4 boxes) ends at the centre, 200; "~Name" (5 boxes) starts there.
    EXPECT_EQ(Inked(202), (std::pair<std::int32_t, std::int32_t>{180, 225}));
    // The bar under the "_" line: two thirds of the clip width about the centre, in red.
    bool foundBar = false;
    // The search runs down column 140, which lies inside the bar but left of the text that starts
    // at 180, so letters cannot be taken for the bar.
    for (std::int32_t y = 190; y < 240 && !foundBar; ++y) {
        const std::uint32_t word = fixtures::PixelWord(m_Screen.Screen(), 140, y) & 0xFFFFFF;
        if (word == 0x9C0000) {
            foundBar = true;
            // Two thirds of the 200 pixel clip is about 133, which leaves 66 whole pixels on each
            // side of the centre at 200: from 134 up to 266.
            EXPECT_EQ(Inked(y), (std::pair<std::int32_t, std::int32_t>{134, 266})) << y;
        }
    }
    EXPECT_TRUE(foundBar);
}

TEST_F(CreditsTest, AClipTooShortToFadeShowsItsLines) {
    auto credits = MakeCredits("Short\n", 0);
    // Only 6 pixels high, so there is no room for a fade at both the top and the bottom edge.
    credits->SetClip(IRect{100, 100, 300, 106});
    credits->GetList().SetSpeed(5);
    credits->GetList().Advance(1.0f);  // the line's top at the clip's top
    credits->Draw();
    // A line without "~" is centred as a whole: five boxes of 5 pixels are 25 wide, from 188 up to
    // 213 around the centre at 200.
    EXPECT_EQ(Inked(102), (std::pair<std::int32_t, std::int32_t>{188, 213}));
    EXPECT_EQ(Inked(99).first, -1) << "nothing outside the clip";
}

TEST_F(CreditsTest, StartsAgainOnceTheLastLineHasLeftTheTop) {
    auto credits = MakeCredits("One\nTwo\n", 100);
    // Forty steps of 0.1 s make 4 s in all. A list that did not start again would show about 4
    // here, not less than 1.
    for (int i = 0; i < 40; ++i) {
        credits->Update(0.1f);
        credits->Draw();
    }
    // 300 pixels up to the top of the frame and the two lines' height: after about 3.3 s.
    EXPECT_LT(credits->GetList().GetTime(), 1.0f);
}

TEST_F(CreditsTest, EachUpdateMarksTheClipSoThatOldLinesAreErased) {
    auto credits = MakeCredits("One\nTwo\n", 100);
    CDirtyRectFrame& screen = m_Screen.Screen();
    // Marks left from before are cleared, so whatever is found below comes from this one update.
    screen.ClearOwnDirty();
    credits->Update(0.1f);
    RectArray marked;
    screen.GetDirtyRects(marked, CDirtyRectFrame::kOwnGrid);
    const auto covers = [&](std::int32_t x, std::int32_t y) {
        for (const IRect& rect : marked)
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
                return true;
        return false;
    };
    // These two points sit just inside opposite corners of the clip, so the marks must reach
    // across it. The two outside points are well away; nothing is asked about pixels right next to
    // the clip.
    EXPECT_TRUE(covers(101, 101));
    EXPECT_TRUE(covers(298, 298));
    EXPECT_FALSE(covers(40, 40));
    EXPECT_FALSE(covers(400, 400));
}

TEST_F(CreditsTest, FadeAtTheClipEdgesInARealFont) {
    if (GetFontLibrary().Find("Credits Real") < 0) {
        auto font = std::make_unique<CFont>();
        font->ResetToDefaults();
        ASSERT_GE(GetFontLibrary().AddLoadedItem(std::move(font), "Credits Real"), 0);
    }
    const auto real = static_cast<ListIndex>(GetFontLibrary().Find("Credits Real"));
    std::string lines;
    for (int i = 0; i < 8; ++i)
        lines += "Programming~Somebody " + std::to_string(i) + "\n_\n&Thanks to everyone\n+\n";
    auto credits = MakeCredits(lines, 40);
    credits->SetFonts(real, real);
    // At 40 pixels a second this scrolls 160 pixels, so the 32 lines run on past the bottom edge
    // and the fade there has text to act on.
    credits->Update(4.0f);
    // The fill comes after the update and before the draw. Its colour (30, 30, 60) is the 0x1E1E3C
    // that counts as background below.
    m_Screen.Screen().Fill(ColorValue(30, 30, 60));
    credits->Draw();
    fixtures::WritePicture(m_Screen.Screen(), "credits-real-font");
    std::uint32_t lit = 0;
    for (std::int32_t y = 0; y < 600; ++y) {
        for (std::int32_t x = 0; x < 800; ++x) {
            const bool inside = x >= 100 && x < 300 && y >= 100 && y < 300;
            const bool background =
                (fixtures::PixelWord(m_Screen.Screen(), x, y) & 0xFFFFFF) == 0x1E1E3C;
            if (!inside) {
                // An ASSERT stops at the first stray pixel, where an EXPECT could report thousands
                // of them.
                ASSERT_TRUE(background) << x << ", " << y;
            }
            lit += !background;
        }
    }
    // A screen left blank would pass the check outside the clip, so some drawn pixels are required
    // as well.
    EXPECT_GT(lit, 500u);
}

TEST(ChannelLogo, AMissingPictureIsTriedAgainUntilItComes) {
    // The picture is converted to the depth frames are drawn at, as the screen's start-up sets it.
    const std::uint32_t savedDepth = GetDefaultBitDepth();
    SetDefaultBitDepth(24);
    fixtures::PropTestScreen screen;
    CPropChannelLogo logo;
    logo.SetPositionInt({50, 60});
    logo.Update(0.1f);
    EXPECT_FALSE(logo.IsLoaded());
    logo.Draw();
    // Drawing without a picture must leave the screen black.
    EXPECT_TRUE(fixtures::ShowsColour(screen.Screen(), 0));

    CFrame picture;
    fixtures::MakeSolidFrame(picture, 20, 10, 0xFFFFFFFF);
    ASSERT_TRUE(SaveFrameAsJPEG(picture, CPropChannelLogo::kLogoPath, kScreenshotJpegQuality,
                                kOpenPathAsGiven, true));
    // The same prop finds the file now, so the earlier failed attempt must not have been
    // remembered as final.
    logo.Update(0.1f);
    ASSERT_TRUE(logo.IsLoaded());
    EXPECT_EQ(logo.GetLogo().GetWidth(), 20u);
    logo.Draw();
    fixtures::WritePicture(screen.Screen(), "channel-logo");
    // The prop's y is the picture's vertical centre.
    EXPECT_GT(fixtures::PixelWord(screen.Screen(), 55, 56) & 0xFF, 0xF0u);
    EXPECT_EQ(fixtures::PixelWord(screen.Screen(), 55, 66) & 0xFFFFFF, 0u);
    EXPECT_EQ(fixtures::PixelWord(screen.Screen(), 55, 54) & 0xFFFFFF, 0u);
    EXPECT_FALSE(logo.IsRecordedForGhost());
    // The default depth is shared by the whole process, so the earlier value is put back for later
    // tests.
    SetDefaultBitDepth(savedDepth);
}

TEST(Decal, RestsOnTheLastFrameAtItsOffset) {
    const char* name = "Decal Tests/Three";
    if (GetSequenceLibrary().Find(name) < 0) {
        auto sequence = std::make_unique<CSequence>();
        sequence->SetBuildRecord(sequence->GetFlags(), sequence->GetBlitTypeIndex(), 30);
        for (int i = 0; i < 3; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(2, 2, 32);
            sequence->AppendFrame(std::move(frame));
        }
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), name), 0);
    }
    CPropDecal decal;
    decal.ResetToDefaults();
    decal.SetFrameSequence(static_cast<ListIndex>(GetSequenceLibrary().Find(name)));
    decal.SetAnimated(true, false);
    EXPECT_EQ(decal.GetPlayhead(), 1.0f);
    // Time passes, but the playhead must stay at the end and not start over.
    decal.Update(0.05f);
    EXPECT_EQ(decal.GetPlayhead(), 1.0f);
    decal.SetPositionInt({10, 20});
    decal.SetOffset({0.5f, -2});
    FPoint at;
    decal.GetCurrentPosition(at);
    // The offset is added to the position: 10 + 0.5 and 20 - 2.
    EXPECT_EQ(at, (FPoint{10.5f, 18}));
}

TEST(DesignNote, ItsBoxFollowsTheLastFilledLineAndShowsOnlyInTheEditor) {
    struct Case {
        const char* lines[4];
        std::int32_t height;
    };
    // Each line up to the last filled one takes 16 pixels, blank ones included, so a "d" in the
    // fourth line gives 4 * 16 = 64. A note without text still gets the height of one line.
    const Case cases[] = {
        {{"only", "", "", ""}, 16},
        {{"a", "b", "", "d"}, 64},
        {{"a", "b", "c", ""}, 48},
        {{"", "", "", ""}, 16},
    };
    for (const Case& c : cases) {
        CPropDesignNote note;
        for (std::int32_t i = 0; i < CPropDesignNote::kLineCount; ++i)
            note.SetLine(i, DString(c.lines[i]));
        note.Measure();
        EXPECT_EQ(note.GetHeight(), c.height) << c.lines[0] << c.lines[3];
        EXPECT_EQ(note.GetWidth(), CPropDesignNote::kMinimumSize);
    }
    fixtures::PropTestScreen screen;
    CPropDesignNote note;
    note.SetLine(0, DString("fix me"));
    note.SetPositionInt({100, 100});
    note.Draw();
    // With the editor closed, Draw must leave the screen untouched.
    EXPECT_TRUE(fixtures::ShowsColour(screen.Screen(), 0));
    screen.Hooks().editorOpen = true;
    note.Draw();
    EXPECT_NE(fixtures::PixelWord(screen.Screen(), 97, 97) & 0xFFFFFF, 0u);
    // The box reaches 4 pixels beyond the text on each side: its top left is at 100 - 4 = 96 and
    // its bottom at 100 + 16 + 4 = 120. That edge still counts as a hit, and 121 does not.
    EXPECT_TRUE(note.HitTestEditorPoint({96, 96}));
    EXPECT_TRUE(note.HitTestEditorPoint({168, 120}));
    EXPECT_FALSE(note.HitTestEditorPoint({100, 121}));
}

}  // namespace
