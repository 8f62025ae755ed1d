/*
 * Exercises the editing side of DString: cutting, assigning, appending, replacing, searching,
 * number and path building, hex text and arrays. Two concerns run through the tests. One is the
 * record behind a string, which may be shared, reused in place or replaced by a larger one, also
 * while an argument still points into it. The other is the width of the text, 8-bit or UTF-16,
 * which an edit may change.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings/dstring.h"
#include "support/foundation/dstring_printing.h"

namespace {

// Returns a copy of the UTF-16 units, so that wide results can be compared with u"" literals.
std::u16string Units(const DString& s) {
    return std::u16string(s.WideView());
}

TEST(DStringSubstrings, ClipAndShareAsTheirLimitsSay) {
    const DString s("abcdef");
    struct Case {
        int start;
        int count;
        const char* result;
    };
    // Limits are clipped and never fail here: {4, 10} gives the two characters that are left, and
    // a count of -1 runs to the end. A start past the end or below zero gives empty text, so {-1,
    // 2} is not shortened to "a".
    const Case cases[] = {{0, 6, "abcdef"}, {2, 2, "cd"}, {4, 10, "ef"},    {6, 1, ""},
                          {7, 1, ""},       {0, 0, ""},   {1, -1, "bcdef"}, {-1, 2, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(s.Mid(c.start, c.count), c.result) << c.start << "," << c.count;

    // A cut that covers the whole text hands out the same record instead of a copy. Right(9) of
    // six characters counts as whole too.
    EXPECT_TRUE(s.Mid(0).SharesRecordWith(s));
    EXPECT_TRUE(s.Mid(0, 6).SharesRecordWith(s));
    EXPECT_TRUE(s.Left(6).SharesRecordWith(s));
    EXPECT_TRUE(s.Left(-1).SharesRecordWith(s));
    EXPECT_TRUE(s.Right(9).SharesRecordWith(s));
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Right(2), "ef");
    // An empty result takes the record of a default string, so it needs no record of its own.
    EXPECT_TRUE(s.Left(0).SharesRecordWith(DString()));

    const DString wide(u"\u4E2Dxy");
    EXPECT_EQ(Units(wide.Mid(1)), u"xy");
    EXPECT_TRUE(wide.Mid(1).IsWide());
    EXPECT_TRUE(wide.Mid(3).SharesRecordWith(DString()));
}

TEST(DStringSubstrings, OutStringsMayBeTheSourceItself) {
    DString s("abcdef");
    // Source and target are one object, so the piece must be taken before the old text is given
    // up.
    s.Mid(s, 2, 3);
    EXPECT_EQ(s, "cde");
    s.Right(s, 1);
    EXPECT_EQ(s, "e");

    DString before("key=value");
    // A null target means that part is not wanted. The head may still go back into the string
    // being split.
    before.SplitAtChar('=', &before, nullptr);
    EXPECT_EQ(before, "key");
    DString head, tail;
    DString("no separator").SplitAtChar('=', &head, &tail);
    // Without a separator the whole text is the head and the tail is empty.
    EXPECT_EQ(head, "no separator");
    EXPECT_TRUE(tail.IsEmpty());
}

TEST(DStringAssign, ReusesAUniqueRecordAndDropsUtf16) {
    DString s("a long first text");
    const int capacity = s.GetCapacity();
    s = "short";
    EXPECT_EQ(s, "short");
    // The new text fits and nobody else holds the record, so the larger capacity is kept.
    EXPECT_EQ(s.GetCapacity(), capacity);

    DString wide(u"wide");
    wide = "narrow";
    EXPECT_FALSE(wide.IsWide());
    // Seven characters are offered, but copying ends at the zero byte after "abc".
    wide.AssignChars("abc\0def", 7);
    EXPECT_EQ(wide, "abc");
    wide.Assign(u"\u4E2D");
    EXPECT_TRUE(wide.IsWide());

    // Text from inside the record itself.
    DString self("prefix-rest");
    // Seven skips "prefix-". Source and target overlap in one record here, so clearing the record
    // before copying would lose "rest".
    self = self.CStr() + 7;
    EXPECT_EQ(self, "rest");
}

TEST(DStringAppend, GrowsToExactlyWhatIsNeededAndWritesInPlaceWhenItCan) {
    DString s("ab");
    s += "cd";
    EXPECT_EQ(s, "abcd");
    // Growth leaves no slack: two plus two characters give a capacity of exactly 4. Callers that
    // append often gain from reserving first.
    EXPECT_EQ(s.GetCapacity(), 4);
    s.Reserve(10);
    // "abcd" plus "e" plus "-12" makes 8 characters, within the 10 reserved, so the address must
    // not change.
    const char* record = s.CStr();
    s.AppendChar('e');
    s.AppendInt(-12);
    EXPECT_EQ(s.CStr(), record);
    EXPECT_EQ(s, "abcde-12");
    s += static_cast<const char*>(nullptr);
    EXPECT_EQ(s, "abcde-12");
}

TEST(DStringAppend, NumbersAreWrittenWithoutTheLocale) {
    DString s;
    s.AppendUInt(4000000000u);
    s.AppendChar(' ');
    s.AppendFloat(1.5);
    s.AppendChar(' ');
    // The smallest int has no positive counterpart, so its digits can't be found by simply
    // negating it.
    s.AppendInt(INT32_MIN);
    EXPECT_EQ(s, "4000000000 1.500000 -2147483648");
}

TEST(DStringAppend, WidthFollowsWhatIsAppended) {
    DString s("ab");
    // What counts is the value of the units and not the type they arrive in: "cd" fits 8 bits and
    // leaves the string narrow, while U+4E2D forces it wide.
    s.AppendWideChars(u"cd", 2);
    EXPECT_FALSE(s.IsWide());
    s.AppendWideChar(u'\u4E2D');
    EXPECT_TRUE(s.IsWide());
    // The byte must become unit 00E9. Sign extension of a char would turn it into FFE9.
    s.AppendChars("\xE9", 1);
    EXPECT_EQ(Units(s), u"abcd\u4E2D\u00E9");

    DString narrow("x");
    narrow += DString(u"\u263A");
    EXPECT_TRUE(narrow.IsWide());
    EXPECT_EQ(Units(narrow), u"x\u263A");

    DString repeated("=");
    repeated.AppendRepeated(u'\u2500', 2);
    EXPECT_EQ(Units(repeated), u"=\u2500\u2500");
    // The number limits how much of the text is taken, so 2 appends "ab" and does not repeat
    // "abc".
    repeated.AppendN(DString("abc"), 2);
    EXPECT_EQ(Units(repeated), u"=\u2500\u2500ab");
}

TEST(DStringAppend, TextFromItsOwnRecordSurvivesTheGrowth) {
    DString s("abc");
    // Growing replaces the record that the argument lives in, so the old text has to stay readable
    // until it is copied.
    s.Append(s);
    EXPECT_EQ(s, "abcabc");
    s.AppendChars(s.CStr() + 1, 2);
    EXPECT_EQ(s, "abcabcbc");
    s += s.CStr();
    EXPECT_EQ(s, "abcabcbcabcabcbc");
}

TEST(DStringAppend, SeparatorsGoOnlyBetweenTwoTexts) {
    struct Case {
        const char* start;
        const char* text;
        const char* result;
    };
    // The separator appears in just one of the four cases, where both the start and the text are
    // non-empty.
    const Case cases[] = {{"", "b", "b"}, {"a", "b", "a, b"}, {"a", "", "a"}, {"", "", ""}};
    for (const Case& c : cases) {
        DString s(c.start);
        s.AppendWithSeparator(", ", c.text);
        EXPECT_EQ(s, c.result) << c.start << "|" << c.text;
        DString d(c.start);
        d.AppendWithSeparator(DString(", "), DString(c.text));
        EXPECT_EQ(d, c.result);
    }
}

TEST(DStringReplace, ReplacingSkipsTheInsertedText) {
    DString s("aaa");
    // The search goes on behind the inserted text. If it looked at "aa" again, it would find new
    // matches without end.
    EXPECT_EQ(s.ReplaceAll("a", DString("aa")), 3);
    EXPECT_EQ(s, "aaaaaa");

    DString noCase("Path/PATH/path");
    // Starting at 1 passes over the "Path" at 0, which leaves the matches at 5 and 10.
    EXPECT_EQ(noCase.ReplaceAllNoCase("path", DString("x"), 1), 2);
    EXPECT_EQ(noCase, "Path/x/x");

    DString first("one two one");
    // The match at 0 lies before the start of 1, so the later "one" is replaced.
    EXPECT_TRUE(first.ReplaceFirst("one", "1", 1));
    EXPECT_EQ(first, "one two 1");
    EXPECT_FALSE(first.ReplaceFirst("three", "3"));

    // An empty pattern would match forever.
    DString empty("abc");
    EXPECT_EQ(empty.ReplaceAll("", DString("x")), 0);
    EXPECT_FALSE(empty.ReplaceFirst("", "x"));
    EXPECT_EQ(empty, "abc");
}

TEST(DStringReplace, RangesInsertionsAndRemovals) {
    DString s("hello world");
    s.ReplaceRange(0, 5, DString("goodbye"));
    EXPECT_EQ(s, "goodbye world");
    // Position 7 is the space, and the six characters from there are " world".
    s.RemoveRange(7, 6);
    EXPECT_EQ(s, "goodbye");
    s.Insert(0, DString("say "));
    EXPECT_EQ(s, "say goodbye");
    EXPECT_EQ(s.InsertAt(3, ","), 1);
    EXPECT_EQ(s, "say, goodbye");
    s.InsertCharAt(0, u'\u263A');
    EXPECT_EQ(Units(s), u"\u263Asay, goodbye");
    // A count beyond the end is cut down to what is there.
    s.RemoveRange(0, 100);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(DStringReplace, PrefixesAndSuffixesIgnoreCase) {
    DString name("notes.txt");
    EXPECT_TRUE(name.StripSuffix(".TXT"));
    EXPECT_EQ(name, "notes");
    DString shorter("txt");
    // Three characters can't end in a suffix of four. The length has to be compared before the
    // text, or the check would begin in front of the string.
    EXPECT_FALSE(shorter.StripSuffix(".TXT"));
    EXPECT_FALSE(shorter.StripSuffix(""));
    DString path("DATA/Frames");
    path.StripPrefix("data/");
    EXPECT_EQ(path, "Frames");
    path.StripPrefix(DString("x"));
    EXPECT_EQ(path, "Frames");
}

TEST(DStringEdit, CharacterClassesAndCase) {
    DString s(" \t Mixed Case_9 \r\n");
    DString trimmed = s;
    trimmed.TrimRight();
    EXPECT_EQ(trimmed, " \t Mixed Case_9");
    trimmed.TrimLeft();
    EXPECT_EQ(trimmed, "Mixed Case_9");
    DString upper = trimmed;
    upper.MakeUpper();
    EXPECT_EQ(upper, "MIXED CASE_9");
    EXPECT_TRUE(upper.IsUpperCase());
    EXPECT_FALSE(trimmed.IsUpperCase());
    upper.MakeLower();
    EXPECT_EQ(upper, "mixed case_9");
    upper.CapitalizeFirst();
    EXPECT_EQ(upper, "Mixed case_9");
    EXPECT_TRUE(upper.StartsWithUpper());
    upper.ReplaceChar(' ', '-');
    EXPECT_EQ(upper, "Mixed-case_9");
    // The listed characters stay in their order with repeats: "Mixed-case_9" keeps i, e, a and e.
    upper.KeepOnlyChars("aeiou");
    EXPECT_EQ(upper, "ieae");

    DString spaced("a b\tc\r\nd");
    spaced.RemoveWhitespace();
    EXPECT_EQ(spaced, "abcd");
    EXPECT_TRUE(DString(" \t").IsAllWhitespace());
    // Empty text counts as all whitespace, since it has no character that says otherwise.
    EXPECT_TRUE(DString().IsAllWhitespace());
    EXPECT_TRUE(DString(" x").HasNonWhitespace());
    EXPECT_EQ(DString("\t\t x").CountLeadingWhitespace(), 3);
    EXPECT_TRUE(DString("a b").IsWhitespaceAt(1));
    // Index 3 is one past the last character and is answered with false.
    EXPECT_FALSE(DString("a b").IsWhitespaceAt(3));

    DString wide(u"  \u4E2D  ");
    wide.TrimRight();
    wide.TrimLeft();
    EXPECT_EQ(Units(wide), u"\u4E2D");
}

TEST(DStringSearch, FindsForwardBackwardAndWithoutCase) {
    const DString s("ab/cd/ef");
    // False as the last argument searches backwards, with the start itself included: from 5 the
    // slash at 5 is found, from 4 the one at 2.
    EXPECT_EQ(s.FindChar('/', 5, false), 5);
    EXPECT_EQ(s.FindChar('/', 4, false), 2);
    EXPECT_EQ(s.FindChar('/', 3), 5);
    EXPECT_EQ(s.FindChar('/', 8), -1);
    EXPECT_EQ(s.CountChar('/'), 2);
    EXPECT_EQ(DString("a\nb\nc").CountLines(), 3);
    EXPECT_EQ(DString("a\nb\nc").CountLines(2), 2);

    const DString text("Hello World, hello");
    EXPECT_EQ(text.Find("hello"), 13);
    EXPECT_EQ(text.FindNoCase("HELLO", 1), 13);
    EXPECT_EQ(text.FindNoCase(DString(u"world")), 6);
    EXPECT_EQ(DString(u"x\u4E2Dyz").Find("yz"), 2);
    EXPECT_EQ(text.Find("o", 30), -1);
    EXPECT_EQ(text.Find(static_cast<const char*>(nullptr)), -1);
}

TEST(DStringNumbers, ParseAndPrintWithoutTheLocale) {
    // Leading blanks and a sign are accepted, digits are read up to the first other character, and
    // text without digits gives 0.
    const std::pair<const char*, int> ints[] = {
        {"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"x1", 0}, {"", 0}};
    for (auto [text, value] : ints) {
        EXPECT_EQ(DString(text).ToInt(), value) << text;
        DString wide(text);
        // The same text is parsed again as UTF-16, and both widths must agree.
        wide.Widen();
        EXPECT_EQ(wide.ToInt(), value) << text;
    }
    // The comma in "3,5" ends the number at 3.0 even where a locale uses it as the decimal point.
    const std::pair<const char*, double> floats[] = {
        {"1.5", 1.5}, {" -2.25e2", -225.0}, {"3,5", 3.0}, {"abc", 0.0}, {"+.5", 0.5}};
    for (auto [text, value] : floats) {
        EXPECT_DOUBLE_EQ(DString(text).ToFloat(), value) << text;
        DString wide(text);
        wide.Widen();
        EXPECT_DOUBLE_EQ(wide.ToFloat(), value) << text;
    }

    DString number(u"wide");
    number.SetFromInt(-255);
    EXPECT_FALSE(number.IsWide());
    EXPECT_EQ(number, "-255");
    // In base 16 the value prints as its 32-bit pattern, so -1 becomes eight f digits and no minus
    // sign.
    number.SetFromInt(-1, 16);
    EXPECT_EQ(number, "ffffffff");
    number.SetFromInt(5, 2);
    EXPECT_EQ(number, "101");
}

TEST(DStringPaths, JoinWithOneSlash) {
    struct Case {
        const char* a;
        const char* b;
        const char* result;
    };
    // An empty or null first part adds no slash, so the result does not turn into a path from the
    // root. A null second part still leaves the slash behind the first.
    const Case cases[] = {{"Data", "x.txt", "Data/x.txt"},
                          {"Data/", "x.txt", "Data/x.txt"},
                          {"", "x.txt", "x.txt"},
                          {nullptr, "x.txt", "x.txt"},
                          {"Data", nullptr, "Data/"}};
    for (const Case& c : cases) {
        DString s;
        s.SetPath(c.a, c.b);
        EXPECT_EQ(s, c.result) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    }
    DString three;
    // The third part is joined without a slash, as an extension.
    three.SetPath3("Resources", "Levels/One", ".Level");
    EXPECT_EQ(three, "Resources/Levels/One.Level");

    DString self("Data");
    // The first argument points into the string that is being rewritten.
    self.SetPath(self.CStr(), "Sub");
    EXPECT_EQ(self, "Data/Sub");
    self.AppendPath("file.txt");
    self.AppendPath(static_cast<const char*>(nullptr));
    EXPECT_EQ(self, "Data/Sub/file.txt/");
}

TEST(DStringPaths, SplitAtTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The last separator decides, whichever kind it is: "a\b/c.txt" splits at the slash and keeps
    // the backslash in the folder.
    const Case cases[] = {
        {"a\\b/c.txt", "a\\b", "c.txt"}, {"c.txt", "", "c.txt"}, {"dir/", "dir", ""}};
    for (const Case& c : cases) {
        // The old texts show that both results are overwritten, also when a part comes out empty.
        DString folder("stale"), name("stale");
        SplitPath(DString(c.path), &folder, &name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
    DString path("a/b");
    path.SplitPath(nullptr, &path);
    EXPECT_EQ(path, "b");
}

TEST(DStringPaths, SourceFoldersCarryADash) {
    struct Case {
        const char* root;
        const char* asset;
        const char* extension;
        const char* result;
    };
    // The dash goes before the last part of the asset name, so "Frames/Hero" becomes
    // "Frames/-Hero". A null extension adds nothing.
    const Case cases[] = {
        {"Data", "Frames/Hero", nullptr, "Data/Frames/-Hero/Properties.txt"},
        {"Data/", "Hero", nullptr, "Data/-Hero/Properties.txt"},
        {"", "Hero", ".bak", "-Hero/Properties.txt.bak"},
    };
    for (const Case& c : cases) {
        DString s;
        s.BuildSourceFolderPath(c.root, DString(c.asset), "Properties.txt", c.extension);
        EXPECT_EQ(s, c.result) << c.asset;
    }
}

TEST(DStringHex, RoundTripsBytes) {
    const uint8_t bytes[] = {0x0A, 0xFF, 0x00, 0x7C};
    DString s(u"wide");
    s.SetHex(bytes, 4);
    EXPECT_FALSE(s.IsWide());
    EXPECT_EQ(s, "0AFF007C");
    uint8_t decoded[4] = {};
    DString("0aff007c").DecodeHexTo(decoded, 4);
    EXPECT_EQ(std::memcmp(decoded, bytes, 4), 0);
    uint8_t bounded[2] = {1, 1};
    // The limit counts decoded bytes: the text holds four, one is written and the second element
    // keeps its 1.
    s.DecodeHexTo(bounded, 1);
    EXPECT_EQ(bounded[0], 0x0A);
    EXPECT_EQ(bounded[1], 1);
}

TEST(DStringArrays, CountPrefixedBlocksAndOverlappingMoves) {
    DString* names = NewDStringArray(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(names[i].IsEmpty());
    const DString kept("kept");
    for (int i = 0; i < 4; ++i)
        names[i] = DString(std::string(1, char('a' + i)));
    names[3] = kept;
    // The array element and the local string hold the same record, which makes two references.
    EXPECT_EQ(kept.GetReferenceCount(), 2u);

    // Closing a gap moves forwards, opening one backwards; both keep every string.
    MoveDStrings(names, names + 1, 3);
    EXPECT_EQ(names[0], "b");
    EXPECT_EQ(names[2], "kept");
    // Target and source overlap, so copying from the front would overwrite names[1] before it had
    // been moved on.
    MoveDStrings(names + 1, names, 3);
    EXPECT_EQ(names[1], "b");
    EXPECT_EQ(names[3], "kept");
    // Deleting the array gives up the reference held by each element, which the count of 1 then
    // shows.
    DeleteDStringArray(names);
    EXPECT_EQ(kept.GetReferenceCount(), 1u);
    DeleteDStringArray(nullptr);
}

}  // namespace
