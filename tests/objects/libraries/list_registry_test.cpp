/*
 * Exercises a registry whose records tie a name to a list, a folder and an unload flag. Lists are
 * registered first, ApplyFolders then hands them their folders, and passes such as LoadAll,
 * BuildAll and DisposeAll go over the records. A list scans a folder it was handed only when a
 * question needs its items, so the tests keep pending folders apart from scanned ones. Tests with
 * a registry of their own start without records, while the process-wide registry and build log can
 * carry entries from one test to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "objects/libraries/data_build_log.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "support/game_folder.h"
#include "support/objects/object_file_classes.h"
#include "support/objects/overlay_lines.h"

namespace {

class PartLibrary : public ObjectLibraryOf<CFilePart> {
public:
    PartLibrary() : ObjectLibraryOf<CFilePart>("Part") { fixtures::RegisterObjectFileClasses(); }
};

// A folder of parts named after the folder, and a library over it registered in the registry.
void WriteParts(const std::string& folder, std::initializer_list<const char*> names) {
    // A failed ASSERT returns from this function only, so the calling test would go on with the
    // files written so far.
    for (const char* name : names)
        ASSERT_TRUE(fixtures::WriteGameFile(folder + "/" + name + ".Part",
                                            "CFilePart\r\n{\r\n\tWidth=5\r\n}\r\n"));
}

}  // namespace

TEST(ListRegistry, IsANamedListOfItsListsInRegistrationOrder) {
    ListRegistry registry;
    PartLibrary a, b;
    EXPECT_EQ(registry.Register("Alpha", "AlphaFolder", &a, nullptr, false), 0u);
    // A null folder is kept as an empty string, which the record of this list shows below.
    EXPECT_EQ(registry.Register("Beta", nullptr, &b, nullptr, true), 1u);
    EXPECT_EQ(registry.GetCount(), 2u);
    EXPECT_EQ(registry.Find("beta"), 1);
    EXPECT_EQ(registry.IndexOfList(&b), 1);
    EXPECT_EQ(registry.FindRecord(&a)->folder, "AlphaFolder");
    EXPECT_TRUE(registry.FindRecord(&b)->folder.IsEmpty());
    PartLibrary stranger;
    EXPECT_EQ(registry.FindRecord(&stranger), nullptr);
    registry.SetUnloadWhenUnused(&b, false);
    EXPECT_FALSE(registry.GetRecord(1).unloadWhenUnused);
}

TEST(ListRegistry, ALibraryThatIsDestroyedLeavesItsPlaceButIsNoLongerReached) {
    ListRegistry& registry = GetListRegistry();
    uint32_t index = 0;
    {
        PartLibrary passing;
        // The process-wide registry may already hold records, so the index is taken from Register
        // and not assumed to be 0.
        index = registry.Register("Passing Parts", nullptr, &passing, nullptr, true);
        ASSERT_EQ(registry.GetRecord(index).list, &passing);
    }
    // The record stays with a null list, so the indexes of the other records do not shift.
    EXPECT_EQ(registry.GetRecord(index).list, nullptr);
    EXPECT_STREQ(registry.GetName(index), "Passing Parts");
    // Every pass skips the record instead of reaching a library that is gone.
    registry.ApplyFolders();
    registry.LoadAll(false);
    registry.UnloadUnused(0);
    registry.DisposeAll();
    CFilePart stranger;
    uint32_t list = 99, item = 99;
    EXPECT_FALSE(registry.FindObject(stranger, list, item));
}

TEST(ListRegistry, HandsOutFoldersOnlyToListsThatHaveOne) {
    WriteParts("Handed", {"One", "Two"});
    ListRegistry registry;
    PartLibrary withFolder, without;
    registry.Register("With", "Handed", &withFolder, nullptr, false);
    registry.Register("Without", nullptr, &without, nullptr, false);
    registry.ApplyFolders();
    // ApplyFolders only leaves the folder pending, and the GetCount below makes the scan. A list
    // without a folder has nothing pending and counts as done at once.
    EXPECT_FALSE(withFolder.IsEnumerationDone());
    EXPECT_TRUE(without.IsEnumerationDone());
    EXPECT_EQ(withFolder.GetCount(), 2u);
    EXPECT_EQ(without.GetCount(), 0u);
}

TEST(ListRegistry, DisposesFromTheLastListAndSkipsOnesNotYetScanned) {
    WriteParts("DisposeA", {"X"});
    WriteParts("DisposeC", {"Y"});
    ListRegistry registry;
    PartLibrary a, b, c;
    registry.Register("A", nullptr, &a, nullptr, false);
    registry.Register("B", nullptr, &b, nullptr, false);
    registry.Register("C", nullptr, &c, nullptr, false);
    a.SetPendingFolder(nullptr, "DisposeA", 0);
    c.SetPendingFolder(nullptr, "DisposeC", 0);
    // Loading an item forces the scan of this folder, while the one handed to "a" stays pending.
    ASSERT_NE(c.GetByIndex(0), nullptr);
    // Capturing starts after the load, whose scan may write overlay lines of its own.
    fixtures::OverlayLines overlay;
    registry.DisposeAll();
    EXPECT_EQ(overlay.Lines(), (std::vector<std::string>{
                                   "Disposing of all items in the \"C\" list...",
                                   "Disposing of all items in the \"B\" list...",
                                   "Disposing of all items in the \"A\" list...",
                                   "Finished disposing of all items in all lists.",
                               }));
    EXPECT_FALSE(c.IsItemLoaded(0));
    // Its line was written, yet disposing must not scan a folder merely to find that nothing is
    // loaded.
    EXPECT_FALSE(a.WasEnumerated());
}

// The shut-down empties every list, so that a later start in the same process reads only the
// folders it hands over; the records stay, and a library handed its folder again keeps its one.
TEST(ListRegistry, EmptiedListsScanOnlyTheFolderHandedOverNext) {
    WriteParts("FirstRun", {"Old", "Shared"});
    WriteParts("SecondRun", {"Shared", "New"});
    ListRegistry registry;
    PartLibrary parts;
    registry.Register("Run Parts", nullptr, &parts, nullptr, false);
    parts.SetPendingFolder(nullptr, "FirstRun", 0);
    // The alias is added while "Old" can be found, since an alias to a missing item ends the
    // program.
    parts.AddAlias("Former", "Old");
    ASSERT_NE(parts.GetByIndex(static_cast<uint32_t>(parts.Find("Old"))), nullptr);
    // Disposing comes first and lets go of the objects; emptying then drops the names, the alias
    // and the old folder.
    registry.DisposeAll();
    registry.EmptyAll();
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_TRUE(parts.IsEnumerationDone());
    EXPECT_FALSE(parts.WasEnumerated());
    EXPECT_EQ(parts.GetCount(), 0u);
    EXPECT_EQ(parts.FindAlias("Former"), -1);
    parts.SetPendingFolder(nullptr, "SecondRun", 0);
    EXPECT_EQ(parts.Find("Old"), -1);
    EXPECT_GE(parts.Find("New"), 0);
    // Only "Shared" and "New" are left; an "Old" kept from the first run would make it 3.
    EXPECT_EQ(parts.GetCount(), 2u);

    const uint32_t records = GetListRegistry().GetCount();
    PartLibrary named;
    // A folder given with a list name also registers the library in the process-wide registry. The
    // second call finds that record again, so the count grows by one and not two.
    named.SetPendingFolder("Named Parts", "FirstRun", 0);
    named.SetPendingFolder("Named Parts", "SecondRun", 0);
    EXPECT_EQ(GetListRegistry().GetCount(), records + 1);
}

TEST(ListRegistry, FindsObjectsInTheFirstListThatHoldsThem) {
    WriteParts("Holding", {"Kept"});
    ListRegistry registry;
    PartLibrary empty, holding;
    registry.Register("Empty", nullptr, &empty, nullptr, false);
    registry.Register("Holding", "Holding", &holding, nullptr, false);
    registry.ApplyFolders();
    CFilePart* kept = holding.GetByIndex(0);
    uint32_t list = 77, item = 77;
    ASSERT_TRUE(registry.FindObject(*kept, list, item));
    // The empty list at index 0 is passed over, and the object is found as item 0 of the second
    // list.
    EXPECT_EQ(list, 1u);
    EXPECT_EQ(item, 0u);
    DString path;
    EXPECT_TRUE(registry.GetObjectFilePath(*kept, &path));
    EXPECT_EQ(path, "Holding/Kept.Part");

    CFilePart stranger;
    list = item = 77;
    EXPECT_FALSE(registry.FindObject(stranger, list, item));
    // A failed search leaves both outputs as they were: 77 + 77 = 154.
    EXPECT_EQ(list + item, 154u);
    EXPECT_FALSE(registry.GetObjectFilePath(stranger, &path));
}

TEST(ListRegistry, PassesLoadLockAndUnloadEveryItem) {
    WriteParts("Passes", {"P", "Q", "R"});
    ListRegistry registry;
    PartLibrary library;
    registry.Register("Passes", "Passes", &library, nullptr, true);
    registry.ApplyFolders();
    ASSERT_EQ(library.GetCount(), 3u);
    fixtures::OverlayLines overlay;
    registry.LoadAll(true);
    EXPECT_EQ(overlay.Lines(), (std::vector<std::string>{
                                   "Loading all items in the \"Passes\" list and the items they "
                                   "reference"}));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(library.IsItemLoaded(i));
        EXPECT_TRUE(library.IsItemReferenced(i));
    }
    registry.ClearReferenceMarks();
    EXPECT_FALSE(library.IsItemReferenced(0));
    // Item 1 is unloaded before the locking pass, so items 0 and 2 are the ones that get locked.
    library.UnloadItem(1);
    registry.LockLoadedItems();
    EXPECT_TRUE(library.IsItemLocked(0));
    EXPECT_FALSE(library.IsItemLocked(1));
    // With the marks cleared, only a lock holds an item. Item 2 loses its lock here and is
    // unloaded below, while item 0 stays.
    library.SetItemLocked(2, false);
    library.UnloadUnreferenced();
    EXPECT_TRUE(library.IsItemLoaded(0));
    EXPECT_FALSE(library.IsItemLoaded(2));
}

TEST(ListRegistry, BuildsEveryListButTheSkippedOnesOnceAcrossRuns) {
    // The log file goes first, since a key left from another run would keep a list or an item from
    // being built.
    std::filesystem::remove(fixtures::GetGamePath(DataBuildLog::kFileName));
    WriteParts("BuildA", {"One", "Two"});
    WriteParts("BuildB", {"Three"});
    ListRegistry registry;
    PartLibrary a, b;
    a.RegisterInList("Build A", nullptr);  // the list name that the log records
    b.RegisterInList("Build B", nullptr);
    registry.Register("Build A", "BuildA", &a, nullptr, false);
    registry.Register("Build B", "BuildB", &b, nullptr, false);
    registry.ApplyFolders();
    ASSERT_NE(a.GetByIndex(1), nullptr);  // loaded before the build: stays loaded

    // Item "One" is loaded, recorded and unloaded again. "Two" is in memory already, so it gets no
    // line of its own and stays loaded. List b is passed over and gets no key at all.
    registry.BuildAll(false, nullptr, &b, nullptr);
    DataBuildLog& log = GetDataBuildLog();
    EXPECT_TRUE(log.IsBuilt("Build A", DString("One")));
    EXPECT_FALSE(log.IsBuilt("Build A", DString("Two")));
    EXPECT_TRUE(log.Contains("All Items in list: Build A"));
    EXPECT_FALSE(log.Contains("All Items in list: Build B"));
    EXPECT_FALSE(a.IsItemLoaded(0));
    EXPECT_TRUE(a.IsItemLoaded(1));

    // With "Two" unloaded, nothing of this list is in memory, so only its key in the log can keep
    // the second build away from it.
    a.UnloadItem(1);
    registry.BuildAll(false, nullptr, nullptr, nullptr);
    EXPECT_EQ(a.GetUsageStats(0)->loadCount, 1u);  // the whole list is recorded as built
    EXPECT_TRUE(log.IsBuilt("Build B", DString("Three")));
    // The lines stand in the order of building, and the second run adds only those of list B.
    EXPECT_EQ(fixtures::ReadGameFile(DataBuildLog::kFileName),
              "Build A: One\r\nAll Items in list: Build A\r\nBuild B: Three\r\n"
              "All Items in list: Build B\r\n");
}
