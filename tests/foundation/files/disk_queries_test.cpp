/*
 * Checks the disk helpers on real files in the game folder: existence, writability, file times,
 * DOS dates, unique names, copies and temporary files. Many paths are given in a different case
 * from the one on disk, because lookups must ignore case on every platform. Times are set
 * explicitly, or read from a manual clock, so that results do not depend on how fast the test
 * runs. Failing calls are checked too, in several places for leaving their output argument
 * unchanged.
 */
#include "foundation/files/disk_queries.h"

#include <gtest/gtest.h>

#include "foundation/files/dos_time.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "support/game_folder.h"

namespace {

constexpr std::uint64_t kStepsPerSecond = 10'000'000;  // file times count 100 ns steps

// A failed ASSERT leaves only this helper; the test that called it goes on.
void SetWriteTime(const char* path, std::uint64_t time) {
    ASSERT_TRUE(SetFileTimeOf(path, time, kFileTimeWrite)) << path;
}

}  // namespace

// Case and the direction of slashes do not matter, and a wildcard exists when something matches
// it. A trailing slash makes FileExists answer false, while FolderHasEntries accepts it.
TEST(DiskQueries, FindFilesAndFolders) {
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Sounds/Click.wav", "w"));
    ASSERT_TRUE(platform::CreateFolder("Data/Empty"));
    const std::pair<const char*, bool> exists[] = {
        {"data/sounds/click.WAV", true}, {"Data\\Sounds", true},   {"Data/Sounds/*.wav", true},
        {"Data/Sounds/*.ogg", false},    {"Data/Sounds/x", false}, {"Data/Sounds/", false},
    };
    for (auto [path, expected] : exists)
        EXPECT_EQ(FileExists(path), expected) << path;
    // A folder without files still answers true; the one that answers false is the folder that
    // does not exist.
    EXPECT_TRUE(FolderHasEntries("data/empty"));
    EXPECT_TRUE(FolderHasEntries("Data/Sounds/"));
    EXPECT_FALSE(FolderHasEntries("Data/Missing"));
}

// An existing path is judged by itself, and a path that does not exist yet by its folder.
// "Missing/New.dat" fails because there is no folder to create it in.
TEST(DiskQueries, WritablePathsFollowTheReadOnlyFlagAndTheFolder) {
    ASSERT_TRUE(fixtures::WriteGameFile("Saves/Player.dat", "p"));
    ASSERT_TRUE(platform::CreateFolder("Empty"));
    EXPECT_TRUE(IsWritablePath("saves/player.dat"));
    EXPECT_TRUE(IsWritablePath("Saves"));
    EXPECT_TRUE(IsWritablePath("Empty/New.dat"));  // an empty folder takes new files
    EXPECT_TRUE(IsWritablePath("New.dat"));
    EXPECT_FALSE(IsWritablePath("Missing/New.dat"));

    EXPECT_TRUE(SetFileReadOnly("Saves/Player.dat", true));
    EXPECT_TRUE(IsFileReadOnly("SAVES/PLAYER.DAT"));
    EXPECT_FALSE(IsWritablePath("Saves/Player.dat"));
    EXPECT_TRUE(SetFileReadOnly("Saves/Player.dat", false));
    EXPECT_TRUE(IsWritablePath("Saves/Player.dat"));
    EXPECT_FALSE(SetFileReadOnly("Saves/None.dat", true));
    // A missing file reads as not read-only, so false here does not prove that the file exists.
    EXPECT_FALSE(IsFileReadOnly("Saves/None.dat"));
}

