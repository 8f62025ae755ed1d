/*
 * Checks the registry functions on top of the platform key store, which has a user and a machine
 * scope. The tests fill one scope directly and read through the registry functions, so the result
 * shows which scope is asked first: the user's for text, the machine's for numbers. File type
 * associations are tested last and are looked up in the machine scope too.
 */
#include "foundation/system/registry.h"

#include <gtest/gtest.h>

#include "foundation/strings/dstring.h"
#include "foundation/system/file_type_association.h"
#include "platform/key_store.h"

namespace {

using platform::GetKeyStore;
using platform::KeyScope;

constexpr const char* kKey = "Software\\Studio\\Game";

TEST(Registry, StringsComeFromTheUserFirstAndGoToTheMachine) {
    bool found = true;
    EXPECT_EQ(ReadRegistryString(kKey, "Path", &found), "");
    EXPECT_FALSE(found);
    ASSERT_TRUE(WriteRegistryString(kKey, "Path", "/opt/game"));
    EXPECT_EQ(GetKeyStore(KeyScope::Machine).GetString(kKey, "Path"), "/opt/game");
    EXPECT_EQ(ReadRegistryString(kKey, "Path", &found), "/opt/game");
    EXPECT_TRUE(found);
    ASSERT_TRUE(GetKeyStore(KeyScope::User).SetString(kKey, "Path", "/home/me/game"));
    EXPECT_EQ(ReadRegistryString(kKey, "Path"), "/home/me/game");
    ASSERT_TRUE(GetKeyStore(KeyScope::User).SetInteger(kKey, "Number", 5));
    EXPECT_EQ(ReadRegistryString(kKey, "Number", &found), "");  // not a text
    EXPECT_FALSE(found);
}

TEST(Registry, NumbersOfTheMachineWin) {
    bool found = true;
    EXPECT_EQ(ReadRegistryDword(kKey, "Runs", &found), 0u);
    EXPECT_FALSE(found);
    ASSERT_TRUE(GetKeyStore(KeyScope::User).SetInteger(kKey, "Runs", 3));
    EXPECT_EQ(ReadRegistryDword(kKey, "Runs", &found), 3u);
    EXPECT_TRUE(found);
    // The user's 3 is still stored, so reading 9 shows that the order is the opposite of the one
    // for text.
    ASSERT_TRUE(WriteRegistryDword(kKey, "Runs", 9));
    EXPECT_EQ(ReadRegistryDword(kKey, "Runs"), 9u);
}

TEST(Registry, KeysAndMachineTextLists) {
    // Other tests create the same key, so this needs a store that starts empty for each test.
    EXPECT_FALSE(RegistryKeyExists(kKey));
    ASSERT_TRUE(CreateRegistryKey(kKey));
    EXPECT_TRUE(RegistryKeyExists(kKey));
    ASSERT_TRUE(GetKeyStore(KeyScope::Machine).SetStringList(kKey, "List", {"a", "b"}));
    DString text("old");
    ASSERT_TRUE(ReadMachineRegistryString(kKey, "List", text));
    // A list becomes one text with a space after each entry, the last one included.
    EXPECT_EQ(text, "a b ");
    ASSERT_TRUE(GetKeyStore(KeyScope::User).SetString(kKey, "Only User", "x"));
    // The value exists only for the user, whom this function does not ask. The failed read empties
    // the target, which held "a b " until then.
    EXPECT_FALSE(ReadMachineRegistryString(kKey, "Only User", text));
    EXPECT_EQ(text, "");
}

TEST(Registry, SearchesValuesThroughSubKeys) {
    platform::KeyStore& machine = GetKeyStore(KeyScope::Machine);
    ASSERT_TRUE(machine.SetString("Top", "Install Dir", "/a"));
    ASSERT_TRUE(machine.SetString("Top\\Sub", "install dir", "/b"));
    ASSERT_TRUE(machine.SetStringList("Top\\Sub\\Deeper", "Old Install Dirs", {"/c", "/d"}));
    // The name matches, but the value is a number and is left out. The next entry is a text whose
    // name does not match.
    ASSERT_TRUE(machine.SetInteger("Top\\Sub", "Install Dir Count", 2));
    ASSERT_TRUE(machine.SetString("Top\\Other", "Name", "/e"));
    std::vector<DString> names, values;
    // With false, a name matches if it contains the text in any case, so Old Install Dirs is found
    // too. Names and values run in parallel: the same index belongs to the same entry.
    FindRegistryValues("Top", "Install Dir", false, names, values);
    EXPECT_EQ(names, (std::vector<DString>{"Install Dir", "install dir", "Old Install Dirs"}));
    EXPECT_EQ(values, (std::vector<DString>{"/a", "/b", "/c /d "}));
    names.clear();
    values.clear();
    // With true the whole name must match in the same case, which rules out install dir.
    FindRegistryValues("Top", "Install Dir", true, names, values);
    EXPECT_EQ(names, std::vector<DString>{"Install Dir"});
}

TEST(FileTypeAssociation, WritesOnceThenReportsTheSameText) {
    int notified = 0;
    SetAssociationListener([&notified] { ++notified; });
    // Without its leading dot the extension is refused, and no key is left behind.
    EXPECT_EQ(SetExtensionDocumentType("VantrelKSR", "Vantrel.LevelSet"),
              AssociationResult::Failed);
    EXPECT_FALSE(GetKeyStore(KeyScope::Machine).KeyExists("Classes\\VantrelKSR"));
    EXPECT_EQ(SetExtensionDocumentType(".VantrelKSR", "Vantrel.LevelSet"),
              AssociationResult::Written);
    EXPECT_EQ(SetExtensionDocumentType(".VantrelKSR", "Vantrel.LevelSet"),
              AssociationResult::AlreadySet);
    EXPECT_EQ(SetDocumentOpenCommand("Vantrel.LevelSet", "parvel \"%1\""),
              AssociationResult::Written);
    EXPECT_EQ(SetDocumentIcon("Vantrel.LevelSet", "/games/parvel.png"), AssociationResult::Written);
    // A different text over an existing one counts as Written; AlreadySet is kept for equal text.
    EXPECT_EQ(SetDocumentIcon("Vantrel.LevelSet", "/games/other.png"), AssociationResult::Written);
    EXPECT_EQ(GetKeyStore(KeyScope::Machine)
                  .GetString("Classes\\Vantrel.LevelSet\\shell\\open\\command", ""),
              "parvel \"%1\"");
    NotifyShellAssociationChanged();
    EXPECT_EQ(notified, 1);
    // The listener refers to a local counter, so it must be removed before the test ends.
    SetAssociationListener({});
    NotifyShellAssociationChanged();
    EXPECT_EQ(notified, 1);
}

}  // namespace
