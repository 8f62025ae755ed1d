// Pictures of the interface props for a person to look at: a button in each of its states, a
// text over its background, a help-style text and a slider with its art.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/messages/message.h"
#include "foundation/settings/settings_section.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/libraries/object_library.h"
#include "props/interface/button_prop.h"
#include "props/interface/help_text_display.h"
#include "props/interface/slider_prop.h"
#include "props/interface/text_prop.h"
#include "props/interface/volume_settings.h"
#include "props/plugins/prop_plugins.h"
#include "support/game_folder.h"
#include "support/props/interface_fixtures.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kStep = 1.0f / 60;

// The label serves as both the prop's name and its text. The extra string is spliced in just
// before the closing brace, so each setting in it must end with its own newline, as "Disabled
// Color=90,90,90,255\n" does. The result is null when the text can't be read or gives an object of
// another class.
std::unique_ptr<CPropButton> ReadButton(const std::string& label, IPoint at,
                                        const std::string& extra = "") {
    const std::string font = "Interface Tests/Sans";
    std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
        "CPropButton\n{\nName=" + label + "\nColor=40,80,160,255\nButton Text=" + label +
        "\nHorizontal Justification=Justify Center\nNormal Fill Polygon=1\n"
        "Over Polygon Color=60,150,230,255\nOver Fill Polygon=1\n"
        "Press Polygon Color=230,160,40,255\nPress Fill Polygon=1\n"
        "Normal Text Font=" +
        font + "\nMouse Over Text Font=" + font + "\nMouse Pressed Text Font=" + font +
        "\nNormal Text Offset=0,-8\n"
        "Mouse Over Text Offset=0,-8\nMouse Pressed Text Offset=0,-6\n" +
        extra + "}\n");
    EXPECT_NE(read, nullptr) << label;
    // EXPECT_NE records a failure but doesn't stop the function, so null has to be tested again
    // here. An object of the wrong class adds no failure of its own; it is destroyed with read,
    // and the caller's ASSERT_TRUE reports the null.
    if (read == nullptr || !read->IsKindOf(CPropButton::SGetClassInfo()))
        return nullptr;
    // The class check above is what makes this static_cast valid. Ownership passes from the base
    // pointer to the derived one without a copy.
    std::unique_ptr<CPropButton> button(static_cast<CPropButton*>(read.release()));
    button->SetPositionInt(at);
    button->Activate();
    return button;
}

// Builds a one-frame sequence the first time a name is asked for. A later call with the same name
// returns the stored entry and ignores the size, colour and origin it was given.
ListIndex AddArt(const char* name, std::int32_t width, std::int32_t height, ColorValue colour,
                 IPoint origin) {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (library.Find(name) < 0) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(width, height, 32);
        frame->Fill(colour);
        // A white band four rows high crosses the middle, two pixels short of either side: for the
        // 200 by 64 groove it spans columns 2 to 198 and rows 30 to 34.
        frame->FillRectLTRB(2, height / 2 - 2, width - 2, height / 2 + 2,
                            ColorValue(255, 255, 255, 255));
        // The groove keeps its origin at its corner, while the 30 by 64 thumb gets (-15, -32),
        // minus half its size. This has to come before the frame is moved into the sequence.
        frame->SetOrigin(origin.x, origin.y);
        auto sequence = std::make_unique<CSequence>();
        sequence->AppendFrame(std::move(frame));
        [[maybe_unused]] const int index = library.AddLoadedItem(std::move(sequence), name);
    }
    return static_cast<ListIndex>(library.Find(name));
}

