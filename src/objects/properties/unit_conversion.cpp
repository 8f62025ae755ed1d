/*
 * Hands out shared conversion objects, each a function-local static built on the first call and
 * returned by const reference, so callers own nothing and repeated calls yield the same object.
 * The template's Identity is defined here, which is why its value types are instantiated here as
 * well.
 */
#include "objects/properties/unit_conversion.h"

#include <bit>

#include "foundation/math/fast_trig.h"

namespace {

// The factor of radians to degrees, bit for bit as the stored files were made with.
constexpr uint32_t kDegreesPerRadianBits = 0x42652EE0;
constexpr float kPercentFactor = 100.0f;
constexpr float kThousandthsFactor = 1000.0f;

}  // namespace

template <typename V>
const UnitConversionOf<V>& UnitConversionOf<V>::Identity() {
    static const UnitConversionOf identity;
    return identity;
}

// Another value type needs its own line here, or its use of Identity elsewhere will not link.
template class UnitConversionOf<float>;
template class UnitConversionOf<int32_t>;
template class UnitConversionOf<uint32_t>;
template class UnitConversionOf<double>;
template class UnitConversionOf<int64_t>;

const CScaleUnitConversion& CScaleUnitConversion::Degrees() {
    // The cast keeps the exact bit pattern, with no rounding from a decimal literal.
    static const CScaleUnitConversion degrees(std::bit_cast<float>(kDegreesPerRadianBits));
    return degrees;
}

const CScaleUnitConversion& CScaleUnitConversion::Percent() {
    static const CScaleUnitConversion percent(kPercentFactor);
    return percent;
}

const CScaleUnitConversion& CScaleUnitConversion::Thousandths() {
    static const CScaleUnitConversion thousandths(kThousandthsFactor);
    return thousandths;
}

const COffsetUnitConversion& COffsetUnitConversion::OneBased() {
    static const COffsetUnitConversion oneBased(1);
    return oneBased;
}

const CReciprocalUnitConversion& CReciprocalUnitConversion::Instance() {
    static const CReciprocalUnitConversion reciprocal;
    return reciprocal;
}

// Undoes the squaring with a fast root: a shown 9 gives about 3.
float CSquareUnitConversion::FromUnits(float shown) const {
    return FastSqrt(shown);
}

const CSquareUnitConversion& CSquareUnitConversion::Instance() {
    static const CSquareUnitConversion square;
    return square;
}

const CSquareRootUnitConversion& CSquareRootUnitConversion::Instance() {
    static const CSquareRootUnitConversion squareRoot;
    return squareRoot;
}
