/*
 * Carries out the level editor's commands on the selected props and on the layers of the edited
 * layout. The commands fetch the selection and the layout anew when they run, and do nothing when
 * what they need is absent. Layers own the props, while the selection only refers to them, so
 * entries are dropped before their props are deleted. An entry also names its prop's layer, and
 * reordering relies on that name, so a move between layers has to renew the entries.
 */
#include "editor/level_editor/editor_prop_operations.h"

#include <cmath>
#include <memory>
#include <vector>

#include "app/input_state.h"
#include "editor/level_editor/level_editor_window.h"
#include "game/rules/game_manager.h"
#include "props/groups/prop_group.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/prop.h"

namespace {

constexpr const char* kPropGroupsLayerName = "prop groups";

using SelectMode = CSelectedProps::SelectMode;

CSelectedProps* Selection() {
    CLevelEditorWindow* editor = GetLevelEditorWindow();
    // Null while there is no level editor window, so callers have to check.
    return editor != nullptr ? &editor->GetSelection() : nullptr;
}

// The selected props in entry order, entries without a prop left out.
std::vector<CProp*> SelectedProps() {
    // The props are copied into a list of their own, so a caller may change or clear the selection
    // while it walks them.
    std::vector<CProp*> props;
    if (CSelectedProps* selection = Selection())
        for (std::uint32_t i = 0; i < selection->GetCount(); ++i)
            if (CProp* prop = selection->GetProp(i))
                props.push_back(prop);
    return props;
}

CPlayfieldLayer* CurrentLayer(const CPlayfieldLayout& layout) {
    const std::int32_t index = layout.GetLastSelectedLayer();
    // A negative index means that no layer is selected; it is caught before the cast, which would
    // turn -1 into 4294967295.
    return index >= 0 ? layout.GetLayer(static_cast<std::uint32_t>(index)) : nullptr;
}

// Forward and front lead towards the end of the layer's list, backward and back towards index 0.
enum class OrderTarget { kForward, kFront, kBack, kBackward };

// Where a prop at index i of a layer of count props goes; -1 when it stays.
std::int32_t TargetIndex(OrderTarget target, const CPlayfieldLayer& layer, std::int32_t i,
                         const CSelectedProps& selection) {
    // Signed, so that an empty layer gives -1 instead of wrapping round.
    const auto last = static_cast<std::int32_t>(layer.GetPropCount()) - 1;
    const auto selectedAt = [&](std::int32_t j) {
        return selection.Contains(layer.GetProp(static_cast<std::uint32_t>(j)));
    };
    switch (target) {
    case OrderTarget::kFront:
        return i < last ? last : -1;
    case OrderTarget::kBack:
        return i > 0 ? 0 : -1;
    case OrderTarget::kForward: {
        if (i >= last)
            return -1;
        // Selected neighbours are jumped over, so that a step passes an unselected prop where
        // there is one. In A B C D with A and B selected, A at 0 skips B at 1 and gets 2, the
        // place of C. The search stops at the last index even if that prop is selected.
        std::int32_t j = i + 1;
        while (j < last && selectedAt(j))
            ++j;
        return j;
    }
    case OrderTarget::kBackward: {
        if (i <= 0)
            return -1;
        // The mirror of the forward step: in A B C D with C and D selected, D at 3 skips C at 2
        // and gets 1. Index 0 ends the search whatever is there.
        std::int32_t j = i - 1;
        while (j > 0 && selectedAt(j))
            --j;
        return j;
    }
    }
    return -1;
}

// Each entry is moved in entry order, on the result of the moves before it.
void ChangeDrawingOrder(OrderTarget target) {
    CSelectedProps* selection = Selection();
    CPlayfieldLayout* layout = GetEditedLayout();
    if (selection == nullptr || layout == nullptr)
        return;
    for (std::uint32_t e = 0; e < selection->GetCount(); ++e) {
        const CSelectedProp* entry = selection->GetEntry(e);
        if (entry == nullptr || entry->GetProp() == nullptr)
            continue;
        // The layer is found by the name kept in the entry, not by looking for the prop. An entry
        // whose name no longer leads to the prop is passed over.
        CPlayfieldLayer* layer = layout->FindLayer(entry->GetLayerName().CStr());
        if (layer == nullptr)
            continue;
        const std::int32_t i = layer->IndexOfProp(entry->GetProp());
        if (i < 0)
            continue;
        const std::int32_t to = TargetIndex(target, *layer, i, *selection);
        if (to >= 0)
            layer->MovePropTo(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(to));
    }
}

// The first entry that is a group, or belongs to one, decides which group the others join; null
// when there is none and a new group is needed.
CPropGroup* TargetGroupOf(CSelectedProps& selection) {
    for (std::uint32_t i = 0; i < selection.GetCount(); ++i) {
        CProp* prop = selection.GetProp(i);
        if (prop == nullptr)
            continue;
        if (auto* group = dynamic_cast<CPropGroup*>(prop)) {
            // The chosen group leaves the selection so that it is not added to itself. Removing it
            // shifts the later entries, which does no harm because the loop ends here.
            selection.RemoveAt(i);
            return group;
        }
        if (CPropGroup* group = GetPropGroup(*prop))
            return group;
    }
    return nullptr;
}

CPropGroup* NewGroup(CPlayfieldLayout& layout) {
    // New groups share one layer, which is looked up by name and added behind the existing layers
    // when it is not there yet.
    CPlayfieldLayer* layer = layout.FindLayerContaining(kPropGroupsLayerName);
    if (layer == nullptr)
        layer = InsertEditorLayer(DString(kPropGroupsLayerName),
                                  static_cast<std::int32_t>(layout.GetLayerCount()));
    if (layer == nullptr)
        return nullptr;
    auto group = std::make_unique<CPropGroup>();
    // The plain pointer is taken before the move, because the layer owns the group afterwards.
    CPropGroup* made = group.get();
    layer->AddProp(std::move(group));
    return made;
}

}  // namespace

