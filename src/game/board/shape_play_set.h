#pragma once
// A play set is the collection of piece kinds a level plays with, and the grid they belong to.
// Its kinds stand in priority groups: one group per piece size, from the largest pieces to the
// smallest, so that the supply analysis tries the largest pieces first and the piece generator
// can walk every kind in one flat order. Play sets are content in an object library of their own,
// which owns them; a play set owns its groups. A level's style sheet names its play set by index
// there, where entry 0 means none.

#include <cstdint>
#include <memory>

#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

// The piece kinds of one size, in the order the set lists them.
class CPropParvelShapePriorityGroup : public CObject {
    PARVEL_CLASS(CPropParvelShapePriorityGroup, CObject);

public:
    CPropParvelShapePriorityGroup();
    ~CPropParvelShapePriorityGroup() override;

    const PropertyArray<ListIndex>& GetStyles() const { return m_ShapeStyleSheetIndexArray; }
    bool HoldsStyle(ListIndex style) const;
    void AppendStyle(ListIndex style);

private:
    PropertyArray<ListIndex> m_ShapeStyleSheetIndexArray;
};

class CPropParvelShapePlaySet : public CObject {
    PARVEL_CLASS(CPropParvelShapePlaySet, CObject);

public:
    CPropParvelShapePlaySet();
    ~CPropParvelShapePlaySet() override;

    // Older files list the kinds without groups: each is sorted into the group of its size, or a
    // new group where that size belongs, and the flat list is emptied.
    void AfterRead(PointerVisitor* fixUp) override;

    std::uint32_t GetGridType() const { return m_GridType; }
    void SetGridType(std::uint32_t gridType) { m_GridType = gridType; }

    std::uint32_t GetGroupCount() const { return m_pShapePriorityGroupArray.Count(); }
    // 0 for a group past the end or an empty entry.
    std::uint32_t GetGroupStyleCount(std::uint32_t group) const;
    // 0 for a group past the end, an empty entry or a position past the group's end.
    ListIndex GetGroupStyle(std::uint32_t group, std::uint32_t position) const;
    // Every kind of every group, walked group by group.
    std::uint32_t GetStyleCount() const;
    // The kind at the position of that walk; 0 past its end.
    ListIndex GetStyleByPosition(std::uint32_t position) const;
    std::uint32_t GetFoldOutPointsPerPrimitive() const { return m_FoldOutPointsPerPrimitive; }

    // Building sets in code (the editor, tests).
    void AddStyleToFlatList(ListIndex style);
    CPropParvelShapePriorityGroup& AppendGroup();

private:
    const CPropParvelShapePriorityGroup* GroupAt(std::uint32_t group) const;
    void FoldInFlatList();

    std::uint32_t m_GridType = 0;
    PropertyArray<std::unique_ptr<CPropParvelShapePriorityGroup>> m_pShapePriorityGroupArray;
    PropertyArray<ListIndex> m_ShapeStyleSheetIndexArray;
    std::uint32_t m_FoldOutPointsPerPrimitive = 1;
};

class ShapePlaySetManager final : public ObjectLibraryOf<CPropParvelShapePlaySet> {
public:
    static constexpr const char* kTypeName = "ParvelShapePlaySet";
    static constexpr const char* kListName = "Shape Play Sets";
    static constexpr const char* kFolder = "Resources/ShapePlaySets";
    ShapePlaySetManager() : ObjectLibraryOf(kTypeName) {}
};

ShapePlaySetManager& GetShapePlaySetManager();
// Hands the library its folder; the content set-up calls it after the shape style-sheet
// library's, whose kinds the sets name.
void RegisterShapePlaySetLibrary();
