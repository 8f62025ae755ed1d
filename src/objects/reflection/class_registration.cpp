/*
 * Turns static enlistment and registration lines into class records. Before main, each registrar
 * links itself into a list; BuildClassRecords later sorts the list by name and calls each getter,
 * which builds its record on the first call, after its parent's. During that build the Add
 * functions append descriptors and hand them back for further settings.
 */
#include "objects/reflection/class_registration.h"

#include <algorithm>
#include <vector>

#include "foundation/strings/narrow_text.h"
#include "foundation/system/fatal_error.h"

namespace {

// The shorthands give a descriptor no range, a default of 0 and no setter; the registration line
// adds what the field needs.
template <typename D>
D& AddNumber(ClassInfo& record, const char* path, uint32_t offset) {
    auto descriptor =
        std::make_unique<D>(path, nullptr, offset, Property::Visibility::kShown,
                            typename D::Value{}, nullptr, typename D::Value{}, typename D::Value{});
    // Taken before the move empties the pointer; it stays valid because the record keeps the same
    // descriptor object.
    D& added = *descriptor;
    record.AddProperty(std::move(descriptor));
    return added;
}

template <typename D>
D& AddSteppedNumber(ClassInfo& record, const char* path, uint32_t offset) {
    constexpr float kStep = 1.0f;
    auto descriptor = std::make_unique<D>(path, nullptr, offset, Property::Visibility::kShown,
                                          typename D::Value{}, nullptr, typename D::Value{},
                                          typename D::Value{}, kStep);
    D& added = *descriptor;
    record.AddProperty(std::move(descriptor));
    return added;
}

// The head of the list of enlisted classes; nodes are static objects, so no memory is taken
// before main.
const CClassAutoRegistrar*& EnlistedHead() {
    // Initialised with a constant, so registrars in any source file find it ready, whatever order
    // their constructors run in.
    static const CClassAutoRegistrar* head = nullptr;
    return head;
}

}  // namespace

IntProperty& AddInt(ClassInfo& record, const char* path, uint32_t offset) {
    return AddNumber<IntProperty>(record, path, offset);
}

LongProperty& AddLong(ClassInfo& record, const char* path, uint32_t offset) {
    return AddNumber<LongProperty>(record, path, offset);
}

EnumProperty& AddEnum(ClassInfo& record, const char* path, uint32_t offset) {
    return AddNumber<EnumProperty>(record, path, offset);
}

DoubleProperty& AddDouble(ClassInfo& record, const char* path, uint32_t offset) {
    return AddSteppedNumber<DoubleProperty>(record, path, offset);
}

Int64Property& AddInt64(ClassInfo& record, const char* path, uint32_t offset) {
    return AddSteppedNumber<Int64Property>(record, path, offset);
}

Property& FindInherited(ClassInfo& record, const char* name) {
    // Only the inherited range is searched, so the class's own descriptors are never answered. The
    // one found is this class's clone, and changing it leaves the parent's alone.
    for (uint32_t i = 0; i < record.GetInheritedPropertyCount(); ++i) {
        Property& descriptor = record.GetProperty(i);
        if (CompareNoCaseText(descriptor.GetName(), name) == 0)
            return descriptor;
    }
    DString text;
    text.Format("Class %s inherits no property named \"%s\"", record.GetClassName(), name);
    ShowFatalErrorAndExit("Fatal Error", text.View());
}

CClassAutoRegistrar::CClassAutoRegistrar(const char* className, Getter getter)
    : m_ClassName(className), m_Getter(getter), m_Next(EnlistedHead()) {
    // The old head was saved in m_Next by the initialiser; this node may replace it only
    // afterwards.
    EnlistedHead() = this;
}

std::span<ClassInfo* const> BuildClassRecords() {
    static std::vector<ClassInfo*> records;
    if (!records.empty())
        return records;
    std::vector<const CClassAutoRegistrar*> enlisted;
    for (const CClassAutoRegistrar* node = EnlistedHead(); node != nullptr; node = node->m_Next)
        enlisted.push_back(node);
    // The list's order follows static initialisation, which can vary with linking; sorting removes
    // that dependence.
    std::sort(enlisted.begin(), enlisted.end(), [](const auto* a, const auto* b) {
        return std::strcmp(a->m_ClassName, b->m_ClassName) < 0;
    });
    // A getter may already have run for a subclass. If "CAnt" derives from "CProp", its getter
    // builds CProp's record first, and CProp's own turn merely answers it; the list still reads
    // CAnt, CProp.
    for (const CClassAutoRegistrar* node : enlisted)
        records.push_back(node->m_Getter());
    return records;
}
