/*
 * Loads a translation table from Local.txt and checks what it does to texts passed to Translate
 * and to the CLocalizedString objects registered with it. Texts the table lacks are added to it
 * and appended to the file, so many tests compare the file before and after. Errors in the table
 * are reported as fatal, and are either collected by a capture or observed in a child process that
 * exits. Table, hook and token check are shared by the process and reset after each test.
 */
#include "foundation/localization/localization.h"

#include <gtest/gtest.h>

#include "foundation/localization/localized_string.h"
#include "support/foundation/fatal_report_capture.h"
#include "support/game_folder.h"

namespace {

// Constructed before any test runs, so each Load finds them registered. The comment of g_Comma is
// part of its key, and g_Quit is missing from kTable so that loading has something to learn.
CLocalizedString g_Play("Play", "", 0);
CLocalizedString g_Comma(",", "Thousands Separator", 0);
CLocalizedString g_Quit("Quit", nullptr, 0);

// Covers the variations a table may have: keywords in either case, texts over several lines, a
// comment after [END] that belongs to the English key, words after a localized [END] that are
// ignored, and a separating line of blanks.
constexpr const char* kTable =
    "ENGLISH: Play[END]\r\n"
    "LOCALIZED: Jouer[END]\r\n"
    "\r\n"
    "english: ,[END] (Thousands Separator)\r\n"
    "localized: .[END]\r\n"
    "\r\n"
    "ENGLISH: Hello\r\n"
    "world[END]\r\n"
    "LOCALIZED: Bonjour\r\n"
    "le monde[END] ignored\r\n"
    "  \t \r\n";

// Translate changes its argument in place; this returns the result instead. With a table loaded,
// an unknown text is also appended to Local.txt, so a call can change the file.
DString Translated(const char* text, const char* comment = "", uint32_t flags = 0) {
    DString s(text);
    CLocalization::Get().Translate(s, comment, flags);
    return s;
}

// The table is the process's one: each test leaves it as the start found it, with no table, no
// pseudo-localisation and no hook.
class Localization : public testing::Test {
protected:
    void TearDown() override {
        CLocalization::Get().Clear();
        CLocalization::Get().SetTranslateHook(nullptr);
        SetLocalizationTokenCheck(true);
    }
};

std::string LocalTxt() {
    return fixtures::ReadGameFile("Local.txt").value_or("<missing>");
}

TEST_F(Localization, TranslatesEntriesAndRegisteredTexts) {
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt", kTable));
    EXPECT_EQ(g_Play.Get(), "Play");
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    EXPECT_EQ(g_Play.Get(), "Jouer");
    EXPECT_EQ(g_Comma.Get(), ".");  // found under ",[END] (Thousands Separator)"
    // Line ends inside a text are "\r\n" in the file but "\n" in the key and in the translation.
    EXPECT_EQ(Translated("Hello\nworld"), "Bonjour\nle monde");
    EXPECT_EQ(Translated("Play"), "Jouer");
    // With the comment in the key, the same English text can have a different translation for each
    // meaning.
    EXPECT_EQ(CLocalization::MakeKey(DString(","), "Thousands Separator"),
              ",[END] (Thousands Separator)");
    // Loading again starts from the English texts.
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    // The object already holds "Jouer" at this point. Looking that up instead of "Play" would find
    // no entry.
    EXPECT_EQ(g_Play.Get(), "Jouer");
}

TEST_F(Localization, UnknownTextsAreLearnedOnce) {
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt", kTable));
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    // Registered texts that the table lacks were learned while it loaded.
    const std::string loaded = LocalTxt();
    EXPECT_EQ(g_Quit.Get(), "Quit");
    // A learned text is written as its own translation, ready to be edited, and a blank line
    // closes the entry.
    EXPECT_NE(loaded.find("\r\nENGLISH: Quit[END]\r\nLOCALIZED: Quit[END]\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(Translated("Save", "Menu word"), "Save");
    // The second request finds the entry learned by the first, so the file gains it once.
    EXPECT_EQ(Translated("Save", "Menu word"), "Save");
    EXPECT_EQ(Translated("Two\nlines"), "Two\nlines");
    EXPECT_EQ(LocalTxt(), loaded +
                              "ENGLISH: Save[END] (Menu word)\r\nLOCALIZED: Save[END]\r\n\r\n"
                              "ENGLISH: Two\nlines[END]\r\nLOCALIZED: Two\nlines[END]\r\n\r\n");
    // What was appended reads back under the same keys: nothing is learned twice.
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    // Taken after the reload, so the comparison below shows only what the translations add.
    const std::string appended = LocalTxt();
    EXPECT_EQ(Translated("Save", "Menu word"), "Save");
    EXPECT_EQ(Translated("Two\nlines"), "Two\nlines");
    EXPECT_EQ(LocalTxt(), appended);
}

TEST_F(Localization, TextsThatWouldNotReadBackAreKeptOutOfTheFile) {
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt", kTable));
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    const std::string before = LocalTxt();
    // Each text would be misread from the file: [END] would cut it short, an open bracket is a
    // token error, a line starting with a keyword in any case looks like a new entry, and a
    // carriage return is part of the file's line ends.
    const char* texts[] = {"Level [END] of days", "Score %d[unclosed", "a\nENGLISH: b",
                           "a\nlocalized: b", "carriage\rreturn"};
    for (const char* text : texts) {
        EXPECT_EQ(Translated(text), text);
        EXPECT_EQ(Translated(text), text);  // known now, for the rest of the run
    }
    // The comment stands on the ENGLISH line too, so an [END] in it keeps the whole entry out.
    EXPECT_EQ(Translated("Fine", "bad [END] comment"), "Fine");
    EXPECT_EQ(LocalTxt(), before);
    // Declared before the load: a file that had taken in one of these texts would now produce a
    // report.
    fixtures::FatalReportCapture capture;
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Localization, AMissingTokenEndsTheProgramAfterItsReport) {
    // Only the first pair is wrong. In "100% sure" the per cent sign is followed by a space, which
    // makes no token.
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt",
                                        "ENGLISH: %d points[END]\nLOCALIZED: points[END]\n\n"
                                        "ENGLISH: 100% sure[END]\nLOCALIZED: sure[END]\n"));
    // The load runs in a child process, so its exit with 255 does not end the tests. The expected
    // text is a regular expression, hence the escaped full stops, and the line named is that of
    // the LOCALIZED text.
    EXPECT_EXIT(CLocalization::Get().Load("Local.txt", false), testing::ExitedWithCode(255),
                "at line 2\\.  Bad Localization\\.  Localized version of the string is missing "
                "the \"%d\" token  The problem occured in the line with english text of "
                "\"%d points\"");
}

TEST_F(Localization, MisplacedLinesAreEachReportedBeforeTheEnd) {
    // Three errors in turn: a line outside any entry, an ENGLISH line while the text "One" still
    // lacks its [END], and a line where LOCALIZED is due. Loading has to go on after each to reach
    // the next.
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt",
                                        "stray\n"
                                        "ENGLISH: One\nENGLISH: Two[END]\nLOCALIZED: x[END]\n"
                                        "ENGLISH: Three[END]\nnot localized\n"));
    // Each report goes to stderr as it is shown; the program ends after the last.
    EXPECT_EXIT(CLocalization::Get().Load("Local.txt", false), testing::ExitedWithCode(255),
                "line starting with \"ENGLISH: \" but instead found \"stray\".*"
                "Found the begining of a new line before the previous line.*"
                "starting with \"LOCALIZED: \" but instead found \"not localized\"");
}