TEST(DiskQueries, FileTimesAndNewerFiles) {
    // Starting 1000 seconds back keeps even the latest stamp, base + 100 seconds, in the past.
    const std::uint64_t base = GetFileTimeNow() - 1000 * kStepsPerSecond;
    ASSERT_TRUE(fixtures::WriteGameFile("Src/a.tga", "a"));
    ASSERT_TRUE(fixtures::WriteGameFile("Src/b.tga", "b"));
    ASSERT_TRUE(fixtures::WriteGameFile("Src/.hidden.tga", "h"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/a.frm", "c"));
    SetWriteTime("Src/a.tga", base);
    SetWriteTime("Src/b.tga", base + 10 * kStepsPerSecond);
    SetWriteTime("Src/.hidden.tga", base + 100 * kStepsPerSecond);
    SetWriteTime("Cache/a.frm", base + 20 * kStepsPerSecond);

    EXPECT_EQ(GetFileTimeOf("src/A.TGA", kFileTimeWrite), base);
    EXPECT_EQ(GetFileTimeOf("src/A.TGA", 0), base);  // any other value reads the write time
    EXPECT_NE(GetFileTimeOf("Src/a.tga", kFileTimeCreation), 0u);
    EXPECT_EQ(GetFileTimeOf("Src/none.tga", kFileTimeWrite), 0u);
    EXPECT_EQ(GetFileTimeOf("Src", kFileTimeWrite), 0u);  // folders cannot be opened for reading
    // Changing the access time must leave the write time alone, since the newer-file checks below
    // rest on it.
    ASSERT_TRUE(SetFileTimeOf("Src/a.tga", base + kStepsPerSecond, kFileTimeAccess));
    EXPECT_EQ(GetFileTimeOf("Src/a.tga", kFileTimeAccess), base + kStepsPerSecond);
    EXPECT_EQ(GetFileTimeOf("Src/a.tga", kFileTimeWrite), base);
    EXPECT_FALSE(SetFileTimeOf("Src/a.tga", base, kFileTimeCreation));

    std::uint64_t first = 0;
    ASSERT_TRUE(GetFirstFileTime("src/*.tga", first));
    EXPECT_EQ(first, base);  // a.tga; the dot file is never listed
    EXPECT_FALSE(GetFirstFileTime("src/*.wav", first));
    EXPECT_FALSE(GetFirstFileTime("Src", first));  // folders have no time here

    // The write times are a.tga at base, b.tga at +10 s, a.frm at +20 s and the dot file at +100
    // s. "Src/?.tga" is newer than a.tga only because of b.tga, so a wildcard must look beyond its
    // first match. A missing destination counts as older than an existing source, but a missing
    // source is never newer.
    const struct {
        const char* source;
        const char* destination;
        bool newer;
    } cases[] = {
        {"Src/a.tga", "Cache/a.frm", false},
        {"Src/*.tga", "Cache/a.frm", false},  // the dot file's time does not count
        {"Src/b.tga", "Src/a.tga", true},
        {"Src/?.tga", "Src/a.tga", true},
        {"Src/a.tga", "Cache/missing.frm", true},
        {"Src/missing.tga", "Cache/missing.frm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFileNewer(c.source, c.destination), c.newer)
            << c.source << " " << c.destination;
}

TEST(DiskQueries, DosTimesReadAndWriteTheCalendar) {
    platform::Clock::SetManual(true);  // local time is UTC and the wall time is known
    std::uint16_t date = 0, time = 0;
    GetDosNow(date, time);
    // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day below;
    // the manual clock starts on 2001-01-01 at midnight.
    EXPECT_EQ(date, (2001 - 1980) << 9 | 1 << 5 | 1);
    EXPECT_EQ(time, 0);
    platform::Clock::Advance(std::chrono::hours(24 * 59 + 13) + std::chrono::seconds(61));
    GetDosNow(date, time);  // 2001-03-01 13:01:01
    EXPECT_EQ(date, (2001 - 1980) << 9 | 3 << 5 | 1);
    // DOS time counts seconds in steps of two, so the one second of 13:01:01 is dropped and the
    // low bits are 0.
    EXPECT_EQ(time, 13 << 11 | 1 << 5 | 0);

    // 2024-02-29 23:59:58, a leap day.
    const std::uint16_t leapDate = (2024 - 1980) << 9 | 2 << 5 | 29;
    // The 29 in the low bits stands for 58 seconds.
    const std::uint16_t lateTime = 23 << 11 | 59 << 5 | 29;
    const std::uint64_t fileTime = DosToFileTime(leapDate, lateTime);
    EXPECT_EQ(fileTime, kFileTimeAtUnixEpoch + 1'709'251'198ULL * kStepsPerSecond);
    std::uint16_t backDate = 0, backTime = 0;
    ASSERT_TRUE(FileTimeToDos(fileTime, backDate, backTime));
    EXPECT_EQ(backDate, leapDate);
    EXPECT_EQ(backTime, lateTime);

    EXPECT_EQ(DosToFileTime(0, 0), 0u);  // month 0 is no date
    EXPECT_EQ(DosToFileTime(leapDate, 24 << 11), 0u);
    std::uint16_t untouched = 7;
    // DOS dates begin in 1980, so 1970 cannot be expressed; the call fails and leaves both outputs
    // as they were.
    EXPECT_FALSE(FileTimeToDos(kFileTimeAtUnixEpoch, untouched, untouched));  // 1970
    EXPECT_EQ(untouched, 7);
    platform::Clock::SetManual(false);

    // In the host's zone a local winter noon survives the round trip.
    const std::uint16_t winterDate = (2020 - 1980) << 9 | 1 << 5 | 15;
    const std::uint16_t noon = 12 << 11;
    // The check compares the round trip with its own input, so it needs no knowledge of the host's
    // zone.
    ASSERT_TRUE(FileTimeToDos(DosToFileTime(winterDate, noon), backDate, backTime));
    EXPECT_EQ(backDate, winterDate);
    EXPECT_EQ(backTime, noon);
}

TEST(DiskQueries, MakeUniqueFileNameTakesTheFirstFreeNumber) {
    ASSERT_TRUE(fixtures::WriteGameFile("Shot 00.tga", "0"));
    ASSERT_TRUE(fixtures::WriteGameFile("SHOT 01.TGA", "1"));
    ASSERT_TRUE(fixtures::WriteGameFile("Shot 03.tga", "3"));
    DString name;
    // Counting starts at 0 and stops at the first gap: 00 is taken, 01 is taken in another case,
    // and 02 is free even though 03 exists.
    ASSERT_TRUE(MakeUniqueFileName(name, "Shot %02d.tga"));
    EXPECT_EQ(name, "Shot 02.tga");
    // A doubled percent sign is literal text and does not count as a conversion, so %i is the only
    // one here.
    ASSERT_TRUE(MakeUniqueFileName(name, "100%% %i"));
    EXPECT_EQ(name, "100% 0");

    // Without exactly one integer conversion the search could never end, or would crash.
    for (const char* pattern : {"Shot 00.tga", "Shot %s.tga", "%d-%d", "%", "%5"}) {
        // The patterns have no conversion, one of the wrong type, two, or one that is cut off.
        // Each must be refused before the name is touched.
        DString kept("kept");
        EXPECT_FALSE(MakeUniqueFileName(kept, pattern)) << pattern;
        EXPECT_EQ(kept, "kept");
    }
}

TEST(DiskQueries, CopiesAndMakesTemporaryFiles) {
    ASSERT_TRUE(fixtures::WriteGameFile("a.txt", "one"));
    EXPECT_TRUE(CopyFileOnDisk("A.TXT", "b.txt", true));
    // The last argument forbids overwriting, and "B.txt" is the existing b.txt under another case.
    EXPECT_FALSE(CopyFileOnDisk("a.txt", "B.txt", true));
    // The source gets new content so that the overwriting copy can be told from the first one.
    ASSERT_TRUE(fixtures::WriteGameFile("a.txt", "two"));
    EXPECT_TRUE(CopyFileOnDisk("a.txt", "B.txt", false));
    EXPECT_EQ(fixtures::ReadGameFile("b.txt"), "two");

    DString temporary;
    ASSERT_TRUE(MakeTempFileName(temporary, "pv"));
    // The call creates the file as well as naming it, so the caller has to delete it.
    EXPECT_TRUE(platform::IsFile(temporary.View()));
    EXPECT_TRUE(platform::DeleteFile(temporary.View()));
    EXPECT_TRUE(IsWindowsNT());
}
