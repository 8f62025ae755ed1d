/*
 * Exercises libraries that list the files of a folder as named items and make each item's object
 * from its file when it is first used. A folder is only noted when it is set; the first question
 * that needs names scans it. From there the tests follow items through loading, usage counts,
 * reading ahead, writing back and unloading. They also cover lookup by alias or through the list
 * registry, and new items made from a request. FolderItemLibrary is tried last, whose items are
 * folders and not files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/files/archive_tree.h"
#include "foundation/files/file_open.h"
#include "objects/editor_hooks.h"
#include "objects/libraries/folder_item_library.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/libraries/object_file_names.h"
#include "objects/libraries/object_library.h"
#include "objects/read_policy.h"
#include "support/game_folder.h"
#include "support/objects/object_file_classes.h"
#include "support/objects/overlay_lines.h"
#include "support/stored_zip.h"

namespace {

// The text of a part file as the writer makes it.
std::string PartFile(int width) {
    // Height is missing because it stays at its default, which the writer leaves out.
    return "CFilePart\r\n{\r\n\tWidth=" + std::to_string(width) + "\r\n}\r\n";
}

class PartLibrary : public ObjectLibraryOf<CFilePart> {
public:
    PartLibrary() : ObjectLibraryOf<CFilePart>("Part") { fixtures::RegisterObjectFileClasses(); }
    explicit PartLibrary(const char* folder) : PartLibrary() {
        // This does not touch the disk yet, so a test can still write files or open archives
        // before it asks for a name.
        SetPendingFolder(nullptr, folder, 0);
    }
};

// GetCount makes a pending scan, so the names are complete before the first is read. Taking the
// base type lets the folder library at the end use this too.
std::vector<std::string> Names(VirtualArray& list) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        names.emplace_back(list.GetName(i));
    return names;
}

}  // namespace

TEST(CObjectLibrary, EnumeratesSortedNamesWithoutFolderExtensionOrDash) {
    // Four of the six count: the extension matches without case, the dash of "-D" is dropped,
    // everything under "-Sources" is left out, and ".Other" is another type.
    for (const char* file : {"Parts/b.part", "Parts/A.Part", "Parts/Sub/C.Part", "Parts/-D.Part",
                             "Parts/-Sources/E.Part", "Parts/F.Other"})
        ASSERT_TRUE(fixtures::WriteGameFile(file, PartFile(1)));
    fixtures::OverlayLines overlay;
    PartLibrary library("Parts");
    // No overlay line yet, because setting the folder has not scanned it; the single line expected
    // below comes from GetCount.
    EXPECT_TRUE(overlay.Lines().empty());
    EXPECT_FALSE(library.IsEnumerationDone());
    EXPECT_EQ(library.GetCount(), 4u);
    // The order ignores case, or "b" would come after "Sub/C".
    EXPECT_EQ(Names(library), (std::vector<std::string>{"A", "b", "D", "Sub/C"}));
    EXPECT_TRUE(library.IsSorted());
    EXPECT_EQ(overlay.Lines(), (std::vector<std::string>{"Enumerating ..."}));
    EXPECT_EQ(library.Find("sub/c"), 3);
    EXPECT_EQ(library.Find("C"), 3);  // by its file-name part
    ASSERT_NE(library.GetFolderTree(), nullptr);
}

TEST(CObjectLibrary, QuestionsAboutObjectsDoNotScanAPendingFolder) {
    ASSERT_TRUE(fixtures::WriteGameFile("Pending/A.Part", PartFile(1)));
    PartLibrary library("Pending");
    CFilePart stranger;
    DString path;
    // An object can belong to the library only once an item is loaded, so these questions have an
    // answer without a scan.
    EXPECT_EQ(library.IndexOfObject(&stranger), -1);
    EXPECT_FALSE(library.GetObjectFilePath(stranger, &path));
    EXPECT_FALSE(library.IsItemLoaded(0));
    EXPECT_FALSE(library.WasEnumerated());
    // The count does need the names, so this is the call that scans.
    EXPECT_EQ(library.GetCount(), 1u);
    EXPECT_TRUE(library.WasEnumerated());
}

TEST(CObjectLibrary, FallsBackOnTheCacheAndTheFolderBeforeABar) {
    // There is no "Cached" folder outside "Cache", so the names come from there, with the
    // extension ".property" in place of ".Part". The contents do not matter, as only names are
    // asked for.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Cached/X.property", "binary"));
    PartLibrary cached("Cached");
    EXPECT_EQ(Names(cached), (std::vector<std::string>{"X"}));

    ASSERT_TRUE(fixtures::WriteGameFile("Res/Fonts/Small.Part", PartFile(1)));
    ASSERT_TRUE(fixtures::WriteGameFile("Res/Other/Big.Part", PartFile(1)));
    // All of "Res" is listed, not just the part after the bar, and names are relative to "Res".
    PartLibrary fonts("Res|Fonts");
    EXPECT_EQ(Names(fonts), (std::vector<std::string>{"Fonts/Small", "Other/Big"}));
    EXPECT_STREQ(fonts.GetFolder(), "Res");
    EXPECT_EQ(fonts.Find("Small"), 0);
}

TEST(CObjectLibrary, KeepsOneItemOfAFileFoundTwice) {
    // As a file on disk and in an archive would be.
    class TwiceFound : public PartLibrary {
    public:
        using PartLibrary::PartLibrary;
        // Listing everything twice hands each file to the scan two times, which has to fold the
        // equal names into one item.
        void ListSources(const char* folder, const std::vector<DString>& types,
                         uint32_t flags) override {
            PartLibrary::ListSources(folder, types, flags);
            PartLibrary::ListSources(folder, types, flags);
        }
    };
    ASSERT_TRUE(fixtures::WriteGameFile("Twice/A.Part", PartFile(1)));
    ASSERT_TRUE(fixtures::WriteGameFile("Twice/B.Part", PartFile(1)));
    TwiceFound library("Twice");
    EXPECT_EQ(Names(library), (std::vector<std::string>{"A", "B"}));
}

// Only "./" marks an item of the game folder itself; a name that merely begins with a dot (which
// an archive can hold) is read from the library's folder like any other.
TEST(CObjectLibrary, ANameThatBeginsWithADotStaysInTheLibrarysFolder) {
    // The archive's part has Width 7 and the one in the game folder Width 3, so the width tells
    // which file was read.
    ASSERT_TRUE(fixtures::WriteGameFile(
        "Data/Packs.zip", fixtures::MakeStoredZipBytes({{"Parts/.Dot.Part", PartFile(7)}})));
    ASSERT_TRUE(fixtures::WriteGameFile(".Dot.Part", PartFile(3)));
    // The archives have to be open before the library scans, since "Packs/Parts" lies inside
    // Packs.zip.
    OpenDataArchives("Data", 0, true, false);
    PartLibrary library("Packs/Parts");
    EXPECT_EQ(Names(library), std::vector<std::string>{".Dot"});
    const CFilePart* dot = library.GetByIndex(0);
    EXPECT_EQ(dot ? dot->m_Width : 0, 7);
    // Left open, the archives would still answer file lookups in later tests.
    CloseAllArchives();
}

TEST(CObjectLibrary, LoadsOnFirstUseAndAnswersItemZeroPastTheEnd) {
    // The widths 10, 11 and 12 tell the three files apart.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            fixtures::WriteGameFile("Load/P" + std::to_string(i) + ".Part", PartFile(10 + i)));
    PartLibrary library("Load");
    EXPECT_FALSE(library.IsItemLoaded(1));
    CFilePart* second = library.GetByIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Width, 11);
    EXPECT_EQ(second->m_Height, 2);  // the default
    EXPECT_EQ(library.GetByIndex(1), second);
    // The library has three items, so index 5 is past the end and gives the object of item 0, not
    // null.
    EXPECT_EQ(library.GetByIndex(5), library.GetByIndex(0));
    EXPECT_EQ(library.GetByName("P2")->m_Width, 12);
    const ItemUsageStats& stats = *library.GetUsageStats(1);
    EXPECT_EQ(stats.loadCount, 1u);
    // The two GetByIndex(1) calls are the uses. IsItemLoaded does not count as one, and the other
    // lookups went to items 0 and 2.
    EXPECT_EQ(stats.totalUses, 2u);
    EXPECT_EQ(library.IndexOfObject(second), 1);

    // Unloading destroys the object, so "second" must not be used from here on. The usage record
    // stays and counts the unload.
    library.UnloadItem(1);
    EXPECT_FALSE(library.IsItemLoaded(1));
    EXPECT_EQ(library.GetUsageStats(1)->unloadCount, 1u);
    EXPECT_EQ(library.GetByIndex(1)->m_Width, 11);

    // Without any item there is no item 0 to fall back on, so the answer is null.
    PartLibrary empty("Load/Nothing");
    EXPECT_EQ(empty.GetByIndex(0), nullptr);
}

// Counts the first uses of the items it read ahead.
class ReadAheadLibrary : public PartLibrary {
public:
    using PartLibrary::PartLibrary;
    // Every call is kept in order, so an item told twice would show up as a repeated index.
    std::vector<std::uint32_t> firstUses;

protected:
    void FirstUseOfReadAhead(std::uint32_t index) override { firstUses.push_back(index); }
};

// The loose form of a part file, which the write-back brings to the writer's.
std::string LoosePartFile(int width) {
    // It differs from PartFile in line ends and indent only, so the file's text shows whether a
    // write-back has happened.
    return "CFilePart\n{\nWidth=" + std::to_string(width) + "\n}\n";
}

TEST(CObjectLibrary, AnItemReadAheadIsLoadedUnusedAndItsFirstUseIsToldOnce) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fixtures::WriteGameFile("Ahead/P" + std::to_string(i) + ".Part",
                                            LoosePartFile(20 + i)));
    ASSERT_TRUE(fixtures::WriteGameFile("Ahead/Torn.Part", "CFilePart\r\n{\r\n\tWidth=3\r\n"));
    ReadAheadLibrary library("Ahead");
    // "Torn" sorts after P0, P1 and P2, which makes it item 3 in the checks below.
    ASSERT_EQ(library.Find("Torn"), 3);

    EXPECT_TRUE(library.ReadAhead(1));
    EXPECT_TRUE(library.IsItemLoaded(1));
    // Reading ahead loads the object but is not a use, so the count stays 0 and the hook is not
    // called.
    EXPECT_EQ(library.GetUsageStats(1)->totalUses, 0u);
    EXPECT_TRUE(library.firstUses.empty());
    EXPECT_EQ(fixtures::ReadGameFile("Ahead/P1.Part"), LoosePartFile(21));  // not yet written
    // This first use makes the held write-back and calls the hook, both before the object is
    // returned.
    EXPECT_EQ(library.GetByIndex(1)->m_Width, 21);
    EXPECT_EQ(fixtures::ReadGameFile("Ahead/P1.Part"), PartFile(21));  // before it is handed out
    EXPECT_EQ(library.GetByIndex(1)->m_Width, 21);
    EXPECT_EQ(library.firstUses, std::vector<std::uint32_t>{1});
    EXPECT_TRUE(library.ReadAhead(1));  // already in use: nothing more to tell
    (void)library.GetByIndex(1);
    // The write-back of item 1 was made at its first use, so none is waiting.
    EXPECT_FALSE(library.WriteBackReadAhead());

    // A write-back held by the read waits for its own call, once.
    EXPECT_TRUE(library.ReadAhead(2));
    EXPECT_EQ(fixtures::ReadGameFile("Ahead/P2.Part"), LoosePartFile(22));
    EXPECT_TRUE(library.WriteBackReadAhead());
    EXPECT_EQ(fixtures::ReadGameFile("Ahead/P2.Part"), PartFile(22));
    EXPECT_FALSE(library.WriteBackReadAhead());

    // An item loaded by its use, or let go of before it was used, has no first use to tell, and
    // one let go of has no write-back left to make.
    (void)library.GetByIndex(0);
    EXPECT_TRUE(library.ReadAhead(0));
    library.UnloadItem(2);
    // The file was tidied above, so it is made loose again to show whether the dropped write-back
    // still happens.
    ASSERT_TRUE(fixtures::WriteGameFile("Ahead/P2.Part", LoosePartFile(22)));
    EXPECT_TRUE(library.ReadAhead(2));
    library.UnloadItem(2);
    EXPECT_FALSE(library.WriteBackReadAhead());
    EXPECT_EQ(fixtures::ReadGameFile("Ahead/P2.Part"), LoosePartFile(22));
    // Item 2 is not in memory now, so its use loads it the ordinary way and the list of first uses
    // stays as it was.
    EXPECT_EQ(library.GetByIndex(2)->m_Width, 22);
    EXPECT_EQ(library.firstUses, std::vector<std::uint32_t>{1});

    // A file that does not read leaves nothing loaded, and is read again at its use.
    EXPECT_FALSE(library.ReadAhead(3));
    EXPECT_EQ(library.GetByIndex(3), nullptr);
    // Both failed attempts count as loads, the one by ReadAhead and the one by GetByIndex.
    EXPECT_EQ(library.GetUsageStats(3)->loadCount, 2u);
    EXPECT_EQ(library.firstUses, std::vector<std::uint32_t>{1});
}

TEST(CObjectLibrary, AFileOfAnotherClassOrThatDoesNotReadGivesNoItem) {
    ASSERT_TRUE(fixtures::WriteGameFile("Wrong/Node.Part", "CFileNode\r\n{\r\n\tValue=3\r\n}\r\n"));
    ASSERT_TRUE(fixtures::WriteGameFile("Wrong/Torn.Part", "CFilePart\r\n{\r\n\tWidth=3\r\n"));
    PartLibrary library("Wrong");
    // The text itself is well formed, but a node is not a part, so the library gives no object for
    // it.
    EXPECT_EQ(library.GetByName("Node"), nullptr);
    EXPECT_EQ(library.GetByName("Torn"), nullptr);
    EXPECT_FALSE(library.IsItemLoaded(0));
    // A failed load is counted but not remembered as a failure, which is why the next use tries
    // the file again.
    EXPECT_EQ(library.GetUsageStats(0)->loadCount, 1u);
    EXPECT_EQ(library.GetByName("Node"), nullptr);  // and tries again
    EXPECT_EQ(library.GetUsageStats(0)->loadCount, 2u);

    CObjectLibrary general;
    general.SetPendingFolder(nullptr, "Wrong", 0);
    EXPECT_EQ(general.GetCount(), 0u);  // its files are ".Object"
}

TEST(CObjectLibrary, AnItemThatAsksForItselfWhileLoadingEndsTheProgram) {
    class SelfReferring : public PartLibrary {
    public:
        using PartLibrary::PartLibrary;
        // Stands in for an item whose file refers back to itself: it asks for item 0 while item 0
        // is being made.
        std::unique_ptr<CObject> CreateItemObject(const char*, const char*, CObject**) override {
            GetByIndex(0);
            return nullptr;
        }
    };
    ASSERT_TRUE(fixtures::WriteGameFile("Self/Loop.Part", PartFile(1)));
    SelfReferring library("Self");
    // The exit happens in a child process, so the library here is untouched and can be used again
    // below.
    EXPECT_EXIT(library.GetByIndex(0), testing::ExitedWithCode(255), "");
    // With a policy in force the same loop is recorded as a fault, and the load gives null instead
    // of ending the program.
    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    {
        ReadPolicyScope scope(lenient);
        EXPECT_EQ(library.GetByIndex(0), nullptr);
    }
    EXPECT_NE(lenient.GetFirstFault().Find("while trying to load \"Loop\""), -1);
}

TEST(CObjectLibrary, WritesBackOnlyWhatLosesNothing) {
    const std::string tidy = PartFile(7);
    const std::string looseForm = "CFilePart\n{\nWidth=7\n}\n";
    const std::string unknownLine = "CFilePart\r\n{\r\n\tWidth=7\r\n\tColour=Red\r\n}\r\n";
    // Height=2 is the default and the writer would leave it out, so writing this file back would
    // lose a line.
    const std::string defaultLine = "CFilePart\r\n{\r\n\tWidth=7\r\n\tHeight=2\r\n}\r\n";
    // The written form holds the line once, the file twice.
    const std::string repeatedLine = "CFilePart\r\n{\r\n\tWidth=7\r\n\tWidth=7\r\n}\r\n";
    ASSERT_TRUE(fixtures::WriteGameFile("Back/Loose.Part", looseForm));
    ASSERT_TRUE(fixtures::WriteGameFile("Back/Repeated.Part", repeatedLine));
    ASSERT_TRUE(fixtures::WriteGameFile("Back/Unknown.Part", unknownLine));
    ASSERT_TRUE(fixtures::WriteGameFile("Back/Default.Part", defaultLine));
    ASSERT_TRUE(fixtures::WriteGameFile("Back/Tidy.Part", tidy));
    const auto tidyPath = fixtures::GetGamePath("Back/Tidy.Part");
    // The time is set an hour back so that even a rewrite with the same bytes would show.
    const auto oldTime = std::filesystem::last_write_time(tidyPath) - std::chrono::hours(1);
    std::filesystem::last_write_time(tidyPath, oldTime);

    PartLibrary library("Back");
    // Loading is what sets off the write-back. Of the five files only Loose changes, as its lines
    // are the same once line ends and indents are tidied.
    library.LoadAllItems();
    EXPECT_EQ(library.GetByName("Unknown")->m_Width, 7);
    EXPECT_EQ(fixtures::ReadGameFile("Back/Loose.Part"), tidy);
    EXPECT_EQ(fixtures::ReadGameFile("Back/Unknown.Part"), unknownLine);
    EXPECT_EQ(fixtures::ReadGameFile("Back/Default.Part"), defaultLine);
    EXPECT_EQ(fixtures::ReadGameFile("Back/Repeated.Part"), repeatedLine);
    EXPECT_EQ(std::filesystem::last_write_time(tidyPath), oldTime);
}

TEST(CObjectLibrary, UnloadsWhatWasNotUsedForAWhileButNeverTheFirstOrALockedItem) {
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(fixtures::WriteGameFile(std::string("Idle/") + name + ".Part", PartFile(1)));
    PartLibrary library("Idle");
    library.LoadAllItems();
    // A, B and C are set back by 181000 while D keeps its recent use. A stays as the first item
    // and C through its lock, so B alone is unloaded.
    const uint32_t longAgo = library.GetUsageStats(0)->lastUse - 181000;
    for (uint32_t i = 0; i < 3; ++i)
        library.GetUsageStats(i)->lastUse = longAgo;
    library.SetItemLocked(2, true);
    fixtures::OverlayLines overlay;
    library.UnloadUnused(0);
    EXPECT_TRUE(library.IsItemLoaded(0));
    EXPECT_FALSE(library.IsItemLoaded(1));
    EXPECT_TRUE(library.IsItemLoaded(2));
    EXPECT_TRUE(library.IsItemLoaded(3));
    EXPECT_EQ(overlay.Lines(), (std::vector<std::string>{"<><> Unloaded 1 Assets: B,"}));
}

TEST(CObjectLibrary, AliasesAnswerTheCStringFindOnly) {
    ASSERT_TRUE(fixtures::WriteGameFile("Alias/Real.Part", PartFile(1)));
    PartLibrary library("Alias");
    library.AddAlias("Former", "Real");
    EXPECT_EQ(library.Find("former"), 0);
    // The overload that takes a DString looks at real names only.
    EXPECT_EQ(library.Find(DString("Former")), -1);
    // An alias has to lead to an item that exists; a missing one ends the program, here in a child
    // process.
    EXPECT_EXIT(library.AddAlias("Ghost", "Missing"), testing::ExitedWithCode(255), "");
}

TEST(CObjectLibrary, ItemFilesAreFoundThroughTheListRegistry) {
    ASSERT_TRUE(fixtures::WriteGameFile("Reg/Sub/Item.Part", PartFile(3)));
    PartLibrary library;
    // GetObjectFileName goes through the process-wide registry, so the library has to be in it
    // before its items can be found.
    library.RegisterInList("Registered Parts", nullptr);
    library.SetPendingFolder(nullptr, "Reg", 0);
    CFilePart* item = library.GetByName("Item");
    ASSERT_NE(item, nullptr);
    DString path;
    ASSERT_TRUE(GetObjectFileName(*item, &path));
    EXPECT_EQ(path, "Reg/Sub/Item.Part");
    uint32_t list = 99, index = 99;
    ASSERT_TRUE(GetListRegistry().FindObject(*item, list, index));
    // Wrapping one side in a string_view compares the text; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(GetListRegistry().GetName(list), std::string_view("Registered Parts"));
    EXPECT_EQ(index, 0u);
    CFilePart stranger;
    EXPECT_FALSE(GetObjectFileName(stranger, &path));
}

namespace {

// Notes the path of each object it is asked to save and writes no file. The path can be found only
// when the object is already an item of a registered library, so the saved list also shows that
// adding comes before saving.
class SavingHooks : public EditorHooks {
public:
    bool SaveObject(CObject& object) override {
        DString path;
        if (GetObjectFileName(object, &path))
            saved.emplace_back(path.CStr());
        return true;
    }
    std::vector<std::string> saved;
};

}  // namespace

TEST(CObjectLibrary, NewItemsAreMadeSavedAndKeptInsideTheFolder) {
    PartLibrary library;
    library.RegisterInList("New Parts", nullptr);
    library.SetPendingFolder(nullptr, "Fresh", 0);
    SavingHooks hooks;
    // The hooks are a local object reached through a pointer, so they are taken out again at the
    // end of the test.
    SetEditorHooks(&hooks);
    EXPECT_EQ(library.Add(DString("Plain.Part")), -1);  // not an editable library
    library.SetEditable(true);
    // The extension in the given name is not doubled: the item is saved as "Fresh/Plain.Part".
    int plain = library.Add(DString("Plain.Part"));
    ASSERT_EQ(plain, 0);
    EXPECT_EQ(library.GetByIndex(0)->m_Width, 4);

    // The request comes back as a raw pointer that the caller owns.
    std::unique_ptr<CNewAssetRequest> request(library.CreateNewItemRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->location, "Fresh");
    EXPECT_EQ(request->extension, ".Part");
    EXPECT_EQ(request->GetChosenClass(), CFilePart::SGetClassInfo());
    auto model = std::make_unique<CFilePart>();
    model->m_Width = 9;
    // The new item takes its values from this model, so its Width is 9 and not the default 4.
    request->SetTemplate(std::move(model));
    // The lower-case extension is replaced by the library's own, giving "Fresh/Rooms/Copy.Part",
    // and the subfolder becomes part of the name.
    request->itemName = "Rooms/Copy.part";
    EXPECT_EQ(library.AddNewItem(*request), 1);
    EXPECT_EQ(library.GetByName("Rooms/Copy")->m_Width, 9);

    // Names that climb out with either slash, that begin at a root or that name a drive are
    // refused. "Rooms/../../Out" starts inside the folder but goes up two levels after one down.
    for (const char* escaping : {"../Out", "Rooms/../../Out", "..\\Out", "/tmp/Out", "C:/Out"}) {
        EXPECT_EQ(library.Add(DString(escaping)), -1) << escaping;
        request->itemName = escaping;
        EXPECT_EQ(library.AddNewItem(*request), -1) << escaping;
    }
    // A node is not a part, so a library of parts does not take it.
    EXPECT_EQ(library.AddLoadedItem(std::make_unique<CFileNode>(), "Node"), -1);
    EXPECT_EQ(library.GetCount(), 2u);
    // Just the two accepted items reach the hook; a refused name is neither added nor saved.
    EXPECT_EQ(hooks.saved, (std::vector<std::string>{"Fresh/Plain.Part", "Fresh/Rooms/Copy.Part"}));
    SetEditorHooks(nullptr);
}

TEST(FolderItemLibrary, ItemsAreDashFoldersOrElseTheirCaches) {
    class SourceFolders : public FolderItemLibrary {
    public:
        explicit SourceFolders(const char* folder) { SetPendingFolder(nullptr, folder, 0); }
        // Used only when items come from the cache; the source folders in "Seq" are found by their
        // dash alone.
        DString GetCacheExtension() const override { return DString("seq32"); }
    };
    // Two of these are items: "-Spark" and, inside a plain folder, "-Flame". "Plain" has no dash,
    // and "-Inner" lies within an item and so belongs to it.
    for (const char* file : {"Seq/-Spark/Properties.txt", "Seq/Fire/-Flame/Properties.txt",
                             "Seq/Plain/Properties.txt", "Seq/-Spark/-Inner/Properties.txt"})
        ASSERT_TRUE(fixtures::WriteGameFile(file, "x"));
    SourceFolders sources("Seq");
    EXPECT_EQ(Names(sources), (std::vector<std::string>{"Fire/Flame", "Spark"}));

    // No "Shipped" source folder exists, so the cache is listed instead. The dash is dropped here
    // too, and "Dust" is left out because its extension is another one.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Shipped/-Smoke.seq32", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Shipped/Dust.seq16", "x"));
    SourceFolders cached("Shipped");
    EXPECT_EQ(Names(cached), (std::vector<std::string>{"Smoke"}));
}