TEST_F(Localization, TokenCheckFindsMissingTokensOnly) {
    fixtures::FatalReportCapture capture;
    CLocalization& table = CLocalization::Get();
    // Of the English text, "% s" and "%." are no tokens and %x is present in the translation. That
    // leaves %d, %% and %s[Name], reported one by one in that order.
    table.CheckTokens(-1, DString("100% sure, 5%. %d%% of %s[Name] %x"), DString("%x"));
    ASSERT_EQ(capture.Reports().size(), 3u);
    EXPECT_EQ(capture.Reports()[0].title, "Error in localization text");
    EXPECT_EQ(capture.Reports()[0].text,
              "Error in localization text at line -1.  Bad Localization.  Localized version of "
              "the string is missing the \"%d\" token  The problem occured in the line with "
              "english text of \"100% sure, 5%. %d%% of %s[Name] %x\"");
    EXPECT_NE(capture.Reports()[1].text.find("missing the \"%%\" token"), std::string::npos);
    EXPECT_NE(capture.Reports()[2].text.find("missing the \"%s[Name]\" token"), std::string::npos);
    // A token at the very end of the text is read no further than the end.
    table.CheckTokens(-1, DString("Score %score%"), DString("Score %score%"));
    ASSERT_EQ(capture.Reports().size(), 3u);
    // Both texts are equal, so no token is missing; the unclosed bracket alone causes the report.
    table.CheckTokens(-1, DString("%s[broken"), DString("%s[broken"));
    ASSERT_EQ(capture.Reports().size(), 4u);
    EXPECT_NE(capture.Reports()[3].text.find("No closing ]"), std::string::npos);
    SetLocalizationTokenCheck(false);
    table.CheckTokens(-1, DString("%d"), DString(""));
    EXPECT_EQ(capture.Reports().size(), 4u);
    SetLocalizationTokenCheck(true);
}

