#pragma once
// FloatProperty describes a 32-bit float field: times, speeds, angles, alpha levels, distances.
// It has a default, an optional range with an edit step, a units text, a converter between the
// stored value and the value shown in the editor, and optional named special values, which are
// looked up before the range is applied. Registered with
// r.Float<&Self::m_BurnTime>("Flame/Burn Time").Default(8).Range(0, 60).Units("seconds").

#include <cstdint>

#include "objects/properties/numeric_property.h"

class FloatProperty final : public NumericProperty<float, FloatProperty> {
public:
    FloatProperty(const char* path, uint32_t offset, Visibility visibility, float defaultValue,
                  SetterFn setter, float minimum, float maximum, float step);
    // The same with a units text shown after the editor's number.
    FloatProperty(const char* path, const char* units, uint32_t offset, Visibility visibility,
                  float defaultValue, SetterFn setter, float minimum, float maximum, float step);

    // What the user typed, in shown units: converted to the stored value, neither clamped nor
    // looked up among the names.
    void SetValueFromTextAlt(void* object, const char* text) const {
        SetValueFromEditText(object, text);
    }

    void Accept(PropertyVisitor& visitor) const override;
};