void MoveSelectedProps(std::int32_t dx, std::int32_t dy) {
    for (CProp* prop : SelectedProps()) {
        const IPoint* at = prop->GetPositionInt();
        // The new position is built from the old one before the call, so at is not read again once
        // the prop has moved.
        if (at != nullptr)
            prop->SetPositionInt(IPoint{at->x + dx, at->y + dy});
    }
}

void RotateSelectedProps(float degrees) {
    for (CProp* prop : SelectedProps())
        prop->Rotate(degrees);
}

void ScaleSelectedProps(float change) {
    for (CProp* prop : SelectedProps())
        prop->AddScale(change);
}

void SpreadSelectedProps(float distance) {
    const std::vector<CProp*> props = SelectedProps();
    CSelectedProps* selection = Selection();
    // A first prop that is not null also means that the list is not empty, which front() below
    // depends on.
    if (selection == nullptr || selection->GetCount() < 2 || selection->GetFirstProp() == nullptr)
        return;
    FPoint base;
    props.front()->GetCurrentPosition(base);
    for (std::size_t i = 1; i < props.size(); ++i) {
        FPoint at;
        props[i]->GetCurrentPosition(at);
        float dx = at.x - base.x;
        float dy = at.y - base.y;
        // Each prop keeps its direction from the first one but gets the given distance. With the
        // first at (0, 0), one at (30, 40) and a distance of 100, the length is 50, the direction
        // (0.6, 0.8) and the new place (60, 80). Fractions are cut off.
        const float length = std::sqrt(dx * dx + dy * dy);
        // A prop on the very spot of the first has no direction; skipping the division avoids
        // dividing by zero and leaves it there.
        if (length != 0) {
            dx /= length;
            dy /= length;
        }
        props[i]->SetPositionInt(IPoint{static_cast<std::int32_t>(base.x + dx * distance),
                                        static_cast<std::int32_t>(base.y + dy * distance)});
    }
}

void SelectAllProps() {
    CSelectedProps* selection = Selection();
    CPlayfieldLayout* layout = GetEditedLayout();
    if (selection == nullptr || layout == nullptr)
        return;
    // Entries are added layer by layer and, within a layer, in list order; commands that work in
    // entry order follow that.
    for (std::uint32_t l = 0; l < layout->GetLayerCount(); ++l)
        if (const CPlayfieldLayer* layer = layout->GetLayer(l))
            for (std::uint32_t p = 0; p < layer->GetPropCount(); ++p)
                selection->Select(layer->GetProp(p), SelectMode::kAdd, layout);
}

