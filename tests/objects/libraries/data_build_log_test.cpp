/*
 * Checks a log of built data that is kept as one key per line in a file of the game folder. A log
 * finds the keys already in the file, appends new ones as they are marked, and compares them
 * without regard to case. A key joins a list name and an item name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "objects/libraries/data_build_log.h"
#include "support/game_folder.h"

TEST(DataBuildLog, ReadsKeysWithoutRegardToCaseAndSkipsBlankLines) {
    ASSERT_TRUE(fixtures::WriteGameFile(
        DataBuildLog::kFileName, "sounds: menu/click\r\n\r\n  \r\nAll Items in list: Fonts\n"));
    DataBuildLog log;
    EXPECT_EQ(log.GetCount(), 3u);  // the line of spaces is a key
    EXPECT_TRUE(log.IsBuilt("Sounds", DString("Menu/Click")));
    EXPECT_FALSE(log.IsBuilt("Sounds", DString("Menu/Clack")));
    EXPECT_TRUE(log.Contains("ALL ITEMS IN LIST: FONTS"));
    EXPECT_TRUE(log.Contains("  "));
}

TEST(DataBuildLog, KeysJoinTheirPartsOnlyWhenBothAreThere) {
    EXPECT_EQ(DataBuildLog::MakeKey("Sounds", DString("Menu/Click")), "Sounds: Menu/Click");
    EXPECT_EQ(DataBuildLog::MakeKey("Sounds", DString()), "Sounds");
    EXPECT_EQ(DataBuildLog::MakeKey("", DString("Menu/Click")), "Menu/Click");
}

TEST(DataBuildLog, AKeyIsAppendedOnceAndClearDeletesTheFile) {
    // Keys left in the file by another test would spoil the count of 0 below.
    std::filesystem::remove(fixtures::GetGamePath(DataBuildLog::kFileName));
    {
        DataBuildLog log;
        EXPECT_EQ(log.GetCount(), 0u);
        log.MarkBuilt("Sounds", DString("Menu/Click"));
        // This equals the joined key above except for case, so nothing is appended and the first
        // spelling stays.
        log.MarkBuilt("SOUNDS: menu/click");
        log.MarkBuilt(DString("Fonts"));
        EXPECT_EQ(fixtures::ReadGameFile(DataBuildLog::kFileName),
                  "Sounds: Menu/Click\r\nFonts\r\n");
    }
    // A second log shows that the keys come back from the file.
    DataBuildLog again;
    EXPECT_TRUE(again.IsBuilt("Fonts", DString()));
    again.Clear();
    EXPECT_EQ(again.GetCount(), 0u);
    EXPECT_FALSE(fixtures::ReadGameFile(DataBuildLog::kFileName).has_value());
    EXPECT_FALSE(DataBuildLog().Contains("Fonts"));
}
