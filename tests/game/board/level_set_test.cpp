/*
 * Tests the library of level sets against real files: sets are written into the game folder,
 * listed and loaded by the global manager, then looked up by name or index. A shipped set goes by
 * its plain file name, while a player's set goes by its path below ./Levels/, and that place
 * rather than its class decides how it is treated. The manager, the info cache and the player
 * profiles are global and outlive a test, so tests clear or relist entries and compare counts with
 * earlier ones. The play hooks stand in for the game manager by supplying the current set's index,
 * the player and the player's variables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/math/random.h"

#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_set_library_services.h"
#include "game/board/level_style_sheet.h"
#include "objects/files/object_file_access.h"
#include "objects/reflection/class_registration.h"
#include "platform/file_system.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "player/player_value_lists.h"
#include "props/transitions/burn_transition.h"
#include "script/statement.h"
#include "support/game/play_content.h"
#include "support/game_folder.h"

// A statement that writes the player's profile, as the profile's own statements do.
class CTestProfileStatement : public CStatement {
    PARVEL_CLASS(CTestProfileStatement, CStatement);

public:
    // Nothing is written when it runs. The category given at registration is all that ties this
    // class to the player's profile.
    void Execute(ScriptContext& context) override { Finish(context); }
};

PARVEL_REGISTER(CTestProfileStatement, 1.0f) {
    r.Category("Player Data/Current Game");
}

namespace {

// The type name also serves as the file extension of level sets.
const char* kSetType = LevelSetManager::kTypeName;

// A level whose glyph runs the statement when it is completed.
std::string SetRunning(const char* className, const char* statement) {
    // The class names are pasted in as they are, so a test can ask for a statement class that does
    // not exist. Every set made here is named Sneaky, whatever its file is called.
    return std::string(className) +
           "\n{\nName=Sneaky\nLevels=Array\n{\nLevel=CPropParvelLevelStyleSheet\n{\nName=One\n"
           "Glyphs=Array\n{\nGlyph=CPropParvelGlyphStyleSheet\n{\nGlyph Completion Statement=" +
           statement + "\n{\n}\n}\n}\n}\n}\n}\n";
}

// A failed assertion ends only this helper; the calling test is marked as failed but runs on.
void WriteUserSet(const std::string& name, const std::string& text) {
    ASSERT_TRUE(fixtures::WriteGameFile("Levels/" + name + "." + kSetType, text));
}

class LevelSetTest : public testing::Test {
protected:
    void SetUp() override { fixtures::WritePlayContent(); }
    // Both the entries and the files must go: entries left in the global library, or files left in
    // the folder, would change the counts and indexes of the next test. Removing a folder that was
    // never made is no error.
    void TearDown() override {
        GetLevelSetManager().ClearEntries();
        std::filesystem::remove_all(fixtures::GetGamePath("Levels"));
    }

    // Null has two meanings here: the name is not in the library, or it is but its set could not
    // be loaded. Tests that need to tell them apart call Find as well.
    static CPropParvelLevelSet* Named(const char* name) {
        LevelSetManager& library = GetLevelSetManager();
        const int index = library.Find(name);
        return index < 0 ? nullptr : library.GetByIndex(static_cast<std::uint32_t>(index));
    }

    fixtures::TestPlayHooks hooks;
};

TEST_F(LevelSetTest, PlayersSetsThatReachBeyondTheirLevelsAreReportedAndLeftOut) {
    WriteUserSet("Mine", fixtures::LevelSetText("CPropParvelLevelSetUserMade", "Mine", {"A"}));
    // The place decides: a player's file that calls itself a shipped set is read as a player's.
    WriteUserSet("Quits", SetRunning("CPropParvelLevelSet", "CStatementExitGame"));
    // A file in a subfolder is a player's set too, and keeps the subfolder in its name.
    WriteUserSet("Sub/Windowed",
                 SetRunning("CPropParvelLevelSetUserMade", "CStatementRunInAWindow"));
    WriteUserSet("Mode", SetRunning("CPropParvelLevelSetUserMade", "CStatementSetGamePlayMode"));
    WriteUserSet("Unknown", SetRunning("CPropParvelLevelSetUserMade", "CStatementNoSuchThing"));
    WriteUserSet("Profile", SetRunning("CPropParvelLevelSetUserMade", "CTestProfileStatement"));
    // What a level may do is left alone.
    WriteUserSet("Fine", SetRunning("CPropParvelLevelSetUserMade", "CStatementPlayAudio"));
    // The game's own sets may run what they like.
    ASSERT_TRUE(
        fixtures::WriteGameFile(std::string(LevelSetManager::kFolder) + "/Finale." + kSetType,
                                SetRunning("CPropParvelLevelSet", "CStatementExitGame")));
    LevelSetManager& library = GetLevelSetManager();
    library.LoadAllLevelSets();

    ASSERT_NE(Named("Finale"), nullptr);
    ASSERT_NE(Named("./Levels/Mine"), nullptr);
    ASSERT_NE(Named("./Levels/Fine"), nullptr);
    // The set's own name comes from inside the file; the library's name comes from its path.
    EXPECT_EQ(Named("./Levels/Mine")->GetName(), "Mine");
    EXPECT_EQ(Named("Anubis")->GetLevelCount(), 2u);
    for (const char* refused : {"./Levels/Quits", "./Levels/Sub/Windowed", "./Levels/Mode",
                                "./Levels/Unknown", "./Levels/Profile"}) {
        // A refused set keeps its entry, so the indexes of the others do not depend on which files
        // could be read.
        ASSERT_GE(library.Find(refused), 0) << refused;
        EXPECT_EQ(Named(refused), nullptr) << refused;
    }
    EXPECT_NE(library.GetLastRefusal().Find("./Levels/"), -1) << library.GetLastRefusal().CStr();

    // Every entry below the players' folder is a user set, readable or not; a refused one has
    // neither a name nor levels to show.
    ASSERT_EQ(library.GetUserLevelSetCount(), 7u);
    bool sawMine = false;
    // The sets are recognised by name, as the order of the user sets is not what is tested here.
    for (std::uint32_t u = 0; u < 7; ++u) {
        const DString name = library.GetUserLevelSetName(u);
        if (name.CompareNoCase("./Levels/Mine") == 0) {
            sawMine = true;
            EXPECT_EQ(library.GetUserLevelSetFriendlyName(u), "Mine");
            EXPECT_EQ(library.GetUserLevelSetLevelCount(u), 1u);
        } else if (name.CompareNoCase("./Levels/Fine") != 0) {
            EXPECT_TRUE(library.GetUserLevelSetFriendlyName(u).IsEmpty()) << name.CStr();
        }
    }
    EXPECT_TRUE(sawMine);
    // With seven user sets the last index is 6, so 7 gives an empty name and no library index.
    EXPECT_TRUE(library.GetUserLevelSetName(7).IsEmpty());
    EXPECT_EQ(library.GetUserLevelSetLibraryIndex(7), -1);
}

// The burns that reading a set makes draw from the effects generator; a set read ahead makes
// those draws at its first use, where a read at that use would, and its file is written back once.
TEST_F(LevelSetTest, ASetReadAheadDrawsForItsBurnsAtItsFirstUse) {
    // Two glyphs with a burn each make reading the set draw from the effects generator. A set
    // without burns would pass this test whatever the order of the draws.
    const std::string burningGlyph =
        "Glyph=CPropParvelGlyphStyleSheet\n{\nReveal=CABBurnTransition\n{\n}\n}\n";
    const std::string fiery =
        "CPropParvelLevelSet\n{\nName=Fiery\nLevels=Array\n{\nLevel=CPropParvelLevelStyleSheet"
        "\n{\nName=One\nGlyphs=Array\n{\n" +
        burningGlyph + burningGlyph + "}\n}\n}\n}\n";
    const std::string path = std::string(LevelSetManager::kFolder) + "/Fiery." + kSetType;
    constexpr std::uint32_t kSeed = 7;
    // With a range this large, two generators in different states are very unlikely to give the
    // same number, so one draw is enough to compare them.
    constexpr std::uint32_t kDrawRange = 1u << 30;
    LevelSetManager& library = GetLevelSetManager();

    ASSERT_TRUE(fixtures::WriteGameFile(path, fiery));
    library.LoadAllLevelSets();
    const int found = library.Find("Fiery");
    ASSERT_GE(found, 0);
    const auto index = static_cast<std::uint32_t>(found);

    // Read at its use.
    library.UnloadItem(index);
    // Loading writes the file back in a changed form, so the original text is restored before each
    // reading.
    ASSERT_TRUE(fixtures::WriteGameFile(path, fiery));
    GetEffectsRandom().Seed(kSeed);
    ASSERT_NE(library.GetByIndex(index), nullptr);
    const auto gritReadAtUse = CABBurnTransition::GetGritTable();
    // One draw after the reading records how far the generator has moved, for comparison with the
    // read-ahead case.
    const std::uint32_t drawAfterUse = GetEffectsRandom().Below(kDrawRange);
    const std::optional<std::string> writtenBack = fixtures::ReadGameFile(path);
    // The written text must differ from the original, or the later checks could not tell whether a
    // write had happened.
    ASSERT_NE(writtenBack, fiery);

    // Read ahead, then used.
    library.UnloadItem(index);
    ASSERT_TRUE(fixtures::WriteGameFile(path, fiery));
    // Both cases begin from the same seed, so any difference comes from when the draws are made.
    GetEffectsRandom().Seed(kSeed);
    // This copy advances on its own and shows what the generator would give next if nothing had
    // drawn from it.
    Random untouched = GetEffectsRandom();
    ASSERT_TRUE(library.ReadSetAhead(index));
    // Reading ahead leaves the file alone; the changed text is held until WriteBackReadAhead is
    // called.
    EXPECT_EQ(fixtures::ReadGameFile(path), fiery);
    EXPECT_TRUE(library.WriteBackReadAhead());
    EXPECT_EQ(fixtures::ReadGameFile(path), writtenBack);
    // The first call wrote what was waiting, so the second finds nothing to do and says so.
    EXPECT_FALSE(library.WriteBackReadAhead());
    // Equal numbers show that neither the reading ahead nor the writing back used the generator.
    // The comparison itself takes a draw, which is why the seed is set again next.
    EXPECT_EQ(GetEffectsRandom().Below(kDrawRange), untouched.Below(kDrawRange));
    GetEffectsRandom().Seed(kSeed);
    ASSERT_NE(library.GetByIndex(index), nullptr);
    EXPECT_EQ(CABBurnTransition::GetGritTable(), gritReadAtUse);
    // The first use has made the same draws as a plain reading: the grit table is the same, and so
    // is the next number.
    EXPECT_EQ(GetEffectsRandom().Below(kDrawRange), drawAfterUse);

    // Its later uses draw nothing.
    Random afterFirstUse = GetEffectsRandom();
    ASSERT_NE(library.GetByIndex(index), nullptr);
    EXPECT_EQ(GetEffectsRandom().Below(kDrawRange), afterFirstUse.Below(kDrawRange));
}

TEST_F(LevelSetTest, SetsWrittenSinceTheScanAreLoadedOnceTheLibraryIsMarkedDirty) {
    LevelSetManager& library = GetLevelSetManager();
    library.LoadAllLevelSets();
    const std::uint32_t before = library.GetCount();
    WriteUserSet("Later", fixtures::LevelSetText("CPropParvelLevelSetUserMade", "Later", {"A"}));
    // The folders have been scanned already, so this call does not look for new files.
    library.LoadAllLevelSets();
    EXPECT_EQ(library.Find("./Levels/Later"), -1);
    // Marking the library dirty makes the next load scan again; entries already known are kept and
    // not added twice.
    library.MarkDirty();
    library.LoadAllLevelSets();
    library.LoadAllLevelSets();  // no second entry
    EXPECT_EQ(library.GetCount(), before + 1);
    ASSERT_GE(library.Find("./Levels/Later"), 0);
    EXPECT_TRUE(library.IsItemLoaded(static_cast<std::uint32_t>(library.Find("./Levels/Later"))));
    EXPECT_EQ(library.GetUserLevelSetCount(), 1u);
}

// A player's current set is kept as its index: the players' own sets come after the game's,
// so making one moves no shipped set, and one made in this run stands where the next run finds it.
TEST_F(LevelSetTest, PlayersSetsFollowTheShippedOnesSoTheirIndexesStay) {
    LevelSetManager& library = GetLevelSetManager();
    library.LoadAllLevelSets();
    const std::uint32_t shipped = library.GetCount();
    const int anubis = library.Find("Anubis");
    ASSERT_GE(anubis, 0);
    auto made = std::make_unique<CPropParvelLevelSetUserMade>();
    made->ResetToDefaults();
    made->SetName("Temple");
    const int madeIndex = library.AddEntry(std::move(made), "./Levels/Temple");
    // A new entry goes to the end, so its index equals the count before it was added.
    EXPECT_EQ(madeIndex, static_cast<int>(shipped));
    // The entry exists only in memory. The file is what a later run can find.
    WriteUserSet("Temple", fixtures::LevelSetText("CPropParvelLevelSetUserMade", "Temple", {"A"}));

    // The next run: the files are listed anew, a second player's set beside it.
    WriteUserSet("Amulet", fixtures::LevelSetText("CPropParvelLevelSetUserMade", "Amulet", {"A"}));
    // Clearing the entries and setting the folder again repeats the listing that a new run makes.
    library.ClearEntries();
    library.SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
    library.LoadAllLevelSets();
    EXPECT_EQ(library.Find("Anubis"), anubis);
    EXPECT_EQ(library.Find("./Levels/Amulet"), static_cast<int>(shipped));
    // Amulet comes ahead of Temple although its file was written later, so Temple stands one place
    // further on. Both still follow every shipped set, and Anubis keeps its index.
    EXPECT_EQ(library.Find("./Levels/Temple"), static_cast<int>(shipped) + 1);
    EXPECT_EQ(library.GetCount(), shipped + 2);
}

TEST_F(LevelSetTest, ASavedUserSetReadsBackEqualWithObjectIds) {
    auto set = std::make_unique<CPropParvelLevelSetUserMade>();
    set->ResetToDefaults();
    set->SetName("Round Trip");
    set->SetSortRank(3);
    auto level = std::make_unique<CPropParvelLevelStyleSheet>();
    level->ResetToDefaults();
    level->SetName("First");
    // Choosing glyph 1 as the edited one makes the glyphs up to that index, which gives the saved
    // level nested objects to carry through the file.
    level->SetRecentlyEditedGlyph(1);  // two default glyphs with their props
    level->AddPowerUpProbability(1, 7);
    level->AddMetaShape(fixtures::MetaShapeNamed("Figure"));
    set->InsertLevel(0, std::move(level));
    const std::string path = std::string("./Levels/Round.") + kSetType;
    // The Levels folder need not exist yet, so saving is asked to create it.
    ASSERT_TRUE(SaveToFile(*set, path, kOpenPathAsGiven | kOpenCreateFolders));
    const std::string text =
        fixtures::ReadGameFile("Levels/Round." + std::string(kSetType)).value();
    // The file must name the derived class, or the set would read back as a different type.
    EXPECT_NE(text.find("CPropParvelLevelSetUserMade"), std::string::npos);

    // The test's first call on the library comes after the save, so the new file is there to be
    // listed.
    CPropParvelLevelSet* read = Named("./Levels/Round");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEqualTo(*set));
    EXPECT_EQ(read->GetLevel(0)->GetGlyphCount(), 2u);
    EXPECT_EQ(read->GetLevel(0)->GetPowerUpProbability(0)->GetAppearanceProbability(), 7);
}

TEST_F(LevelSetTest, LevelsByIndexFollowTheTemplateAndThePlayersLevelIndex) {
    CPropParvelLevelSet empty;
    EXPECT_EQ(empty.GetStoredLevelIndex(), -1);  // made without a player
    // Any index will do on a set without levels: it first takes a copy of the template's level and
    // returns that one, even for index 5.
    CPropParvelLevelStyleSheet* copy = empty.GetLevel(5);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Template Level");
    EXPECT_EQ(empty.GetLevelCount(), 1u);
    EXPECT_EQ(empty.GetStoredLevelIndex(), 0);

    CPropParvelLevelSet* anubis = Named("Anubis");
    EXPECT_EQ(anubis->GetLevel(1)->GetName(), "Anubis 2");
    // A set that has levels is not filled from the template; an index past its end gives null.
    EXPECT_EQ(anubis->GetLevel(2), nullptr);
    // No player: the index is -1, setting it does nothing, and the current level is level 0.
    EXPECT_EQ(anubis->GetCurrentLevelIndex(), -1);
    anubis->SetCurrentLevelIndex(1);
    EXPECT_EQ(anubis->GetLevel(CPropParvelLevelSet::kCurrentLevel)->GetName(), "Anubis 1");
    // Asking for the current level also stores the index actually used: 0, in place of the
    // player's -1.
    EXPECT_EQ(anubis->GetStoredLevelIndex(), 0);

    // The index is the player's, shared by every set; past the end means level 0.
    hooks.hasPlayer = true;
    anubis->SetCurrentLevelIndex(1);
    EXPECT_EQ(hooks.variables["level index"], 1);
    EXPECT_EQ(anubis->GetLevel(CPropParvelLevelSet::kCurrentLevel)->GetName(), "Anubis 2");
    hooks.variables["level index"] = 9;
    // The player's value is reported as it stands, even when the set has only two levels. Only
    // fetching the level falls back to level 0.
    EXPECT_EQ(anubis->GetCurrentLevelIndex(), 9);
    EXPECT_EQ(anubis->GetLevel(CPropParvelLevelSet::kCurrentLevel)->GetName(), "Anubis 1");
    // A new set takes over the player's index when it is made, without checking it against its
    // levels.
    EXPECT_EQ(CPropParvelLevelSet().GetStoredLevelIndex(), 9);

    // Editing: null inserts the template's level; removing and swapping keep the others.
    anubis->InsertLevel(99, nullptr);
    // Swapping the ends gives Template Level, Anubis 2, Anubis 1. Removing index 1 below then
    // leaves the first and last, and removing index 7 changes nothing.
    anubis->SwapLevels(0, 2);
    anubis->SwapLevels(0, 3);  // out of range: nothing
    anubis->RemoveLevel(1);
    anubis->RemoveLevel(7);
    ASSERT_EQ(anubis->GetLevelCount(), 2u);
    EXPECT_EQ(anubis->GetLevel(0)->GetName(), "Template Level");
    EXPECT_EQ(anubis->GetLevel(1)->GetName(), "Anubis 1");
}

// An empty entry in a file is no level: the set holds the others, and one of nothing but empty
// entries is a set without levels, which takes the template's.
TEST_F(LevelSetTest, EmptyLevelEntriesOfAFileAreDropped) {
    const std::string one = "Level=CPropParvelLevelStyleSheet\n{\nName=One\n}\n";
    // Empty entries stand both before and after the real level, so the level must move to index 0
    // once they are dropped.
    WriteUserSet("Gaps", "CPropParvelLevelSetUserMade\n{\nName=Gaps\nLevels=Array\n{\nLevel=\n" +
                             one + "Level=\n}\n}\n");
    WriteUserSet("Blank",
                 "CPropParvelLevelSetUserMade\n{\nName=Blank\nLevels=Array\n{\n"
                 "Level=\n}\n}\n");
    GetLevelSetManager().MarkDirty();
    GetLevelSetManager().LoadAllLevelSets();
    CPropParvelLevelSet* gaps = Named("./Levels/Gaps");
    ASSERT_NE(gaps, nullptr);
    ASSERT_EQ(gaps->GetLevelCount(), 1u);
    EXPECT_EQ(gaps->GetLevel(CPropParvelLevelSet::kCurrentLevel)->GetName(), "One");
    CPropParvelLevelSet* blank = Named("./Levels/Blank");
    ASSERT_NE(blank, nullptr);
    // The count is read before any level is asked for, because asking for one fills an empty set
    // from the template.
    EXPECT_EQ(blank->GetLevelCount(), 0u);
    EXPECT_EQ(blank->GetLevel(CPropParvelLevelSet::kCurrentLevel)->GetName(), "Template Level");
}

TEST_F(LevelSetTest, ATemplateWithoutLevelsGivesNoLevelInsteadOfCopyingItself) {
    // The shipped template is replaced by one without levels. The library is then listed anew, so
    // that no template loaded earlier is used.
    ASSERT_TRUE(
        fixtures::WriteGameFile(std::string(LevelSetManager::kFolder) + "/Template." + kSetType,
                                fixtures::LevelSetText("CPropParvelLevelSet", "T", {})));
    GetLevelSetManager().ClearEntries();
    GetLevelSetManager().SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
    CPropParvelLevelSet empty;
    EXPECT_EQ(empty.GetLevel(CPropParvelLevelSet::kCurrentLevel), nullptr);
    // Null asks for the template's level here too; as there is none, no empty entry is inserted.
    empty.InsertLevel(0, nullptr);
    EXPECT_EQ(empty.GetLevelCount(), 0u);
    // The template is a level set like the others, so looking for a level to copy must not have
    // added one to it.
    EXPECT_EQ(Named("Template")->GetLevelCount(), 0u);
}

TEST_F(LevelSetTest, TheCurrentSetAndLevelComeFromTheGameManagersIndex) {
    const int anubis = GetLevelSetManager().Find("Anubis");
    ASSERT_GE(anubis, 0);
    // The manager keeps no current set of its own in this test; it asks the hooks for the index
    // each time.
    hooks.levelSetIndex = anubis;
    EXPECT_EQ(GetCurrentLevelStyleSheet()->GetName(), "Anubis 1");
    EXPECT_EQ(GetCurrentLevelGlyphCount(), 0u);
    EXPECT_FALSE(IsCurrentLevelSetUserMade());
    // Past the end: entry 0, as for every library.
    hooks.levelSetIndex = 1000;
    EXPECT_EQ(GetLevelSetManager().GetCurrentLevelSet(), GetLevelSetManager().GetByIndex(0));

    auto mine = std::make_unique<CPropParvelLevelSetUserMade>();
    mine->InsertLevel(0, nullptr);
    // The set lives only in the library and has no file. Its name below ./Levels/ is enough for it
    // to count as a user set.
    hooks.levelSetIndex = GetLevelSetManager().AddEntry(std::move(mine), "./Levels/Made Here");
    EXPECT_TRUE(IsCurrentLevelSetUserMade());
    EXPECT_EQ(GetLevelSetManager().GetUserLevelSetCount(), 1u);
}

TEST_F(LevelSetTest, TheUserListTakesEntriesBelowTheLevelsFolderInAnyCase) {
    LevelSetManager& library = GetLevelSetManager();
    // All five entries are of the plain class, so only the name can decide. Levels/NotRelative
    // lacks the leading ./, and ./Levelsmith/Other merely begins with the same letters, without a
    // slash after Levels.
    for (const char* name :
         {"./LEVELS/Upper", "./levels/lower", "Levels/NotRelative", "!None", "./Levelsmith/Other"})
        ASSERT_GE(library.AddEntry(std::make_unique<CPropParvelLevelSet>(), name), 0) << name;
    ASSERT_EQ(library.GetUserLevelSetCount(), 2u);
    // The names come back in the order they were added and in their own case; case is ignored only
    // for the comparison.
    EXPECT_EQ(library.GetUserLevelSetName(0), "./LEVELS/Upper");
    EXPECT_EQ(library.GetUserLevelSetName(1), "./levels/lower");
}

TEST_F(LevelSetTest, TheCacheAnswersEachFileOnceAndSurvivesItsFile) {
    WriteUserSet("Cached", fixtures::LevelSetText("CPropParvelLevelSetUserMade", "Cached Set",
                                                  {"A", "B", "C"}));
    GetLevelSetManager().ClearEntries();
    GetLevelSetManager().SetPendingFolder(nullptr, LevelSetManager::kFolder, 0);
    CPropParvelLevelSetInfoCache& cache = GetUserLevelSetInfoCache();
    // The cache is global and may hold items from earlier tests, so only the growth by one is
    // checked.
    const std::uint32_t before = cache.GetItemCount();
    // On the first request the set itself is read, to learn its name and its number of levels.
    CPropParvelLevelSetInfoCacheItem* item = cache.FindOrAdd("./Levels/Cached");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->friendlyName, "Cached Set");
    EXPECT_EQ(item->numberOfLevels, 3);
    // A second lookup in another case loads nothing.
    GetLevelSetManager().UnloadItem(
        static_cast<std::uint32_t>(GetLevelSetManager().Find("./Levels/Cached")));
    // The same item must be returned, not an equal one: file names are compared without regard to
    // case.
    EXPECT_EQ(cache.FindOrAdd("./levels/CACHED"), item);
    EXPECT_FALSE(GetLevelSetManager().IsItemLoaded(
        static_cast<std::uint32_t>(GetLevelSetManager().Find("./Levels/Cached"))));
    EXPECT_EQ(cache.GetItemCount(), before + 1);

    ASSERT_TRUE(SaveUserLevelSetInfoCache());
    // Written at shut-down over an older, read-only file too.
    ASSERT_TRUE(platform::SetReadOnly(CPropParvelLevelSetInfoCache::kFileName, true));
    ASSERT_TRUE(SaveUserLevelSetInfoCache());
    CPropParvelLevelSetInfoCache reread;
    ASSERT_TRUE(ReadLevelSetInfoCache(reread, CPropParvelLevelSetInfoCache::kFileName));
    EXPECT_TRUE(reread.IsEqualTo(cache));

    // A damaged cache is read as an empty one instead of ending the program.
    const std::string goodItem =
        "Level Set Cache Info=CPropParvelLevelSetInfoCacheItem\n{\nFile "
        "Name=./Levels/Cached\n}\n";
    // The first text has an unknown class at the top. The second has a good item followed by an
    // object of the wrong class, so it shows that one wrong entry discards the whole cache.
    for (const std::string& damaged :
         {std::string("CNoSuchCache\n{\n}\n"),
          "CPropParvelLevelSetInfoCache\n{\nLevel Set Cache Infos=Array\n{\n" + goodItem +
              "Level Set Cache Info=CStatementExitGame\n{\n}\n}\n}\n"}) {
        ASSERT_TRUE(fixtures::WriteGameFile("Damaged.dat", damaged));
        EXPECT_FALSE(ReadLevelSetInfoCache(reread, "Damaged.dat")) << damaged;
        // The object still held the items of the good file when the first damaged one was read, so
        // a count of 0 shows that a failed reading empties it.
        EXPECT_EQ(reread.GetItemCount(), 0u) << damaged;
    }
    EXPECT_FALSE(ReadLevelSetInfoCache(reread, "Missing.dat"));
}

TEST_F(LevelSetTest, TheLevelStatementsServicesAnswerFromTheLibrary) {
    LevelSetManager& library = GetLevelSetManager();
    auto mine = std::make_unique<CPropParvelLevelSetUserMade>();
    mine->SetName("Mine");
    mine->InsertLevel(0, nullptr);
    const int mineIndex = library.AddEntry(std::move(mine), "./Levels/Mine");
    const int anubis = library.Find("Anubis");
    LevelSetLibraryServices services;

    ASSERT_EQ(services.GetUserLevelSetCount(), 1u);
    // User sets are numbered from 0 among themselves, and this call turns that number into an
    // index of the whole library.
    EXPECT_EQ(services.GetLibraryIndexOfUserLevelSet(0), mineIndex);  // the library's index
    EXPECT_EQ(services.GetLibraryIndexOfUserLevelSet(1), -1);
    EXPECT_EQ(services.GetUserLevelSetFriendlyName(0), "Mine");
    EXPECT_EQ(services.GetUserLevelSetLevelCount(0), 1u);
    EXPECT_TRUE(services.IsUserMadeLevelSet(mineIndex));
    EXPECT_FALSE(services.IsUserMadeLevelSet(anubis));
    // No entry stands in for a set or level that is not there.
    EXPECT_EQ(services.GetLevel(anubis, 1)->GetName(), "Anubis 2");
    EXPECT_EQ(services.GetLevel(anubis, 2), nullptr);
    EXPECT_EQ(services.GetLevel(anubis, -1), nullptr);
    // The level set manager answers an index past the end with entry 0 when asked for the current
    // set; the services give null instead.
    EXPECT_EQ(services.GetLevel(1000, 0), nullptr);
    EXPECT_EQ(services.GetLevelCount(-1), 0u);
    EXPECT_EQ(services.GetLevelCount(anubis), 2u);

    EXPECT_FALSE(services.HasCurrentPlayer());
    hooks.hasPlayer = true;
    hooks.levelSetIndex = anubis;
    hooks.variables["level index"] = 1;
    EXPECT_TRUE(services.HasCurrentPlayer());
    // The hooks now name Anubis as the current set and 1 as the player's level, so the second
    // level is selected.
    EXPECT_EQ(services.SelectPlayersCurrentLevel()->GetName(), "Anubis 2");
    EXPECT_FALSE(services.AreVoiceOversOff());
    hooks.variables["VoiceOversOff"] = 1;
    EXPECT_TRUE(services.AreVoiceOversOff());

    // Locks are the profile's, kept by the set's name; a level met first is locked.
    DestroyPlayerProfileSet();
    EXPECT_TRUE(services.IsLevelLockedForPlayer(anubis, 1));
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    EXPECT_TRUE(services.IsLevelLockedForPlayer(anubis, 1));
    // The returned stats are the profile's own, so writing to them unlocks the level for the
    // lookup below. They are filed under the set's name, while the services are asked by index.
    GetCurrentPlayerProfile()->GetLevelStats(DString("Anubis"), 1).locked =
        static_cast<ListIndex>(LockState::kUnlocked);
    EXPECT_FALSE(services.IsLevelLockedForPlayer(anubis, 1));
    // An index that names no set counts as locked.
    EXPECT_TRUE(services.IsLevelLockedForPlayer(-1, 1));
    // The profile set is global, so Ada is removed before another test looks for players.
    DestroyPlayerProfileSet();
}

}  // namespace
