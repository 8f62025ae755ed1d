/*
 * Moves a polygon field between memory and its stored forms: a line of decimal text, a block
 * stream of raw float bits, and the binary record that the outline reads and writes itself. Text
 * input is scanned pair by pair and each point goes straight into the outline, so pairs read
 * before a malformed one stay. Block stream input is gathered in a scratch buffer and handed over
 * only when complete. Comparisons look at the points alone, in order.
 */
#include "shapes/polygons/polygon2d_property.h"

#include <algorithm>
#include <bit>

#include <charconv>
#include <cstring>

#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/streams/block_stream.h"

namespace {

// Coordinates are written as "%g" writes them: six significant digits survive a round trip.
constexpr int kCoordinateDigits = 6;

// The result code goes unchecked because six digits with sign and exponent, as in "-1.23457e-05",
// take far less than 64 characters. The float 0.1 is written as "0.1", not as its longer exact
// value.
void AppendCoordinate(float value, DString& out) {
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                      std::chars_format::general, kCoordinateDigits);
    out.AppendChars(buffer, static_cast<int>(result.ptr - buffer));
}

// One number where a "%f" scan would find it (after white space, with an optional sign);
// null when there is none.
const char* ScanCoordinate(const char* text, float& value) {
    const char* p = SkipWhitespace(text);
    // The plus is skipped by hand, so the test after the parse has to refuse "+-5", which would
    // otherwise read as -5.
    const bool plus = *p == '+';
    if (plus)
        ++p;
    const std::from_chars_result result = FromDecimalChars(p, p + std::strlen(p), value);
    if (result.ec == std::errc::invalid_argument || (plus && *p == '-'))
        return nullptr;
    // The number still counts as read, so its pair is kept with 0 in that place and the scan goes
    // on.
    if (result.ec == std::errc::result_out_of_range)
        value = 0;
    return result.ptr;
}

// "x, y": the comma right after x, any white space before y.
bool ScanPair(const char* text, float& x, float& y) {
    const char* end = ScanCoordinate(text, x);
    if (!end || *end != ',')
        return false;
    return ScanCoordinate(end + 1, y) != nullptr;
}

Polygon2D MakeClosed(std::initializer_list<FloatPoint> points) {
    return Polygon2D(static_cast<std::uint32_t>(points.size()), std::data(points));
}

}  // namespace

namespace {

// Order matters: the same square listed from another corner is not equal.
bool HaveSamePoints(const Polygon2D& a, const Polygon2D& b) {
    return std::ranges::equal(a.GetPoints(), b.GetPoints());
}

}  // namespace

// B's value is found through B's own descriptor, so the two objects may hold the field at
// different offsets; it must be a Polygon2D there.
bool Polygon2DProperty::IsEqual(const void* objectA, const void* objectB,
                                const Property& descriptorOfB) const {
    return HaveSamePoints(PolygonIn(objectA),
                          *static_cast<const Polygon2D*>(descriptorOfB.ValueIn(objectB)));
}

bool Polygon2DProperty::IsDefault(const void* object) const {
    const Polygon2D& outline = PolygonIn(object);
    return m_Default != nullptr ? HaveSamePoints(outline, *m_Default) : outline.IsEmpty();
}

void Polygon2DProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    Polygon2D& polygon = PolygonIn(object);
    if (m_Default)
        polygon.Clear();
    std::uint32_t pairsRead = 0;
    const char* p = text;
    // With "0, 0, 50, 0" the first pass inserts (0, 0) and moves p past the second comma; the next
    // inserts (50, 0), finds no second comma and ends the loop.
    while (*p) {
        float x = 0, y = 0;
        if (!ScanPair(p, x, y))
            break;
        polygon.InsertPoint(x, y);
        ++pairsRead;
        // Past the comma between x and y, then past the one that ends the pair.
        const char* comma = std::strchr(p, ',');
        if (!comma)
            break;
        comma = std::strchr(comma + 1, ',');
        if (!comma)
            break;
        p = comma + 1;
    }
    // A lone pair written with an exponent is how an unset outline was once stored.
    if (pairsRead == 1 && std::strchr(text, 'e'))
        polygon.Clear();
}

void Polygon2DProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    DString text;
    const std::span<const FloatPoint> points = PolygonIn(object).GetPoints();
    // No comma follows the last pair, and an empty outline gives an empty line, from which the
    // reader adds no points.
    for (std::size_t i = 0; i < points.size(); ++i) {
        AppendCoordinate(points[i].x, text);
        text.AppendCStr(", ");
        AppendCoordinate(points[i].y, text);
        if (i + 1 < points.size())
            text.AppendCStr(", ");
    }
    stream.WriteLine(text);
}

void Polygon2DProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                           const void*) const {
    const std::span<const FloatPoint> points = PolygonIn(object).GetPoints();
    stream.WriteU32(static_cast<std::uint32_t>(points.size()));
    for (const FloatPoint& point : points)
        stream.WriteU32Pair(std::bit_cast<std::uint32_t>(point.x),
                            std::bit_cast<std::uint32_t>(point.y));
}

void Polygon2DProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    Polygon2D& polygon = PolygonIn(object);
    // Clearing first means that a bad count or a short stream leaves the outline empty, not half
    // filled. The count is checked before the loop because the scratch buffer holds kMaxPoints
    // entries.
    polygon.Clear();
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || count > Polygon2D::kMaxPoints)
        return;
    std::span<FloatPoint, Polygon2D::kMaxPoints> scratch = Polygon2D::GetScratchPoints();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        if (!stream.ReadU32Pair(x, y))
            return;
        scratch[i] = {std::bit_cast<float>(x), std::bit_cast<float>(y)};
    }
    polygon.SetPointsFromScratch(count);
}

void Polygon2DProperty::WriteBinary(const void* object, CFileBuf& file) const {
    PolygonIn(object).WriteBinary(file);
}

bool Polygon2DProperty::ReadBinary(void* object, CFileBuf& file) const {
    return PolygonIn(object).ReadBinary(file);
}

const Polygon2D& GetDefaultPropPolygon() {
    // A local static lasts until the program ends, as a default borrowed by a descriptor must.
    static const Polygon2D square = MakeClosed({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
    return square;
}

const Polygon2D& GetDefaultEmitterPolygon() {
    static const Polygon2D diamond = MakeClosed({{0, -6}, {6, 0}, {0, 6}, {-6, 0}});
    return diamond;
}
