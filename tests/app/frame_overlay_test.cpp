// Frame overlays: variables, the conditional choice, opacity, the letter spacing, the position
// markers and the working copy that a frame gets before overlays are drawn on it.

#include <gtest/gtest.h>

#include "app/overlays/frame_overlay_options.h"
#include "app/overlays/overlay_variables.h"
#include "frames/filtered_frame_library.h"
#include "frames/proxies/opacity_proxy_frame.h"
#include "shapes/fonts/font.h"

namespace {

// Remembers what it was drawn into.
class RecordingOverlay final : public CFrameOverlayOverlay {
public:
    // Notes the target of a draw and, when that target is an opacity proxy, the proxy's opacity
    // too.
    void Draw(const FrameOverlayContext& context) override {
        targets.push_back(context.target);
        // The cast gives null for a plain CFrame, so a direct draw adds to targets and leaves
        // opacities alone. A test can therefore tell from the two sizes whether a proxy was put in
        // between.
        if (const auto* proxy = dynamic_cast<const COpacityProxyFrame*>(context.target))
            opacities.push_back(proxy->GetOpacity());
    }
    // Kept for counting draws and comparing addresses. Nothing here keeps a recorded target alive,
    // so don't read through these pointers after the draw.
    std::vector<CFrameInterface*> targets;
    std::vector<float> opacities;

protected:
    void DescribeDetail(DString&) const override {}
};

// The first pair turns the text into "<%s[B]> <%s[B]>", and the second pair then replaces both.
// With the pairs added the other way round, the %s[B] that comes out of %s[A] would stay in the
// text.
TEST(OverlayVariables, PairsApplyInOrderToTheTextAsReplaced) {
    OverlayVariableList variables;
    variables.AddText("%s[A]", DString("%s[B]"));
    variables.AddText("%s[B]", DString("x"));
    DString out;
    SubstituteOverlayVariables(&variables, out, DString("<%s[A]> <%s[B]>"));
    EXPECT_EQ(out, "<x> <x>");
    // A null list means no replacements, but the output must still be overwritten with the source
    // text; out holds "<x> <x>" from the call before.
    SubstituteOverlayVariables(nullptr, out, DString("%s[A]"));
    EXPECT_EQ(out, "%s[A]");
    SubstituteOverlayVariable(out, DString("Level %s[N]"), DString("%s[N]"), DString("7"));
    EXPECT_EQ(out, "Level 7");
}

// The choice goes by the text and not by a number read from it: " 0" counts as not empty because
// of its blank, while exactly "0" counts as empty.
TEST(ConditionalFrameOverlay, ZeroAndEmptyChooseTheEmptyOverlay) {
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"0", false}, {" 0", true}, {"3", true}};
    for (auto [value, notEmpty] : cases) {
        CConditionalFrameOverlay conditional;
        auto whenNotEmpty = std::make_unique<RecordingOverlay>();
        auto whenEmpty = std::make_unique<RecordingOverlay>();
        // Plain pointers taken before the moves below. The conditional owns both overlays from
        // then on, so they are good until it goes at the end of the pass.
        RecordingOverlay* full = whenNotEmpty.get();
        RecordingOverlay* empty = whenEmpty.get();
        conditional.m_WhenNotEmpty = std::move(whenNotEmpty);
        conditional.m_WhenEmpty = std::move(whenEmpty);
        OverlayVariableList variables;
        // A new conditional checks the text "%s[Something]" unless m_StringToCheck is set, so
        // giving this variable a value is enough to steer it.
        variables.AddText("%s[Something]", DString(value));
        CFrame target;
        conditional.Draw({&target, &variables, nullptr, false});
        EXPECT_EQ(full->targets.size(), notEmpty ? 1u : 0u) << '"' << value << '"';
        EXPECT_EQ(empty->targets.size(), notEmpty ? 0u : 1u) << '"' << value << '"';
    }
    // With neither overlay set and no variables, Draw has nothing to choose from and must simply
    // return. There is nothing to compare; the test passes by getting past the call.
    CConditionalFrameOverlay withoutOverlays;
    CFrame target;
    withoutOverlays.Draw({&target, nullptr, nullptr, false});
}

