#pragma once

// The keyboard in the game's terms: keys are PC set-1 scan codes with 0x100 added for the keys
// that the keyboard sends with the E0 prefix (so every key has a number from 1 to 511), each with
// a name. Both back ends translate their keys through these tables, so a test that injects keys
// gets what a player's keyboard sends.

#include <cstdint>
#include <string_view>

namespace platform {

using ScanCode = std::uint16_t;

// The scan codes that the platform layer itself treats specially.
namespace scan {
constexpr ScanCode kEscape = 0x01;
constexpr ScanCode kBackspace = 0x0E;
constexpr ScanCode kTab = 0x0F;
constexpr ScanCode kEnter = 0x1C;
constexpr ScanCode kLeftCtrl = 0x1D;
constexpr ScanCode kLeftShift = 0x2A;
constexpr ScanCode kRightShift = 0x36;
constexpr ScanCode kLeftAlt = 0x38;
constexpr ScanCode kF10 = 0x44;
constexpr ScanCode kPadEnter = 0x11C;
constexpr ScanCode kRightCtrl = 0x11D;
constexpr ScanCode kRightAlt = 0x138;
constexpr ScanCode kMenu = 0x15D;
constexpr ScanCode kExtended = 0x100;  // added to the codes of E0-prefixed keys
constexpr ScanCode kCount = 512;
}  // namespace scan

// The modifier keys held while a key goes down.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The scan code of a key named by its USB HID keyboard usage (the numbering that SDL's scan codes
// follow); 0 for keys that a PC keyboard does not have.
[[nodiscard]] ScanCode ScanCodeFromUsbUsage(int usage);

// The key's English name ("Esc", "Num 7", "Page Down", "A"); the character keys are named after
// the US layout. Empty for a number that names no key.
[[nodiscard]] std::string_view KeyName(ScanCode code);

// The lower-case letter on the key in the US layout, or 0 for keys that carry no letter.
[[nodiscard]] char UsLetterOfKey(ScanCode code);

// The control character that a key sends as text besides its key event, for the keys whose text
// SDL leaves out: 8 Backspace, 9 Tab (not with Ctrl), 13 Enter, 27 Esc, and 1 to 26 for Ctrl with
// a letter (not with Alt, which with Ctrl selects a layout's third characters). letter is the
// lower-case letter that the key carries in the active layout, or 0. Answers 0 for other keys.
[[nodiscard]] std::uint8_t ControlCharacter(ScanCode code, char letter, KeyModifiers held);

// True for the keys that ask for a context menu: the menu key, and Shift with F10.
[[nodiscard]] bool AsksForContextMenu(ScanCode code, KeyModifiers held);

}  // namespace platform
