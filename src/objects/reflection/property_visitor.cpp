#include "objects/reflection/property_visitor.h"

#include "objects/properties/dynamic_properties.h"
#include "objects/properties/numeric_property.h"

void PropertyVisitor::VisitProperty(const Property&) {}
void PropertyVisitor::VisitInt(const IntProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitLong(const LongProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitEnum(const EnumProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitDouble(const DoubleProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitInt64(const Int64Property& descriptor) {
    VisitProperty(descriptor);
}

void PropertyVisitor::VisitDynamicPropertyList(const DynamicPropertyListProperty& descriptor) {
    VisitProperty(descriptor);
}