TEST_F(Localization, PseudoLocalisingMarksAllButTokens) {
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt", kTable));
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", true));
    EXPECT_TRUE(IsPseudoLocalising());
    const DString marked = Translated("Go %d<BR>now %s[Name]");
    // Each plain character gets a mark in front. A token or <BR> gets one before it and none
    // inside, so it can still be recognised when the text is formatted or drawn.
    EXPECT_EQ(marked, "\x01G\x01o\x01 \x01%d\x01<BR>\x01n\x01o\x01w\x01 \x01%s[Name]");
    EXPECT_TRUE(IsPseudoLocalisedText(marked));
    EXPECT_FALSE(IsPseudoLocalisedText(Translated("Go", "", 1)));  // flags keep it plain
    // The literal is split because a hex escape takes in as many hex digits as follow: "\x01e"
    // would be the single character 0x1E.
    EXPECT_EQ(g_Play.Get(),
              "\x01J\x01o\x01u\x01"
              "e\x01r");
}

TEST_F(Localization, WithoutAFileTextsStayEnglishAndNothingIsLearned) {
    // The failed load also leaves pseudo-localisation off, although it was asked for.
    EXPECT_FALSE(CLocalization::Get().Load("Local.txt", true));
    EXPECT_FALSE(CLocalization::Get().HasTable());
    EXPECT_FALSE(IsPseudoLocalising());
    EXPECT_EQ(g_Play.Get(), "Play");
    EXPECT_EQ(Translated("Anything"), "Anything");
    // Translating an unknown text without a table must not create the file.
    EXPECT_FALSE(fixtures::ReadGameFile("Local.txt").has_value());
}

TEST_F(Localization, ClearingGivesBackTheEnglishTextsUnmarked) {
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt", kTable));
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", true));
    ASSERT_TRUE(IsPseudoLocalising());
    CLocalization::Get().Clear();
    EXPECT_FALSE(CLocalization::Get().HasTable());
    EXPECT_FALSE(IsPseudoLocalising());
    EXPECT_EQ(g_Play.Get(), "Play");
    EXPECT_EQ(g_Comma.Get(), ",");
    EXPECT_EQ(Translated("Anything"), "Anything");
}

TEST_F(Localization, TheHookSeesEveryTranslation) {
    ASSERT_TRUE(fixtures::WriteGameFile("Local.txt", kTable));
    ASSERT_TRUE(CLocalization::Get().Load("Local.txt", false));
    // The hook runs after the lookup: "Jouer!" shows that it was given the translation and not the
    // English text.
    CLocalization::Get().SetTranslateHook([](DString& text) { text += "!"; });
    EXPECT_EQ(Translated("Play"), "Jouer!");
    CLocalization::Get().SetTranslateHook(nullptr);
}

}  // namespace
