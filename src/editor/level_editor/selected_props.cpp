/*
 * Keeps the list of picked props and turns one pick into an addition, a removal or a whole group
 * coming in. Select decides what changes; its additions end in Add and its removals in RemoveAt,
 * and both edit the array through the property descriptor that class registration stores. Entries
 * made here borrow their props, so dropping an entry leaves the prop itself alive.
 */
#include "editor/level_editor/selected_props.h"

#include "app/window_manager.h"
#include "objects/reflection/class_registration.h"
#include "props/groups/prop_group.h"
#include "props/owned_object_array.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/prop.h"

namespace {

// The right Alt has the left one's low byte with 0x100 added: 0x38 becomes 0x138.
constexpr std::uint32_t kLeftAltScan = 0x38;
constexpr std::uint32_t kRightAltScan = 0x138;

const ArrayProperty* EntryArrayDescriptor = nullptr;

// The pointer is set as a side effect of registering CSelectedProps, so a call that comes earlier
// asks for the class info first.
const ArrayProperty& EntryArray() {
    if (EntryArrayDescriptor == nullptr)
        CSelectedProps::SGetClassInfo();
    return *EntryArrayDescriptor;
}

bool IsAltHeld() {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(kLeftAltScan) || keys.IsKeyDown(kRightAltScan);
}

DString LayerNameOf(const CProp& prop, const CPlayfieldLayout* layout) {
    const CPlayfieldLayer* layer = layout != nullptr ? layout->FindLayerOfProp(&prop) : nullptr;
    return layer != nullptr ? layer->GetName() : DString();
}

}  // namespace

// The borrowed flag is not registered, so an entry built by the default constructor keeps it false
// and deletes its prop.
PARVEL_REGISTER(CSelectedProp, 1.0f) {
    r.Object<&Self::m_SelectedProp>("Selected Prop");
    r.String<&Self::m_LayerName>("Layer Name");
}

CSelectedProp::CSelectedProp() = default;

CSelectedProp::CSelectedProp(CProp* prop, const DString& layerName)
    : m_SelectedProp(prop), m_LayerName(layerName), m_Borrowed(true) {}

CSelectedProp::~CSelectedProp() {
    // A borrowed prop belongs to its layer.
    if (m_Borrowed)
        (void)m_SelectedProp.release();
}

PARVEL_REGISTER(CSelectedProps, 1.0f) {
    ArrayProperty& entries = r.Array<&Self::m_SelectedProps>("Selected Props", "Selected Prop");
    entries.SetMemberName("m_pSelectedPropArray");
    EntryArrayDescriptor = &entries;
}

CSelectedProps::CSelectedProps() = default;

CSelectedProps::~CSelectedProps() = default;

void CSelectedProps::Select(CProp* prop, SelectMode mode, const CPlayfieldLayout* layout) {
    // Replacing empties the list before the Contains test below, so a prop that was already
    // selected is added afresh.
    if (prop == nullptr || mode == SelectMode::kReplace)
        Clear();
    if (prop == nullptr)
        return;
    const bool takeInGroup = mode != SelectMode::kAddWithoutGroup && !IsAltHeld();
    // A selected prop leaves only under kToggle, and leaves alone: the rest of its group stays
    // selected.
    if (Contains(prop)) {
        if (mode == SelectMode::kToggle)
            Remove(prop);
        return;
    }
    CPropGroup* group = takeInGroup ? GetPropGroup(*prop) : nullptr;
    if (group == nullptr) {
        Add(prop, layout);
        return;
    }
    // Members come in before the group itself. With nothing selected and a group of A and B,
    // picking B gives A, B, group, so A leads.
    for (std::uint32_t i = 0; i < group->GetMemberCount(); ++i) {
        CProp* member = group->GetMember(i);
        if (member != nullptr && !Contains(member))
            Add(member, layout);
    }
    if (!Contains(group))
        Add(group, layout);
}

bool CSelectedProps::Contains(const CProp* prop) const {
    if (prop == nullptr)
        return false;
    for (const auto& entry : m_SelectedProps)
        if (entry != nullptr && entry->GetProp() == prop)
            return true;
    return false;
}

const CSelectedProp* CSelectedProps::GetEntry(std::uint32_t index) const {
    return index < m_SelectedProps.Count() ? m_SelectedProps[index].get() : nullptr;
}

CProp* CSelectedProps::GetProp(std::uint32_t index) const {
    const CSelectedProp* entry = GetEntry(index);
    return entry != nullptr ? entry->GetProp() : nullptr;
}

CProp* CSelectedProps::GetFirstProp() const {
    return GetProp(0);
}

void CSelectedProps::Remove(const CProp* prop) {
    for (std::uint32_t i = 0; i < m_SelectedProps.Count(); ++i) {
        if (m_SelectedProps[i] != nullptr && m_SelectedProps[i]->GetProp() == prop) {
            RemoveAt(i);
            return;
        }
    }
}

void CSelectedProps::RemoveAt(std::uint32_t index) {
    // The entry dies at the end of this function, and its destructor lets go of a borrowed prop.
    std::unique_ptr<CSelectedProp> gone = TakeOwned(EntryArray(), this, m_SelectedProps, index);
}

void CSelectedProps::Clear() {
    while (m_SelectedProps.Count() > 0)
        RemoveAt(m_SelectedProps.Count() - 1);
}

void CSelectedProps::Add(CProp* prop, const CPlayfieldLayout* layout) {
    (void)InsertOwned(EntryArray(), this, m_SelectedProps,
                      std::make_unique<CSelectedProp>(prop, LayerNameOf(*prop, layout)),
                      m_SelectedProps.Count());
}
