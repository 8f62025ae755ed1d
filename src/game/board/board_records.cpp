/*
 * Registers the record classes for reflection, implements their owning lists, and reaches the
 * records of the level in progress by glyph index. The lists are changed through their registered
 * array property, found by name, so the registered names and the names used for lookup must agree.
 * Primitive lists also take a new revision when their own methods change them. Queries by glyph
 * fetch the record first and answer null or zero when it is absent; closing or re-opening a
 * primitive moves its ownership between two records of one glyph.
 */
#include "game/board/board_records.h"

#include <limits>

#include "game/board/level_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "props/owned_object_array.h"

namespace {

// The numbers are those of GlyphState, which CGlyphStatus casts to and from its stored index, so
// the table and the enum must change together. The last row, with its null name, is no state.
const StaticTableRecord kGlyphStates[] = {
    {0, "Undefined", nullptr},    {1, "Edit/Play", nullptr},    {2, "Transition", nullptr},
    {3, "Reveal Words", nullptr}, {4, "Start Scroll", nullptr}, {5, "ForceScroll", nullptr},
    {6, "Complete", nullptr},     {0, nullptr, nullptr},
};

// The result of the lookup is used as an array property without a test, so the name must be one
// registered on Record as an array.
template <typename Record>
const ArrayProperty& ArrayOf(const char* name) {
    return *static_cast<const ArrayProperty*>(Record::SGetClassInfo()->FindProperty(name));
}

// Compares addresses, not contents: an equal copy is not found, and an empty slot matches nothing.
template <typename T>
std::int32_t IndexIn(const PropertyArray<std::unique_ptr<T>>& list, const T& item) {
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        if (list[i].get() == &item)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Works from the last entry back, so that no remaining entry changes its index, and relies on
// Remove to bring the count down to zero.
template <typename Record, typename T>
void DeleteEvery(Record& record, PropertyArray<std::unique_ptr<T>>& list, const char* name) {
    const ArrayProperty& array = ArrayOf<Record>(name);
    while (list.Count() > 0)
        array.Remove(&record, list.Count() - 1);
}

// Must equal the name under which CGameBoardPlacedShapes registers m_Shapes below.
constexpr const char* kPlacedName = "Placed Shapes";

}  // namespace

// Built on the first call, so that it does not depend on the order in which static objects are
// initialised.
VirtualArray& GetGlyphStateList() {
    static StaticTableArray list(kGlyphStates);
    return list;
}

// Abstract because ListName is pure virtual. The list itself is registered by the two derived
// classes, each under its own name for the inherited m_Primitives.
PARVEL_REGISTER(CGameBoardPrimitiveList, 1.0f) {
    r.Abstract();
}

// The name "Open Primitives" must match this class's ListName, by which ListDescriptor finds the
// property; the closed list below is paired in the same way.
PARVEL_REGISTER(CGameBoardOpenPrimitives, 1.0f) {
    r.Category("Parvel");
    r.Array<&Self::m_Primitives>("Open Primitives", "Open Primitive")
        .SetMemberName("m_pGameBoardPrimitiveOpenArray");
}

PARVEL_REGISTER(CGameBoardClosedPrimitives, 1.0f) {
    r.Category("Parvel");
    r.Array<&Self::m_Primitives>("Closed Primitives", "Closed Primitive")
        .SetMemberName("m_pGameBoardPrimitiveClosedArray");
}

PARVEL_REGISTER(CGameBoardPlacedShapes, 1.0f) {
    r.Category("Parvel");
    r.Array<&Self::m_Shapes>("Placed Shapes", "Placed Shape")
        .SetMemberName("m_pGameBoardShapePlacedArray");
}

PARVEL_REGISTER(CGlyphStatus, 1.0f) {
    r.Category("Parvel");
    r.IntPoint<&Self::m_Position>("Position").Default(0, 0);
    r.ListItem<&Self::m_Status>("Status", GetGlyphStateList);
}

// --- The records ---------------------------------------------------------------------------------

CGameBoardPrimitiveList::CGameBoardPrimitiveList() {
    // A new list starts with a revision of its own, so an index built for a list that has since
    // gone is not mistaken for an index of this one.
    Revise();
}

CGameBoardPrimitiveList::~CGameBoardPrimitiveList() = default;

// Open and closed lists share the one counter: two new lists get 1 and 2, and a change to the
// first then makes it 3. A change made directly through Primitives() does not come here and leaves
// the revision as it was.
void CGameBoardPrimitiveList::Revise() {
    static std::uint64_t s_LastRevision = 0;
    m_Revision = ++s_LastRevision;
}

// GetClass and ListName both answer for the derived object, so the base methods serve either list.
// It cannot be called from the base constructor, where ListName is still pure virtual.
const ArrayProperty& CGameBoardPrimitiveList::ListDescriptor() const {
    return *static_cast<const ArrayProperty*>(GetClass()->FindProperty(ListName()));
}

void CGameBoardPrimitiveList::Append(std::unique_ptr<CParvelPrimitive> primitive) {
    InsertOwned(ListDescriptor(), this, m_Primitives, std::move(primitive), m_Primitives.Count());
    Revise();
}

// Revises first because the result is returned directly. An index past the end renews the revision
// too, which costs a reader no more than a needless rebuild.
std::unique_ptr<CParvelPrimitive> CGameBoardPrimitiveList::Take(std::uint32_t index) {
    Revise();
    return TakeOwned(ListDescriptor(), this, m_Primitives, index);
}

// One new revision after the loop covers all the removals; an empty list gets one as well.
void CGameBoardPrimitiveList::DeleteAll() {
    const ArrayProperty& list = ListDescriptor();
    while (m_Primitives.Count() > 0)
        list.Remove(this, m_Primitives.Count() - 1);
    Revise();
}

std::int32_t CGameBoardPrimitiveList::IndexOf(const CParvelPrimitive& primitive) const {
    return IndexIn(m_Primitives, primitive);
}

// Scans from the front, skipping empty slots, and all three coordinates must match. The list keeps
// ownership of the answer.
CParvelPrimitive* CGameBoardPrimitiveList::Find(std::uint32_t u, std::uint32_t v,
                                                std::uint32_t w) const {
    for (const auto& primitive : m_Primitives)
        if (primitive != nullptr && primitive->IsAtGridPosition(u, v, w))
            return primitive.get();
    return nullptr;
}

CGameBoardPlacedShapes::CGameBoardPlacedShapes() = default;
CGameBoardPlacedShapes::~CGameBoardPlacedShapes() = default;

// Adds at the end; unlike the primitive lists, this record has no revision to renew.
void CGameBoardPlacedShapes::Append(std::unique_ptr<CPropParvelShape> shape) {
    InsertOwned(ArrayOf<CGameBoardPlacedShapes>(kPlacedName), this, m_Shapes, std::move(shape),
                m_Shapes.Count());
}

std::unique_ptr<CPropParvelShape> CGameBoardPlacedShapes::Take(std::uint32_t index) {
    return TakeOwned(ArrayOf<CGameBoardPlacedShapes>(kPlacedName), this, m_Shapes, index);
}

void CGameBoardPlacedShapes::DeleteAll() {
    DeleteEvery(*this, m_Shapes, kPlacedName);
}

std::int32_t CGameBoardPlacedShapes::IndexOf(const CPropParvelShape& shape) const {
    return IndexIn(m_Shapes, shape);
}

CGlyphStatus::CGlyphStatus() = default;
CGlyphStatus::~CGlyphStatus() = default;

// --- By glyph ------------------------------------------------------------------------------------

namespace {

// Null both for a glyph past the end and for an empty slot, so callers need a single test.
template <typename T>
T* RecordAt(PropertyArray<std::unique_ptr<T>>& list, std::uint32_t glyph) {
    return glyph < list.Count() ? list[glyph].get() : nullptr;
}

// The placed-shape queries answer only for glyphs of the current level.
bool IsGlyphOfCurrentLevel(std::uint32_t glyph) {
    return glyph < GetCurrentLevelGlyphCount();
}

}  // namespace

// The open records set the length of the loops over glyphs; RecordAt still checks each of the
// other arrays against its own length.
std::uint32_t GetLevelInProgressGlyphCount() {
    return GetLevelInProgress().openPerGlyph.Count();
}

CGlyphStatus* GetGlyphStatus(std::uint32_t glyph) {
    return RecordAt(GetLevelInProgress().glyphStatus, glyph);
}

CGameBoardOpenPrimitives* GetOpenRecord(std::uint32_t glyph) {
    return RecordAt(GetLevelInProgress().openPerGlyph, glyph);
}

CGameBoardClosedPrimitives* GetClosedRecord(std::uint32_t glyph) {
    return RecordAt(GetLevelInProgress().closedPerGlyph, glyph);
}

CGameBoardPlacedShapes* GetPlacedRecord(std::uint32_t glyph) {
    return RecordAt(GetLevelInProgress().placedPerGlyph, glyph);
}

// Only kPlay counts here, though IsBeingPlayed accepts the undefined state too. With the limit at
// 476, a glyph at y 477 and scroll 0 is out of play, and a scroll of -2 brings it to 475 and into
// play; exactly 476 is still out.
bool IsGlyphInPlay(std::uint32_t glyph) {
    const CGlyphStatus* status = GetGlyphStatus(glyph);
    return status != nullptr && status->GetState() == GlyphState::kPlay &&
           status->GetPosition().y + GetLevelInProgress().verticalScroll < kGlyphInPlayLimit;
}

std::uint32_t GetOpenPrimitiveCount(std::uint32_t glyph) {
    const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    return open != nullptr ? open->Primitives().Count() : 0;
}

// Null without a record, for an index past the end or for an empty slot.
CParvelPrimitive* GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) {
    const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    return open != nullptr && index < open->Primitives().Count() ? open->Primitives()[index].get()
                                                                 : nullptr;
}

