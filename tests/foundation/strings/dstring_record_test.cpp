/*
 * Checks the record behind a DString: who shares it, when a write makes a private copy, and how
 * capacity, length and character width change. Copies share one counted record until one of them
 * is written. Text is stored either as bytes or as UTF-16 units, and comparing, case folding and
 * the hex transport form must all cope with both. The transport tests turn wide text into 8-bit
 * text and back, also from damaged input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/strings/dstring.h"
#include "support/foundation/dstring_printing.h"

namespace {

std::u16string Units(const DString& s) {
    return std::u16string(s.WideView());
}

TEST(DStringSharing, CopiesShareUntilOneIsWritten) {
    DString first("abc");
    // The spare room matters below: the private copy made by the write is expected to have the
    // same capacity as the original.
    first.Reserve(10);
    DString copy = first;
    EXPECT_TRUE(copy.SharesRecordWith(first));
    EXPECT_EQ(first.GetReferenceCount(), 2u);

    // The first write is what separates the two strings. Without that step it would change both.
    copy.SetAt(0, 'x');
    EXPECT_FALSE(copy.SharesRecordWith(first));
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(copy, "xbc");
    EXPECT_EQ(copy.GetCapacity(), first.GetCapacity());
    // The copy has let go of the old record, so the count falls back to 1.
    EXPECT_EQ(first.GetReferenceCount(), 1u);
}

TEST(DStringSharing, EveryWriterUnsharesFirst) {
    struct Case {
        const char* name;
        void (*write)(DString&);
        const char* result;
    };
    // Each entry writes to a copy while the original still shares its record. The "trim" case
    // finds nothing to trim, and the original must hold even then. The "widen" case has no
    // expected text because its result can't be written as an 8-bit literal, so there just the
    // original is checked.
    const Case cases[] = {
        {"append", [](DString& s) { s += "!"; }, "Hello!"},
        {"truncate", [](DString& s) { s.Truncate(2); }, "He"},
        {"clear", [](DString& s) { s.Clear(); }, ""},
        {"upper", [](DString& s) { s.MakeUpper(); }, "HELLO"},
        {"trim", [](DString& s) { s.TrimLeft(); }, "Hello"},
        {"replace", [](DString& s) { s.ReplaceAll("l", DString("L")); }, "HeLLo"},
        {"format", [](DString& s) { s.Format("%s", ""); }, ""},
        {"keep", [](DString& s) { s.KeepOnlyChars("lo"); }, "llo"},
        {"buffer", [](DString& s) { s.GetBuffer(0)[0] = 'J'; }, "Jello"},
        {"widen", [](DString& s) { s.SetAt(0, u'\u263A'); }, nullptr},
    };
    for (const Case& c : cases) {
        DString first("Hello");
        DString copy = first;
        c.write(copy);
        EXPECT_EQ(first, "Hello") << c.name;
        if (c.result != nullptr) {
            EXPECT_EQ(copy, c.result) << c.name;
        }
    }
}

TEST(DStringSharing, NullEmptyAndDefaultAreAllEmptyButOnlyNullShares) {
    const DString byDefault;
    const DString fromNull(static_cast<const char*>(nullptr));
    // An empty literal gets a record of its own with capacity 0, while null takes the shared one
    // of a default string. Both compare equal, so emptiness must not be tested by comparing
    // records.
    const DString fromEmpty("");
    for (const DString* s : {&byDefault, &fromNull, &fromEmpty}) {
        EXPECT_EQ(s->GetLength(), 0);
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(*s, byDefault);
    }
    EXPECT_TRUE(fromNull.SharesRecordWith(byDefault));
    EXPECT_FALSE(fromEmpty.SharesRecordWith(byDefault));
    EXPECT_EQ(fromEmpty.GetCapacity(), 0);
}

TEST(DStringSharing, MovedFromStringsAreEmptyAndUsable) {
    DString source("text");
    DString target(std::move(source));
    EXPECT_EQ(target, "text");
    EXPECT_TRUE(source.IsEmpty());  // NOLINT: the moved-from state is defined
    // A moved-from string can be written to again like a new one.
    source += "again";
    EXPECT_EQ(source, "again");
    target = std::move(source);
    EXPECT_EQ(target, "again");
    // The source must not receive "text", as it would if assignment merely swapped the two.
    EXPECT_TRUE(source.IsEmpty());  // NOLINT: not the target's old text
}

TEST(DStringSharing, ReserveUnsharesOnlyWhenTooSmall) {
    DString a("abc");
    a.Reserve(8);
    DString b = a;
    b.Reserve(8);
    // Capacity 8 is already there, so reserving 8 leaves the record shared. Asking for 9 needs a
    // new record, and that ends the sharing.
    EXPECT_TRUE(b.SharesRecordWith(a));
    b.Reserve(9);
    EXPECT_FALSE(b.SharesRecordWith(a));
    EXPECT_EQ(b.GetCapacity(), 9);
    EXPECT_EQ(b, "abc");
}

TEST(DStringRecord, TruncationKeepsTheCapacityAndCompactDropsIt) {
    DString s("abcdef");
    s.Truncate(2);
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_EQ(s.GetCapacity(), 6);
    // Six characters of room less the two in use.
    EXPECT_EQ(s.GetSpareCapacity(), 4);
    EXPECT_TRUE(s.HasSpareCapacity());
    s.Compact();
    EXPECT_EQ(s.GetCapacity(), 2);
    EXPECT_EQ(s, "ab");
}

TEST(DStringRecord, ABufferWrittenByTheCallerIsRecounted) {
    DString s;
    char* buffer = s.GetBuffer(16);
    std::strcpy(buffer, "written");
    // Writing through the buffer does not update the stored length. A length of -1 makes the
    // string count up to the zero byte, which gives 7.
    s.Truncate(-1);
    EXPECT_EQ(s.GetLength(), 7);
    EXPECT_EQ(s, "written");
    EXPECT_EQ(DString().GetBufferForOverwrite(0), nullptr);
}

TEST(DStringRecord, ConstructorsCopyWhatTheyAreGiven) {
    EXPECT_EQ(DString("abcdef", 3), "abc");
    EXPECT_EQ(DString("ab\0cd", 5).GetLength(), 2);  // copying stops at a zero byte
    // A count of 0 means no characters, not "measure the text".
    EXPECT_EQ(DString("abc", 0).GetLength(), 0);
    EXPECT_EQ(DString("abc", 3, "de", 2), "abcde");
    EXPECT_EQ(DString(u'-', 3), "---");
    // The view covers four characters and has no zero byte behind them, so its length has to be
    // respected.
    EXPECT_EQ(DString(std::string_view("view text", 4)), "view");
    EXPECT_EQ(DString(std::string("std")), "std");
    const DString wide(u"abc");
    EXPECT_TRUE(wide.IsWide());  // even though every unit fits 8 bits
    EXPECT_EQ(Units(wide), u"abc");
    EXPECT_EQ(Units(DString(u"abcdef", 2)), u"ab");
}

TEST(DStringWidth, StoringAUnitAbove255WidensAndNarrowMarksIt) {
    DString s("abc");
    s.SetAt(0, u'\u263A');
    ASSERT_TRUE(s.IsWide());
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetAt(0), u'\u263A');
    // Three units of two bytes each, and two more bytes for the terminator in the next check.
    EXPECT_EQ(s.GetByteLength(), 6);
    EXPECT_EQ(s.GetByteSizeWithTerminator(), 8);
    EXPECT_FALSE(s.FitsIn8Bit());

    DString narrowed = s;
    // Narrowing can't keep U+263A and puts "*" in its place. The low-byte variant keeps the lower
    // half instead, which is 0x3A.
    narrowed.Narrow();
    EXPECT_FALSE(narrowed.IsWide());
    EXPECT_EQ(narrowed, "*bc");
    DString lowBytes = s;
    lowBytes.NarrowLowBytes();
    EXPECT_EQ(lowBytes.GetByteAt(0), 0x3A);
}

TEST(DStringWidth, WideningKeepsEveryByteAsItsCode) {
    DString s("\xE9t\xE9");
    // Bytes widen as unsigned codes, E9 to 00E9. That keeps every unit below 256, so narrowing
    // restores the same bytes.
    s.Widen();
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(Units(s), u"\u00E9t\u00E9");
    EXPECT_TRUE(s.FitsIn8Bit());
    s.Narrow();
    EXPECT_EQ(s, "\xE9t\xE9");
}

TEST(DStringAccess, CharactersReadAsUnsignedCodes) {
    const DString s("a\xFF");
    // A plain signed char would give -1 here.
    EXPECT_EQ(s.GetAt(1), 0xFF);
    // Index 2 is the first one past the text, and like a negative index it reads as 0.
    EXPECT_EQ(s.GetAtChecked(2), 0);
    EXPECT_EQ(s.GetAtChecked(-1), 0);
    EXPECT_EQ(DString().GetAt(5), 0);
    // Looking ahead past the last character reads nothing beyond the text.
    EXPECT_EQ(s.GetAtOrZero(1), 0xFF);
    for (int past : {2, 3, 40})
        EXPECT_EQ(s.GetAtOrZero(past), 0) << past;
    EXPECT_EQ(s.View(), "a\xFF");
}

TEST(DStringCompare, EmptySortsFirstAndWidthsCompareByCode) {
    const DString empty;
    const DString a("a");
    EXPECT_LT(empty.Compare(a), 0);
    EXPECT_GT(a.Compare(empty), 0);
    // Null compares like empty text.
    EXPECT_EQ(empty.Compare(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(DString("abc").Compare("abd"), -1);
    EXPECT_EQ(DString("\xE9").Compare("e"), 1);  // bytes compare unsigned

    const DString wide(u"abc");
    EXPECT_EQ(wide.Compare("abc"), 0);
    EXPECT_EQ(wide.Compare(DString("abc")), 0);
    // The 8-bit comparison above gives -1 or 1, but with a wide string the difference of the two
    // units comes back. Callers should rely on the sign alone.
    EXPECT_EQ(DString(u"abd").Compare("abc"), 'd' - 'c');
    // When one text is the beginning of the other, the shorter sorts first, also across widths.
    EXPECT_LT(DString("ab").Compare(DString(u"abc")), 0);

    EXPECT_EQ(DString("abcX").CompareN("abcY", 3), 0);
    // The count of 4 reaches the X and the Y, which the count of 3 left out.
    EXPECT_NE(DString("abcX").CompareN(DString(u"abcY"), 4), 0);
}

TEST(DStringCompare, ModernOperatorsAgreeWithCompare) {
    const DString s("beta");
    EXPECT_TRUE(s == "beta");
    EXPECT_TRUE("beta" == s);
    EXPECT_TRUE(s == std::string_view("beta"));
    EXPECT_TRUE(s != "Beta");
    EXPECT_TRUE(DString("alpha") < s);
    EXPECT_TRUE(DString(u"gamma") > s);
}

TEST(DStringCompareNoCase, FoldsByTheWidthsThatTakePart) {
    EXPECT_EQ(DString("abc").CompareNoCase("ABC"), 0);
    EXPECT_EQ(DString(u"abc").CompareNoCase("ABC"), 0);
    EXPECT_EQ(DString("Strasse").CompareNoCaseN("STRAX", 4), 0);
    // With no characters to compare, any two texts are equal.
    EXPECT_EQ(DString("abc").CompareNoCaseN("xyz", 0), 0);

    // "_" lies between "Z" and "a": folded to lower case it sorts before letters, folded to
    // upper case after them.
    EXPECT_LT(DString("_").CompareNoCase("A"), 0);
    // The codes are 90 for "Z", 95 for "_" and 97 for "a". One wide string is enough to fold to
    // upper case, where 95 lies above the 65 of "A".
    EXPECT_GT(DString(u"_").CompareNoCase("A"), 0);
    // The counted form folds to upper case even for two 8-bit strings, so it orders "_"
    // differently from the uncounted one. A list sorted with one must not be searched with the
    // other.
    EXPECT_GT(DString("_").CompareNoCaseN("A", 1), 0);
}

TEST(DStringCompareNoCase, ASortAndASearchWithOneFoldingAgree) {
    for (const bool wide : {false, true}) {
        std::vector<DString> names;
        for (const char* name : {"b_x", "B", "_start", "apple", "Zed", "a_b", "AB"}) {
            DString s(name);
            if (wide)
                s.Widen();
            names.push_back(s);
        }
        // Sort and search share this comparison. A binary search finds entries reliably only if
        // the list is ordered by the same rule that the probe is compared with.
        const auto less = [](const DString& a, const DString& b) { return a.CompareNoCase(b) < 0; };
        std::sort(names.begin(), names.end(), less);
        // The probe is 8-bit: against a UTF-16 list it must fold as the list's sort did.
        for (const DString& name : names) {
            // The probe differs from the entry in case and, for the wide list, in width, yet it
            // must still be found. Names with "_" are the ones that fail if the folding differs.
            DString probe(name);
            probe.Narrow();
            probe.MakeUpper();
            EXPECT_TRUE(std::binary_search(names.begin(), names.end(), probe, less))
                << name.ToEncoded8Bit().CStr() << (wide ? " wide" : " 8-bit");
        }
    }
}

TEST(DStringTransport, EncodesOnlyWhatDoesNotFit8Bits) {
    const DString fits(u"abc");
    // The string is wide, but its units all fit 8 bits, so it is passed on as plain text without a
    // marker.
    EXPECT_FALSE(fits.ToEncoded8Bit().IsWide());
    EXPECT_EQ(fits.ToEncoded8Bit(), "abc");

    const DString plain("plain");
    // Text that is already 8-bit is returned without copying.
    EXPECT_TRUE(plain.ToEncoded8Bit().SharesRecordWith(plain));

    const DString mixed(u"\u00E9\u4E2D");
    // One unit that does not fit puts the whole text into the run, including the 00E9 that would
    // fit. Each unit is written low byte first: 00E9 as E900, 4E2D as 2D4E.
    EXPECT_EQ(mixed.ToEncoded8Bit(), "UNICODE-HEX<E9002D4E>");
}

TEST(DStringTransport, DecodingRestoresTheUnits) {
    // Surrogates are treated as two separate units and are not joined into one character, so the
    // units come back as they were stored.
    const std::u16string cases[] = {u"\u4E2D", u"\u00E9\u4E2D", u"ab\u263Acd",
                                    u"\xD83D\xDE00 surrogates stay units", u"\uFFFF\u0100"};
    for (const std::u16string& units : cases) {
        DString decoded = DString(units).ToEncoded8Bit();
        EXPECT_FALSE(decoded.IsWide());
        decoded.DecodeUnicodeHex();
        ASSERT_TRUE(decoded.IsWide());
        EXPECT_EQ(Units(decoded), units);
    }
}

TEST(DStringTransport, DecodesEveryRunInsideText) {
    // The marker is matched with its case, so the lower-case one stays as text. The digits inside
    // a run may have either case, as the next string shows.
    DString s("Name: UNICODE-HEX<2D4E> and unicode-hex<41> UNICODE-HEX<3A26>!");
    s.DecodeUnicodeHex();
    EXPECT_EQ(Units(s), u"Name: \u4E2D and unicode-hex<41> \u263A!");

    DString lower("UNICODE-HEX<e900>");
    lower.DecodeUnicodeHex();
    EXPECT_EQ(Units(lower), u"\u00E9");
}

TEST(DStringTransport, DamagedRunsDecodeToWhatTheirWholeDigitsHold) {
    // Texts from files may hold anything after the marker; each run still ends the loop.
    struct Case {
        const char* text;
        std::u16string units;
    };
    // Four digits make a unit, low byte first: 4100 is 0041, or "A". In the last case z counts on
    // from F to 35, and 35 * 16 + 35 is 595, whose low byte 0x53 is "S".
    const Case cases[] = {
        {"UNICODE-HEX<123>", u""},       // one byte is no whole unit
        {"UNICODE-HEX<41004>x", u"Ax"},  // an odd digit is dropped
        {"UNICODE-HEX<>", u""},
        {"UNICODE-HEX<zz00>", u"S"},  // letters past F are valued, not refused
    };
    for (const Case& c : cases) {
        DString s(c.text);
        s.DecodeUnicodeHex();
        // A closed run makes the string wide even if it yields no unit at all.
        EXPECT_TRUE(s.IsWide()) << c.text;
        EXPECT_EQ(Units(s), c.units) << c.text;
    }
    // A marker inside a run: the first ">" closes it, and its 16 characters give 4 units.
    DString nested("UNICODE-HEX<UNICODE-HEX<4100>>");
    nested.DecodeUnicodeHex();
    // Four units from the run, and the second ">" left over as ordinary text.
    EXPECT_EQ(nested.GetLength(), 5);
    EXPECT_EQ(nested.GetAt(4), u'>');
}

TEST(DStringTransport, AnUnclosedRunIsLeftAlone) {
    // With no ">" there is no run to decode. The text stays as it is and, unlike after a damaged
    // but closed run, also stays 8-bit.
    DString s("x UNICODE-HEX<2D4E");
    s.DecodeUnicodeHex();
    EXPECT_FALSE(s.IsWide());
    EXPECT_EQ(s, "x UNICODE-HEX<2D4E");
}

}  // namespace
