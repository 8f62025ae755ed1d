/*
 * Checks the text field prop, whose edit control exists only while its layout is shown, and the
 * script expression and statement that read and clear the field by its name. SetUp puts a new
 * field into the first layer of a library layout and TearDown takes it out again, since the
 * library keeps its layouts from one test to the next. Controls are counted after a Step, among
 * the direct children of the GUI's screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gui/text_edit.h"
#include "props/interface/text_input_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/app/gui_fixture.h"
#include "support/props/layout_text.h"
#include "support/props/prop_fixtures.h"

namespace {

constexpr const char* kLayoutName = "Interface Tests/Name Entry";
constexpr const char* kOtherLayoutName = "Interface Tests/Other Screen";

class TextInputTest : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        fixtures::RegisterPropsForTests();
        CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
        for (const char* name : {kLayoutName, kOtherLayoutName}) {
            if (library.Find(name) < 0) {
                ASSERT_GE(
                    library.AddLoadedItem(
                        fixtures::ReadAsLayout(fixtures::LayoutText("Screen", "inputs")), name),
                    0);
            }
        }
        auto input = std::make_unique<CPropTextInput>();
        // The defaults come first, as they could overwrite the name and the place set after them.
        input->ResetToDefaults();
        input->SetName(DString("Name Field"));
        input->SetPositionInt(IPoint{50, 60});
        GetPlayfieldLayoutLibrary()
            .GetByIndex(static_cast<std::uint32_t>(library.Find(kLayoutName)))
            ->GetLayer(0)
            ->AddProp(std::move(input));
    }
    void TearDown() override {
        // The stack is cleared before the props go, so no field is taken out of a layout that is
        // still shown.
        GetPlayfieldStack().Clear();
        CPlayfieldLayout* layout = GetPlayfieldLayoutLibrary().GetByIndex(
            static_cast<std::uint32_t>(GetPlayfieldLayoutLibrary().Find(kLayoutName)));
        CPlayfieldLayer* layer = layout->GetLayer(0);
        while (layer->GetPropCount() > 0)
            (void)layer->RemoveProp(layer->GetProp(0));
        GuiTest::TearDown();
    }

    CPropTextInput* ShownInput() {
        return static_cast<CPropTextInput*>(GetPlayfieldStack().FindPropByName("Name Field"));
    }
    DString ReadByScript(const char* name) {
        CExpressionTextInput read;
        read.SetPropName(DString(name));
        CExpressionValue value;
        // An expression that finds no field leaves the value alone; this start text tells that
        // case apart from a field that is empty.
        value.SetString(DString("unchanged"));
        CExpression::EvaluateImmediately(&read, value, nullptr, 0);
        return value.GetString();
    }
    std::size_t CountEdits() const {
        std::size_t count = 0;
        for (CJWindow* child = m_Screen->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
            count += dynamic_cast<CJTextEdit*>(child) != nullptr ? 1 : 0;
        return count;
    }
};

TEST_F(TextInputTest, ScriptsReadAndClearTheFieldWhileItsScreenIsUp) {
    ASSERT_TRUE(GetPlayfieldStack().PushByName(kLayoutName));
    CPropTextInput* input = ShownInput();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->GetEditControl(), nullptr);
    input->GetEditControl()->InsertText(DString("Ann"));
    EXPECT_EQ(ReadByScript("Name Field").Compare("Ann"), 0);
    EXPECT_EQ(ReadByScript("No Such Field").Compare("unchanged"), 0);

    CStatementClearTextInput clear;
    clear.SetPropName(DString("Name Field"));
    CStatement::ExecuteImmediately(&clear, nullptr, 0);
    EXPECT_EQ(ReadByScript("Name Field").Compare(""), 0);

    // Hidden and shown again, the field starts empty in a new control.
    input->GetEditControl()->InsertText(DString("Bo"));
    // Showing another layout hides the field and ends its control, so a pointer to the old control
    // must not be used after this. The code below looks up the field and its control again.
    ASSERT_TRUE(GetPlayfieldStack().PushByName(kOtherLayoutName));
    Step();
    EXPECT_EQ(CountEdits(), 0u);
    GetPlayfieldStack().Pop();
    input = ShownInput();
    ASSERT_NE(input->GetEditControl(), nullptr);
    EXPECT_EQ(input->GetText().Compare(""), 0);
}

TEST_F(TextInputTest, LengthsBeyondOneByteStopAtTheLongest) {
    // A limit cut down to its low byte would turn 256 into 0 and 300 into 44; both have to act as
    // 255 instead. The 300 characters inserted below are more than the longest text a field takes.
    const std::pair<std::int32_t, int> cases[] = {
        {32, 32}, {CPropTextInput::kNoLengthLimit, 255}, {256, 255}, {300, 255}};
    for (const auto& [limit, accepted] : cases) {
        CPropTextInput input;
        input.ResetToDefaults();
        input.SetMaximumTextLength(limit);
        input.OnPlayfieldShown();
        ASSERT_NE(input.GetEditControl(), nullptr);
        input.GetEditControl()->InsertText(DString(std::string(300, 'x')));
        EXPECT_EQ(input.GetText().GetLength(), accepted) << limit;
        input.OnPlayfieldHidden();
    }
}

TEST_F(TextInputTest, AFieldThatGoesTakesItsControlAlong) {
    {
        // This field is not told that it is hidden; leaving the block destroys it, and that alone
        // has to remove its control.
        CPropTextInput input;
        input.OnPlayfieldShown();
        Step();
        EXPECT_EQ(CountEdits(), 1u);
        // Without a control the text is empty and clearing does nothing.
        CPropTextInput hidden;
        EXPECT_EQ(hidden.GetText().Compare(""), 0);
        hidden.ClearText();
    }
    Step();
    EXPECT_EQ(CountEdits(), 0u);
}

}  // namespace