std::uint32_t GetClosedPrimitiveCount(std::uint32_t glyph) {
    const CGameBoardClosedPrimitives* closed = GetClosedRecord(glyph);
    return closed != nullptr ? closed->Primitives().Count() : 0;
}

CParvelPrimitive* GetClosedPrimitive(std::uint32_t glyph, std::uint32_t index) {
    const CGameBoardClosedPrimitives* closed = GetClosedRecord(glyph);
    return closed != nullptr && index < closed->Primitives().Count()
               ? closed->Primitives()[index].get()
               : nullptr;
}

CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                         std::uint32_t w) {
    const CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    return open != nullptr ? open->Find(u, v, w) : nullptr;
}

CParvelPrimitive* FindClosedBoardPrimitive(std::uint32_t glyph, std::uint32_t u, std::uint32_t v,
                                           std::uint32_t w) {
    const CGameBoardClosedPrimitives* closed = GetClosedRecord(glyph);
    return closed != nullptr ? closed->Find(u, v, w) : nullptr;
}

void CloseBoardPrimitive(std::uint32_t glyph, const CParvelPrimitive& primitive) {
    CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    CGameBoardClosedPrimitives* closed = GetClosedRecord(glyph);
    // Both records are checked before anything is taken, so that a primitive does not leave one
    // list with no other to receive it.
    if (open == nullptr || closed == nullptr)
        return;
    const std::int32_t index = open->IndexOf(primitive);
    // Take's result passes straight to Append, and both lists get a new revision. Closing B of A,
    // B, C leaves A, C open and puts B last among the closed.
    if (index >= 0)
        closed->Append(open->Take(static_cast<std::uint32_t>(index)));
}

