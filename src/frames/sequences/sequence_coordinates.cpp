/*
 * Keeps an optional coordinate list on a sequence as a dynamic property of the CSequence class,
 * not as a member. Registration fills one shared descriptor, and access goes through it,
 * registering first if needed and creating the list on first use.
 */
#include "frames/sequences/sequence_coordinates.h"

#include <memory>

#include "frames/sequences/sequence.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"

namespace {

// Used both to register the array and to find it again in GrowTo, so the two cannot drift apart.
constexpr const char* kCoordinatesName = "Coordinates";
constexpr const char* kPropertyName = "Sequence of Coordinates";
constexpr std::uint32_t kPropertyFlags = 1;  // listed in the property window's insert menu

const ObjectProperty* s_Descriptor = nullptr;

}  // namespace

PARVEL_REGISTER(CSequenceOfCoordinates, 0.0f) {
    r.Array<&Self::m_Coordinates>(kCoordinatesName, "Coordinate");
}

// Never shrinks: with 3 entries, a count of 5 appends two and a count of 2 changes nothing.
void CSequenceOfCoordinates::GrowTo(std::uint32_t count) {
    auto* array = static_cast<const ArrayProperty*>(GetClass()->FindProperty(kCoordinatesName));
    while (m_Coordinates.Count() < count)
        (void)array->Append(this);
}

void RegisterSequenceProperties() {
    // Repeat calls stop here, so the property is registered once.
    if (s_Descriptor != nullptr)
        return;
    auto descriptor =
        std::make_unique<ObjectProperty>(kPropertyName, 0, CSequenceOfCoordinates::SGetClassInfo(),
                                         Property::Visibility::kShown, nullptr, nullptr);
    s_Descriptor = static_cast<const ObjectProperty*>(&RegisterDynamicProperty(
        std::move(descriptor), *CSequence::SGetClassInfo(), kPropertyFlags));
}

CSequenceOfCoordinates* GetSequenceCoordinates(CSequence& sequence) {
    RegisterSequenceProperties();
    // Null tells the caller that the sequence's class does not currently carry the property.
    if (!sequence.GetClass()->GetDynamicProperties().Contains(*s_Descriptor))
        return nullptr;
    CObject* held = s_Descriptor->GetDynamicObject(sequence);
    if (held == nullptr) {
        auto list = std::make_unique<CSequenceOfCoordinates>();
        list->ResetToDefaults();
        // Taken before the move below, which leaves the unique_ptr empty.
        held = list.get();
        s_Descriptor->SetDynamicObject(sequence, std::move(list));
    }
    return static_cast<CSequenceOfCoordinates*>(held);
}
