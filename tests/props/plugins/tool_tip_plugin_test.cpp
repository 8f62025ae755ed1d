/*
 * Checks when a prop's tool tip appears, how its text is laid out, and what it shows for a
 * disabled prop. Each test attaches a tip read from property text, then either lets updates build
 * up the hover time or sets the timer directly. Drawing the overlay measures the text and puts it
 * on a test screen, where the tests look for ink or read the measured size. Mouse position and
 * disabled query are shared state, which the fixture puts back after each test.
 */
#include "props/plugins/tool_tip_plugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/input_state.h"
#include "props/plugins/prop_plugins.h"
#include "shapes/fonts/font_library.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/font_fixtures.h"

namespace {

// An eighth of a second is exact in binary, so four steps add up to precisely the 0.5 hover time
// that Attach writes.
constexpr float kStep = 0.125f;

// Stands in for the disabled query, so that a test can treat any prop as disabled.
bool EveryPropIsDisabled(const CProp&) {
    return true;
}

}  // namespace

class ToolTipPluginTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
        if (GetFontLibrary().Find("Tip Box Font") < 0) {
            ASSERT_GE(GetFontLibrary().AddLoadedItem(std::make_unique<fixtures::BoxFont>(),
                                                     "Tip Box Font"),
                      0);
        }
        // Prop and mouse start at the same point, so the mouse is over the prop without further
        // setup.
        m_Prop.SetPositionInt({100, 100});
        CInputState::Get().SetMousePosition(100, 100);
    }
    // The mouse is the process's one: later tests find it at the origin, as a start has it.
    void TearDown() override {
        SetDisabledToolTipQuery(nullptr);
        CInputState::Get().SetMousePosition(0, 0);
    }

    // Gives the prop a tip read from its property lines.
    CPropPluginToolTip& Attach(const std::string& lines) {
        std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
            "CPropPluginToolTip\n{\nFont=Tip Box Font\nHover Time=0.5\n" + lines + "}\n");
        EXPECT_NE(read, nullptr);
        // Ownership moves from the general pointer to a typed one and on to SetPropToolTip. The
        // returned reference does not own the tip, so tests take the sizes they need before
        // attaching the next one.
        auto* tip = static_cast<CPropPluginToolTip*>(read.release());
        SetPropToolTip(m_Prop, std::unique_ptr<CPropPluginToolTip>(tip));
        return *tip;
    }
    // Whether the overlay pass drew any ink where the tip goes.
    bool DrawsInk() {
        // The screen is filled with black first, so any red along the scanned part of row 103 must
        // come from the overlay.
        m_Screen.Screen().Fill(ColorValue(0, 0, 0, 255));
        m_Prop.DrawOverlay();
        ColorValue pixel;
        for (int32_t x = 100; x < 140; ++x) {
            if (m_Screen.Screen().GetPixelColor(x, 103, pixel) && pixel.GetRed() != 0)
                return true;
        }
        return false;
    }

    fixtures::PropTestScreen m_Screen;
    CTestLogProp m_Prop;
};

TEST_F(ToolTipPluginTest, ShowsOnceTheMouseHasRestedForTheHoverTime) {
    Attach("Display Text=Hello\n");
    // Three steps make 0.375 seconds, still below 0.5; the fourth reaches it and the tip shows.
    for (int i = 0; i < 3; ++i) {
        m_Prop.Update(kStep);
        EXPECT_FALSE(DrawsInk()) << i;
    }
    m_Prop.Update(kStep);
    EXPECT_TRUE(DrawsInk());
    // Moving the mouse off the prop hides the tip at the next update and sets the timer back to 0,
    // so a later hover has to wait the full time again.
    CInputState::Get().SetMousePosition(400, 400);
    m_Prop.Update(kStep);
    EXPECT_FALSE(DrawsInk());
    EXPECT_EQ(GetPropToolTip(m_Prop)->GetHoverTimer(), 0.0f);
}

TEST_F(ToolTipPluginTest, ABreakInAnyCaseStartsANewLine) {
    CPropPluginToolTip& oneLine = Attach("Display Text=One Two\nMax Text Width=200\n");
    // A timer of 1 is past the hover time, so the tip shows without any updates. It has to be
    // drawn before its size is read, because drawing does the measuring.
    oneLine.SetHoverTimer(1);
    m_Prop.DrawOverlay();
    const int32_t singleHeight = oneLine.GetMeasuredHeight();
    const int32_t singleWidth = oneLine.GetMeasuredWidth();
    CPropPluginToolTip& twoLines = Attach("Display Text=One<BR>Two\nMax Text Width=200\n");
    twoLines.SetHoverTimer(1);
    m_Prop.DrawOverlay();
    EXPECT_GT(twoLines.GetMeasuredHeight(), singleHeight);
    // The break leaves two short lines, and the width is that of the widest line, so it is less
    // than "One Two" on one line.
    EXPECT_LT(twoLines.GetMeasuredWidth(), singleWidth);

    // Without a limit (old files wrote -1) the text is one line as tall as the font.
    CPropPluginToolTip& unlimited = Attach("Display Text=One Two\nMax Text Width=-1\n");
    unlimited.SetHoverTimer(1);
    m_Prop.DrawOverlay();
    EXPECT_EQ(unlimited.GetMeasuredHeight(), static_cast<int32_t>(fixtures::BoxFont::kBoxHeight));
}

TEST_F(ToolTipPluginTest, ADisabledPropShowsTheDisabledTextOrNothing) {
    SetDisabledToolTipQuery(&EveryPropIsDisabled);
    CPropPluginToolTip& silent = Attach("Display Text=Usable\n");
    silent.SetHoverTimer(1);
    EXPECT_FALSE(DrawsInk());
    // Without a disabled text nothing is drawn, and the text is not measured either.
    EXPECT_EQ(silent.GetMeasuredWidth(), CPropPluginToolTip::kUnmeasuredSize);

    CPropPluginToolTip& disabled = Attach(
        "Display Text=Usable\nDisabled Display Text=No\n"
        "Disabled Font=Tip Box Font\n");
    disabled.SetHoverTimer(1);
    EXPECT_TRUE(DrawsInk());
    // "No" is two letters of equal width in the box font, so the size shows that the disabled text
    // was used and not "Usable".
    EXPECT_EQ(disabled.GetMeasuredWidth(),
              2 * static_cast<int32_t>(fixtures::BoxFont::kDefaultWidth));
}

TEST_F(ToolTipPluginTest, ATipMovesWithItsPropAndMarksBothPlaces) {
    CPropPluginToolTip& tip = Attach("Display Text=Hello\n");
    tip.SetHoverTimer(1);
    // Storing the place before moving gives the tip an old position at (100, 100) and a new one at
    // (300, 300).
    m_Prop.StoreCurrentPosition();
    m_Prop.SetCurrentPosition({300, 300});
    CDirtyRectFrame& frame = m_Screen.Screen();
    // Earlier marks are cleared so that what is found below comes from the tip's update.
    frame.ClearOwnDirty();
    tip.Update(m_Prop, kStep);
    EXPECT_TRUE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
    FPoint at;
    m_Prop.GetCurrentPosition(at);
    // Marking the old place must not leave the prop there.
    EXPECT_EQ(at, (FPoint{300, 300}));
}
