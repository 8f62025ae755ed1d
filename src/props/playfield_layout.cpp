/*
 * Holds an ordered list of layers and passes input, updates, drawing and show or hide calls to
 * them in list order, so later layers draw after earlier ones. Slots may be null, and loops and
 * lookups skip them. Layers are inserted and removed through the array's property descriptor,
 * which class registration supplies. Lookups return borrowed pointers, or null when nothing
 * matches. The library functions at the end find whole layouts by index or name.
 */
#include "props/playfield_layout.h"

#include <cstring>
#include <limits>

#include "objects/reflection/class_registration.h"
#include "props/owned_object_array.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/prop.h"

namespace {

const ArrayProperty* LayerArrayDescriptor = nullptr;

// The descriptor is set when the class record is built, which may not have happened yet.
const ArrayProperty& LayerArray() {
    if (LayerArrayDescriptor == nullptr)
        CPlayfieldLayout::SGetClassInfo();
    return *LayerArrayDescriptor;
}

}  // namespace

PARVEL_REGISTER(CPlayfieldLayout, 1.0f) {
    r.String<&Self::m_Name>("Name");
    r.String<&Self::m_Description>("Description");
    ArrayProperty& array = r.template Array<&Self::m_Layers>("Layer/Layers", "Layer/Layer");
    array.SetMemberName("m_pPlayfieldLayerArray");
    // Kept for LayerArray, which hands it to InsertOwned and TakeOwned.
    LayerArrayDescriptor = &array;
    r.Int<&Self::m_LastSelectedLayer>("Editor/LastSelectedLayer").Default(0);
}

CPlayfieldLayout::CPlayfieldLayout() = default;
CPlayfieldLayout::~CPlayfieldLayout() = default;

template <typename Fn>
void CPlayfieldLayout::ForEachLayer(Fn&& fn) {
    // Count and slot are read anew at each step, so the loop stays valid when a callback adds a
    // layer, and a layer appended that way is visited in the same round.
    for (uint32_t i = 0; i < m_Layers.Count(); ++i) {
        if (CPlayfieldLayer* layer = m_Layers[i].get())
            fn(*layer);
    }
}

// Does not stop at a handled message. A layer has to test the flag itself, as the scrolling layer
// does.
void CPlayfieldLayout::HandleInput(const CMessage& message) {
    ForEachLayer([&](CPlayfieldLayer& layer) { layer.HandleInput(message); });
}

// Three separate rounds: the scripts of all layers have run before the first layer updates, and
// all have updated before cached frames are refreshed.
void CPlayfieldLayout::Update(float dt) {
    ForEachLayer([&](CPlayfieldLayer& layer) { layer.RunScripts(dt); });
    ForEachLayer([&](CPlayfieldLayer& layer) { layer.Update(dt); });
    ForEachLayer([&](CPlayfieldLayer& layer) { layer.UpdateCachedFrames(dt); });
}

void CPlayfieldLayout::UpdateParticles(float dt) {
    ForEachLayer([&](CPlayfieldLayer& layer) { layer.UpdateParticles(dt); });
}

bool CPlayfieldLayout::ShowsEditorDrawing() const {
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    if (hooks.IsLevelEditorOpen())
        return true;
    // The hide key matters only here; with the level editor open the drawing shows regardless of
    // it.
    return hooks.IsEditorOverlayHeld() && !hooks.WasEditorHideKeyPressed();
}

void CPlayfieldLayout::Draw() {
    ForEachLayer([](CPlayfieldLayer& layer) { layer.Draw(); });
    if (!ShowsEditorDrawing())
        return;
    // Holding the overlay shows the editor drawing of each layer, otherwise only of selected ones.
    // It comes in a second round, after all layers have drawn.
    const bool allLayers = GetPlayfieldHooks().IsEditorOverlayHeld();
    ForEachLayer([&](CPlayfieldLayer& layer) {
        if (allLayers || layer.IsSelectedInEditor())
            layer.DrawEditor();
    });
}

