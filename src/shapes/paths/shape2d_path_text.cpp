// The one-line text form of a path in object files.

#include <charconv>
#include <cmath>
#include <cstring>

#include "shapes/paths/shape2d_path.h"

namespace {

constexpr const char* kNonZeroTag = "[ ]";
constexpr const char* kEvenOddTag = "[EVEN_ODD]";
constexpr const char* kEvenOddWord = "EVEN_ODD";
// The tag's word is read up to this many characters.
constexpr int kTagWordLimit = 512;
// Six significant digits, as "%g" prints.
constexpr int kSignificantDigits = 6;

// The letters after ':' in the text, one per command; 'X' closes the polygon.
constexpr char kMoveLetter = 'M';
constexpr char kLineLetter = 'L';
constexpr char kCubicLetter = 'Q';
constexpr char kQuadraticLetter = 'C';
constexpr char kCloseLetter = 'X';

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

void AppendNumber(DString& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::general, kSignificantDigits);
    out.AppendChars(buffer, static_cast<int>(result.ptr - buffer));
}

void AppendToken(DString& out, char letter, std::span<const FloatPoint> points) {
    out += " :";
    out.AppendChar(letter);
    out += " ";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendNumber(out, points[i].x);
        out += ", ";
        AppendNumber(out, points[i].y);
    }
}

// One number as a scan with "%f" reads it: blanks skipped, an optional sign. Numbers that are
// not finite are refused, as nothing downstream could draw them.
const char* ScanFloat(const char* p, float& value) {
    p = SkipBlanks(p);
    if (*p == '+')
        ++p;
    const auto result = std::from_chars(p, p + std::strlen(p), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return nullptr;
    return result.ptr;
}

// Numbers written "a, b, c": each after the first follows a comma right after the one before.
bool ScanFloats(const char* p, std::span<float> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            if (*p != ',')
                return false;
            ++p;
        }
        p = ScanFloat(p, values[i]);
        if (!p)
            return false;
    }
    return true;
}

// Whether the text opens with "[" and a word (blanks skipped) that names the even-odd rule.
bool NamesEvenOdd(const char* text) {
    if (*text != '[')
        return false;
    const char* word = SkipBlanks(text + 1);
    int length = 0;
    while (length < kTagWordLimit && word[length] && !IsBlank(word[length]))
        ++length;
    const std::size_t wanted = std::strlen(kEvenOddWord);
    for (int i = 0; i + static_cast<int>(wanted) <= length; ++i)
        if (std::strncmp(word + i, kEvenOddWord, wanted) == 0)
            return true;
    return false;
}

}  // namespace

void Shape2DPath::FormatText(DString& out) const {
    out = m_FillRule != 0 ? kNonZeroTag : kEvenOddTag;
    ForEachCommand([&](Shape2DCommand command, std::span<const FloatPoint> points) {
        switch (command) {
        case Shape2DCommand::Move:
            return AppendToken(out, kMoveLetter, points);
        case Shape2DCommand::Line:
            return AppendToken(out, kLineLetter, points);
        case Shape2DCommand::Cubic:
            return AppendToken(out, kCubicLetter, points);
        case Shape2DCommand::Quadratic:
            return AppendToken(out, kQuadraticLetter, points);
        }
    });
}

void Shape2DPath::ReadText(const char* text) {
    Clear();
    m_FillRule = static_cast<std::uint32_t>(Shape2DFillRule::NonZero);
    if (!text)
        return;
    if (NamesEvenOdd(text))
        m_FillRule = static_cast<std::uint32_t>(Shape2DFillRule::EvenOdd);
    for (const char* colon = std::strchr(text, ':'); colon; colon = std::strchr(colon + 1, ':')) {
        const char letter = colon[1];
        if (!letter)
            break;
        const char* numbers = colon + 2;
        float v[6];
        switch (letter) {
        case kMoveLetter:
            if (ScanFloats(numbers, {v, 2}))
                MoveTo(v[0], v[1]);
            break;
        case kLineLetter:
            if (ScanFloats(numbers, {v, 2}))
                LineTo(v[0], v[1]);
            break;
        case kCubicLetter:
            if (ScanFloats(numbers, {v, 6}))
                CubicCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case kQuadraticLetter:
            if (ScanFloats(numbers, {v, 4}))
                QuadCurveTo(v[0], v[1], v[2], v[3]);
            break;
        case kCloseLetter:
            ClosePolygon();
            break;
        default:
            break;
        }
    }
}
