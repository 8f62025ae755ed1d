/*
 * Keeps the piece kinds of a play set in groups of equal primitive count and looks them up by
 * group or by one running position. After a read, AfterRead turns a flat list of kinds into such
 * groups through FoldInFlatList. The fold takes each kind's size from the shape style-sheet
 * library, so the sheets have to be available there before a play set is read. Arrays are resized
 * through their registered ArrayProperty, found by name, and the new slot is filled afterwards.
 */
#include "game/board/shape_play_set.h"

#include "game/board/grid_types.h"
#include "game/board/shape_style_sheet.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"

namespace {

constexpr const char* kGroupsName = "Priority Groups";
// Both classes register an array under this name, so ArrayNamed needs the class as well to pick
// the right one.
constexpr const char* kStylesName = "Shape Style Sheets";

std::unique_ptr<Property> MakeStyleElement() {
    return std::make_unique<ListItemProperty>(
        "Shape Style Sheet", 0, ListSource(GetShapeStyleSheetLibrary), Property::Visibility::kShown,
        nullptr, nullptr, false);
}

// The name must be one that C registers as an array, because the result is cast and dereferenced
// without a check.
template <typename C>
const ArrayProperty& ArrayNamed(const char* name) {
    return *static_cast<const ArrayProperty*>(C::SGetClassInfo()->FindProperty(name));
}

// A kind without a sheet counts as size 0, which sorts it behind all groups of real pieces.
std::uint32_t PrimitiveCountOf(ListIndex style) {
    const CPropParvelShapeStyleSheet* sheet = GetShapeStyleSheetLibrary().GetByIndex(style);
    return sheet != nullptr ? sheet->GetPrimitives().Count() : 0;
}

}  // namespace

PARVEL_REGISTER(CPropParvelShapePriorityGroup, 1.0f) {
    r.Array<&Self::m_ShapeStyleSheetIndexArray>(kStylesName, MakeStyleElement())
        .SetMemberName("m_ShapeStyleSheetIndexArray");
}

CPropParvelShapePriorityGroup::CPropParvelShapePriorityGroup() = default;
CPropParvelShapePriorityGroup::~CPropParvelShapePriorityGroup() = default;

bool CPropParvelShapePriorityGroup::HoldsStyle(ListIndex style) const {
    for (ListIndex held : m_ShapeStyleSheetIndexArray)
        if (held == style)
            return true;
    return false;
}

// Grows the array by one and writes the last slot: with 3 kinds held, the count becomes 4 and
// index 3 is set. Duplicates are not looked for here; FoldInFlatList asks HoldsStyle first.
void CPropParvelShapePriorityGroup::AppendStyle(ListIndex style) {
    ArrayNamed<CPropParvelShapePriorityGroup>(kStylesName)
        .SetCount(this, m_ShapeStyleSheetIndexArray.Count() + 1);
    m_ShapeStyleSheetIndexArray[m_ShapeStyleSheetIndexArray.Count() - 1] = style;
}

PARVEL_REGISTER(CPropParvelShapePlaySet, 1.0f) {
    r.ListItem<&Self::m_GridType>("Grid for Set", &GetGridTypeNames());
    r.Array<&Self::m_pShapePriorityGroupArray>(kGroupsName, "Priority Group")
        .SetMemberName("m_pShapePriorityGroupArray");
    // The flat list stays registered so that files which still hold one have a property to be read
    // into.
    r.Array<&Self::m_ShapeStyleSheetIndexArray>(kStylesName, MakeStyleElement())
        .SetMemberName("m_ShapeStyleSheetIndexArray");
    r.Enum<&Self::m_FoldOutPointsPerPrimitive>("Score/Power Foldout Points Per Primitive")
        .Default(1);
}

CPropParvelShapePlaySet::CPropParvelShapePlaySet() = default;
CPropParvelShapePlaySet::~CPropParvelShapePlaySet() = default;

// The fold needs the arrays already filled, so it comes after the base class. With an empty flat
// list it leaves the groups as they were read.
void CPropParvelShapePlaySet::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    FoldInFlatList();
}

// A null result covers both an index past the end and an empty entry, so callers need a single
// check.
const CPropParvelShapePriorityGroup* CPropParvelShapePlaySet::GroupAt(std::uint32_t group) const {
    return group < m_pShapePriorityGroupArray.Count() ? m_pShapePriorityGroupArray[group].get()
                                                      : nullptr;
}

std::uint32_t CPropParvelShapePlaySet::GetGroupStyleCount(std::uint32_t group) const {
    const CPropParvelShapePriorityGroup* held = GroupAt(group);
    return held != nullptr ? held->GetStyles().Count() : 0;
}

