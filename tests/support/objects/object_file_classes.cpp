/*
 * Describes three small classes for the object-file tests and puts them into the process's class
 * registry on request. Their descriptors carry the copying, comparing and file forms of the
 * fields. OwnedObjectProperty handles a std::unique_ptr<CObject> field by calling the same
 * operations on the object it holds, so a tree of nodes is walked recursively, one descriptor call
 * per level. Both of its readers create the child by class name through the registry, so
 * RegisterObjectFileClasses has to run before a file that names these classes is read.
 */
#include "support/objects/object_file_classes.h"

#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/properties/object_reference_property.h"
#include "objects/reflection/class_module_exports.h"
#include "objects/reflection/class_registry.h"
#include "objects/reflection/clone_map.h"
#include "objects/reflection/object_visitors.h"

namespace {

// An owned object of any class, written as a nested block under its class name: the least that
// nesting needs, until the object property of the object model takes this place.
class OwnedObjectProperty final : public Property {
public:
    // The size handed to the base is that of the owning pointer, not of the object behind it.
    OwnedObjectProperty(const char* path, uint32_t offset)
        : Property(path, nullptr, offset, sizeof(Held), Visibility::kShown) {}
    std::unique_ptr<Property> Clone() const override {
        return std::make_unique<OwnedObjectProperty>(*this);
    }
    bool IsSimpleValue() const override { return false; }
    // The source is read through its own descriptor, as its field may lie at another offset than
    // this one. The child is cloned because two owners cannot share a unique_ptr; a null source
    // empties the destination.
    void CopyValue(void* destination, const void* source, const Property& from) const override {
        const Held& held = *static_cast<const Held*>(from.ValueIn(source));
        HeldIn(destination) = held != nullptr ? held->Clone() : nullptr;
    }
    bool IsEqual(const void* a, const void* b, const Property& descriptorOfB) const override {
        const Held& mine = HeldIn(a);
        const Held& theirs = *static_cast<const Held*>(descriptorOfB.ValueIn(b));
        // With a null on either side, the two are equal only if both are null. Past this check
        // both can be dereferenced.
        if (mine == nullptr || theirs == nullptr)
            return mine == theirs;
        return mine->IsEqualTo(*theirs);
    }
    void SetDefault(void* object) const override { HeldIn(object).reset(); }
    bool IsDefault(const void* object) const override { return HeldIn(object) == nullptr; }
    // References held inside the child belong to the copied tree too, so the map is passed down to
    // it.
    void RemapReferences(void* object, const CloneMap& map) const override {
        if (HeldIn(object) != nullptr)
            HeldIn(object)->RemapReferences(map);
    }
    void GetValueText(const void* object, DString& out) const override {
        out = HeldIn(object) != nullptr ? HeldIn(object)->GetClass()->GetClassName() : "";
    }
    // A null child still writes its line, an empty one, which SetValueFromText turns back into
    // null.
    void WriteValue(const void* object, CObjectFileBuf& stream) const override {
        if (HeldIn(object) == nullptr)
            stream.WriteLine("");
        else
            WriteAscii(*HeldIn(object), stream, true);
    }
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override {
        Held& held = HeldIn(object);
        held = text[0] != 0 ? GetClassRegistry().CreateObjectByName(text, true) : nullptr;
        // The text gives only the class; the child's values come from the stream. Without a
        // stream, or when the block cannot be read, the new child is dropped, so the field ends
        // null rather than half filled.
        if (held != nullptr && (stream == nullptr || !ReadAscii(*held, *stream)))
            held.reset();
    }
    void WriteBinary(const void* object, CFileBuf& file) const override {
        const Held& held = HeldIn(object);
        // The name goes first because the reader must create the object before it can read values
        // into it.
        file.WriteCountedString(held != nullptr ? held->GetClass()->GetClassName() : "");
        if (held != nullptr)
            WriteBin(*held, file);
    }
    bool ReadBinary(void* object, CFileBuf& file) const override {
        std::unique_ptr<char[]> name;
        // A failed read of the name returns before the field is touched, so the old child stays.
        if (!file.ReadCountedStringAlloc(name))
            return false;
        Held& held = HeldIn(object);
        held = GetClassRegistry().CreateObjectByName(name.get(), false);
        // No object counts as success and reads nothing further, matching the lone empty name that
        // WriteBinary leaves for a null child.
        return held == nullptr || CObject_ReadBin(*held, file);
    }

private:
    using Held = std::unique_ptr<CObject>;
    Held& HeldIn(void* object) const { return *static_cast<Held*>(ValueIn(object)); }
    const Held& HeldIn(const void* object) const {
        return *static_cast<const Held*>(ValueIn(object));
    }
};

}  // namespace

PARVEL_MODULE_CLASS(CFilePart, 1.0f) {
    r.Int<&Self::m_Width>("Size/Width").Default(4);
    r.Int<&Self::m_Height>("Size/Height").Default(2);
}

PARVEL_MODULE_CLASS(CFileNode, 1.0f) {
    r.Int<&Self::m_Value>("Value").Default(1);
    // The reference comes first, so that a partner further down the tree is read after it.
    r.Add(MakeObjectReference<&Self::m_Partner>("Partner"));
    r.Add(std::make_unique<OwnedObjectProperty>("Child", MemberOffset<Self>(&Self::m_Child)));
}

PARVEL_MODULE_CLASS(CFileLinkedNode, 1.0f) {}

namespace fixtures {

void RegisterObjectFileClasses() {
    // The initialiser of a local static runs once, so repeated calls do not add the classes again.
    static bool registered = [] {
        CClassRegistry& registry = GetClassRegistry();
        registry.AddClass(CFilePart::SGetClassInfo());
        registry.AddClass(CFileNode::SGetClassInfo());
        registry.AddClass(CFileLinkedNode::SGetClassInfo());
        // Sorting follows the last AddClass, so that the order takes in all three classes.
        registry.Sort();
        return true;
    }();
    (void)registered;
}

}  // namespace fixtures
