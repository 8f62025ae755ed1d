/*
 * Checks how tokens, text values and integers are read from the one command line that the process
 * stores. The tests store a line and then query it, so an answer depends on the last
 * StoreCommandLine call before it. A failed lookup must leave the caller's value or fallback
 * standing.
 */
#include "foundation/system/command_line.h"

#include <gtest/gtest.h>

#include "foundation/strings/dstring.h"

namespace {

// The stored line is the process's one: each test leaves it empty, as the start has it.
class CommandLine : public testing::Test {
protected:
    void TearDown() override { StoreCommandLine(""); }
};

TEST_F(CommandLine, IsEmptyUntilStored) {
    EXPECT_STREQ(GetStoredCommandLine(), "");
    EXPECT_FALSE(HasCommandLineToken("/SkipMovies"));
    StoreCommandLine("parvel /NoJPEG");
    EXPECT_STREQ(GetStoredCommandLine(), "parvel /NoJPEG");
}

TEST_F(CommandLine, TokensStandAloneInAnyCaseAndTheFirstOccurrenceDecides) {
    // Only what follows the token matters, so x/SkipMovies counts. In the row with /SkipMoviesNow
    // first, that first match fails and the whole token behind it is not tried.
    const struct {
        const char* line;
        bool has;
    } cases[] = {
        {"a /SkipMovies", true},     {"a /skipmovies b", true},
        {"a /SkipMoviesNow", false}, {"a /SkipMoviesNow /SkipMovies", false},
        {"x/SkipMovies\tb", true},   {"/SKIPMOVIES", true},
        {"a /Skip", false},          {"", false},
    };
    for (auto c : cases) {
        StoreCommandLine(c.line);
        EXPECT_EQ(HasCommandLineToken("/SkipMovies"), c.has) << c.line;
    }
}

TEST_F(CommandLine, ValuesAreTheWordOrTheQuotedTextAfterTheToken) {
    // A quote without its partner does not join words: the value is then the single word, without
    // the quote.
    const struct {
        const char* line;
        bool found;
        const char* value;
    } cases[] = {
        {"game -level \"My Levels\" -x", true, "My Levels"},
        {"game -level easy hard", true, "easy"},
        {"game -LEVEL\t  easy", true, "easy"},
        {"game -level \"unclosed words", true, "unclosed"},
        {"game -level", false, ""},
        {"game -level   ", false, ""},
        {"game", false, ""},
    };
    for (auto c : cases) {
        StoreCommandLine(c.line);
        DString value("unchanged");
        EXPECT_EQ(GetCommandLineValue("-level", value), c.found) << c.line;
        EXPECT_EQ(value, c.found ? c.value : "unchanged") << c.line;
    }
}

TEST_F(CommandLine, IntegersReadLikeAtoiWithAFallback) {
    // The token -none ends the line and has no value, so its fallback 5 comes back, whereas abc is
    // a value and reads as 0.
    StoreCommandLine("game -speed 42x -count -7 -name abc -none");
    EXPECT_EQ(GetCommandLineInt("-speed", 1), 42);
    EXPECT_EQ(GetCommandLineInt("-count", 1), -7);
    EXPECT_EQ(GetCommandLineInt("-name", 1), 0);
    EXPECT_EQ(GetCommandLineInt("-none", 5), 5);
    EXPECT_EQ(GetCommandLineInt("-missing", 9), 9);
}

}  // namespace
