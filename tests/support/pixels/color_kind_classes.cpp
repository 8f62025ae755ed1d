// Colours in the walk over every class: a class with a colour field and an array of colours,
// and the case that gives colours their non-default values.

#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "support/objects/non_default_values.h"

namespace {

bool FillColor(const Property& descriptor, void* object) {
    const auto* color = dynamic_cast<const ColorProperty*>(&descriptor);
    if (color == nullptr)
        return false;
    const ColorValue& fallback = color->GetDefault();
    color->SetValue(object, ColorValue(fallback.GetRed() ^ 0x55, 20, 30, 40));
    return true;
}

const bool s_ColorCaseAdded = fixtures::AddFillCase(&FillColor);

}  // namespace

class CKindsSwatch : public CObject {
    PARVEL_CLASS(CKindsSwatch, CObject);

public:
    ColorValue m_Tint;
    ColorValue m_Glow;
    PropertyArray<ColorValue> m_Colors;
};

PARVEL_REGISTER(CKindsSwatch, 1.0f) {
    r.Color<&Self::m_Tint>("Color/Tint").Default(255, 255, 255);
    r.Color<&Self::m_Glow>("Color/Glow").Default(10, 20, 30, 128).WithAlpha();
    r.Array<&Self::m_Colors>("Color/Colors", "Color")
        .Item<ColorProperty>()
        .Default(255, 255, 255, 255);
}