void CPlayfieldLayout::DrawOverlay() {
    ForEachLayer([](CPlayfieldLayer& layer) { layer.DrawOverlay(); });
}

void CPlayfieldLayout::Activate() {
    ForEachLayer([](CPlayfieldLayer& layer) { layer.Activate(); });
}

void CPlayfieldLayout::OnShown() {
    ForEachLayer([](CPlayfieldLayer& layer) { layer.OnShown(); });
}

void CPlayfieldLayout::OnHidden() {
    ForEachLayer([](CPlayfieldLayer& layer) { layer.OnHidden(); });
}

CPlayfieldLayer* CPlayfieldLayout::GetLayer(uint32_t index) const {
    return index < m_Layers.Count() ? m_Layers[index].get() : nullptr;
}

// Ignores case; among layers of the same name the first wins.
CPlayfieldLayer* CPlayfieldLayout::FindLayer(const char* name) const {
    for (const auto& layer : m_Layers) {
        if (layer != nullptr && layer->GetName().CompareNoCase(name) == 0)
            return layer.get();
    }
    return nullptr;
}

CPlayfieldLayer* CPlayfieldLayout::FindLayerContaining(const char* text) const {
    for (const auto& layer : m_Layers) {
        if (layer != nullptr && layer->GetName().FindNoCase(text) >= 0)
            return layer.get();
    }
    return nullptr;
}

CPlayfieldLayer* CPlayfieldLayout::FindLayerOfProp(const CProp* prop) const {
    for (const auto& layer : m_Layers) {
        if (layer != nullptr && layer->ContainsProp(prop))
            return layer.get();
    }
    return nullptr;
}

// Takes ownership in either case: when no layer has the name, the prop is destroyed on return and
// the caller gets null.
CProp* CPlayfieldLayout::AddPropToLayer(std::unique_ptr<CProp> prop, const char* layerName) {
    // One prop can live in one layer only, so a duplicate name gives it to the first.
    for (const auto& layer : m_Layers) {
        if (layer != nullptr && layer->GetName() == layerName) {
            // Read before the move, which empties prop.
            CProp* added = prop.get();
            layer->AddProp(std::move(prop), -1);
            return added;
        }
    }
    return nullptr;
}

// With three filled slots, index 1 puts the new layer behind that one, at 2, while -1 or 3 appends
// it. An empty slot at the index is filled in place, and nothing shifts.
void CPlayfieldLayout::InsertLayer(std::unique_ptr<CPlayfieldLayer> layer, int32_t index) {
    if (layer == nullptr)
        return;
    const uint32_t count = m_Layers.Count();
    if (index < 0 || static_cast<uint32_t>(index) >= count) {
        InsertOwned(LayerArray(), this, m_Layers, std::move(layer), count);
    } else if (m_Layers[static_cast<uint32_t>(index)] == nullptr) {
        m_Layers[static_cast<uint32_t>(index)] = std::move(layer);
    } else {
        InsertOwned(LayerArray(), this, m_Layers, std::move(layer),
                    static_cast<uint32_t>(index) + 1);
    }
}

void CPlayfieldLayout::DeleteLayer(uint32_t index) {
    // The layer is out of the array before it is destroyed, which happens when this local goes out
    // of scope.
    std::unique_ptr<CPlayfieldLayer> taken = TakeOwned(LayerArray(), this, m_Layers, index);
}

// A negative index with kOnly clears the whole selection. Other modes add to what is already
// selected.
void CPlayfieldLayout::SelectLayer(int32_t index, SelectMode mode) {
    m_LastSelectedLayer = index;
    if (mode == SelectMode::kOnly) {
        ForEachLayer([](CPlayfieldLayer& layer) { layer.SetSelectedInEditor(false); });
    }
    if (index >= 0) {
        if (CPlayfieldLayer* layer = GetLayer(static_cast<uint32_t>(index)))
            layer->SetSelectedInEditor(true);
    }
}

