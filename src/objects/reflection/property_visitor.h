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
};
