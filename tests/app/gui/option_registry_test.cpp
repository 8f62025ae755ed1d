/*
 * Checks the options that register themselves on construction, keep their values in an ini file
 * and can build their own controls. A value travels from the file through Load into the option,
 * and from a changed control through DispatchOptionCommand into the option and back to the file.
 * The registry is shared by the whole program, so options created inside a test are in it just as
 * long as they live.
 */
#include "app/gui/option_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/static_text.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "support/app/gui/control_fixture.h"
#include "support/game_folder.h"

namespace {

class OptionRegistry : public fixtures::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_File = fixtures::GetGamePath("option_registry.ini");
        // A file left behind by an earlier test would feed its values to Load, so each test begins
        // without one.
        std::remove(m_File.c_str());
        GetOptionsSection().SetFilePath(m_File);
        GetOptionsSection().SetSectionName("Options");
    }

    std::string m_File;
};

// GetValueText fills a DString, and its view is copied into a std::string before that DString goes
// out of scope.
std::string ValueText(const COption& option) {
    DString text;
    option.GetValueText(text);
    return std::string(text.View());
}

}  // namespace

TEST_F(OptionRegistry, LoadingMessagesAreOffUntilLoadedAndStoreAsZeroOrOne) {
    CYesNoOption& option = GetLoadingMessagesOption();
    // front() on an empty registry would be undefined, hence the assertion that stops the test
    // first.
    ASSERT_FALSE(GetOptionRegistry().empty());
    EXPECT_EQ(GetOptionRegistry().front(), &option);
    EXPECT_EQ(std::string(option.GetGroup().View()), "Debug");
    EXPECT_EQ(ValueText(option), "No");

    LoadAllOptions();  // no stored value: keeps No
    EXPECT_FALSE(option.GetValue());
    // A stored number other than 0 or 1 shows how Load and Save treat it: 5 reads as Yes, and
    // saving writes it back as 1.
    WriteIniInt(m_File, "Options", "Enable Loading Messages", 5);
    option.Load();
    EXPECT_EQ(ValueText(option), "Yes");
    option.Save();
    EXPECT_EQ(GetIniInt(m_File, "Options", "Enable Loading Messages", -1), 1);
    // With two values, Next acts as a toggle. The option also ends the test on No, the value it
    // had at the start.
    option.Next();
    EXPECT_EQ(ValueText(option), "No");
}

TEST_F(OptionRegistry, ControlsNotifyTheirOwnOptionOnly) {
    int runs = 0;
    // Declared before the option that keeps its address, so it is destroyed after it.
    CJMethodCommand action([&runs] { ++runs; });
    CYesNoOption yesNo("Show Grid", "Show Grid", true);
    CActionOption button("Reset", &action);
    EXPECT_EQ(ValueText(button), "");

    CJWindow stranger(m_Root.get(), "stranger");
    // A window that belongs to no option, or no window at all, is reported as unhandled, which
    // lets a caller try other handlers.
    EXPECT_FALSE(DispatchOptionCommand(&stranger, NotifyCode::Activated));
    EXPECT_FALSE(DispatchOptionCommand(nullptr, NotifyCode::Activated));

    CreateAllOptionControls(*m_Root);
    auto* box = static_cast<CJCheckBox*>(m_Root->FindChildByTitle("Show Grid"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    // This changes the control alone. The option follows when the notification is dispatched, and
    // the same dispatch writes the 0 to the file.
    box->SetChecked(0);
    EXPECT_TRUE(DispatchOptionCommand(box, NotifyCode::Activated));
    EXPECT_FALSE(yesNo.GetValue());
    EXPECT_EQ(GetIniInt(m_File, "Options", "Show Grid", -1), 0);
    // A check box answers Activated and ignores Changed. The combo box further down does the
    // reverse.
    EXPECT_FALSE(DispatchOptionCommand(box, NotifyCode::Changed));

    EXPECT_TRUE(DispatchOptionCommand(m_Root->FindChildByTitle("Reset"), NotifyCode::Activated));
    EXPECT_EQ(runs, 1);
}

TEST_F(OptionRegistry, AnOptionLeavesTheRegistryWithItsEnd) {
    const std::size_t before = GetOptionRegistry().size();
    {
        CYesNoOption passing("Passing", nullptr, false);
        // New options join at the end of the registry, and the inner scope ends this one before
        // the size is compared.
        EXPECT_EQ(GetOptionRegistry().back(), &passing);
        passing.Load();  // no key: nothing read
        EXPECT_EQ(ValueText(passing), "No");
    }
    EXPECT_EQ(GetOptionRegistry().size(), before);
}

TEST_F(OptionRegistry, AChoiceWrapsAroundItsListAndTakesTheComboBoxSelection) {
    // The option keeps the address of this list, so the list is declared first and outlives it.
    DynamicVirtualArray sizes;
    for (const char* name : {"Small", "Medium", "Large"})
        sizes.Add(name);
    CChoiceOption choice("Board Size", "Board Size", &sizes, 1);
    EXPECT_EQ(ValueText(choice), "Medium");
    // 2 is the last index of three names, so Next wraps to 0 and Previous goes back to 2.
    choice.SetValue(2);
    choice.Next();
    EXPECT_EQ(choice.GetValue(), 0u);
    choice.Previous();
    EXPECT_EQ(choice.GetValue(), 2u);
    choice.SetValue(7);
    EXPECT_EQ(ValueText(choice), "");  // outside the list: no name

    WriteIniInt(m_File, "Options", "Board Size", 1);
    choice.Load();
    EXPECT_EQ(choice.GetValue(), 1u);

    CreateAllOptionControls(*m_Root);
    auto* label = static_cast<CJStaticText*>(m_Root->FindChildByTitle("Board Size"));
    ASSERT_NE(label, nullptr);
    CJComboBox* combo = nullptr;
    // The combo box is found by its place, as the sibling that directly follows the label carrying
    // the option's title.
    for (CJWindow* w = m_Root->GetFirstChild(); w; w = w->GetNextSibling())
        if (w->GetPrevSibling() == label)
            combo = static_cast<CJComboBox*>(w);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetRect()->left,
              label->GetRect()->right + label->GetParent()->GetChildSpacing());
    // The controls were built after Load, so the combo box starts on the stored index 1.
    EXPECT_EQ(combo->GetSelectedItem(), 1);

    combo->SelectItemByData(2, false);
    EXPECT_TRUE(DispatchOptionCommand(combo, NotifyCode::Changed));
    EXPECT_EQ(choice.GetValue(), 2u);
    EXPECT_EQ(GetIniInt(m_File, "Options", "Board Size", -1), 2);
    EXPECT_FALSE(DispatchOptionCommand(combo, NotifyCode::Activated));

    // An empty list keeps the value at 0 both ways.
    DynamicVirtualArray none;
    CChoiceOption empty("Nothing", nullptr, &none, 0);
    // With no names there is no last index to wrap to: count - 1 on an unsigned zero would give a
    // huge value.
    empty.Previous();
    EXPECT_EQ(empty.GetValue(), 0u);
    empty.Next();
    EXPECT_EQ(empty.GetValue(), 0u);
}
