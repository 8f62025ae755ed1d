/*
 * Attaches the palette property to the frame class once and keeps a pointer to the registered
 * descriptor, which serves both as the mark that this is done and as the getter's answer.
 */
#include "frames/frame_registration.h"

#include <memory>

#include "frames/frame.h"
#include "frames/palette_holder.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"

namespace {

const ObjectProperty* PaletteProperty = nullptr;

}  // namespace

void RegisterFrameDynamicProperties() {
    if (PaletteProperty)
        return;
    auto palette =
        std::make_unique<ObjectProperty>("Palette", 0, CPaletteHolder::SGetClassInfo(),
                                         Property::Visibility::kHidden, nullptr, nullptr);
    // Has to come before the move below, which leaves palette null.
    palette->SetMayBeEmpty(true);
    PaletteProperty = static_cast<const ObjectProperty*>(
        &RegisterDynamicProperty(std::move(palette), *CFrame::SGetClassInfo(),
                                 static_cast<std::uint32_t>(DynamicPropertyOffer::kNotListed)));
}

const ObjectProperty& GetFramePaletteProperty() {
    RegisterFrameDynamicProperties();
    return *PaletteProperty;
}
