/*
 * Runs the per-frame passes over the upper part of a vector of screens, from a base worked out for
 * each pass up to the top. Before a pass calls into a layout, it stores the layout in a file-level
 * pointer, which free functions hand to code that needs its own screen. Entries hold raw layout
 * pointers with a flag for ownership: Pop moves an owned clone to a pending list that Update
 * empties, while Clear deletes owned clones directly. Both ways of freeing drop the layout from
 * the current pointer first.
 */
#include "props/playfield_stack.h"

#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/prop.h"

namespace {

// Not an owner. It stays set after a pass ends, so a layout must go through
// ForgetCurrentPlayfieldLayout before it is freed, or later readers would get a dangling pointer.
CPlayfieldLayout* CurrentLayout = nullptr;

constexpr char kBackgroundLayerName[] = "Background";

bool HasBackground(const CPlayfieldLayout& layout) {
    return layout.FindLayer(kBackgroundLayerName) != nullptr;
}

bool HasFlattenedBackground(const CPlayfieldLayout& layout) {
    const CPlayfieldLayer* background = layout.FindLayer(kBackgroundLayerName);
    return background != nullptr && background->IsFlattened();
}

}  // namespace

CPlayfieldStack::CPlayfieldStack() = default;

// The entries' layout pointers are raw, so destroying the vector alone would leak the clones.
CPlayfieldStack::~CPlayfieldStack() {
    Clear();
}

void CPlayfieldStack::SetCurrent(CPlayfieldLayout* layout) {
    CurrentLayout = layout;
}

CPlayfieldLayout* CPlayfieldStack::GetCurrentLayout() const {
    return CurrentLayout;
}

// The stack must not be empty: the count minus one would wrap around. Entry 0 is the answer when
// nothing above it qualifies, whether or not it has a background itself. With a flattened
// background in entry 0 and an unflattened one in entry 1, kAnyBackground gives 1 but
// kFlattenedBackground gives 0, so drawing still includes the lower screen while input and updates
// start at the upper one.
uint32_t CPlayfieldStack::FindBaseIndex(BaseRule rule) const {
    for (uint32_t i = GetEntryCount() - 1; i > 0; --i) {
        const CPlayfieldLayout& layout = *m_Entries[i]->layout;
        const bool isBase = rule == BaseRule::kAnyBackground ? HasBackground(layout)
                                                             : HasFlattenedBackground(layout);
        if (isBase)
            return i;
    }
    return 0;
}

void CPlayfieldStack::HandleInput(const CMessage& message) {
    if (m_Entries.empty())
        return;
    const uint32_t base = FindBaseIndex(BaseRule::kAnyBackground);
    // A handler may pop its own screen: the walk goes on only through entries that remain.
    for (uint32_t i = GetEntryCount(); i > base; --i) {
        if (i - 1 >= GetEntryCount())
            continue;
        CPlayfieldLayout* layout = m_Entries[i - 1]->layout;
        SetCurrent(layout);
        layout->HandleInput(message);
    }
}

void CPlayfieldStack::DeletePendingLayouts() {
    // Every pointer is checked against the current layout while the objects still exist; only then
    // does the clear free them.
    for (const auto& layout : m_PendingDelete)
        ForgetCurrentPlayfieldLayout(layout.get());
    m_PendingDelete.clear();
}

// Walks down from the top to the first entry that was already updated in this pass or has a
// background, stopping at entry 0 at the latest. The stack must not be empty.
uint32_t CPlayfieldStack::FindResumeIndex() const {
    uint32_t i = GetEntryCount() - 1;
    while (i > 0 && !m_Entries[i]->updated && !HasBackground(*m_Entries[i]->layout))
        --i;
    return i;
}

