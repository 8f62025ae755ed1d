#include "shapes/paths/shape2d_path_property.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "objects/files/object_file_buf.h"
#include "objects/streams/block_stream.h"

namespace {

// Arrays made by AllocArray keep their count in front of the first path.
constexpr std::size_t kArrayHeader = alignof(std::max_align_t);

}  // namespace

Shape2DPathProperty::Shape2DPathProperty(const char* path, std::uint32_t offset,
                                         const Shape2DPath* defaultPath)
    : Property(path, nullptr, offset, sizeof(Shape2DPath), Visibility::kShown),
      m_Default(defaultPath) {}

Shape2DPath& Shape2DPathProperty::PathIn(void* object) const {
    return *static_cast<Shape2DPath*>(ValueIn(object));
}

const Shape2DPath& Shape2DPathProperty::PathIn(const void* object) const {
    return *static_cast<const Shape2DPath*>(ValueIn(object));
}

std::unique_ptr<Property> Shape2DPathProperty::Clone() const {
    return std::make_unique<Shape2DPathProperty>(*this);
}

void Shape2DPathProperty::CopyValue(void* destination, const void* source,
                                    const Property& sourceDescriptor) const {
    PathIn(destination)
        .CopyFrom(*static_cast<const Shape2DPath*>(sourceDescriptor.ValueIn(source)));
}

void Shape2DPathProperty::InitValue(void* object) const {
    new (ValueIn(object)) Shape2DPath(Shape2DFillRule::NonZero, Shape2DPath::kDefaultCapacity);
}

void Shape2DPathProperty::DestroyValue(void* object) const {
    PathIn(object).~Shape2DPath();
}

bool Shape2DPathProperty::IsEqual(const void* objectA, const void* objectB,
                                  const Property& descriptorOfB) const {
    return PathIn(objectA) == *static_cast<const Shape2DPath*>(descriptorOfB.ValueIn(objectB));
}

bool Shape2DPathProperty::IsDefault(const void* object) const {
    const Shape2DPath& path = PathIn(object);
    return m_Default ? path == *m_Default
                     : path.GetCommandCount() == 0 && path.GetPointCount() == 0;
}

void Shape2DPathProperty::SetDefault(void* object) const {
    Shape2DPath& path = PathIn(object);
    path.Clear();
    if (m_Default)
        path.CopyFrom(*m_Default);
}

void Shape2DPathProperty::GetValueText(const void*, DString& out) const {
    out.Empty();
}

void Shape2DPathProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf*) const {
    PathIn(object).ReadText(text);
}

void Shape2DPathProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    DString text;
    PathIn(object).FormatText(text);
    stream.WriteLine(text);
}

// Binary records and block streams carry the path in its text form too, so that a path survives
// every way an object travels.
void Shape2DPathProperty::WriteBinary(const void* object, CFileBuf& file) const {
    DString text;
    PathIn(object).FormatText(text);
    file.WriteCountedString(text.CStr());
}

bool Shape2DPathProperty::ReadBinary(void* object, CFileBuf& file) const {
    std::unique_ptr<char[]> text;
    if (!file.ReadCountedStringAlloc(text))
        return false;
    PathIn(object).ReadText(text.get());
    return true;
}

void Shape2DPathProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                             const void*) const {
    DString text;
    PathIn(object).FormatText(text);
    stream.WriteDString(text);
}

void Shape2DPathProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    DString text;
    stream.ReadDString(text);
    PathIn(object).ReadText(text.CStr());
}

void* Shape2DPathProperty::AllocArray(std::uint32_t count) const {
    auto* block = static_cast<char*>(std::malloc(kArrayHeader + std::size_t(count) * GetSize()));
    if (!block)
        return nullptr;
    std::memcpy(block, &count, sizeof(count));
    char* first = block + kArrayHeader;
    for (std::uint32_t i = 0; i < count; ++i)
        InitValue(first + std::size_t(i) * GetSize() - GetOffset());
    return first;
}

void Shape2DPathProperty::FreeArray(void* block) const {
    if (!block)
        return;
    char* first = static_cast<char*>(block);
    std::uint32_t count = 0;
    std::memcpy(&count, first - kArrayHeader, sizeof(count));
    for (std::uint32_t i = 0; i < count; ++i)
        DestroyValue(first + std::size_t(i) * GetSize() - GetOffset());
    std::free(first - kArrayHeader);
}
