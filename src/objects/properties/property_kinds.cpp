/*
 * Builds a property descriptor for each registration line with neutral settings and hands it to
 * the class record. The typed templates in the header check the member's type and work out its
 * offset, then call these plain functions, so the construction code is not repeated for each
 * class. Every function ends in Adopt, which returns the descriptor now held by the record so that
 * the line can go on to set defaults, ranges and the like.
 */
#include "objects/properties/property_kinds.h"

#include "objects/reflection/class_info.h"

namespace {

constexpr auto kShown = Property::Visibility::kShown;

// Registration lines give a descriptor no range, the type's zero default and no setter; the line
// adds what the field needs.
template <typename D>
D& Adopt(ClassInfo& record, std::unique_ptr<D> descriptor) {
    // The reference is taken before the move, which empties the pointer but leaves the descriptor
    // where it is. Keeping the type D lets the caller chain the options of that kind.
    D& added = *descriptor;
    record.AddProperty(std::move(descriptor));
    return added;
}

}  // namespace

BoolProperty& AddBoolLine(ClassInfo& record, const char* path, uint32_t offset) {
    return Adopt(record, std::make_unique<BoolProperty>(path, offset, kShown, 0, nullptr));
}

// The mask selects the bits within the field, so several lines may describe the same member, each
// with its own mask.
BitFlagProperty& AddBitFlagLine(ClassInfo& record, const char* path, uint32_t offset,
                                uint32_t mask) {
    return Adopt(record, std::make_unique<BitFlagProperty>(path, offset, mask, kShown, 0, nullptr));
}

// The two zeros before the step are the empty range; a line that needs limits adds them with
// Range.
FloatProperty& AddFloatLine(ClassInfo& record, const char* path, uint32_t offset) {
    constexpr float kStep = 1.0f;
    return Adopt(record, std::make_unique<FloatProperty>(path, offset, kShown, 0.0f, nullptr, 0.0f,
                                                         0.0f, kStep));
}

ListItemProperty& AddListItemLine(ClassInfo& record, const char* path, uint32_t offset,
                                  ListSource list) {
    return Adopt(record, std::make_unique<ListItemProperty>(path, offset, list, kShown, nullptr,
                                                            nullptr, false));
}

ObjectProperty& AddObjectLine(ClassInfo& record, const char* path, uint32_t offset,
                              const ClassInfo* baseClass) {
    return Adopt(record, std::make_unique<ObjectProperty>(path, offset, baseClass, kShown, nullptr,
                                                          nullptr));
}

// The size is passed along because the field is the object itself, whose size varies with its
// class, and not a pointer.
EmbeddedObjectProperty& AddEmbeddedLine(ClassInfo& record, const char* path, uint32_t offset,
                                        uint32_t size, const ClassInfo* itemClass) {
    return Adopt(record,
                 std::make_unique<EmbeddedObjectProperty>(path, offset, size, kShown, itemClass));
}

StringProperty& AddStringLine(ClassInfo& record, const char* path, uint32_t offset,
                              StringProperty::Kind kind) {
    return Adopt(record,
                 std::make_unique<StringProperty>(path, offset, kShown, nullptr, nullptr, kind));
}

CStringProperty& AddCStringLine(ClassInfo& record, const char* path, uint32_t offset) {
    return Adopt(record, std::make_unique<CStringProperty>(path, offset, kShown, nullptr, nullptr));
}

BinaryBlobProperty& AddBlobLine(ClassInfo& record, const char* path, uint32_t offset) {
    return Adopt(record, std::make_unique<BinaryBlobProperty>(path, offset, kShown));
}

FloatPointProperty& AddFloatPointLine(ClassInfo& record, const char* path, uint32_t offset) {
    return Adopt(record,
                 std::make_unique<FloatPointProperty>(path, offset, kShown, 0.0f, 0.0f, nullptr));
}

IntPointProperty& AddIntPointLine(ClassInfo& record, const char* path, uint32_t offset) {
    return Adopt(record, std::make_unique<IntPointProperty>(path, offset, kShown, 0, 0, nullptr));
}

// The array arrives ready-made, since only the calling template knows the element type it is built
// from.
ArrayProperty& AddArrayLine(ClassInfo& record, std::unique_ptr<ArrayProperty> array) {
    return Adopt(record, std::move(array));
}
