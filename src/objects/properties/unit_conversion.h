#pragma once
// Unit converters turn a stored value into the value shown and typed in the editor: radians shown
// as degrees, a ratio as a percentage, a 0-based index 1-based. A descriptor points at one of the
// shared instances and never owns it; the identity converter of each value type is the default.

#include <cstdint>

template <typename V>
class UnitConversionOf {
public:
    virtual ~UnitConversionOf() = default;
    virtual V ToUnits(V stored) const { return stored; }
    virtual V FromUnits(V shown) const { return shown; }

    // The identity converter of the value type.
    static const UnitConversionOf& Identity();
};

using CUnitConversion = UnitConversionOf<float>;
using CIntUnitConversion = UnitConversionOf<int32_t>;
using CLongUnitConversion = UnitConversionOf<int32_t>;
using CUIntUnitConversion = UnitConversionOf<uint32_t>;
using CDoubleUnitConversion = UnitConversionOf<double>;
using CInt64UnitConversion = UnitConversionOf<int64_t>;

extern template class UnitConversionOf<float>;
extern template class UnitConversionOf<int32_t>;
extern template class UnitConversionOf<uint32_t>;
extern template class UnitConversionOf<double>;
extern template class UnitConversionOf<int64_t>;

// Shown = stored x factor.
class CScaleUnitConversion : public CUnitConversion {
public:
    explicit CScaleUnitConversion(float factor) : m_Factor(factor) {}
    float ToUnits(float stored) const override { return stored * m_Factor; }
    float FromUnits(float shown) const override { return shown / m_Factor; }
    float GetFactor() const { return m_Factor; }

    // Radians shown as degrees, ratios as percentages, and thousandths.
    static const CScaleUnitConversion& Degrees();
    static const CScaleUnitConversion& Percent();
    static const CScaleUnitConversion& Thousandths();

private:
    float m_Factor;
};

// Shown = stored + offset, modulo 2^32.
class COffsetUnitConversion : public CUIntUnitConversion {
public:
    explicit COffsetUnitConversion(uint32_t offset) : m_Offset(offset) {}
    uint32_t ToUnits(uint32_t stored) const override { return stored + m_Offset; }
    uint32_t FromUnits(uint32_t shown) const override { return shown - m_Offset; }

    // A 0-based index shown 1-based.
    static const COffsetUnitConversion& OneBased();

private:
    uint32_t m_Offset;
};

// Shown = 1 / stored, and back the same way.
class CReciprocalUnitConversion : public CUnitConversion {
public:
    float ToUnits(float stored) const override { return 1.0f / stored; }
    float FromUnits(float shown) const override { return 1.0f / shown; }
    static const CReciprocalUnitConversion& Instance();
};

// Shown = stored squared; typed values go back through the fast square root.
class CSquareUnitConversion : public CUnitConversion {
public:
    float ToUnits(float stored) const override { return stored * stored; }
    float FromUnits(float shown) const override;
    static const CSquareUnitConversion& Instance();
};

// The square converter turned round.
class CSquareRootUnitConversion : public CUnitConversion {
public:
    float ToUnits(float stored) const override { return m_Square.FromUnits(stored); }
    float FromUnits(float shown) const override { return m_Square.ToUnits(shown); }
    static const CSquareRootUnitConversion& Instance();

private:
    CSquareUnitConversion m_Square;
};
