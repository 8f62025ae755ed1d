#include "platform/keyboard.h"

#include <array>

namespace platform {
namespace {

struct Key {
    int usage;  // USB HID keyboard usage
    ScanCode code;
    std::string_view name;
};

constexpr ScanCode E0(ScanCode code) { return code + scan::kExtended; }

// Pause arrives from the keyboard as the E1-prefixed 0x45 and keeps that code, so Num Lock,
// which shares it, is told apart by the extended flag.
constexpr std::array kKeys = {
    Key{4, 0x1E, "A"},        Key{5, 0x30, "B"},          Key{6, 0x2E, "C"},
    Key{7, 0x20, "D"},        Key{8, 0x12, "E"},          Key{9, 0x21, "F"},
    Key{10, 0x22, "G"},       Key{11, 0x23, "H"},         Key{12, 0x17, "I"},
    Key{13, 0x24, "J"},       Key{14, 0x25, "K"},         Key{15, 0x26, "L"},
    Key{16, 0x32, "M"},       Key{17, 0x31, "N"},         Key{18, 0x18, "O"},
    Key{19, 0x19, "P"},       Key{20, 0x10, "Q"},         Key{21, 0x13, "R"},
    Key{22, 0x1F, "S"},       Key{23, 0x14, "T"},         Key{24, 0x16, "U"},
    Key{25, 0x2F, "V"},       Key{26, 0x11, "W"},         Key{27, 0x2D, "X"},
    Key{28, 0x15, "Y"},       Key{29, 0x2C, "Z"},         Key{30, 0x02, "1"},
    Key{31, 0x03, "2"},       Key{32, 0x04, "3"},         Key{33, 0x05, "4"},
    Key{34, 0x06, "5"},       Key{35, 0x07, "6"},         Key{36, 0x08, "7"},
    Key{37, 0x09, "8"},       Key{38, 0x0A, "9"},         Key{39, 0x0B, "0"},
    Key{40, 0x1C, "Enter"},   Key{41, 0x01, "Esc"},       Key{42, 0x0E, "Backspace"},
    Key{43, 0x0F, "Tab"},     Key{44, 0x39, "Space"},     Key{45, 0x0C, "-"},
    Key{46, 0x0D, "="},       Key{47, 0x1A, "["},         Key{48, 0x1B, "]"},
    Key{49, 0x2B, "\\"},      Key{50, 0x2B, "\\"},        Key{51, 0x27, ";"},
    Key{52, 0x28, "'"},       Key{53, 0x29, "`"},         Key{54, 0x33, ","},
    Key{55, 0x34, "."},       Key{56, 0x35, "/"},         Key{57, 0x3A, "Caps Lock"},
    Key{58, 0x3B, "F1"},      Key{59, 0x3C, "F2"},        Key{60, 0x3D, "F3"},
    Key{61, 0x3E, "F4"},      Key{62, 0x3F, "F5"},        Key{63, 0x40, "F6"},
    Key{64, 0x41, "F7"},      Key{65, 0x42, "F8"},        Key{66, 0x43, "F9"},
    Key{67, 0x44, "F10"},     Key{68, 0x57, "F11"},       Key{69, 0x58, "F12"},
    Key{70, E0(0x37), "Print Screen"},                    Key{71, 0x46, "Scroll Lock"},
    Key{72, 0x45, "Pause"},   Key{73, E0(0x52), "Insert"}, Key{74, E0(0x47), "Home"},
    Key{75, E0(0x49), "Page Up"},                         Key{76, E0(0x53), "Delete"},
    Key{77, E0(0x4F), "End"}, Key{78, E0(0x51), "Page Down"},
    Key{79, E0(0x4D), "Right"},                           Key{80, E0(0x4B), "Left"},
    Key{81, E0(0x50), "Down"},                            Key{82, E0(0x48), "Up"},
    Key{83, E0(0x45), "Num Lock"},                        Key{84, E0(0x35), "Num /"},
    Key{85, 0x37, "Num *"},   Key{86, 0x4A, "Num -"},     Key{87, 0x4E, "Num +"},
    Key{88, E0(0x1C), "Num Enter"},                       Key{89, 0x4F, "Num 1"},
    Key{90, 0x50, "Num 2"},   Key{91, 0x51, "Num 3"},     Key{92, 0x4B, "Num 4"},
    Key{93, 0x4C, "Num 5"},   Key{94, 0x4D, "Num 6"},     Key{95, 0x47, "Num 7"},
    Key{96, 0x48, "Num 8"},   Key{97, 0x49, "Num 9"},     Key{98, 0x52, "Num 0"},
    Key{99, 0x53, "Num Del"}, Key{100, 0x56, "\\"},       Key{101, E0(0x5D), "Menu"},
    Key{103, 0x59, "Num ="},  Key{104, 0x64, "F13"},      Key{105, 0x65, "F14"},
    Key{106, 0x66, "F15"},    Key{107, 0x67, "F16"},      Key{108, 0x68, "F17"},
    Key{109, 0x69, "F18"},    Key{110, 0x6A, "F19"},      Key{111, 0x6B, "F20"},
    Key{112, 0x6C, "F21"},    Key{113, 0x6D, "F22"},      Key{114, 0x6E, "F23"},
    Key{115, 0x76, "F24"},    Key{127, E0(0x20), "Mute"}, Key{128, E0(0x30), "Volume Up"},
    Key{129, E0(0x2E), "Volume Down"},                    Key{135, 0x73, "Ro"},
    Key{136, 0x70, "Kana"},   Key{137, 0x7D, "Yen"},      Key{138, 0x79, "Convert"},
    Key{139, 0x7B, "No Convert"},                         Key{154, 0x54, "Sys Req"},
    Key{224, 0x1D, "Ctrl"},   Key{225, 0x2A, "Shift"},    Key{226, 0x38, "Alt"},
    Key{227, E0(0x5B), "Left Super"},                     Key{228, E0(0x1D), "Right Ctrl"},
    Key{229, 0x36, "Right Shift"},                        Key{230, E0(0x38), "Right Alt"},
    Key{231, E0(0x5C), "Right Super"},
};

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
    return 0;
}

std::string_view KeyName(ScanCode code) {
    const Key* key = FindByCode(code);
    return key ? key->name : std::string_view();
}

char UsLetterOfKey(ScanCode code) {
    std::string_view name = KeyName(code);
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<char>(name[0] - 'A' + 'a');
    return 0;
}

std::uint8_t ControlCharacter(ScanCode code, char letter, KeyModifiers held) {
    constexpr std::uint8_t kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27;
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
    if (held.ctrl && !held.alt && letter >= 'a' && letter <= 'z')
        return static_cast<std::uint8_t>(letter - 'a' + 1);
    return 0;
}

bool AsksForContextMenu(ScanCode code, KeyModifiers held) {
    return code == scan::kMenu || (code == scan::kF10 && held.shift);
}

}  // namespace platform