void CPlayfieldStack::Update(float dt) {
    // Frees clones popped since the last update, for example by an input handler, at a point where
    // this pass is not yet inside any layout.
    DeletePendingLayouts();
    if (m_Entries.empty())
        return;
    const uint32_t base = FindBaseIndex(BaseRule::kAnyBackground);
    // Entries pushed later in the pass start with the flag false, so afterwards it tells the
    // screens already updated from the new ones.
    for (const auto& entry : m_Entries)
        entry->updated = false;
    // Signed, as the resume step may step back before the first entry.
    int64_t i = base;
    while (i < static_cast<int64_t>(GetEntryCount())) {
        PlayfieldStackEntry& entry = *m_Entries[static_cast<size_t>(i)];
        entry.updated = true;
        SetCurrent(entry.layout);
        entry.layout->Update(dt);
        // A filled pending list means that the layout just updated caused a pop, so the indexes
        // may now stand for other screens. Its update has returned, so the popped clones can be
        // freed here.
        if (!m_PendingDelete.empty() && !m_Entries.empty()) {
            const uint32_t stop = FindResumeIndex();
            // The increment below moves on from this index. If the whole stack was replaced by one
            // new screen, stop is 0 and not updated, so i becomes -1 and then 0, and the new
            // screen is updated in this same pass. If entry 0 was updated and the one above it was
            // swapped for a screen without a background, stop is 0 and updated, so the pass goes
            // on at 1.
            i = m_Entries[stop]->updated ? stop : static_cast<int64_t>(stop) - 1;
            DeletePendingLayouts();
        } else if (m_Entries.empty()) {
            DeletePendingLayouts();
        }
        ++i;
    }
}

template <typename Fn>
void CPlayfieldStack::ForEachFromBase(BaseRule rule, Fn&& fn) {
    if (m_Entries.empty())
        return;
    // Layouts pushed while the pass runs wait for the next one; popped ones are not visited.
    const uint32_t count = GetEntryCount();
    for (uint32_t i = FindBaseIndex(rule); i < count && i < GetEntryCount(); ++i) {
        CPlayfieldLayout* layout = m_Entries[i]->layout;
        SetCurrent(layout);
        fn(*layout);
    }
}

void CPlayfieldStack::UpdateParticles(float dt) {
    ForEachFromBase(BaseRule::kAnyBackground,
                    [&](CPlayfieldLayout& layout) { layout.UpdateParticles(dt); });
}

void CPlayfieldStack::Draw() {
    // A background that is not flattened does not count as a base here, so the screens under it
    // are drawn as well.
    ForEachFromBase(BaseRule::kFlattenedBackground, [](CPlayfieldLayout& layout) {
        layout.Draw();
        layout.DrawOverlay();
    });
}

void CPlayfieldStack::DeleteMarkedProps() {
    ForEachFromBase(BaseRule::kAnyBackground,
                    [](CPlayfieldLayout& layout) { DeleteMarkedIn(layout); });
}

void CPlayfieldStack::DeleteMarkedIn(CPlayfieldLayout& layout) {
    for (uint32_t l = 0; l < layout.GetLayerCount(); ++l) {
        CPlayfieldLayer* layer = layout.GetLayer(l);
        if (layer == nullptr)
            continue;
        // Goes from the last prop to the first, so that a deletion cannot shift a prop that is
        // still to be visited.
        for (uint32_t p = layer->GetPropCount(); p > 0; --p) {
            CProp* prop = layer->GetProp(p - 1);
            if (prop == nullptr)
                continue;
            // Runs for unmarked props too, and before the deletion test, as the prop may be gone
            // after it.
            prop->TickSelection();
            // A marked prop that cannot be deleted yet keeps its mark and is tested again in the
            // next pass that reaches it.
            if (prop->IsMarkedForDeletion() && prop->CanBeDeleted())
                layer->DeletePropAt(p - 1);
        }
    }
}

// The layout must not be null. The entry is on the stack before Activate runs, so code called from
// there already finds the layout at the top. With libraryOwned false, the stack takes over the
// duty to delete it.
bool CPlayfieldStack::PushLayout(uint32_t libraryIndex, CPlayfieldLayout* layout,
                                 bool libraryOwned) {
    auto entry = std::make_unique<PlayfieldStackEntry>();
    entry->layout = layout;
    entry->libraryIndex = libraryIndex;
    entry->libraryOwned = libraryOwned;
    m_Entries.push_back(std::move(entry));
    layout->Activate();
    return true;
}

bool CPlayfieldStack::Push(uint32_t libraryIndex) {
    // The clone is made and checked before the screen below is hidden, so that a layout that
    // cannot be read leaves the stack as it was.
    CPlayfieldLayout* source = GetPlayfieldLayoutLibrary().GetByIndex(libraryIndex);
    if (source == nullptr)
        return false;
    std::unique_ptr<CObject> copy = source->Clone();
    if (copy == nullptr || !copy->IsKindOf(CPlayfieldLayout::SGetClassInfo()))
        return false;
    if (CPlayfieldLayout* top = GetTopLayout())
        top->OnHidden();
    // From here the entry owns the clone through its raw pointer; until the release, an early
    // return frees it.
    PushLayout(libraryIndex, static_cast<CPlayfieldLayout*>(copy.release()), false);
    GetTopLayout()->OnShown();
    return true;
}

