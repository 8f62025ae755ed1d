/*
 * Exercises a store of typed values under nested keys that is backed by a text file. The tests
 * write through one store and read through another, or look at the file itself, to tell what was
 * saved from what is only in memory. Names are often asked for in another case than they were
 * written in, since lookups ignore it.
 */
#include "platform/key_store.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/module_path.h"
#include "support/game_folder.h"

using namespace platform;

TEST(KeyStore, KeepsValuesAcrossReloads) {
    // The spaces after \x07 and \xE9 matter: a hex escape takes every hex digit that follows, so
    // it would swallow the e of end.
    const std::string awkward = "quote \" backslash \\ tab\t line\r\n bell\x07 high \xE9 end";
    {
        KeyStore store;
        ASSERT_TRUE(store.Load("Keys.txt"));
        ASSERT_TRUE(store.SetString("Software\\Studio\\Game", "Install Folder", awkward));
        // This is above 2'147'483'647, so a signed 32-bit step on the way would spoil it.
        ASSERT_TRUE(store.SetInteger("Software/Studio/Game", "Runs", 4'000'000'000u));
        ASSERT_TRUE(store.SetStringList("Software\\Studio", "Paths", {"a", "b c", ""}));
        ASSERT_TRUE(store.SetString("Software\\Studio\\Game", "", "default value"));
        ASSERT_TRUE(store.CreateKey("Software\\Studio\\Empty"));
    }
    // The first store is gone by now, so these values can only have come from the file.
    KeyStore store;
    ASSERT_TRUE(store.Load("KEYS.TXT"));
    EXPECT_EQ(store.GetString("software/STUDIO/game", "install folder"), awkward);
    EXPECT_EQ(store.GetInteger("Software\\Studio\\Game", "RUNS"), 4'000'000'000u);
    EXPECT_EQ(store.GetString("Software\\Studio\\Game", ""), "default value");
    const KeyValue* paths = store.FindValue("Software\\Studio", "Paths");
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(paths->type, KeyValueType::StringList);
    EXPECT_EQ(paths->list, (std::vector<std::string>{"a", "b c", ""}));
    EXPECT_TRUE(store.KeyExists("software\\studio\\empty"));
    EXPECT_TRUE(store.KeyExists("Software"));  // parents exist with their children
    // Direct children only, in sorted order: Game was created before Empty.
    EXPECT_EQ(store.GetSubKeys("software\\studio"), (std::vector<std::string>{"Empty", "Game"}));
    EXPECT_EQ(store.GetValueNames("Software\\Studio\\Game"),
              (std::vector<std::string>{"", "Install Folder", "Runs"}));
}

TEST(KeyStore, AnswersOnlyValuesOfTheAskedType) {
    KeyStore store;
    ASSERT_TRUE(store.Load("Keys.txt"));
    ASSERT_TRUE(store.SetString("A", "Text", "12"));
    ASSERT_TRUE(store.SetInteger("A", "Number", 12));
    EXPECT_FALSE(store.GetInteger("A", "Text").has_value());
    EXPECT_FALSE(store.GetString("A", "Number").has_value());
    EXPECT_FALSE(store.GetString("A", "Missing").has_value());
    EXPECT_FALSE(store.GetString("B", "Text").has_value());
    ASSERT_TRUE(store.SetString("a", "TEXT", "replaced"));
    // Replacing a value takes over the new spelling of its name, and no second entry appears
    // beside it.
    EXPECT_EQ(store.GetValueNames("A"), (std::vector<std::string>{"Number", "TEXT"}));
    ASSERT_TRUE(store.DeleteValue("A", "number"));
    EXPECT_FALSE(store.DeleteValue("A", "number"));
    ASSERT_TRUE(store.SetInteger("A\\B\\C", "x", 1));
    ASSERT_TRUE(store.DeleteKey("a\\b"));
    EXPECT_FALSE(store.KeyExists("A\\B\\C"));
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_FALSE(store.CreateKey("\\/"));
}

TEST(KeyStore, LeavesADamagedFileAlone) {
    ASSERT_TRUE(fixtures::WriteGameFile("Broken.txt", "[Key]\n\"name\" = string \"unterminated\n"));
    KeyStore store;
    EXPECT_FALSE(store.Load("Broken.txt"));
    EXPECT_FALSE(store.KeyExists("Key"));
    // After a failed load the store refuses changes, since saving would overwrite what the damaged
    // file still holds.
    EXPECT_FALSE(store.SetInteger("Key", "name", 1));
    EXPECT_EQ(fixtures::ReadGameFile("Broken.txt"), "[Key]\n\"name\" = string \"unterminated\n");
}

TEST(KeyStore, UndoesAChangeThatCannotBeSaved) {
    KeyStore store;
    ASSERT_TRUE(store.Load("Keys.txt"));
    ASSERT_TRUE(store.SetInteger("A", "n", 1));
    ASSERT_TRUE(SetReadOnly("Keys.txt", true));
    EXPECT_FALSE(store.SetInteger("A", "n", 2));
    // The failed save puts the old 1 back, so memory and file still agree.
    EXPECT_EQ(store.GetInteger("A", "n"), 1u);
}

TEST(KeyStore, ScopesLiveInTheModuleFolder) {
    ASSERT_TRUE(GetKeyStore(KeyScope::User).SetString("K", "who", "user"));
    ASSERT_TRUE(GetKeyStore(KeyScope::Machine).SetString("K", "who", "machine"));
    EXPECT_TRUE(IsFile(GetModuleFolder() + "User Keys.txt"));
    EXPECT_TRUE(IsFile(GetModuleFolder() + "Machine Keys.txt"));
    ResetKeyStores();
    // Both scopes use the same key and value name, so a shared file would make one answer with the
    // other's value.
    EXPECT_EQ(GetKeyStore(KeyScope::User).GetString("K", "who"), "user");
    EXPECT_EQ(GetKeyStore(KeyScope::Machine).GetString("K", "who"), "machine");
}
