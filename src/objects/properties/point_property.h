#pragma once
// Descriptors of two-coordinate fields: FloatPointProperty for a FloatPoint (positions, offsets,
// velocities) and IntPointProperty for an IntPoint (screen positions). Text is "x,y" ("%f,%f" or
// "%d,%d"), binary form the 8 stored bytes, block streams two 32-bit words. Registered with
// r.FloatPoint<&Self::m_Velocity>("X and Y Starting Velocity").Default(50, 45) and r.IntPoint.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/reflection/property.h"
#include "objects/reflection/property_options.h"

class CObject;

// The shared machinery of both; P is the point type.
template <typename P>
class PointPropertyBase : public Property {
public:
    using Point = P;
    using Coordinate = decltype(P::x);
    using SetterFn = void (*)(void* object, const P& value);

    const P& GetDefault() const { return m_Default; }
    void SetDefaultPoint(const P& value) { m_Default = value; }
    SetterFn GetSetter() const { return m_Setter; }
    void SetSetter(SetterFn setter) { m_Setter = setter; }

    const P& GetValue(const void* object) const;
    // Through the setter when there is one, else a copy.
    void SetValue(void* object, const P& value) const;
    // The object's dynamic value, or the default when it carries none.
    const P& GetDynamic(const CObject& object) const;
    void SetDynamic(CObject& object, const P& value) const;

    bool IsSimpleValue() const override { return true; }
    void CopyValue(void* destination, const void* source,
                   const Property& sourceDescriptor) const override;
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    void SetDefault(void* object) const override;
    bool IsDefault(const void* object) const override;
    void GetValueText(const void* object, DString& out) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    [[nodiscard]] void* AllocArray(uint32_t count) const override;
    void FreeArray(void* block) const override;

protected:
    PointPropertyBase(const char* path, uint32_t offset, Visibility visibility, const P& value,
                      SetterFn setter);

private:
    P m_Default;
    SetterFn m_Setter;
};

extern template class PointPropertyBase<FloatPoint>;
extern template class PointPropertyBase<IntPoint>;

template <typename P, typename Derived>
class PointProperty : public PointPropertyBase<P>, public PropertyOptions<Derived> {
public:
    using Base = PointPropertyBase<P>;
    using Coordinate = typename Base::Coordinate;

    Derived& Default(Coordinate x, Coordinate y) {
        Base::SetDefaultPoint(P{x, y});
        return static_cast<Derived&>(*this);
    }
    // A member function `void Set(const P&)` of the class.
    template <auto F>
    Derived& Setter() {
        Base::SetSetter(&SetterThunk<F, const P&>::Call);
        return static_cast<Derived&>(*this);
    }
    [[nodiscard]] std::unique_ptr<Property> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

class FloatPointProperty final : public PointProperty<FloatPoint, FloatPointProperty> {
public:
    FloatPointProperty(const char* path, uint32_t offset, Visibility visibility, float x, float y,
                       SetterFn setter);
    void Accept(PropertyVisitor& visitor) const override;
};

class IntPointProperty final : public PointProperty<IntPoint, IntPointProperty> {
public:
    IntPointProperty(const char* path, uint32_t offset, Visibility visibility, int32_t x, int32_t y,
                     SetterFn setter);
    // The default from a point; (0, 0) for null.
    IntPointProperty(const char* path, uint32_t offset, Visibility visibility,
                     const IntPoint* defaultPoint, SetterFn setter);
    void Accept(PropertyVisitor& visitor) const override;
};
