#pragma once
// Polygon2DProperty: the descriptor of a Polygon2D field of a reflected object (the outline of
// polygon props, the emitter shape of particle systems). Text files keep the points as one line
// of numbers, x and y, separated by commas; binary files keep the outline's own record. Copies
// are exact. The property window shows no field for it: outlines are edited on the board.
// Registered with
//     r.Add(MakePolygon2DProperty("Polygon", &Self::m_Polygon, &GetDefaultPropPolygon()));

#include <cstdint>
#include <memory>

#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"
#include "shapes/polygons/polygon2d.h"

class Polygon2DProperty final : public Property, public PropertyOptions<Polygon2DProperty> {
public:
    // The default polygon is borrowed and must outlive the descriptor; null means empty.
    Polygon2DProperty(const char* path, std::uint32_t offset, const Polygon2D* defaultPolygon);

    const Polygon2D* GetDefaultPolygon() const { return m_Default; }
    Polygon2D& PolygonIn(void* object) const;
    const Polygon2D& PolygonIn(const void* object) const;

    [[nodiscard]] std::unique_ptr<Property> Clone() const override;
    bool IsSimpleValue() const override { return false; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    void InitValue(void* object) const override;
    void DestroyValue(void* object) const override;
    // Outlines compare by their points.
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    bool IsDefault(const void* object) const override;
    // Clears the field, then copies the default polygon into it when there is one.
    void SetDefault(void* object) const override;
    // Outlines have no short text for the property window.
    void GetValueText(const void* object, DString& out) const override;
    // Pairs of numbers, x then y, all separated by commas. With a default polygon the field is
    // cleared first; otherwise the points are appended to it.
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    // The count, then the points as x, y pairs; at most kMaxPoints are taken back.
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    [[nodiscard]] void* AllocValue() const override;
    void FreeValue(void* block) const override;
    // n empty polygons, the count kept before them.
    [[nodiscard]] void* AllocArray(std::uint32_t count) const override;
    void FreeArray(void* block) const override;

private:
    const Polygon2D* m_Default;
};

template <typename T>
std::unique_ptr<Polygon2DProperty> MakePolygon2DProperty(const char* path, Polygon2D T::*member,
                                                         const Polygon2D* defaultPolygon) {
    return std::make_unique<Polygon2DProperty>(path, MemberOffset(member), defaultPolygon);
}

// The defaults of the two outline properties, built on first use: the closed square of polygon
// props, (-50, -50) to (50, 50), and the closed diamond of particle emitters, 6 from its centre.
const Polygon2D& GetDefaultPropPolygon();
const Polygon2D& GetDefaultEmitterPolygon();
