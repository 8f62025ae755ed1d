#pragma once
// The visitors that walk objects. An ObjectVisitor sees every object of a tree (CObject::Visit)
// and every list-item reference in it; a PointerVisitor checks one object pointer against a
// required class and clears it when the target is of another class.

#include <cstdint>

class CObject;
class ClassInfo;
class Property;

class ObjectVisitor {
public:
    virtual ~ObjectVisitor() = default;
    virtual void VisitObject(CObject& object) = 0;
    // A list-item descriptor of the current object refers to an item of its list.
    virtual void OnReference(uint32_t itemIndex, const Property& descriptor, CObject& object);

    // The object whose descriptors are being visited.
    CObject* GetCurrentObject() const { return m_CurrentObject; }
    void SetCurrentObject(CObject* object) { m_CurrentObject = object; }

private:
    CObject* m_CurrentObject = nullptr;
};

class PointerVisitor {
public:
    PointerVisitor(CObject** pointer, const ClassInfo* requiredClass)
        : m_Pointer(pointer), m_RequiredClass(requiredClass) {}
    virtual ~PointerVisitor() = default;

    // Stores the object into the checked pointer when it is null or of the required class, and
    // null otherwise.
    virtual void Apply(CObject* object);
    CObject** GetPointer() const { return m_Pointer; }
    void SetPointer(CObject** pointer) { m_Pointer = pointer; }
    const ClassInfo* GetRequiredClass() const { return m_RequiredClass; }

private:
    CObject** m_Pointer;
    const ClassInfo* m_RequiredClass;
};

// The visitor that the text reader passes to AfterRead after a file without object IDs, where no
// stored pointer can be valid: it requires a class of which no object exists, so it clears every
// pointer it is applied to.
PointerVisitor& GetFixUpVisitor();