// The options wrap the target in a proxy for an overlay of their own list. The conditional hands
// its own target on to the overlay it chooses, so the opacity set on that inner one has no effect.
TEST(FrameOverlayOptions, OpacityAppliesOnlyAtTheTopOfTheList) {
    CFrameOverlayOptions options;
    auto faded = std::make_unique<RecordingOverlay>();
    faded->SetOpacity(0.5f);
    RecordingOverlay* fadedView = faded.get();
    auto nested = std::make_unique<RecordingOverlay>();
    nested->SetOpacity(0.5f);
    RecordingOverlay* nestedView = nested.get();
    auto conditional = std::make_unique<CConditionalFrameOverlay>();
    // Text without a variable is checked as it stands. "yes" is neither empty nor "0", so the
    // nested overlay is chosen even though Draw gets no variables below.
    conditional->m_StringToCheck = "yes";
    conditional->m_WhenNotEmpty = std::move(nested);
    options.AddOverlay(std::move(faded));
    // A null entry must neither crash the drawing nor stop it before the conditional that is added
    // after it.
    options.AddOverlay(nullptr);
    options.AddOverlay(std::move(conditional));
    CFrame target;
    options.Draw(target, nullptr, false);
    ASSERT_EQ(fadedView->opacities.size(), 1u);
    EXPECT_FLOAT_EQ(fadedView->opacities[0], 0.5f);
    ASSERT_EQ(nestedView->targets.size(), 1u);
    // The address of the frame itself shows that no proxy came in between, in spite of the 0.5 set
    // on the nested overlay.
    EXPECT_EQ(nestedView->targets[0], &target);
}

// Five letters have four gaps. At 200 the text needs 5 x 20 + 4 x 2 = 108 and keeps its spacing;
// at 100 the gaps must vanish; at 60 they must take back 40, which is -10 each. At 10 they would
// need -22.5, but the spacing stops at -20, where a letter's advance is 20 - 20 = 0 and the text
// can't run backwards.
TEST(LetterImageOverlay, SpacingShrinksUntilTheTextFitsOrTheAdvanceIsZero) {
    struct Case {
        std::int32_t boundsWidth, spacing;
    };
    // Five letters 20 pixels wide, spacing 2.
    for (const Case c : {Case{200, 2}, Case{100, 0}, Case{60, -10}, Case{10, -20}})
        EXPECT_EQ(CFrameOverlayTextMadeOfImagesOverlay::FitSpacing(5, 20, 2, c.boundsWidth),
                  c.spacing)
            << c.boundsWidth;
}

// Names are compared without regard to case. The marker's rectangle leaves out its right and
// bottom edges: x runs from 100 to 119 and y from 50 to 59, so {119, 59} hits and {120, 55}
// misses.
TEST(FrameOverlayOptions, FindsPositionMarkersByNameAndPoint) {
    CFrameOverlayOptions options;
    auto marker = std::make_unique<CFrameOverlayPositionMarker>();
    marker->m_ID = "Score";
    marker->m_Position = {100, 50};
    marker->m_Size = {20, 10};
    // The apostrophe matters: the label expected below ends just before it, as "Score: The
    // player".
    marker->m_Title.SetSource(DString("The player's best score"));
    CFrameOverlayPositionMarker* view = marker.get();
    // An overlay of another kind goes first, so both searches have to pass over it to reach the
    // marker. It is also the entry for which the conversion at the end must give null.
    options.AddOverlay(std::make_unique<CConditionalFrameOverlay>());
    options.AddOverlay(std::move(marker));
    EXPECT_EQ(options.FindPositionMarker("score"), view);
    EXPECT_EQ(options.FindPositionMarker("Time"), nullptr);
    EXPECT_EQ(options.FindPositionMarkerAt({100, 50}), view);
    EXPECT_EQ(options.FindPositionMarkerAt({119, 59}), view);
    EXPECT_EQ(options.FindPositionMarkerAt({120, 55}), nullptr);
    EXPECT_EQ(view->GetLabel(), "Score: The player");
    EXPECT_EQ(AsFrameOverlayPositionMarker(options.GetOverlays()[0].get()), nullptr);
}

