#pragma once
// A visitor over descriptor types. The property window implements it to build the edit field of
// each descriptor (Property::Accept calls the case of the descriptor's type); a type the visitor
// has no case for arrives at VisitProperty. Each new descriptor type adds its case here, with a
// default that forwards to VisitProperty, so that existing visitors keep working.

class Property;
class IntProperty;
class LongProperty;
class EnumProperty;
class DoubleProperty;
class Int64Property;
class DynamicPropertyListProperty;
class BoolProperty;
class BitFlagProperty;
class FloatProperty;
class ListItemPropertyBase;
class EmbeddedObjectProperty;
class ArrayProperty;
class FloatPointProperty;
class IntPointProperty;
class ObjectProperty;
class ObjectReferenceProperty;
class StringProperty;
class CStringProperty;
class BinaryBlobProperty;
// The case of colours lives with them in the pixel layer (pixels/color_property.h).
class ColorPropertyCases;

class PropertyVisitor {
public:
    virtual ~PropertyVisitor() = default;

    virtual void VisitProperty(const Property& descriptor);
    virtual void VisitInt(const IntProperty& descriptor);
    virtual void VisitLong(const LongProperty& descriptor);
    virtual void VisitEnum(const EnumProperty& descriptor);
    virtual void VisitDouble(const DoubleProperty& descriptor);
    virtual void VisitInt64(const Int64Property& descriptor);
    virtual void VisitDynamicPropertyList(const DynamicPropertyListProperty& descriptor);
    virtual void VisitBool(const BoolProperty& descriptor);
    virtual void VisitBitFlag(const BitFlagProperty& descriptor);
    virtual void VisitFloat(const FloatProperty& descriptor);
    virtual void VisitListItem(const ListItemPropertyBase& descriptor);
    virtual void VisitEmbeddedObject(const EmbeddedObjectProperty& descriptor);
    virtual void VisitArray(const ArrayProperty& descriptor);
    virtual void VisitFloatPoint(const FloatPointProperty& descriptor);
    virtual void VisitIntPoint(const IntPointProperty& descriptor);
    virtual void VisitObject(const ObjectProperty& descriptor);
    virtual void VisitObjectReference(const ObjectReferenceProperty& descriptor);
    virtual void VisitString(const StringProperty& descriptor);
    virtual void VisitCString(const CStringProperty& descriptor);
    virtual void VisitBinaryBlob(const BinaryBlobProperty& descriptor);
    // A visitor that handles colours answers its case for them; without one a colour arrives at
    // VisitProperty.
    virtual ColorPropertyCases* GetColorCases();
};