// Does not restore the old place: with A, C still open, a re-opened B gives A, C, B, so searches
// from the front now meet it last.
void OpenBoardPrimitive(std::uint32_t glyph, const CParvelPrimitive& primitive) {
    CGameBoardOpenPrimitives* open = GetOpenRecord(glyph);
    CGameBoardClosedPrimitives* closed = GetClosedRecord(glyph);
    if (open == nullptr || closed == nullptr)
        return;
    const std::int32_t index = closed->IndexOf(primitive);
    if (index >= 0)
        open->Append(closed->Take(static_cast<std::uint32_t>(index)));
}

CParvelPrimitive* FindNearestOpenPrimitive(const IntPoint& point, std::int32_t* glyph) {
    float best = std::numeric_limits<float>::max();
    CParvelPrimitive* nearest = nullptr;
    std::int32_t nearestGlyph = -1;
    const FloatPoint target{static_cast<float>(point.x), static_cast<float>(point.y)};
    const std::uint32_t glyphs = GetLevelInProgressGlyphCount();
    for (std::uint32_t g = 0; g < glyphs; ++g) {
        // Glyphs out of play are passed over whole, however near their primitives lie.
        if (!IsGlyphInPlay(g))
            continue;
        for (const auto& primitive : GetOpenRecord(g)->Primitives()) {
            if (primitive == nullptr)
                continue;
            const FloatPoint& at = *primitive->GetPosition();
            const float dx = at.x - target.x;
            const float dy = at.y - target.y;
            // The squared distance orders primitives as the true one would and needs no root:
            // offsets of 3 and 4 give 25 in place of 5.
            const float distance = dx * dx + dy * dy;
            // Strictly less, so that the earlier glyph, and within it the earlier entry, wins a
            // tie.
            if (distance < best) {
                best = distance;
                nearest = primitive.get();
                nearestGlyph = static_cast<std::int32_t>(g);
            }
        }
    }
    // Written even when nothing was found, so the caller gets -1 with the null result instead of
    // keeping its old value.
    if (glyph != nullptr)
        *glyph = nearestGlyph;
    return nearest;
}