// The marker covers the pixels 2 to 4 both ways, so (3, 3) lies in it and (5, 5) is the first
// pixel past its corner. Both draws go into one frame, and the draw without guides has to come
// first: after the other one, the grey would already be there.
TEST(FrameOverlayOptions, MarkersShowOnlyWithGuides) {
    CFrameOverlayOptions options;
    auto marker = std::make_unique<CFrameOverlayPositionMarker>();
    marker->m_Position = {2, 2};
    marker->m_Size = {3, 3};
    options.AddOverlay(std::move(marker));
    CFrame target;
    target.Create(8, 8, 32);
    options.Draw(target, nullptr, false);
    // The mask drops the top byte of the 32-bit pixel, leaving the colour to compare.
    EXPECT_EQ(target.GetPixel(3, 3) & 0xFFFFFF, 0u);
    options.Draw(target, nullptr, true);
    EXPECT_EQ(target.GetPixel(3, 3) & 0xFFFFFF, 0x7F7F7Fu);
    EXPECT_EQ(target.GetPixel(5, 5) & 0xFFFFFF, 0u);
}

// With overlays, a frame is drawn on directly only if the holder owns it and it already has the
// default depth. Otherwise a copy is made, because a borrowed frame belongs to someone else.
// Without overlays nothing is drawn, so even a borrowed frame of another depth passes through.
TEST(ShowFrameWithOverlays, CopiesOnlyFramesTheOverlaysMustNotChange) {
    // The copies are expected at this depth, and the table below counts on it: of the two owned
    // frames, the one with 24 bits may stay and the one with 32 may not.
    SetDefaultBitDepth(24);
    CFrame borrowed;
    borrowed.Create(4, 4, 32);
    CFrameOverlayOptions options;
    struct Case {
        bool owned;
        std::uint32_t bits;
        bool withOverlays;
        bool copied;
    };
    const Case cases[] = {
        {false, 32, true, true}, {false, 24, true, true},   {true, 32, true, true},
        {true, 24, true, false}, {false, 32, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FrameHolder> holder;
        if (c.owned) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(4, 4, c.bits);
            holder = std::make_unique<FrameHolder>(std::move(frame));
        } else {
            borrowed.Create(4, 4, c.bits);
            holder = std::make_unique<FrameHolder>(&borrowed, false);
        }
        // Serves as an address to compare. Once the holder is moved into the call, an owned frame
        // may be gone, so don't read through this pointer afterwards.
        const CFrame* before = holder->GetFrame();
        holder =
            ShowFrameWithOverlays(std::move(holder), c.withOverlays ? &options : nullptr, nullptr);
        EXPECT_EQ(holder->GetFrame() != before, c.copied) << c.owned << " " << c.bits;
        if (c.copied) {
            EXPECT_TRUE(holder->IsOwned());
            EXPECT_EQ(holder->GetFrame()->GetBitsPerPixel(), 24u);
            EXPECT_EQ(holder->GetFrame()->GetWidth(), 4u);
        }
    }
}

TEST(FrameOverlays, DescribeThemselvesByWhatTellsThemApart) {
    CFrameOverlayPositionMarker marker;
    marker.m_ID = "Slot";
    DString text;
    marker.GetDescription(text);
    EXPECT_GE(text.Find("Slot"), 0) << text.CStr();
    CConditionalFrameOverlay conditional;
    // No string was set, so the description has to show the default text that the conditional
    // checks.
    conditional.GetDescription(text);
    EXPECT_GE(text.Find("%s[Something]"), 0) << text.CStr();
}

}  // namespace

