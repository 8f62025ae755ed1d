/*
 * Round-trips settings through INI files and compares the file's exact bytes, so the order of
 * lines, the comments and the line ends count as well as the values. The tests name the file in
 * DOS style, while the fixtures read and write the same file in the game folder. Getters take a
 * default that is returned when the file or key is missing; for strings the caller's buffer holds
 * the default on entry and the result on return. The last test follows file names to their folder
 * through environment variables.
 */
#include "foundation/settings/ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file_system.h"
#include "support/game_folder.h"

namespace {

constexpr const char* kFile = ".\\Test.INI";

std::string Contents() {
    return fixtures::ReadGameFile("Test.INI").value_or("<missing>");
}

TEST(IniFile, MissingFilesAndKeysGiveTheDefault) {
    EXPECT_EQ(GetIniInt(kFile, "Options", "Volume", 7), 7);
    EXPECT_FLOAT_EQ(GetIniFloat(kFile, "Options", "Brightness", 0.5f), 0.5f);
    EXPECT_TRUE(GetIniBool(kFile, "Options", "Sound", true));
    char text[16] = "fallback";
    GetIniString(kFile, "Options", "Name", text, sizeof text);
    EXPECT_STREQ(text, "fallback");
}

TEST(IniFile, ValuesRoundTripAndKeepTheFileInOrder) {
    ASSERT_TRUE(fixtures::WriteGameFile(
        "Test.INI",
        "; the player's settings\r\n[Options]\r\nFull Screen=1\r\n\r\n[Window]\r\nWidth=300\r\n"));
    // The new key goes after the last key of its section, before the blank line that separates it
    // from the next.
    WriteIniInt(kFile, "Options", "Music Volume", -1112);
    // Section names match without regard to case or leading blanks, so this adds to [Options] and
    // does not open a second section.
    WriteIniFloat(kFile, "  options", "Screen Brightness", 1.25f);
    WriteIniString(kFile, "Player", "Name", "Ann Lee");
    // The key is found although its case differs. The line is replaced in place and takes the new
    // spelling, so Width=300 becomes width=0.
    WriteIniBool(kFile, "Window", "width", false);
    EXPECT_EQ(Contents(),
              "; the player's settings\r\n[Options]\r\nFull Screen=1\r\nMusic Volume=-1112\r\n"
              "Screen Brightness=1.25\r\n\r\n[Window]\r\nwidth=0\r\n[Player]\r\nName=Ann Lee\r\n");
    EXPECT_EQ(GetIniInt(kFile, "OPTIONS", "music volume", 0), -1112);
    EXPECT_FLOAT_EQ(GetIniFloat(kFile, "\tOptions", "Screen Brightness", 0), 1.25f);
    EXPECT_FALSE(GetIniBool(kFile, "Window", "Width", true));
    char text[16] = "";
    GetIniString(kFile, "Player", "Name", text, sizeof text);
    EXPECT_STREQ(text, "Ann Lee");
}

TEST(IniFile, NumbersReadAsTheSystemReadsThem) {
    ASSERT_TRUE(fixtures::WriteGameFile(
        "Test.INI", "[A]\nx = 1e3\nminus=-1\ntwo=2\nword=abc\nlead=12ab\nspaced =  9  \n"));
    EXPECT_FLOAT_EQ(GetIniFloat(kFile, "A", "x", 0.5f), 1000);
    // A number counts as true only above zero in these cases: -1 reads as false, 2 as true.
    EXPECT_FALSE(GetIniBool(kFile, "A", "minus", true));
    EXPECT_TRUE(GetIniBool(kFile, "A", "two", false));
    // A value that is present but not a number gives 0, not the default of 5. Where digits come
    // first, as in 12ab, the number ends at the first other character.
    EXPECT_EQ(GetIniInt(kFile, "A", "word", 5), 0);
    EXPECT_EQ(GetIniInt(kFile, "A", "lead", 5), 12);
    EXPECT_EQ(GetIniInt(kFile, "A", "spaced", 5), 9);
    EXPECT_FLOAT_EQ(GetIniFloat(kFile, "A", "word", 0.5f), 0);
}

TEST(IniFile, MarkersLeaveTheFileAndMarkWhatIsRead) {
    // The literals are split because a hex escape takes in all hex digits that follow: \x01
    // directly before the c of "ction" would become the single character \x1c.
    WriteIniString(kFile,
                   "Se\x01"
                   "ction",
                   "K\x01"
                   "ey",
                   "a\x01"
                   "bc");
    EXPECT_EQ(Contents(), "[Section]\r\nKey=abc\r\n");
    // A default that begins with the \x01 marker asks for a marker before each character of the
    // result. The size includes the closing zero: with 4 bytes there is room for a marker, a and a
    // second marker, so the cut may fall between a marker and its character.
    const struct {
        const char* fallback;
        size_t size;
        const char* expected;
    } cases[] = {
        {"\x01o\x01n", 16,
         "\x01"
         "a\x01"
         "b\x01"
         "c"},
        {"on", 16, "abc"},
        {"\x01o", 4,
         "\x01"
         "a\x01"},
        {"\x01o", 5,
         "\x01"
         "a\x01"
         "b"},
    };
    for (auto c : cases) {
        char buffer[16] = {};
        // The default has to be in the buffer before the call, since its first character decides
        // whether the result is marked.
        std::strcpy(buffer, c.fallback);
        GetIniString(kFile, "Section", "Key", buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    char missing[16] = "\x01x";
    GetIniString(kFile, "Section", "Other", missing, sizeof missing);
    EXPECT_STREQ(missing, "\x01x");  // the default, cleaned and marked again
}

TEST(IniFile, WritesClearTheReadOnlyFlag) {
    ASSERT_TRUE(fixtures::WriteGameFile("Test.INI", "[Options]\r\nVSynch=0\r\n"));
    ASSERT_TRUE(platform::SetReadOnly(fixtures::GetGamePath("Test.INI"), true));
    // The write has to reach the file even though it is read-only, and the flag stays cleared
    // afterwards.
    WriteIniInt(kFile, "Options", "VSynch", 1);
    EXPECT_FALSE(platform::IsReadOnly(fixtures::GetGamePath("Test.INI")));
    EXPECT_EQ(GetIniInt(kFile, "Options", "VSynch", 0), 1);
}

TEST(IniFile, TextsThatWouldBreakTheFileAreNotWritten) {
    WriteIniString(kFile, "Options", "Name", "Ann");
    // Written as it stands, this value would end its line and open a [Cheat] section. A closing
    // bracket in a section name or an equals sign in a key would likewise be read back
    // differently, so all three calls leave the file as it was.
    WriteIniString(kFile, "Options", "Name", "Bob\r\n[Cheat]\r\nLevel=99");
    WriteIniString(kFile, "Options]x", "Name", "Eve");
    WriteIniString(kFile, "Options", "Na=me", "Eve");
    EXPECT_EQ(Contents(), "[Options]\r\nName=Ann\r\n");
}

TEST(IniFile, FileNamesWithoutAFolderLieInTheUserConfigFolder) {
    // Names the two variables that setenv and unsetenv change below, for the whole process.
    const fixtures::SavedEnvironment saved{"XDG_CONFIG_HOME", "HOME"};
    // Tests keep their settings in their own folder, never in the user's.
    EXPECT_EQ(GetUserConfigFolder().rfind(fixtures::GetGameFolder(), 0), 0u);
    const std::string config = fixtures::GetGamePath("config");
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    EXPECT_EQ(GetUserConfigFolder(), config + "/parvel/");
    const std::string name = MakeConfigFileName("Game Title", false);
    EXPECT_EQ(name, "Game TitleCD.INI");
    // The name has no folder, so the file lands in the user's config folder, here config/parvel
    // under the game folder.
    WriteIniInt(name, "Options", "Full Screen", 0);
    EXPECT_EQ(fixtures::ReadGameFile("config/parvel/Game TitleCD.INI"),
              "[Options]\r\nFull Screen=0\r\n");
    EXPECT_EQ(GetIniInt(name, "Options", "Full Screen", 1), 0);
    EXPECT_EQ(MakeConfigFileName("Game Title", true), ".\\\\Game Title.CFG");
    // This name begins with the current folder, so the file is written to the game folder even
    // though the config folder is set.
    WriteIniInt(MakeConfigFileName("Game Title", true), "Options", "Full Screen", 1);
    EXPECT_TRUE(fixtures::ReadGameFile("Game Title.CFG").has_value());
    EXPECT_EQ(GetDefaultConfigFileName(), ".\\Config.INI");
    // Without XDG_CONFIG_HOME the folder is derived from HOME. Only the path is asked for and no
    // setting is written there.
    ASSERT_EQ(unsetenv("XDG_CONFIG_HOME"), 0);
    ASSERT_EQ(setenv("HOME", "/home/someone", 1), 0);
    EXPECT_EQ(GetUserConfigFolder(), "/home/someone/.config/parvel/");
}

}  // namespace