// Walks layers in order and the props within each, and stops at the first for which the callable
// answers true.
template <typename Fn>
CProp* CPlayfieldLayout::FindProp(Fn&& matches) const {
    for (const auto& layer : m_Layers) {
        if (layer == nullptr)
            continue;
        for (uint32_t i = 0; i < layer->GetPropCount(); ++i) {
            CProp* prop = layer->GetProp(i);
            if (prop != nullptr && matches(*prop))
                return prop;
        }
    }
    return nullptr;
}

CProp* CPlayfieldLayout::FindPropByName(const char* name) const {
    return FindProp([&](const CProp& prop) { return prop.GetName() == name; });
}

// Props of subclasses match too.
CProp* CPlayfieldLayout::FindPropByClass(const ClassInfo* cls) const {
    if (cls == nullptr)
        return nullptr;
    return FindProp([&](const CProp& prop) { return prop.IsKindOf(cls); });
}

CProp* CPlayfieldLayout::FindNearestProp(const FloatPoint& point, const ClassInfo* cls) const {
    CProp* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    // FindProp serves only as a loop here: the callable answers false throughout, so that each
    // prop is looked at, and the result is kept in nearest.
    FindProp([&](CProp& prop) {
        if (cls != nullptr && !prop.IsKindOf(cls))
            return false;
        FPoint position;
        prop.GetCurrentPosition(position);
        const float dx = position.x - point.x;
        const float dy = position.y - point.y;
        const float distance = dx * dx + dy * dy;
        // Squared distances order the same way as real ones, so no root is needed. On a tie the
        // earlier prop stays. The null test accepts the first candidate whatever its distance.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &prop;
            nearestDistance = distance;
        }
        return false;
    });
    return nearest;
}

CPlayfieldLayout* CPlayfieldLayoutLibrary::GetByIndex(uint32_t index) {
    if (index >= GetCount())
        return nullptr;
    return ObjectLibraryOf<CPlayfieldLayout>::GetByIndex(index);
}

int32_t CPlayfieldLayoutLibrary::IndexOf(const CPlayfieldLayout* layout) {
    return layout != nullptr ? IndexOfObject(layout) : -1;
}

// Prefers the layout's own name. Without one, or without a layout, it takes the entry name after
// its last slash of either kind, so "Menus/Main" gives "Main". Only a bad index answers false,
// with a placeholder text in out.
bool CPlayfieldLayoutLibrary::GetDisplayName(uint32_t index, DString& out) {
    if (index >= GetCount()) {
        out = "{BAD INDEX}";
        return false;
    }
    const CPlayfieldLayout* layout = GetByIndex(index);
    if (layout != nullptr && !layout->GetName().IsEmpty()) {
        out = layout->GetName();
        return true;
    }
    const char* entry = GetName(index);
    const char* slash = std::strrchr(entry, '/');
    const char* backslash = std::strrchr(entry, '\\');
    const char* last = slash > backslash ? slash : backslash;
    out = last != nullptr ? last + 1 : entry;
    return true;
}

// One library for the program, created on the first call.
CPlayfieldLayoutLibrary& GetPlayfieldLayoutLibrary() {
    static CPlayfieldLayoutLibrary library;
    return library;
}

void RegisterPlayfieldLayoutLibrary() {
    GetPlayfieldLayoutLibrary().RegisterInList(CPlayfieldLayoutLibrary::kListName,
                                               CPlayfieldLayoutLibrary::kFolder);
}

CPlayfieldLayout* GetPlayfieldLayoutByName(const char* name) {
    CPlayfieldLayoutLibrary& library = GetPlayfieldLayoutLibrary();
    const int index = library.Find(name);
    // Find answers a negative index for an unknown name, which must not reach the unsigned cast.
    return index >= 0 ? library.GetByIndex(static_cast<uint32_t>(index)) : nullptr;
}