namespace {

// The frame library's items 0..25 are letter pictures 4 pixels wide, letter i in blue i + 1.
class LetterPictures : public testing::Test {
protected:
    void SetUp() override {
        // Whatever a test before left in it or handed it to scan.
        EngineFrameLibrary().Empty();
        for (int letter = 0; letter < 26; ++letter) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(4, 4, 32);
            // Blue starts at 1 so that A differs from the black background, whose blue is 0.
            frame->Fill(ColorValue(0, 0, letter + 1));
            const char name[] = {static_cast<char>('A' + letter), 0};
            // The tests take an item's number for its letter, so a library that didn't number from
            // 0 has to stop the set-up here.
            ASSERT_EQ(EngineFrameLibrary().AddLoadedItem(std::move(frame), name), letter);
        }
        m_Target.Create(40, 8, 32);
    }
    // The library is process-wide; the next test numbers its letters from 0 again.
    void TearDown() override { EngineFrameLibrary().Empty(); }
    // Gives 0 for A up to 25 for Z, and -1 where no letter was drawn, since a blue of 0 less 1 is
    // -1. Row 1 crosses pictures drawn at the top of the target, as they are 4 pixels high.
    int LetterAt(int x) const { return static_cast<int>(m_Target.GetPixel(x, 1) & 0xFF) - 1; }

    CFrame m_Target;
};

// Small letters use the same pictures as capitals, and the U after a Q takes no picture and no
// advance. Q covers x 1 to 4, so 5 is in the gap, and 19 is where a fourth letter would begin.
TEST_F(LetterPictures, QuizDrawsQIAndZAtThreeAdvances) {
    CFrameOverlayTextMadeOfImagesOverlay overlay;
    overlay.m_Text.SetSource(DString("quiz"));
    overlay.m_BoundsLeft = {1, 0};
    CFrameOverlayOptions options;
    overlay.Draw({&m_Target, nullptr, &options, false});
    // Advance 4 + 2.
    EXPECT_EQ(LetterAt(1), 'Q' - 'A');
    EXPECT_EQ(LetterAt(7), 'I' - 'A');
    EXPECT_EQ(LetterAt(13), 'Z' - 'A');
    EXPECT_EQ(LetterAt(19), -1);
    EXPECT_EQ(LetterAt(5), -1);
}

// The blank still takes its advance of 6: A is at 7, the blank at 13 and B at 19.
TEST_F(LetterPictures, CentredTextSharesTheSpareWidth) {
    CFrameOverlayTextMadeOfImagesOverlay overlay;
    overlay.m_Text.SetSource(DString("A B"));
    overlay.m_BoundsWidth = 30;
    overlay.m_Justification = kAlignCenter;
    CFrameOverlayOptions options;
    overlay.Draw({&m_Target, nullptr, &options, false});
    // Total 3 x 4 + 2 x 2 = 16, so the text starts at (30 - 16) / 2; the blank draws nothing.
    EXPECT_EQ(LetterAt(7), 0);
    EXPECT_EQ(LetterAt(13), -1);
    EXPECT_EQ(LetterAt(19), 1);
}

TEST_F(LetterPictures, ImageOverlayDrawsItsFrameAtItsPosition) {
    CFrameOverlayFrameOverlay overlay;
    overlay.m_Image = 'C' - 'A';
    overlay.m_Position = {20, 2};
    CFrameOverlayOptions options;
    overlay.Draw({&m_Target, nullptr, &options, false});
    EXPECT_EQ(m_Target.GetPixel(20, 2) & 0xFF, 3u);
    EXPECT_EQ(m_Target.GetPixel(19, 2) & 0xFF, 0u);
    DString description;
    overlay.GetDescription(description);
    // The letter comes from the library item's name. The blank before it keeps a capital C inside
    // some word from passing for it.
    EXPECT_GE(description.Find(" C"), 0) << description.CStr();
}

}  // namespace
