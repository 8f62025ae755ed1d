#include "shapes/paths/shape2d_path_property.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "objects/files/object_file_buf.h"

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

bool Shape2DPathProperty::IsEqual(const void* objectA, const void* objectB,
                                  const Property& descriptorOfB) const {
    return PathIn(objectA) == *static_cast<const Shape2DPath*>(descriptorOfB.ValueIn(objectB));
}

void Shape2DPathProperty::InitValue(void* object) const {
    new (ValueIn(object)) Shape2DPath(Shape2DFillRule::NonZero, Shape2DPath::kDefaultCapacity);
}

void Shape2DPathProperty::DestroyValue(void* object) const {
    PathIn(object).~Shape2DPath();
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

void Shape2DPathProperty::WriteBinary(const void*, CFileBuf&) const {}

bool Shape2DPathProperty::ReadBinary(void*, CFileBuf&) const {
    return true;
}

void Shape2DPathProperty::WriteToBlockStream(const void*, CBlockStream&, const void*) const {}

void Shape2DPathProperty::ReadFromBlockStream(void*, CBlockStream&) const {}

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