ListIndex CPropParvelShapePlaySet::GetGroupStyle(std::uint32_t group,
                                                 std::uint32_t position) const {
    const CPropParvelShapePriorityGroup* held = GroupAt(group);
    if (held == nullptr || position >= held->GetStyles().Count())
        return 0;
    return held->GetStyles()[position];
}

std::uint32_t CPropParvelShapePlaySet::GetStyleCount() const {
    std::uint32_t count = 0;
    for (std::uint32_t g = 0; g < GetGroupCount(); ++g)
        count += GetGroupStyleCount(g);
    return count;
}

// Takes each group's count off the position until it falls inside a group. With groups of 3 and 2
// kinds, position 4 becomes 1 and gives the second kind of the second group; position 5 runs past
// the end and gives 0. Empty entries count 0 and are passed over.
ListIndex CPropParvelShapePlaySet::GetStyleByPosition(std::uint32_t position) const {
    for (std::uint32_t g = 0; g < GetGroupCount(); ++g) {
        const std::uint32_t count = GetGroupStyleCount(g);
        if (position < count)
            return GetGroupStyle(g, position);
        position -= count;
    }
    return 0;
}

// The kind is not seen by the group lookups until AfterRead has folded the list.
void CPropParvelShapePlaySet::AddStyleToFlatList(ListIndex style) {
    ArrayNamed<CPropParvelShapePlaySet>(kStylesName)
        .SetCount(this, m_ShapeStyleSheetIndexArray.Count() + 1);
    m_ShapeStyleSheetIndexArray[m_ShapeStyleSheetIndexArray.Count() - 1] = style;
}

// The group goes last whatever its size will be, so callers must append from the largest pieces to
// the smallest to keep the order the fold relies on. The set keeps ownership of the returned
// group.
CPropParvelShapePriorityGroup& CPropParvelShapePlaySet::AppendGroup() {
    const std::uint32_t at = m_pShapePriorityGroupArray.Count();
    ArrayNamed<CPropParvelShapePlaySet>(kGroupsName).SetCount(this, at + 1);
    m_pShapePriorityGroupArray[at] = std::make_unique<CPropParvelShapePriorityGroup>();
    m_pShapePriorityGroupArray[at]->ResetToDefaults();
    return *m_pShapePriorityGroupArray[at];
}

// With groups of sizes 5 and 3, a kind of size 4 passes the 5, stops at the 3 with insertAt 1, and
// the sizes become 5, 4, 3.
void CPropParvelShapePlaySet::FoldInFlatList() {
    const ArrayProperty& groups = ArrayNamed<CPropParvelShapePlaySet>(kGroupsName);
    for (ListIndex style : m_ShapeStyleSheetIndexArray) {
        const std::uint32_t size = PrimitiveCountOf(style);
        // The groups fall in size: the kind joins the group of its size, or a new group goes in
        // before the first group of smaller pieces.
        std::uint32_t insertAt = GetGroupCount();
        CPropParvelShapePriorityGroup* sameSize = nullptr;
        for (std::uint32_t g = 0; g < GetGroupCount(); ++g) {
            CPropParvelShapePriorityGroup* group = m_pShapePriorityGroupArray[g].get();
            // A group's size is read from its first kind, so an empty group has none to compare
            // and is skipped.
            if (group == nullptr || group->GetStyles().IsEmpty())
                continue;
            const std::uint32_t groupSize = PrimitiveCountOf(group->GetStyles()[0]);
            if (groupSize == size) {
                sameSize = group;
                break;
            }
            if (groupSize < size) {
                insertAt = g;
                break;
            }
        }
        if (sameSize != nullptr) {
            // A kind that is listed twice, or already stands in the group, is kept once.
            if (!sameSize->HoldsStyle(style))
                sameSize->AppendStyle(style);
            continue;
        }
        // Without a smaller group insertAt is still the old count, and the new group goes at the
        // end.
        groups.SetCount(this, GetGroupCount() + 1, static_cast<std::int32_t>(insertAt));
        auto group = std::make_unique<CPropParvelShapePriorityGroup>();
        group->ResetToDefaults();
        group->AppendStyle(style);
        m_pShapePriorityGroupArray[insertAt] = std::move(group);
    }
    // Emptied only after the loop, which walks this very list.
    ArrayNamed<CPropParvelShapePlaySet>(kStylesName).SetCount(this, 0, -1, true);
}

ShapePlaySetManager& GetShapePlaySetManager() {
    static ShapePlaySetManager library;
    return library;
}

void RegisterShapePlaySetLibrary() {
    GetShapePlaySetManager().RegisterInList(ShapePlaySetManager::kListName,
                                            ShapePlaySetManager::kFolder);
}
