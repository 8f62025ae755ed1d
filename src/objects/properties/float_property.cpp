/*
 * Builds the float version of a numeric property and routes visitors to their float case; range,
 * default and setter are handed to the numeric base.
 */
#include "objects/properties/float_property.h"

#include "objects/reflection/property_visitor.h"

// For a value without units: null takes their place and the constructor below does the work.
FloatProperty::FloatProperty(const char* path, uint32_t offset, Visibility visibility,
                             float defaultValue, SetterFn setter, float minimum, float maximum,
                             float step)
    : FloatProperty(path, nullptr, offset, visibility, defaultValue, setter, minimum, maximum,
                    step) {}

FloatProperty::FloatProperty(const char* path, const char* units, uint32_t offset,
                             Visibility visibility, float defaultValue, SetterFn setter,
                             float minimum, float maximum, float step)
    : NumericProperty(path, units, offset, visibility, defaultValue, setter, minimum, maximum) {
    // The base constructor takes no step, so it is set once the base exists.
    SetStep(step);
}

void FloatProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitFloat(*this);
}
