/*
 * Keeps the contents of one glyph in four owning arrays and offers the lookups and edits on them.
 * Arrays grow and shrink through their registered array properties, found by name, while entries
 * are moved in and out directly as unique_ptrs. Searches for a prop go by address through IndexIn,
 * which finding, removing and reordering share. After reading, AfterRead removes empty or
 * unplayable entries and raises low depths. The two transitions are built when first asked for.
 */
#include "game/board/glyph_style_sheet.h"

#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "objects/reflection/class_registration.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/flip_transition.h"
#include "script/script.h"
#include "script/statement.h"

namespace {

// Each name is the last part of an array path registered below, such as "Props" for "Game
// Board/Props". Renaming a path there means changing the name here.
constexpr const char* kPrimitivesName = "Primitives";
constexpr const char* kRevealedPropsName = "Revealed Props";
constexpr const char* kGameBoardPropsName = "Props";
constexpr const char* kParticleMarkersName = "Particle Systems";

bool IsPositionMarker(const CProp& prop) {
    return prop.IsKindOf(CPropPositionMarker::SGetClassInfo());
}

// The result of the lookup is dereferenced and cast without a test, so the name has to be that of
// a registered array property.
const ArrayProperty& ArrayNamed(const char* name) {
    return *static_cast<const ArrayProperty*>(
        CPropParvelGlyphStyleSheet::SGetClassInfo()->FindProperty(name));
}

// Compares addresses, not contents, and answers the first match or -1. Empty entries cannot match,
// because the prop is a reference to a real object.
template <typename P>
std::int32_t IndexIn(const PropertyArray<std::unique_ptr<P>>& list, const CProp& prop) {
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        if (list[i].get() == &prop)
            return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace

PARVEL_REGISTER(CPropParvelGlyphStyleSheet, 1.0f) {
    r.String<&Self::m_Name>("Name").Default("New Puzzle On Level");
    r.String<&Self::m_TextToReveal>("Text To Reveal").Default("Replace With Text To Reveal");
    r.Array<&Self::m_ShapePrimitiveArray>("Primitives/Primitives", "Primitives/Primitive")
        .SetMemberName("m_pShapePrimitiveArray");
    r.Array<&Self::m_ParticleMarkerArray>("ParticleSystems/Particle Systems",
                                          "ParticleSystems/ParticleSystem")
        .SetMemberName("m_pPositionMarkerWithParticleSystemArray");
    // Without a transition of its own a glyph burns in and flips on: the getters make those on
    // first use, so that a glyph that keeps them is written like one that never had any.
    r.Object<&Self::m_RevealTransition>("Transition/Reveal").AlsoKnownAs("Transition");
    r.Object<&Self::m_NextGlyphTransition>("Transition/Next Glyph");
    r.Array<&Self::m_RevealedPropArray>("Reveal/Revealed Props", "Reveal/Revealed Prop")
        .SetMemberName("m_pRevealedPropArray");
    r.Array<&Self::m_GameBoardPropArray>("Game Board/Props", "Game Board/Prop")
        .SetMemberName("m_pGameBoardPropArray");
    r.Object<&Self::m_GlyphScript>("Glyph Script").Show(Property::Visibility::kFeatureOnly);
    r.Object<&Self::m_GlyphCompletionStatement>("Glyph Completion Statement")
        .Show(Property::Visibility::kFeatureOnly);
    r.Object<&Self::m_GlyphTransitionStatement>("Glyph Transition Statement")
        .Show(Property::Visibility::kFeatureOnly);
}

// Constructor and destructor are defined here because the header merely forward-declares the
// transition, primitive, script and statement classes, and destroying a unique_ptr needs the
// complete type.
CPropParvelGlyphStyleSheet::CPropParvelGlyphStyleSheet() = default;
CPropParvelGlyphStyleSheet::~CPropParvelGlyphStyleSheet() = default;

void CPropParvelGlyphStyleSheet::GetTextToReveal(DString& out) const {
    out = m_TextToReveal.GetText();
}

void CPropParvelGlyphStyleSheet::SetTextToReveal(const char* text) {
    m_TextToReveal.SetSource(DString(text));
}

// Does not answer null. The sheet keeps ownership, so the pointer is good while the sheet holds
// this transition. Defaults are set once, at creation; later calls return the same object with any
// changes made to it.
CABTransition* CPropParvelGlyphStyleSheet::GetRevealTransition() {
    if (m_RevealTransition == nullptr) {
        m_RevealTransition = std::make_unique<CABBurnTransition>();
        m_RevealTransition->ResetToDefaults();
    }
    return m_RevealTransition.get();
}

// Works as GetRevealTransition does, with a flip as the fallback.
CABTransition* CPropParvelGlyphStyleSheet::GetNextGlyphTransition() {
    if (m_NextGlyphTransition == nullptr) {
        m_NextGlyphTransition = std::make_unique<CABFlipTransition>();
        m_NextGlyphTransition->ResetToDefaults();
    }
    return m_NextGlyphTransition.get();
}

// --- Reading -------------------------------------------------------------------------------------

void CPropParvelGlyphStyleSheet::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    // This has to come before the depth loop, which dereferences each entry without a null test.
    DropUnplayablePrimitives();
    for (auto& primitive : m_ShapePrimitiveArray)
        if (primitive->GetPlayableDepth() < 1)
            primitive->SetPlayableDepth(1);
    DropInvisibleShapes(m_RevealedPropArray);
    DropInvisibleShapes(m_GameBoardPropArray);
}

void CPropParvelGlyphStyleSheet::DropUnplayablePrimitives() {
    // A grid type or position from a file indexes the grid tables: what lies outside every grid
    // (and empty entries) cannot be played and is dropped.
    const ArrayProperty& array = ArrayNamed(kPrimitivesName);
    // Counting down keeps the indices still to be visited valid, since a removal shifts just the
    // entries after it. Testing i before lowering it also suits an unsigned index: three entries
    // give 2, 1, 0, and an empty list gives no pass at all.
    for (std::uint32_t i = m_ShapePrimitiveArray.Count(); i-- > 0;) {
        const CParvelPrimitive* primitive = m_ShapePrimitiveArray[i].get();
        if (primitive == nullptr || !IsInsideItsGrid(*primitive))
            array.Remove(this, i);
    }
}

// The list must be one of this sheet's own two prop arrays, because ListPath recognises it by
// address to find the property that removes from it.
void CPropParvelGlyphStyleSheet::DropInvisibleShapes(PropertyArray<std::unique_ptr<CProp>>& list) {
    // Shapes that draw nothing are editing left-overs. Only the shape props themselves can tell;
    // until the program has them, empty entries are all that goes.
    const ArrayProperty& array = ArrayNamed(ListPath(list));
    for (std::uint32_t i = list.Count(); i-- > 0;)
        if (list[i] == nullptr)
            array.Remove(this, i);
}

// Whatever is not the revealed list is taken for the game-board list, so no other array may be
// passed.
const char* CPropParvelGlyphStyleSheet::ListPath(
    const PropertyArray<std::unique_ptr<CProp>>& list) const {
    return &list == &m_RevealedPropArray ? kRevealedPropsName : kGameBoardPropsName;
}

// --- Primitives ----------------------------------------------------------------------------------

CParvelPrimitive* CPropParvelGlyphStyleSheet::FindPrimitiveAtPoint(const FPoint& point) const {
    // Empty entries are tested for here as well, since AddPrimitive stores whatever pointer it is
    // given.
    for (const auto& primitive : m_ShapePrimitiveArray)
        if (primitive != nullptr && primitive->ContainsPoint(point))
            return primitive.get();
    return nullptr;
}

// Grows the array by one empty slot and moves the primitive into it: with 4 entries the count
// becomes 5 and the new one lands at index 4. The grid and depth rules of AfterRead are not
// applied here.
void CPropParvelGlyphStyleSheet::AddPrimitive(std::unique_ptr<CParvelPrimitive> primitive) {
    const ArrayProperty& array = ArrayNamed(kPrimitivesName);
    array.SetCount(this, m_ShapePrimitiveArray.Count() + 1);
    m_ShapePrimitiveArray[m_ShapePrimitiveArray.Count() - 1] = std::move(primitive);
}

// An index past the end is ignored. A removal lowers the index of each later primitive by one, so
// indices held by callers go stale.
void CPropParvelGlyphStyleSheet::RemovePrimitiveAt(std::uint32_t index) {
    if (index < m_ShapePrimitiveArray.Count())
        ArrayNamed(kPrimitivesName).Remove(this, index);
}

// Removes the same primitive that FindPrimitiveAtPoint would answer, and stops there: others lying
// under the point stay.
void CPropParvelGlyphStyleSheet::RemovePrimitiveAtPoint(const FPoint& point) {
    for (std::uint32_t i = 0; i < m_ShapePrimitiveArray.Count(); ++i) {
        CParvelPrimitive* primitive = m_ShapePrimitiveArray[i].get();
        if (primitive != nullptr && primitive->ContainsPoint(point)) {
            RemovePrimitiveAt(i);
            return;
        }
    }
}

// --- Props ---------------------------------------------------------------------------------------

PropertyArray<std::unique_ptr<CProp>>* CPropParvelGlyphStyleSheet::GetPropList(std::uint32_t list) {
    switch (list) {
    case kRevealedProps:
        return &m_RevealedPropArray;
    case kGameBoardProps:
        return &m_GameBoardPropArray;
    default:
        return nullptr;
    }
}

// GetPropList is not const because it hands out a changeable list; the cast is for reading the
// count alone. An unknown list number counts as empty.
std::uint32_t CPropParvelGlyphStyleSheet::GetPropCount(std::uint32_t list) const {
    auto* props = const_cast<CPropParvelGlyphStyleSheet*>(this)->GetPropList(list);
    return props != nullptr ? props->Count() : 0;
}

// An unknown list or an index past the end gives null, unlike GetPrimitive, which does not check
// its index.
CProp* CPropParvelGlyphStyleSheet::GetProp(std::uint32_t list, std::uint32_t index) const {
    auto* props = const_cast<CPropParvelGlyphStyleSheet*>(this)->GetPropList(list);
    return props != nullptr && index < props->Count() ? (*props)[index].get() : nullptr;
}

// The answer does not say which array it refers to, so a caller has to know the kind of prop or
// compare with GetProp. A marker that is not among the markers is still looked for in the prop
// lists.
std::int32_t CPropParvelGlyphStyleSheet::FindPropIndex(const CProp& prop) const {
    if (IsPositionMarker(prop)) {
        const std::int32_t marker = IndexIn(m_ParticleMarkerArray, prop);
        if (marker >= 0)
            return marker;
    }
    const std::int32_t revealed = IndexIn(m_RevealedPropArray, prop);
    return revealed >= 0 ? revealed : IndexIn(m_GameBoardPropArray, prop);
}

// Takes ownership even on failure: with an unknown list number the prop is destroyed along with
// the parameter. Otherwise the new index equals the old count.
std::int32_t CPropParvelGlyphStyleSheet::AddProp(std::uint32_t list, std::unique_ptr<CProp> prop) {
    PropertyArray<std::unique_ptr<CProp>>* props = GetPropList(list);
    if (props == nullptr)
        return -1;
    ArrayNamed(ListPath(*props)).SetCount(this, props->Count() + 1);
    (*props)[props->Count() - 1] = std::move(prop);
    return static_cast<std::int32_t>(props->Count() - 1);
}

// Markers have an array of their own and no list number, so AddProp cannot reach them.
void CPropParvelGlyphStyleSheet::AddParticleMarker(std::unique_ptr<CPropPositionMarker> marker) {
    ArrayNamed(kParticleMarkersName).SetCount(this, m_ParticleMarkerArray.Count() + 1);
    m_ParticleMarkerArray[m_ParticleMarkerArray.Count() - 1] = std::move(marker);
}

std::unique_ptr<CProp> CPropParvelGlyphStyleSheet::RemoveProp(const CProp& prop) {
    std::unique_ptr<CProp> taken;
    // Both lists are searched even after a hit, so that no list is left holding a pointer to a
    // prop the caller now owns.
    for (PropertyArray<std::unique_ptr<CProp>>* list :
         {&m_RevealedPropArray, &m_GameBoardPropArray}) {
        const std::int32_t index = IndexIn(*list, prop);
        if (index < 0)
            continue;
        // The pointer leaves its entry before the entry is removed, so the removal meets an empty
        // slot and does not delete the prop.
        std::unique_ptr<CProp> held = std::move((*list)[static_cast<std::uint32_t>(index)]);
        ArrayNamed(ListPath(*list)).Remove(this, static_cast<std::uint32_t>(index));
        // A prop held by both lists is one object: the first taking owns it.
        if (taken == nullptr)
            taken = std::move(held);
        else
            (void)held.release();
    }
    return taken;
}

// Searches the marker array alone. As in RemoveProp, the pointer is moved out before its slot
// goes.
std::unique_ptr<CPropPositionMarker> CPropParvelGlyphStyleSheet::RemoveParticleMarker(
    const CProp& marker) {
    const std::int32_t index = IndexIn(m_ParticleMarkerArray, marker);
    if (index < 0)
        return nullptr;
    std::unique_ptr<CPropPositionMarker> taken =
        std::move(m_ParticleMarkerArray[static_cast<std::uint32_t>(index)]);
    ArrayNamed(kParticleMarkersName).Remove(this, static_cast<std::uint32_t>(index));
    return taken;
}

namespace {

// Moving by whole entries keeps the order of the others, as a remove and insert would.
template <typename P>
void MoveEntry(PropertyArray<std::unique_ptr<P>>& items, std::uint32_t from, std::uint32_t to) {
    // Lifting the entry out first frees a slot for the others to shift into. In A, B, C, D, moving
    // index 1 to 3 puts C at 1, D at 2 and B at 3. At most one loop runs; with equal indices the
    // entry simply returns to its place.
    std::unique_ptr<P> moving = std::move(items[from]);
    for (; from < to; ++from)
        items[from] = std::move(items[from + 1]);
    for (; from > to; --from)
        items[from] = std::move(items[from - 1]);
    items[to] = std::move(moving);
}

// The move argument is called with the prop's index and the last index, and answers the target
// index. Count() - 1 cannot wrap around, because a found prop proves the list is not empty.
template <typename P, typename M>
bool MoveIn(PropertyArray<std::unique_ptr<P>>& items, const CProp& prop, M move) {
    const std::int32_t found = IndexIn(items, prop);
    if (found < 0)
        return false;
    const auto i = static_cast<std::uint32_t>(found);
    MoveEntry(items, i, move(i, items.Count() - 1));
    return true;
}

}  // namespace

bool CPropParvelGlyphStyleSheet::MoveProp(const CProp& prop, Move move) {
    // The target is kept inside the list: forward from the last entry and backward from the first
    // both answer the index unchanged.
    auto target = [move](std::uint32_t i, std::uint32_t last) -> std::uint32_t {
        switch (move) {
        case Move::kToEnd:
            return last;
        case Move::kForward:
            return i == last ? i : i + 1;
        case Move::kBackward:
            return i == 0 ? i : i - 1;
        case Move::kToStart:
            return 0;
        }
        return i;
    };
    // The first list that holds the prop ends the search, so a prop held by both prop lists
    // changes place among the revealed props alone.
    return (IsPositionMarker(prop) && MoveIn(m_ParticleMarkerArray, prop, target)) ||
           MoveIn(m_RevealedPropArray, prop, target) || MoveIn(m_GameBoardPropArray, prop, target);
}

// In A, B, C, D, E, moving C gives A, B, D, E, C.
bool CPropParvelGlyphStyleSheet::MovePropToEnd(const CProp& prop) {
    return MoveProp(prop, Move::kToEnd);
}

// Swaps the prop with the next one: moving C in A, B, C, D, E gives A, B, D, C, E.
bool CPropParvelGlyphStyleSheet::MovePropForward(const CProp& prop) {
    return MoveProp(prop, Move::kForward);
}

// Swaps the prop with the one before: moving C in A, B, C, D, E gives A, C, B, D, E.
bool CPropParvelGlyphStyleSheet::MovePropBackward(const CProp& prop) {
    return MoveProp(prop, Move::kBackward);
}

// The others keep their order: moving C in A, B, C, D, E gives C, A, B, D, E.
bool CPropParvelGlyphStyleSheet::MovePropToStart(const CProp& prop) {
    return MoveProp(prop, Move::kToStart);
}