bool CPlayfieldStack::PushByName(const char* name) {
    // A negative index means that the name was not found, so it must be tested before the cast to
    // unsigned.
    const int index = GetPlayfieldLayoutLibrary().Find(name);
    return index >= 0 && Push(static_cast<uint32_t>(index));
}

// The entry leaves the vector before any notification, so OnHidden already sees the stack without
// it. A clone is then parked rather than deleted, because the call may come from a script running
// inside it. A library layout gets no OnHidden and is not parked.
void CPlayfieldStack::Pop() {
    if (m_Entries.empty())
        return;
    std::unique_ptr<PlayfieldStackEntry> entry = std::move(m_Entries.back());
    m_Entries.pop_back();
    if (!entry->libraryOwned) {
        entry->layout->OnHidden();
        m_PendingDelete.emplace_back(entry->layout);
    }
    if (CPlayfieldLayout* top = GetTopLayout())
        top->OnShown();
}

// Each step notifies the screen it uncovers: with A below B, B is hidden, A is shown, then A is
// hidden.
void CPlayfieldStack::PopAll() {
    while (!m_Entries.empty())
        Pop();
}

bool CPlayfieldStack::Goto(uint32_t libraryIndex) {
    // Looked up before the stack is emptied, so an unknown index changes nothing.
    CPlayfieldLayout* layout = GetPlayfieldLayoutLibrary().GetByIndex(libraryIndex);
    if (layout == nullptr)
        return false;
    PopAll();
    return PushLayout(libraryIndex, layout, true);
}

void CPlayfieldStack::Clear() {
    for (const auto& entry : m_Entries) {
        if (!entry->libraryOwned) {
            ForgetCurrentPlayfieldLayout(entry->layout);
            delete entry->layout;
        }
    }
    m_Entries.clear();
    DeletePendingLayouts();
}

CPlayfieldLayout* CPlayfieldStack::GetTopLayout() const {
    return m_Entries.empty() ? nullptr : m_Entries.back()->layout;
}

CPlayfieldLayout* CPlayfieldStack::GetBaseLayout() const {
    return m_Entries.empty() ? nullptr : m_Entries[FindBaseIndex(BaseRule::kAnyBackground)]->layout;
}

// The answer is an index in the layout library, not a position on the stack. If entry 0 came from
// library index 4 and has a background, and entry 1 came from 7 without one, the answer is 4.
int32_t CPlayfieldStack::GetBaseLayoutIndex() const {
    if (m_Entries.empty())
        return -1;
    return static_cast<int32_t>(m_Entries[FindBaseIndex(BaseRule::kAnyBackground)]->libraryIndex);
}

bool CPlayfieldStack::IsOnStack(uint32_t libraryIndex) const {
    for (const auto& entry : m_Entries) {
        if (entry->libraryIndex == libraryIndex)
            return true;
    }
    return false;
}

CPlayfieldLayout* CPlayfieldStack::GetLayoutAt(uint32_t index) const {
    return index < m_Entries.size() ? m_Entries[index]->layout : nullptr;
}

// Goes from the base upwards and stops at the first match, so a lower screen wins over a higher
// one holding an equal match. The current layout is left alone.
template <typename Fn>
CProp* CPlayfieldStack::FindInVisible(Fn&& find) const {
    if (m_Entries.empty())
        return nullptr;
    for (uint32_t i = FindBaseIndex(BaseRule::kFlattenedBackground); i < GetEntryCount(); ++i) {
        if (CProp* prop = find(*m_Entries[i]->layout))
            return prop;
    }
    return nullptr;
}

CProp* CPlayfieldStack::FindPropByName(const char* name) const {
    return FindInVisible(
        [&](const CPlayfieldLayout& layout) { return layout.FindPropByName(name); });
}

CProp* CPlayfieldStack::FindPropByClass(const ClassInfo* cls) const {
    return FindInVisible(
        [&](const CPlayfieldLayout& layout) { return layout.FindPropByClass(cls); });
}

CPlayfieldStack& GetPlayfieldStack() {
    // Never destroyed: its layouts' props need the class records and dynamic descriptors, which
    // may be gone by the time statics die. The shut-down clears it while they still exist.
    static auto* stack = new CPlayfieldStack();
    return *stack;
}

CPlayfieldLayout* GetCurrentPlayfieldLayout() {
    return CurrentLayout;
}

void ForgetCurrentPlayfieldLayout(const CPlayfieldLayout* layout) {
    if (layout != nullptr && CurrentLayout == layout)
        CurrentLayout = nullptr;
}