// Draws everything onto one screen and writes it out as a picture. The assertions cover only the
// first four button states and that a file path came back; the look itself is left to the viewer.
TEST(InterfacePictures, AButtonInEachStateATextAndASlider) {
    fixtures::RegisterPropsForTests();
    RegisterPropPlugins();
    SetDefaultBitDepth(32);
    (void)fixtures::SansFontIndex();
    fixtures::PropTestScreen screen;
    screen.Screen().Fill(ColorValue(30, 30, 36, 255));

    auto normal = ReadButton("Normal", {100, 100});
    auto over = ReadButton("Over", {230, 100});
    auto pressed = ReadButton("Pressed", {360, 100});
    // Starting pressed in a radio group is enough to reach the selected state, so this button gets
    // no input.
    auto selected =
        ReadButton("Selected", {490, 100}, "Radio Button Group=Pictures\nBegin Radio Pressed=1\n");
    auto disabled = ReadButton("Disabled", {620, 100}, "Disabled Color=90,90,90,255\n");
    ASSERT_TRUE(normal && over && pressed && selected && disabled);
    disabled->SetDisableIf(CTestValueExpression::Int(1));
    // Each message carries the button's own position, so it lands on that button. The pressed one
    // is first hovered and then clicked, and the input comes before the Update whose resulting
    // state is checked below.
    over->HandleInput(CMouseMovedMessage(0, {230, 100}, {0, 0}));
    pressed->HandleInput(CMouseMovedMessage(0, {360, 100}, {0, 0}));
    pressed->HandleInput(CMouseDownMessage(0, kMouseLeft, {360, 100}));
    for (CPropButton* button :
         {normal.get(), over.get(), pressed.get(), selected.get(), disabled.get()}) {
        button->Update(kStep);
        button->Draw();
    }
    EXPECT_EQ(normal->GetState(), CPropButton::State::kNormal);
    EXPECT_EQ(over->GetState(), CPropButton::State::kMouseOver);
    EXPECT_EQ(pressed->GetState(), CPropButton::State::kPressed);
    EXPECT_EQ(selected->GetState(), CPropButton::State::kSelected);

    CPropText text;
    text.ResetToDefaults();
    text.SetFont(fixtures::SansFontIndex());
    text.SetDisplayText(DString("A text prop over its background,<br>on two lines."));
    text.SetDrawBackground(true);
    text.SetPositionInt(IPoint{60, 200});
    text.Update(kStep);
    text.Draw();
    text.Draw();

    CObjectLibrary& general = GetGeneralObjectLibrary();
    auto look = std::make_unique<CHelpTextDisplay>();
    look->SetBackgroundColor(ColorValue(250, 240, 200, 220));
    // The look goes in only if the library is empty. Otherwise the && stops before the move, look
    // is freed at the end of the test, and added stays false so that the cleanup leaves the
    // existing entries alone.
    const bool added =
        general.GetCount() == 0 && general.AddLoadedItem(std::move(look), "Help Text Display") >= 0;
    // The lookup remembers its last result, even a miss, so it must be forgotten after the entry
    // is added or the help text could be drawn without it.
    ForgetHelpTextDisplay();
    CPropText help;
    help.ResetToDefaults();
    help.SetFont(fixtures::SansFontIndex());
    help.SetDisplayText(DString("Help-style text wraps inside its box."));
    help.SetPrintForHelpSystem(true);
    help.SetMaxTextWidth(160);
    help.SetPositionInt(IPoint{520, 220});
    help.Draw();

    CPropMusicSlider slider;
    slider.ResetToDefaults();
    slider.SetArt(
        AddArt("Interface Tests/Groove", 200, 64, ColorValue(70, 70, 90, 255), {0, 0}),
        AddArt("Interface Tests/Thumb", 30, 64, ColorValue(200, 120, 40, 255), {-15, -32}));
    slider.SetPositionInt(IPoint{60, 330});
    GetOptionsSection().SetFilePath(fixtures::GetGamePath("Options.ini"));
    ForgetAppliedSettings();
    slider.Activate();
    // Set after Activate, so that whatever value activation leaves is replaced before the slider
    // is drawn.
    slider.SetValue(60);
    slider.Draw();

    const std::string path = fixtures::WritePicture(screen.Screen(), "interface_props");
    EXPECT_FALSE(path.empty());
    if (added)
        general.ClearEntries();
    // Clearing the library destroys the look, so the remembered lookup must go too, or later tests
    // could be handed a pointer to a dead object. The only ASSERT in this test comes before the
    // look is added, so no early return skips this cleanup.
    ForgetHelpTextDisplay();
}

}  // namespace
