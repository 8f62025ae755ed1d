/*
 * Checks the helpers that join, cut and change paths held as text, without touching a file.
 * Helpers that edit work on their DString argument in place, so each table row builds a fresh one,
 * while the copying joins replace whatever the destination held. Both slash and backslash count as
 * separators throughout. The last table fixes which names IsContentPath accepts as staying below a
 * folder.
 */
#include "foundation/files/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

// A separator of either kind at the end is kept, so "Data/" stays "Data/a.txt" even in the
// backslash variant. An empty path gets no separator, but an empty name still does: "Data" becomes
// "Data/".
TEST(PathText, JoinsWithOneSeparator) {
    const struct {
        const char* path;
        const char* name;
        const char* slash;
        const char* backslash;
    } cases[] = {
        {"", "a.txt", "a.txt", "a.txt"},
        {"Data", "a.txt", "Data/a.txt", "Data\\a.txt"},
        {"Data/", "a.txt", "Data/a.txt", "Data/a.txt"},
        {"Data\\", "a.txt", "Data\\a.txt", "Data\\a.txt"},
        {"Data", "", "Data/", "Data\\"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        DString slash(c.path);
        JoinPath(slash, c.name);
        EXPECT_EQ(slash, c.slash) << c.path << " + " << c.name;
        DString backslash(c.path);
        JoinPathBackslash(backslash, c.name);
        EXPECT_EQ(backslash, c.backslash) << c.path << " + " << c.name;
    }
    DString empty;
    AddTrailingSeparator(empty);
    EXPECT_EQ(empty, "");
    DString folder("Cache");
    AddTrailingBackslash(folder);
    EXPECT_EQ(folder, "Cache\\");
}

TEST(PathText, GrowsPastTheOldBufferSizes) {
    // Fixed buffers of 256 or 260 characters once limited these joins.
    const std::string longName(1000, 'n');
    DString path(std::string(300, 'f'));
    JoinPath(path, longName);
    // 300 characters of folder, one separator and 1000 of name.
    EXPECT_EQ(path.GetLength(), 1301);
    DString destination;
    JoinPathWithSuffixes(destination, std::string(400, 'a'), longName, ".tmp",
                         std::string(500, 'x'));
    EXPECT_EQ(destination.GetLength(), 400 + 1 + 1000 + 4 + 500);
}

TEST(PathText, BuildsPathsFromParts) {
    // Old content shows that the join replaces the destination rather than appending to it.
    DString destination("stale");
    JoinPathCopy(destination, "Resources", "Levels");
    EXPECT_EQ(destination, "Resources/Levels");
    JoinPathWithExtension(destination, "Resources/", "Easy", ".txt");
    EXPECT_EQ(destination, "Resources/Easy.txt");
    JoinPathWithSuffixes(destination, "", "Shot", " 01", ".tga");
    EXPECT_EQ(destination, "Shot 01.tga");

    DString path("Data/");
    // The result is the length before the cut: 5 for "Data/", then 4 for "Data", which has nothing
    // to remove.
    EXPECT_EQ(RemoveTrailingSeparator(path), 5);
    EXPECT_EQ(path, "Data");
    EXPECT_EQ(RemoveTrailingSeparator(path), 4);
    EXPECT_EQ(path, "Data");
}

// The extension starts at the last dot of the name part, so "a.b/c" has none and "archive.tar.gz"
// gives ".gz".
TEST(PathText, SplitsNamesFoldersAndExtensions) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* extension;
        const char* withTga;
    } cases[] = {
        {"C:\\dir/file.txt", "file.txt", "C:\\dir/", ".txt", "C:\\dir/file.tga"},
        {"name.txt", "name.txt", "", ".txt", "name.tga"},
        {"a.b/c", "c", "a.b/", "", "a.b/c.tga"},
        {"dir\\archive.tar.gz", "archive.tar.gz", "dir\\", ".gz", "dir\\archive.tar.tga"},
        {"Folder/", "", "Folder/", "", "Folder/.tga"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileNamePart(std::string_view(c.path)), c.name) << c.path;
        EXPECT_STREQ(GetFileExtension(c.path), c.extension) << c.path;
        DString folder(c.path);
        CutToFolder(folder);
        EXPECT_EQ(folder, c.folder) << c.path;
        DString changed(c.path);
        // Without an extension the new one is appended, so "Folder/" becomes "Folder/.tga".
        SetFileExtension(changed, ".tga");
        EXPECT_EQ(changed, c.withTga) << c.path;
    }
    // The cast selects the pointer overload, which answers null with a fixed text.
    EXPECT_STREQ(GetFileNamePart(static_cast<const char*>(nullptr)), "In Path Name Null!");
}

TEST(PathText, AContentPathStaysBelowItsFolder) {
    // Dots are refused only as a whole component, so "..Sky.tga" passes and "Resources/.." does
    // not. The last row needs its explicit length of 16: a view made from the literal alone would
    // end at the NUL and hold just "Sky.tga".
    const std::pair<std::string_view, bool> cases[] = {
        {"Resources/Backgrounds/Sky.tga", true},
        {"Resources\\Backgrounds\\Sky.tga", true},
        {"a", true},
        {"A/", true},  // a folder record of an archive
        {"Resources//Sky.tga", true},
        {"..Sky.tga", true},
        {"Sky..tga", true},
        {"Sky.", true},
        {"-Old/Sky.tga", true},
        {"", false},
        {"..", false},
        {".", false},
        {"./Sky.tga", false},
        {"Resources/./Sky.tga", false},
        {"Resources/Backgrounds/../../../../elsewhere/x.tga", false},
        {"Resources\\..\\..\\x.tga", false},
        {"Resources/..\\x.tga", false},
        {"Resources/..", false},
        {"Resources/../", false},
        {"/etc/passwd", false},
        {"\\Windows\\x.txt", false},
        {"C:x.txt", false},
        {"c:\\x.txt", false},
        {std::string_view("Sky.tga\0/../../x", 16), false},
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(IsContentPath(path), accepted) << path;
}
