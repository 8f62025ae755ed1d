#pragma once
// Weak pointers between reflected objects. A PointerToBeNulled registers itself in a list that
// lives in a dynamic property of the object it points at; when that object dies, its list nulls
// every registered pointer, so the holder reads null instead of a freed object. An object that is
// never pointed at carries no list. The holder owns the weak pointer; the target owns its list.
//
// A weak pointer must be destroyed or re-set before its holder frees it; copying a holder copies
// no registration (each holder sets its own pointers).

#include <cstdint>
#include <vector>

#include "objects/reflection/object.h"

class ObjectProperty;
class PointerToBeNulled;

// The list of the weak pointers that point at the object holding it.
class CBasePointerToBeNulledArray : public CObject {
    PARVEL_CLASS(CBasePointerToBeNulledArray, CObject);

public:
    // The owner is dying: every registered pointer, last first, is nulled.
    ~CBasePointerToBeNulledArray() override;

    void Add(PointerToBeNulled* pointer);
    // The first equal entry; nothing when absent.
    void Remove(PointerToBeNulled* pointer);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Pointers.size()); }
    bool Contains(const PointerToBeNulled* pointer) const;

protected:
    CBasePointerToBeNulledArray() = default;

private:
    std::vector<PointerToBeNulled*> m_Pointers;
};

// Held in "PointerToBeNulledArray".
class CPointerToBeNulledArray : public CBasePointerToBeNulledArray {
    PARVEL_CLASS(CPointerToBeNulledArray, CBasePointerToBeNulledArray);
};

// Held in "TargetPointerToBeNulledArray".
class CTargetPointerToBeNulledArray : public CBasePointerToBeNulledArray {
    PARVEL_CLASS(CTargetPointerToBeNulledArray, CBasePointerToBeNulledArray);
};

// The two list descriptors, created on first use.
const ObjectProperty& GetPointerToBeNulledArrayProperty();
const ObjectProperty& GetTargetPointerToBeNulledArrayProperty();
// Attaches both lists to CObject, hence to every reflected class; twice does nothing.
void RegisterPointerToBeNulledProperties();

class PointerToBeNulled {
public:
    PointerToBeNulled() = default;
    PointerToBeNulled(const PointerToBeNulled&) = delete;
    PointerToBeNulled& operator=(const PointerToBeNulled&) = delete;
    // Unregisters from the target's list.
    virtual ~PointerToBeNulled();

    // Leaves the old target's list, then joins the new one's (creating the list when needed).
    void Set(CObject* target);
    CObject* Get() const { return m_Target; }
    // Called by the dying target's list: forget the target without touching its list.
    virtual void Null() = 0;

protected:
    // The dynamic property of the list this kind of pointer registers in.
    virtual const ObjectProperty& GetListProperty() const = 0;
    void ClearTarget() { m_Target = nullptr; }

private:
    CBasePointerToBeNulledArray* FindList(CObject& target) const;
    void Unregister();

    CObject* m_Target = nullptr;
};

// The kind of weak pointer that registers in "PointerToBeNulledArray".
class PropPointer : public PointerToBeNulled {
public:
    PropPointer() = default;
    explicit PropPointer(CObject* target) { Set(target); }
    ~PropPointer() override = default;
    void Null() override { ClearTarget(); }

protected:
    const ObjectProperty& GetListProperty() const override;
};

// The kind of weak pointer that registers in "TargetPointerToBeNulledArray".
class TargetPointer : public PointerToBeNulled {
public:
    TargetPointer() = default;
    explicit TargetPointer(CObject* target) { Set(target); }
    ~TargetPointer() override = default;
    void Null() override { ClearTarget(); }

protected:
    const ObjectProperty& GetListProperty() const override;
};
