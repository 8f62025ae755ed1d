#pragma once
// A shape style sheet is one kind of piece: the primitives it is made of (each a grid type and
// position), where its centre lies, the angles the player may turn it to, its rotational
// symmetry, how it is drawn and what placing it is worth on the obelisk. The sheets are content
// in an object library of their own, which owns them; pieces, play sets, the conveyor and the
// supply analysis refer to a sheet by its index there, where entry 0 means none.

#include <cstdint>
#include <memory>
#include <span>

#include "game/board/parvel_primitive.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"

class CPropParvelShapeStyleSheet : public CObject {
    PARVEL_CLASS(CPropParvelShapeStyleSheet, CObject);

public:
    // The extents are not known until asked for.
    static constexpr float kExtentNotComputed = -9e9f;

    CPropParvelShapeStyleSheet();
    ~CPropParvelShapeStyleSheet() override;

    // The stored order, or 1 when it is 0.
    std::uint32_t GetRotationalSymmetryOrder() const;
    // How far a piece of the kind at its first matching angle reaches above and below its
    // position; computed once, on first use.
    float GetExtentAbove();
    float GetExtentBelow();

    std::span<const float> GetMatchingAngles() const { return m_AllowedAngles.Items(); }
    const PropertyArray<std::unique_ptr<CParvelPrimitive>>& GetPrimitives() const {
        return m_PrimitiveArray;
    }
    const FloatPoint& GetOffsetToOrigin() const { return m_OffsetToOrigin; }
    ListIndex GetCenterSequence() const { return m_CenterSequence; }
    ListIndex GetBorderSequence() const { return m_BorderSequence; }
    const ColorValue& GetColor() const { return m_Color; }
    float GetObeliskSuccessPlacement() const { return m_ObeliskSuccessPlacement; }
    float GetObeliskSuccessFoldOut() const { return m_ObeliskSuccessFoldOut; }
    std::uint32_t GetHowManyOnObelisk() const { return m_HowManyOnObelisk; }
    std::int32_t GetObeliskPlacementPointModifier() const {
        return m_ObeliskPlacementPointModifier;
    }

    // Building sheets in code (the editor, tests).
    void SetMatchingAngles(std::span<const float> angles);
    // Appends a primitive of the cell with the depth to fill.
    void AddPrimitive(const GridPosition& position, std::int32_t depth = 1);
    void SetOffsetToOrigin(const FloatPoint& offset) { m_OffsetToOrigin = offset; }
    void SetRotationalSymmetryOrder(std::uint32_t order) { m_RotationalSymmetryOrder = order; }
    void SetCenterSequence(ListIndex sequence) { m_CenterSequence = sequence; }
    void SetColor(const ColorValue& colour) { m_Color = colour; }
    void SetObeliskSuccess(float placement, float foldOut) {
        m_ObeliskSuccessPlacement = placement;
        m_ObeliskSuccessFoldOut = foldOut;
    }

private:
    float ComputeExtent(bool above);

    PropertyArray<float> m_AllowedAngles;
    PropertyArray<std::unique_ptr<CParvelPrimitive>> m_PrimitiveArray;
    FloatPoint m_OffsetToOrigin;
    ListIndex m_CenterSequence = 0;
    ListIndex m_BorderSequence = 0;
    ColorValue m_Color;
    float m_ObeliskSuccessPlacement = 0;
    float m_ObeliskSuccessFoldOut = 0;
    std::uint32_t m_HowManyOnObelisk = 0;
    std::uint32_t m_RotationalSymmetryOrder = 1;
    float m_ExtentAbove = kExtentNotComputed;
    float m_ExtentBelow = kExtentNotComputed;
    std::int32_t m_ObeliskPlacementPointModifier = 0;
};

class CShapeStyleSheetLibrary final : public ObjectLibraryOf<CPropParvelShapeStyleSheet> {
public:
    static constexpr const char* kTypeName = "ParvelShapeStyleSheet";
    static constexpr const char* kListName = "Shape Style Sheets";
    static constexpr const char* kFolder = "Resources/ShapeStyleSheets";
    CShapeStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

CShapeStyleSheetLibrary& GetShapeStyleSheetLibrary();
// Hands the library its folder; the content set-up calls it right after the primitive
// style-sheet library's.
void RegisterShapeStyleSheetLibrary();