void DeleteSelectedProps() {
    CSelectedProps* selection = Selection();
    CPlayfieldLayout* layout = GetEditedLayout();
    if (selection == nullptr || layout == nullptr)
        return;
    // Has to be copied before the Clear, which empties the only record of what to delete.
    const std::vector<CProp*> props = SelectedProps();
    // The entries let go first, so that none is left naming a deleted prop.
    selection->Clear();
    // The layer is looked up for each prop, because a selection may span several layers.
    for (CProp* prop : props)
        if (CPlayfieldLayer* layer = layout->FindLayerOfProp(prop))
            (void)layer->DeleteProp(prop);
    // Live, the game manager may have held one of them as a special prop.
    if (IsLevelEditorLive())
        CParvelGameManager::Get().FindSpecialProps();
}

void GroupSelectedProps() {
    CSelectedProps* selection = Selection();
    CPlayfieldLayout* layout = GetEditedLayout();
    if (selection == nullptr || layout == nullptr)
        return;
    // Must run before SelectedProps is called below, since it may take the chosen group out of the
    // selection.
    CPropGroup* group = TargetGroupOf(*selection);
    if (group == nullptr)
        group = NewGroup(*layout);
    if (group == nullptr)
        return;
    // The comparison still matters after that: a group found through one of its members may itself
    // be selected further on, and must not become its own member.
    for (CProp* prop : SelectedProps())
        if (prop != group)
            group->AddMember(prop);
    group->SetPositionInt(CInputState::Get().GetMousePosition());
    selection->Select(group, SelectMode::kReplace, layout);
}

void UngroupSelectedProps() {
    // Releases the selected members from their groups; props that are in no group are left alone.
    for (CProp* prop : SelectedProps())
        if (CPropGroup* group = GetPropGroup(*prop))
            group->RemoveMember(prop);
}

void MoveSelectedPropsToCurrentLayer() {
    CSelectedProps* selection = Selection();
    CPlayfieldLayout* layout = GetEditedLayout();
    if (selection == nullptr || layout == nullptr)
        return;
    CPlayfieldLayer* current = CurrentLayer(*layout);
    if (current == nullptr)
        return;
    // Counts down with an unsigned index: three entries are visited as 2, 1, 0, and with none the
    // body does not run.
    for (std::uint32_t e = selection->GetCount(); e-- > 0;) {
        CProp* prop = selection->GetProp(e);
        CPlayfieldLayer* from = prop != nullptr ? layout->FindLayerOfProp(prop) : nullptr;
        if (from == nullptr)
            continue;
        // RemoveProp gives up ownership and AddProp takes it, so the prop lives on and the
        // selection's pointer to it stays good. A prop already in the current layer goes through
        // the same two steps.
        current->AddProp(from->RemoveProp(prop));
    }
    // The entries name the layer the props are in now, so that reordering still finds them.
    std::vector<CProp*> props = SelectedProps();
    selection->Clear();
    for (CProp* prop : props)
        selection->Select(prop, SelectMode::kAddWithoutGroup, layout);
}

void BringSelectedPropsForward() {
    ChangeDrawingOrder(OrderTarget::kForward);
}

void BringSelectedPropsToFront() {
    ChangeDrawingOrder(OrderTarget::kFront);
}

void SendSelectedPropsToBack() {
    ChangeDrawingOrder(OrderTarget::kBack);
}

void SendSelectedPropsBackward() {
    ChangeDrawingOrder(OrderTarget::kBackward);
}

CPlayfieldLayer* InsertEditorLayer(const DString& name, std::int32_t index) {
    CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return nullptr;
    // With -1 the new layer goes in at the index of the last selected layer; other values are
    // passed on unchanged.
    if (index == -1)
        index = layout->GetLastSelectedLayer();
    auto layer = std::make_unique<CPlayfieldLayer>();
    layer->SetName(name);
    CPlayfieldLayer* made = layer.get();
    layout->InsertLayer(std::move(layer), index);
    return made;
}

void RemoveCurrentEditorLayer() {
    CPlayfieldLayout* layout = GetEditedLayout();
    if (layout == nullptr)
        return;
    const std::int32_t index = layout->GetLastSelectedLayer();
    // With three layers 0 to 2 pass, while -1 (none selected) and 3 end the command.
    if (index < 0 || static_cast<std::uint32_t>(index) >= layout->GetLayerCount())
        return;
    // The selection lets go of this layer's props while they still exist, because they are
    // destroyed with the layer; entries of other layers stay.
    if (CSelectedProps* selection = Selection())
        if (const CPlayfieldLayer* layer = layout->GetLayer(static_cast<std::uint32_t>(index)))
            selection->RemoveIf([layer](CProp* prop) { return layer->ContainsProp(prop); });
    layout->DeleteLayer(static_cast<std::uint32_t>(index));
}
