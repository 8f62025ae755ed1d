/*
 * Forwards the visit of each specific descriptor type to VisitProperty, so a visitor needs to
 * override only the types it tells apart and can catch the rest in one place. Property::Accept
 * goes straight to VisitProperty, which serves descriptors that have no visit method of their own.
 * Nothing here changes a descriptor or keeps state between visits.
 */
#include "objects/reflection/property_visitor.h"

#include "objects/properties/array_property.h"
#include "objects/properties/binary_blob_property.h"
#include "objects/properties/bool_property.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/embedded_object_property.h"
#include "objects/properties/float_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/properties/numeric_property.h"
#include "objects/properties/object_property.h"
#include "objects/properties/object_reference_property.h"
#include "objects/properties/point_property.h"
#include "objects/properties/string_property.h"

// The end of the forwarding chain: a descriptor that no override handles is passed over silently.
void PropertyVisitor::VisitProperty(const Property&) {}
// Converting to the Property base needs the full descriptor type, so the header that defines it
// must be included; a forward declaration is not enough.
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
void PropertyVisitor::VisitBool(const BoolProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitBitFlag(const BitFlagProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitFloat(const FloatProperty& descriptor) {
    VisitProperty(descriptor);
}
// The descriptor is forwarded by reference, not copied, so virtual calls made in VisitProperty
// still reach the concrete list-item type.
void PropertyVisitor::VisitListItem(const ListItemPropertyBase& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitEmbeddedObject(const EmbeddedObjectProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitArray(const ArrayProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitFloatPoint(const FloatPointProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitIntPoint(const IntPointProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitObject(const ObjectProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitObjectReference(const ObjectReferenceProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitString(const StringProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitCString(const CStringProperty& descriptor) {
    VisitProperty(descriptor);
}
void PropertyVisitor::VisitBinaryBlob(const BinaryBlobProperty& descriptor) {
    VisitProperty(descriptor);
}
// Null stands for a visitor without colour cases, so a caller must test the result before using
// it.
ColorPropertyCases* PropertyVisitor::GetColorCases() {
    return nullptr;
}
