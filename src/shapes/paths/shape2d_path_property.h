#pragma once
// Shape2DPathProperty: the descriptor of a Shape2DPath field. A path is stored in its one-line text
// form (Shape2DPath::FormatText), in object files and, as a counted string, in binary records and
// block streams. Copies are deep. The property window shows no field for it: paths are edited
// with the shape editor. Registered with
//     r.Add(MakeShape2DPathProperty("Shape", &Self::m_Shape, &s_DefaultShape));

#include <cstdint>
#include <memory>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"
#include "shapes/paths/shape2d_path.h"

class Shape2DPathProperty final : public Property, public PropertyOptions<Shape2DPathProperty> {
public:
    // The default path is borrowed and must outlive the descriptor; null means empty.
    Shape2DPathProperty(const char* path, std::uint32_t offset, const Shape2DPath* defaultPath);

    const Shape2DPath* GetDefaultPath() const { return m_Default; }
    Shape2DPath& PathIn(void* object) const;
    const Shape2DPath& PathIn(const void* object) const;

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return false; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    // The path equals the default path (empty without one).
    bool IsDefault(const void* object) const override;
    void InitValue(void* object) const override;
    void DestroyValue(void* object) const override;
    void SetDefault(void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    [[nodiscard]] void* AllocArray(std::uint32_t count) const override;
    void FreeArray(void* block) const override;

private:
    const Shape2DPath* m_Default;
};

template <typename T>
std::unique_ptr<Shape2DPathProperty> MakeShape2DPathProperty(const char* path,
                                                             Shape2DPath T::*member,
                                                             const Shape2DPath* defaultPath) {
    return std::make_unique<Shape2DPathProperty>(path, MemberOffset(member), defaultPath);
}