// Searches the placed record of every glyph by address, without the limit to the current level's
// glyphs that the two queries below apply.
std::int32_t FindGlyphOfPlacedShape(const CPropParvelShape& shape) {
    const auto& placed = GetLevelInProgress().placedPerGlyph;
    for (std::uint32_t g = 0; g < placed.Count(); ++g)
        if (placed[g] != nullptr && placed[g]->IndexOf(shape) >= 0)
            return static_cast<std::int32_t>(g);
    return -1;
}

std::uint32_t GetPlacedShapeCount(std::uint32_t glyph) {
    const CGameBoardPlacedShapes* placed =
        IsGlyphOfCurrentLevel(glyph) ? GetPlacedRecord(glyph) : nullptr;
    return placed != nullptr ? placed->Shapes().Count() : 0;
}

CPropParvelShape* GetPlacedShape(std::uint32_t glyph, std::uint32_t index) {
    const CGameBoardPlacedShapes* placed =
        IsGlyphOfCurrentLevel(glyph) ? GetPlacedRecord(glyph) : nullptr;
    return placed != nullptr && index < placed->Shapes().Count() ? placed->Shapes()[index].get()
                                                                 : nullptr;
}

// Without a current style sheet the answer is 0, whatever the records hold. Otherwise glyphs out
// of play are included, as the sum takes every open list's full count.
std::uint32_t GetTotalOpenPrimitiveCount() {
    if (GetCurrentLevelStyleSheet() == nullptr)
        return 0;
    std::uint32_t total = 0;
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g)
        total += GetOpenPrimitiveCount(g);
    return total;
}

void AddWormToLevelInProgress(std::unique_ptr<CParvelWorm> worm) {
    GetLevelInProgress().AddWorm(std::move(worm));
}

std::uint32_t GetWormCount() {
    return GetLevelInProgress().worms.Count();
}

// Null past the end or for an empty slot; the level in progress keeps ownership.
CParvelWorm* GetWorm(std::uint32_t index) {
    auto& worms = GetLevelInProgress().worms;
    return index < worms.Count() ? worms[index].get() : nullptr;
}

// Empty slots are skipped here but counted by GetWormCount, so the counts of all styles can add up
// to less than that.
std::uint32_t CountWormsOfType(ListIndex styleIndex) {
    std::uint32_t count = 0;
    for (const auto& worm : GetLevelInProgress().worms)
        if (worm != nullptr && worm->GetStyleSheetIndex() == styleIndex)
            ++count;
    return count;
}

void AddBoardPowerUp(std::unique_ptr<CProp> powerUp) {
    GetLevelInProgress().AddBoardPowerUp(std::move(powerUp));
}

std::uint32_t GetBoardPowerUpCount() {
    return static_cast<std::uint32_t>(GetLevelInProgress().boardPowerUps.size());
}

// Valid indexes run from 0 to GetBoardPowerUpCount() - 1; past them the answer is null.
CProp* GetBoardPowerUp(std::uint32_t index) {
    auto& powerUps = GetLevelInProgress().boardPowerUps;
    return index < powerUps.size() ? powerUps[index].get() : nullptr;
}

// IsGlyphInPlay adds this value to a glyph's y, so a falling value moves glyphs up the board.
std::int32_t GetVerticalScroll() {
    return GetLevelInProgress().verticalScroll;
}

// Points into the level in progress itself, so a write through it changes the stored position; it
// is never null.
FloatPoint* GetLastShapeAddedPosition() {
    return &GetLevelInProgress().lastShapeAddedPosition;
}
