/*
 * Checks that settings survive the trip into INI files and back, that a default comes back when a
 * key is absent, and how option file names are built from a title.
 */
#include "foundation/settings/settings_section.h"

#include <gtest/gtest.h>

#include "foundation/strings/dstring.h"
#include "support/game_folder.h"

namespace {

TEST(SettingsSection, StartsOnTheDefaultOptionsFile) {
    SettingsSection& section = GetOptionsSection();
    EXPECT_EQ(section.GetFilePath(), ".\\Config.INI");
    EXPECT_EQ(section.GetSectionName(), "Options");
    section.SetInt("Full Screen", 0);
    section.SetFloat("Screen Brightness", 0.75f);
    section.SetBool("Use Legacy Color Mode", true);
    EXPECT_EQ(
        fixtures::ReadGameFile("Config.INI"),
        "[Options]\r\nFull Screen=0\r\nScreen Brightness=0.75\r\nUse Legacy Color Mode=1\r\n");
    EXPECT_EQ(section.GetInt("Full Screen", 1), 0);
    EXPECT_FLOAT_EQ(section.GetFloat("Screen Brightness", 1), 0.75f);
    EXPECT_TRUE(section.GetBool("Use Legacy Color Mode", false));
    // The file text checked above has no volume line, so 3333 is the default that the option
    // itself carries.
    EXPECT_EQ(section.Get(options::kMasterVolume), 3333);
    EXPECT_EQ(section.Get(options::kFullScreen), 0);
    EXPECT_FLOAT_EQ(section.Get(options::kScreenBrightness), 0.75f);
}

TEST(SettingsSection, BooleansAreTrueWhenNotZero) {
    ASSERT_TRUE(fixtures::WriteGameFile("Channel.dat", "[Channel]\nA=-1\nB=0\n"));
    const SettingsSection channel(".\\Channel.dat", "Channel");
    EXPECT_TRUE(channel.GetBool("A", false));
    EXPECT_FALSE(channel.GetBool("B", true));
}

TEST(SettingsSection, StringsKeepWideTextAndAreCutWhenRead) {
    const SettingsSection section(".\\Window.INI", "Browser");
    const DString wide(u"Caf\u00e9 \u65e5\u672c");
    section.SetString("Title", wide);
    DString read("default");
    section.GetString("Title", read);
    EXPECT_EQ(read, wide);
    EXPECT_TRUE(read.IsWide());
    section.SetString("Long", std::string(300, 'x').c_str());
    section.GetString("Long", read);
    // 300 characters were written, but the read hands back 255.
    EXPECT_EQ(read.GetLength(), 255);
    DString fallback("none");
    section.GetString("Missing", fallback);
    EXPECT_EQ(fallback, "none");
    section.SetString("Other Section", "Key", DString("v"));
    // The key exists but "v" holds no number, so the result is 0 and not the default 3.
    EXPECT_EQ(SettingsSection(".\\Window.INI", "Other Section").GetInt("Key", 3), 0);
}

TEST(SettingsSection, OptionsFilesAreNamedAfterTheTitleLetters) {
    // The colon and the exclamation mark are dropped while letters and spaces stay. The flag picks
    // the form: true gives a folder prefix and .CFG, false gives a CD suffix and .INI.
    EXPECT_EQ(MakeOptionsFileName("My Game: Deluxe!", true), ".\\\\My Game Deluxe.CFG");
    EXPECT_EQ(MakeOptionsFileName("My Game: Deluxe!", false), "My Game DeluxeCD.INI");
}

}  // namespace
