/*
 * Translates USB key numbers, scan codes and key names into one another by walking one constant
 * table, and works out which control character or context menu request a key press stands for.
 * Both lookups answer with the first matching row, so the order of rows counts where two share a
 * code. The letter lookup goes through the name lookup, so the names also decide which keys are
 * letters. No state is kept: the caller passes in the held modifiers and the active layout's
 * letter.
 */
#include "platform/keyboard.h"

namespace platform {
namespace {

struct Key {
    int usage;  // USB HID keyboard usage
    // Not unique: usages 49 and 50 both carry 0x2B, so going from usage to code and back can land
    // on another row. Those rows share one name, so KeyName answers the same for either.
    ScanCode code;
    // Points at a string literal, so the views that KeyName hands out stay valid. A name of one
    // capital letter marks a letter key for UsLetterOfKey.
    std::string_view name;
};

// E0(0x1C) gives 0x11C, which keeps the keypad's Enter apart from the main one at 0x1C.
constexpr ScanCode E0(ScanCode code) {
    return code + scan::kExtended;
}

// Pause arrives from the keyboard as the E1-prefixed 0x45 and keeps that code, so Num Lock,
// which shares it, is told apart by the extended flag.
// clang-format off
constexpr Key kKeys[] = {
    {4, 0x1E, "A"}, {5, 0x30, "B"}, {6, 0x2E, "C"}, {7, 0x20, "D"}, {8, 0x12, "E"}, {9, 0x21, "F"},
    {10, 0x22, "G"}, {11, 0x23, "H"}, {12, 0x17, "I"}, {13, 0x24, "J"}, {14, 0x25, "K"},
    {15, 0x26, "L"}, {16, 0x32, "M"}, {17, 0x31, "N"}, {18, 0x18, "O"}, {19, 0x19, "P"},
    {20, 0x10, "Q"}, {21, 0x13, "R"}, {22, 0x1F, "S"}, {23, 0x14, "T"}, {24, 0x16, "U"},
    {25, 0x2F, "V"}, {26, 0x11, "W"}, {27, 0x2D, "X"}, {28, 0x15, "Y"}, {29, 0x2C, "Z"},
    {30, 0x02, "1"}, {31, 0x03, "2"}, {32, 0x04, "3"}, {33, 0x05, "4"}, {34, 0x06, "5"},
    {35, 0x07, "6"}, {36, 0x08, "7"}, {37, 0x09, "8"}, {38, 0x0A, "9"}, {39, 0x0B, "0"},
    {40, 0x1C, "Enter"}, {41, 0x01, "Esc"}, {42, 0x0E, "Backspace"}, {43, 0x0F, "Tab"},
    {44, 0x39, "Space"}, {45, 0x0C, "-"}, {46, 0x0D, "="}, {47, 0x1A, "["}, {48, 0x1B, "]"},
    {49, 0x2B, "\\"}, {50, 0x2B, "\\"}, {51, 0x27, ";"}, {52, 0x28, "'"}, {53, 0x29, "`"},
    {54, 0x33, ","}, {55, 0x34, "."}, {56, 0x35, "/"}, {57, 0x3A, "Caps Lock"}, {58, 0x3B, "F1"},
    {59, 0x3C, "F2"}, {60, 0x3D, "F3"}, {61, 0x3E, "F4"}, {62, 0x3F, "F5"}, {63, 0x40, "F6"},
    {64, 0x41, "F7"}, {65, 0x42, "F8"}, {66, 0x43, "F9"}, {67, 0x44, "F10"}, {68, 0x57, "F11"},
    {69, 0x58, "F12"}, {70, E0(0x37), "Print Screen"}, {71, 0x46, "Scroll Lock"},
    {72, 0x45, "Pause"}, {73, E0(0x52), "Insert"}, {74, E0(0x47), "Home"},
    {75, E0(0x49), "Page Up"}, {76, E0(0x53), "Delete"}, {77, E0(0x4F), "End"},
    {78, E0(0x51), "Page Down"}, {79, E0(0x4D), "Right"}, {80, E0(0x4B), "Left"},
    {81, E0(0x50), "Down"}, {82, E0(0x48), "Up"}, {83, E0(0x45), "Num Lock"},
    {84, E0(0x35), "Num /"}, {85, 0x37, "Num *"}, {86, 0x4A, "Num -"}, {87, 0x4E, "Num +"},
    {88, E0(0x1C), "Num Enter"}, {89, 0x4F, "Num 1"}, {90, 0x50, "Num 2"}, {91, 0x51, "Num 3"},
    {92, 0x4B, "Num 4"}, {93, 0x4C, "Num 5"}, {94, 0x4D, "Num 6"}, {95, 0x47, "Num 7"},
    {96, 0x48, "Num 8"}, {97, 0x49, "Num 9"}, {98, 0x52, "Num 0"}, {99, 0x53, "Num Del"},
    {100, 0x56, "\\"}, {101, E0(0x5D), "Menu"}, {103, 0x59, "Num ="}, {104, 0x64, "F13"},
    {105, 0x65, "F14"}, {106, 0x66, "F15"}, {107, 0x67, "F16"}, {108, 0x68, "F17"},
    {109, 0x69, "F18"}, {110, 0x6A, "F19"}, {111, 0x6B, "F20"}, {112, 0x6C, "F21"},
    {113, 0x6D, "F22"}, {114, 0x6E, "F23"}, {115, 0x76, "F24"}, {127, E0(0x20), "Mute"},
    {128, E0(0x30), "Volume Up"}, {129, E0(0x2E), "Volume Down"}, {135, 0x73, "Ro"},
    {136, 0x70, "Kana"}, {137, 0x7D, "Yen"}, {138, 0x79, "Convert"}, {139, 0x7B, "No Convert"},
    {154, 0x54, "Sys Req"}, {224, 0x1D, "Ctrl"}, {225, 0x2A, "Shift"}, {226, 0x38, "Alt"},
    {227, E0(0x5B), "Left Super"}, {228, E0(0x1D), "Right Ctrl"}, {229, 0x36, "Right Shift"},
    {230, E0(0x38), "Right Alt"}, {231, E0(0x5C), "Right Super"},
};
// clang-format on

const Key* FindByCode(ScanCode code) {
    for (const Key& key : kKeys) {
        if (key.code == code)
            return &key;
    }
    return nullptr;
}

}  // namespace

ScanCode ScanCodeFromUsbUsage(int usage) {
    for (const Key& key : kKeys) {
        if (key.usage == usage)
            return key.code;
    }
    // No row has code 0, so passing this result on to KeyName gives an empty name.
    return 0;
}

std::string_view KeyName(ScanCode code) {
    const Key* key = FindByCode(code);
    return key ? key->name : std::string_view();
}

char UsLetterOfKey(ScanCode code) {
    std::string_view name = KeyName(code);
    // The length test keeps out names such as "Alt" and "F1", the range test "1" and ";". Code
    // 0x1E is named "A" and gives 'a'.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<char>(name[0] - 'A' + 'a');
    return 0;
}

std::uint8_t ControlCharacter(ScanCode code, char letter, KeyModifiers held) {
    constexpr std::uint8_t kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27;
    // These keys are settled before the letter is looked at, so Ctrl with Backspace still gives 8.
    switch (code) {
    case scan::kBackspace:
        return kBackspace;
    case scan::kTab:
        // Ctrl+Tab moves between windows and types nothing.
        return held.ctrl ? 0 : kTab;
    case scan::kEnter:
    case scan::kPadEnter:
        return kReturn;
    case scan::kEscape:
        return kEscape;
    default:
        break;
    }
    // Ctrl with 'c' gives 3, and with 'm' 13, the same as Enter. A letter of 0 fails the range
    // test. Shift makes no difference.
    if (held.ctrl && !held.alt && letter >= 'a' && letter <= 'z')
        return static_cast<std::uint8_t>(letter - 'a' + 1);
    return 0;
}

bool AsksForContextMenu(ScanCode code, KeyModifiers held) {
    return code == scan::kMenu || (code == scan::kF10 && held.shift);
}

}  // namespace platform
