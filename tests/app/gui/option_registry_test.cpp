#include "app/gui/option_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/gui/button.h"
#include "app/gui/command.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "support/app/gui/control_fixture.h"
#include "support/game_folder.h"

namespace {

class OptionRegistry : public fixtures::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_File = fixtures::GetGamePath("option_registry.ini");
        std::remove(m_File.c_str());
        GetOptionsSection().SetFilePath(m_File);
        GetOptionsSection().SetSectionName("Options");
    }

    std::string m_File;
};

std::string ValueText(const COption& option) {
    DString text;
    option.GetValueText(text);
    return std::string(text.View());
}

}  // namespace

TEST_F(OptionRegistry, LoadingMessagesAreOffUntilLoadedAndStoreAsZeroOrOne) {
    CYesNoOption& option = GetLoadingMessagesOption();
    ASSERT_FALSE(GetOptionRegistry().empty());
    EXPECT_EQ(GetOptionRegistry().front(), &option);
    EXPECT_EQ(std::string(option.GetGroup().View()), "Debug");
    EXPECT_EQ(ValueText(option), "No");

    LoadAllOptions();  // no stored value: keeps No
    EXPECT_FALSE(option.GetValue());
    WriteIniInt(m_File, "Options", "Enable Loading Messages", 5);
    option.Load();
    EXPECT_EQ(ValueText(option), "Yes");
    option.Save();
    EXPECT_EQ(GetIniInt(m_File, "Options", "Enable Loading Messages", -1), 1);
    option.Next();
    EXPECT_EQ(ValueText(option), "No");
}

TEST_F(OptionRegistry, ControlsNotifyTheirOwnOptionOnly) {
    int runs = 0;
    CJMethodCommand action([&runs] { ++runs; });
    CYesNoOption yesNo("Show Grid", "Show Grid", true);
    CActionOption button("Reset", &action);
    EXPECT_EQ(ValueText(button), "");

    CJWindow stranger(m_Root.get(), "stranger");
    EXPECT_FALSE(DispatchOptionCommand(&stranger, NotifyCode::Activated));
    EXPECT_FALSE(DispatchOptionCommand(nullptr, NotifyCode::Activated));

    CreateAllOptionControls(*m_Root);
    auto* box = static_cast<CJCheckBox*>(m_Root->FindChildByTitle("Show Grid"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    box->SetChecked(0);
    EXPECT_TRUE(DispatchOptionCommand(box, NotifyCode::Activated));
    EXPECT_FALSE(yesNo.GetValue());
    EXPECT_EQ(GetIniInt(m_File, "Options", "Show Grid", -1), 0);
    EXPECT_FALSE(DispatchOptionCommand(box, NotifyCode::Changed));

    EXPECT_TRUE(DispatchOptionCommand(m_Root->FindChildByTitle("Reset"), NotifyCode::Activated));
    EXPECT_EQ(runs, 1);
}

TEST_F(OptionRegistry, AnOptionLeavesTheRegistryWithItsEnd) {
    const std::size_t before = GetOptionRegistry().size();
    {
        CYesNoOption passing("Passing", nullptr, false);
        EXPECT_EQ(GetOptionRegistry().back(), &passing);
        passing.Load();  // no key: nothing read
        EXPECT_EQ(ValueText(passing), "No");
    }
    EXPECT_EQ(GetOptionRegistry().size(), before);
}
