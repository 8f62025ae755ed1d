#pragma once
// What texts and buttons share: their width limit's properties, and one line cut to a width
// around its anchor.

#include <cstdint>

class CFont;
class CFrameInterface;
class DString;

// The line at (x, y), justified on x, showing only what lies within the width around x (after x
// for left, centred on x, before x for right) and within the height below y.
void DrawClippedLine(CFrameInterface& frame, CFont& font, std::int32_t x, std::int32_t y,
                     const DString& text, std::int32_t width, std::uint32_t justification,
                     std::int32_t height);

// "Max Text Width": no width limit, and the widest limit.
inline constexpr std::int32_t kNoTextWidthLimit = -1;
inline constexpr std::int32_t kWidestTextLimit = 800;

// Registers "Max Text Width" and "Allow Text Wrapping" for the two members.
template <auto MaxWidth, auto Wrapping, typename Registrar>
void RegisterTextWidthLimit(Registrar& r) {
    // Signed numbers carry no names: -1, no limit, is written as the number.
    r.template Int<MaxWidth>("Max Text Width")
        .Default(kNoTextWidthLimit)
        .Range(kNoTextWidthLimit, kWidestTextLimit)
        .Units("Pixels");
    r.template Bool<Wrapping>("Allow Text Wrapping").Default(true);
}
