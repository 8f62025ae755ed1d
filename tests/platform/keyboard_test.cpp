// Keys in the game's terms: scan codes, names and the control characters that come with them.

#include <gtest/gtest.h>

#include <map>

#include "platform/keyboard.h"

using namespace platform;

TEST(Keyboard, TranslatesUsbUsagesIntoSetOneScanCodes) {
    struct Case {
        int usage;
        ScanCode code;
        std::string_view name;
    };
    // The 0x100 bit marks keys whose set 1 code has an E0 prefix: Ctrl is 0x1D and Right Ctrl
    // 0x100 + 0x1D = 0x11D. Num Lock and Pause share their low byte too, with 0x145 and 0x45, and
    // are easily swapped.
    const Case cases[] = {
        {4, 0x1E, "A"},           {29, 0x2C, "Z"},
        {30, 0x02, "1"},          {39, 0x0B, "0"},
        {40, 0x1C, "Enter"},      {41, 0x01, "Esc"},
        {58, 0x3B, "F1"},         {61, 0x3E, "F4"},
        {68, 0x57, "F11"},        {69, 0x58, "F12"},
        {224, 0x1D, "Ctrl"},      {228, 0x11D, "Right Ctrl"},
        {225, 0x2A, "Shift"},     {229, 0x36, "Right Shift"},
        {226, 0x38, "Alt"},       {230, 0x138, "Right Alt"},
        {88, 0x11C, "Num Enter"}, {82, 0x148, "Up"},
        {78, 0x151, "Page Down"}, {95, 0x47, "Num 7"},
        {74, 0x147, "Home"},      {83, 0x145, "Num Lock"},
        {72, 0x45, "Pause"},      {101, 0x15D, "Menu"},
        {76, 0x153, "Delete"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanCodeFromUsbUsage(c.usage), c.code) << c.name;
        EXPECT_EQ(KeyName(c.code), c.name) << c.usage;
    }
    EXPECT_EQ(ScanCodeFromUsbUsage(0), 0);
    // A usage out of range gives 0, the same answer as for no key.
    EXPECT_EQ(ScanCodeFromUsbUsage(300), 0);
    EXPECT_EQ(KeyName(0), "");
    EXPECT_EQ(KeyName(0x1FF), "");
}

// A slip in the table would give two keys one code, and the game could not tell them apart.
TEST(Keyboard, GivesEveryKeyACodeOfItsOwnWithAName) {
    constexpr int kIsoBackslash = 50;  // the key beside Enter on ISO keyboards: the US backslash
    std::map<ScanCode, int> usageOf;
    for (int usage = 0; usage < 256; ++usage) {
        const ScanCode code = ScanCodeFromUsbUsage(usage);
        // Code 0 means no key. The ISO backslash is skipped because it shares a code with the US
        // one and would be reported as a slip.
        if (code == 0 || usage == kIsoBackslash)
            continue;
        EXPECT_LT(code, scan::kCount) << usage;
        EXPECT_FALSE(KeyName(code).empty()) << usage;
        // An existing entry is left alone by emplace, so on a clash the message names the usage
        // that took the code first.
        const auto [at, fresh] = usageOf.emplace(code, usage);
        EXPECT_TRUE(fresh) << "usages " << at->second << " and " << usage << " share " << code;
    }
    // Without a minimum, a table of zeros would pass the loop unchecked.
    EXPECT_GT(usageOf.size(), 100u);
}

TEST(Keyboard, SynthesisesTheControlCharactersThatSdlSendsNoTextFor) {
    const KeyModifiers none, ctrl{.ctrl = true}, ctrlAlt{.ctrl = true, .alt = true};
    struct Case {
        ScanCode code;
        char letter;
        KeyModifiers held;
        int character;
    };
    // With Ctrl alone a letter gives its place in the alphabet, 'z' - 'a' + 1 = 26. Alt held as
    // well stops that, and 0 stands for no character.
    const Case cases[] = {
        {scan::kBackspace, 0, none, 8},
        {scan::kTab, 0, none, 9},
        {scan::kTab, 0, ctrl, 0},
        {scan::kEnter, 0, none, 13},
        {scan::kPadEnter, 0, none, 13},
        {scan::kEscape, 0, none, 27},
        {0x1E, 'a', ctrl, 1},
        {0x2C, 'z', ctrl, 26},
        {0x10, 'a', ctrl, 1},  // the layout's letter counts, not the key's US place
        {0x1E, 'a', none, 0},
        {0x1E, 'a', ctrlAlt, 0},
        {0x02, 0, ctrl, 0},
        {0x3B, 0, none, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlCharacter(c.code, c.letter, c.held), c.character)
            << KeyName(c.code) << " ctrl " << c.held.ctrl << " alt " << c.held.alt;
    }
    // This goes by the key's place on a US keyboard: 0x10 is Q whatever the layout prints there,
    // and a digit key has no letter.
    EXPECT_EQ(UsLetterOfKey(0x10), 'q');
    EXPECT_EQ(UsLetterOfKey(0x02), 0);
}

TEST(Keyboard, AsksForAContextMenuWithTheMenuKeyOrShiftF10) {
    EXPECT_TRUE(AsksForContextMenu(scan::kMenu, {}));
    EXPECT_TRUE(AsksForContextMenu(scan::kF10, {.shift = true}));
    // F10 without Shift is not enough, and neither is Shift with some other key.
    EXPECT_FALSE(AsksForContextMenu(scan::kF10, {}));
    EXPECT_FALSE(AsksForContextMenu(scan::kEnter, {.shift = true}));
}
