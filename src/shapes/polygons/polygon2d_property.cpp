#include "shapes/polygons/polygon2d_property.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/streams/block_stream.h"

namespace {

// Arrays made by AllocArray keep their count in front of the first polygon.
constexpr std::size_t kArrayHeader = alignof(std::max_align_t);
// Coordinates are written as "%g" writes them: six significant digits survive a round trip.
constexpr int kCoordinateDigits = 6;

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
    const bool plus = *p == '+';
    if (plus)
        ++p;
    const std::from_chars_result result = std::from_chars(p, p + std::strlen(p), value);
    if (result.ec == std::errc::invalid_argument || (plus && *p == '-'))
        return nullptr;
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

Polygon2DProperty::Polygon2DProperty(const char* path, std::uint32_t offset,
                                     const Polygon2D* defaultPolygon)
    : Property(path, nullptr, offset, sizeof(Polygon2D), Visibility::kShown),
      m_Default(defaultPolygon) {}

Polygon2D& Polygon2DProperty::PolygonIn(void* object) const {
    return *static_cast<Polygon2D*>(ValueIn(object));
}

const Polygon2D& Polygon2DProperty::PolygonIn(const void* object) const {
    return *static_cast<const Polygon2D*>(ValueIn(object));
}

std::unique_ptr<Property> Polygon2DProperty::Clone() const {
    return std::make_unique<Polygon2DProperty>(*this);
}

void Polygon2DProperty::CopyValue(void* destination, const void* source,
                                  const Property& sourceDescriptor) const {
    PolygonIn(destination)
        .CopyFrom(*static_cast<const Polygon2D*>(sourceDescriptor.ValueIn(source)));
}

void Polygon2DProperty::InitValue(void* object) const {
    new (ValueIn(object)) Polygon2D();
}

void Polygon2DProperty::DestroyValue(void* object) const {
    PolygonIn(object).~Polygon2D();
}

namespace {

bool SamePoints(const Polygon2D& a, const Polygon2D& b) {
    const std::span<const FloatPoint> pa = a.GetPoints();
    const std::span<const FloatPoint> pb = b.GetPoints();
    return std::equal(
        pa.begin(), pa.end(), pb.begin(), pb.end(),
        [](const FloatPoint& p, const FloatPoint& q) { return p.x == q.x && p.y == q.y; });
}

}  // namespace

bool Polygon2DProperty::IsEqual(const void* objectA, const void* objectB,
                                const Property& descriptorOfB) const {
    return SamePoints(PolygonIn(objectA),
                      *static_cast<const Polygon2D*>(descriptorOfB.ValueIn(objectB)));
}

bool Polygon2DProperty::IsDefault(const void* object) const {
    const Polygon2D& polygon = PolygonIn(object);
    return m_Default != nullptr ? SamePoints(polygon, *m_Default) : polygon.IsEmpty();
}

void Polygon2DProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                           const void*) const {
    const std::span<const FloatPoint> points = PolygonIn(object).GetPoints();
    stream.WriteU32(static_cast<std::uint32_t>(points.size()));
    for (const FloatPoint& point : points)
        stream.WriteBytes(&point, sizeof point);
}

void Polygon2DProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count))
        return;
    const std::span<FloatPoint, Polygon2D::kMaxPoints> scratch = Polygon2D::GetScratchPoints();
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        FloatPoint point;
        if (!stream.ReadBytes(&point, sizeof point))
            break;
        if (kept < scratch.size())
            scratch[kept++] = point;
    }
    PolygonIn(object).SetPointsFromScratch(kept);
}

void Polygon2DProperty::SetDefault(void* object) const {
    Polygon2D& polygon = PolygonIn(object);
    polygon.Clear();
    if (m_Default)
        polygon.CopyFrom(*m_Default);
}

void Polygon2DProperty::GetValueText(const void*, DString& out) const {
    out.Empty();
}

void Polygon2DProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    Polygon2D& polygon = PolygonIn(object);
    if (m_Default)
        polygon.Clear();
    std::uint32_t pairsRead = 0;
    const char* p = text;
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
    for (std::size_t i = 0; i < points.size(); ++i) {
        AppendCoordinate(points[i].x, text);
        text.AppendCStr(", ");
        AppendCoordinate(points[i].y, text);
        if (i + 1 < points.size())
            text.AppendCStr(", ");
    }
    stream.WriteLine(text);
}

void Polygon2DProperty::WriteBinary(const void* object, CFileBuf& file) const {
    PolygonIn(object).WriteBinary(file);
}

bool Polygon2DProperty::ReadBinary(void* object, CFileBuf& file) const {
    return PolygonIn(object).ReadBinary(file);
}

void* Polygon2DProperty::AllocValue() const {
    void* block = std::malloc(GetSize());
    if (block)
        new (block) Polygon2D();
    return block;
}

void Polygon2DProperty::FreeValue(void* block) const {
    if (!block)
        return;
    static_cast<Polygon2D*>(block)->~Polygon2D();
    std::free(block);
}

void* Polygon2DProperty::AllocArray(std::uint32_t count) const {
    auto* block = static_cast<char*>(std::malloc(kArrayHeader + std::size_t(count) * GetSize()));
    if (!block)
        return nullptr;
    std::memcpy(block, &count, sizeof(count));
    char* first = block + kArrayHeader;
    for (std::uint32_t i = 0; i < count; ++i)
        new (first + std::size_t(i) * GetSize()) Polygon2D();
    return first;
}

void Polygon2DProperty::FreeArray(void* block) const {
    if (!block)
        return;
    char* first = static_cast<char*>(block);
    std::uint32_t count = 0;
    std::memcpy(&count, first - kArrayHeader, sizeof(count));
    for (std::uint32_t i = 0; i < count; ++i)
        reinterpret_cast<Polygon2D*>(first + std::size_t(i) * GetSize())->~Polygon2D();
    std::free(first - kArrayHeader);
}

const Polygon2D& GetDefaultPropPolygon() {
    static const Polygon2D square = MakeClosed({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
    return square;
}

const Polygon2D& GetDefaultEmitterPolygon() {
    static const Polygon2D diamond = MakeClosed({{0, -6}, {6, 0}, {0, 6}, {-6, 0}});
    return diamond;
}
