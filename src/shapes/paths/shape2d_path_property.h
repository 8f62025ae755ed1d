#pragma once
// Shape2DPathProperty: the descriptor of a Shape2DPath field. A path is stored in its one-line text
// form (Shape2DPath::FormatText), in object files and, as a counted string, in binary records and
// block streams. Copies are deep. The property window shows no field for it: paths are edited
// with the shape editor. Registered with
//     r.Add(MakeShape2DPathProperty("Shape", &Self::m_Shape, &s_DefaultShape));

#include <cstdint>
#include <memory>

#include "objects/properties/value_property.h"
#include "shapes/paths/shape2d_path.h"

// A new path fills by the non-zero rule with room for the usual few commands.
template <>
struct ValueOps<Shape2DPath> {
    static void Construct(void* at) {
        new (at) Shape2DPath(Shape2DFillRule::NonZero, Shape2DPath::kDefaultCapacity);
    }
    static void Copy(Shape2DPath& to, const Shape2DPath& from) { to.CopyFrom(from); }
    static void Clear(Shape2DPath& path) { path.Clear(); }
};

class Shape2DPathProperty final : public ValueProperty<Shape2DPath, Shape2DPathProperty> {
public:
    // The default path is borrowed and must outlive the descriptor; null means empty.
    Shape2DPathProperty(const char* path, std::uint32_t offset, const Shape2DPath* defaultPath)
        : ValueProperty(path, offset, defaultPath) {}

    const Shape2DPath* GetDefaultPath() const { return GetDefaultValue(); }
    Shape2DPath& PathIn(void* object) const { return ValueOf(object); }
    const Shape2DPath& PathIn(const void* object) const { return ValueOf(object); }

    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    // The path equals the default path (empty without one).
    bool IsDefault(const void* object) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
};

template <typename T>
std::unique_ptr<Shape2DPathProperty> MakeShape2DPathProperty(const char* path,
                                                             Shape2DPath T::*member,
                                                             const Shape2DPath* defaultPath) {
    return std::make_unique<Shape2DPathProperty>(path, MemberOffset(member), defaultPath);
}
