/*
 * Registers the properties of a piece kind, lets code build a kind, and measures how far it
 * reaches above and below its position. The measuring goes through the library: ComputeExtent
 * looks up the sheet's own index and builds a temporary piece from it. Results are cached on first
 * use and the setters leave the cache alone, so angles, primitives and offset have to be set
 * before an extent is first asked for.
 */
#include "game/board/shape_style_sheet.h"

#include "frames/sequences/sequence_library.h"
#include "game/board/parvel_shape.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"

namespace {

// The lookup names are the part after the slash in the registered names, here "Angles/Matching
// Angles".
constexpr const char* kMatchingAnglesName = "Matching Angles";
constexpr const char* kPrimitivesName = "Primitives";
constexpr std::uint32_t kMaxSymmetryOrder = 99;
// Caches below this have not been computed.
constexpr float kComputedAtLeast = -1000.0f;

}  // namespace

PARVEL_REGISTER(CPropParvelShapeStyleSheet, 1.0f) {
    r.ListItem<&Self::m_CenterSequence>("Center Sequence", GetSequenceLibrary)
        .AlsoKnownAs("Sequence");
    r.ListItem<&Self::m_BorderSequence>("Border Sequence", GetSequenceLibrary);
    r.Color<&Self::m_Color>("Color").Default(255, 255, 255, 255).WithAlpha();
    r.FloatPoint<&Self::m_OffsetToOrigin>("Offset To Origin").Default(0, 0);
    r.Float<&Self::m_ObeliskSuccessPlacement>("Obelisk Success Placement")
        .Default(0)
        .AlsoKnownAs("Obelisk Success Points");
    r.Float<&Self::m_ObeliskSuccessFoldOut>("Obelisk Success Fold Out")
        .Default(0)
        .Units("per newly created primitive");
    r.Enum<&Self::m_HowManyOnObelisk>("How Many On Obelisk").Default(10);
    r.Array<&Self::m_PrimitiveArray>("Primitives/Primitives", "Primitives/Primitive")
        .SetMemberName("m_pPrimitiveArray");
    ArrayProperty& angles =
        r.Array<&Self::m_AllowedAngles>("Angles/Matching Angles", "Matching Angle");
    angles.SetMemberName("m_AllowedAngles");
    angles.Help(
        "This holds the list of angles that you can rotate the shape such that it matches "
        "something\nYou should still input these for angles where the shape matches "
        "itself (to give user feedback)\nthe angle 0 is NOT implied, you must put it in!");
    // These limits describe one element, an angle of 0 to 360 degrees in steps of 15, and not the
    // array.
    angles.Item<FloatProperty>().Default(0).Range(0, 360).Step(15).Units("degrees");
    r.Enum<&Self::m_RotationalSymmetryOrder>("Rotational Symmetry Order")
        .Default(1)
        .Range(1, kMaxSymmetryOrder);
    r.Int<&Self::m_ObeliskPlacementPointModifier>("Obelisk Placement Point Modifier").Default(0);
}

CPropParvelShapeStyleSheet::CPropParvelShapeStyleSheet() = default;
CPropParvelShapeStyleSheet::~CPropParvelShapeStyleSheet() = default;

// The registered range starts at 1, but SetRotationalSymmetryOrder stores any value, so a 0 is
// caught here.
std::uint32_t CPropParvelShapeStyleSheet::GetRotationalSymmetryOrder() const {
    return m_RotationalSymmetryOrder == 0 ? 1 : m_RotationalSymmetryOrder;
}

// Replaces the whole list. The order matters, since ComputeExtent measures at the first angle, and
// the values are stored without a range check.
void CPropParvelShapeStyleSheet::SetMatchingAngles(std::span<const float> angles) {
    const auto* array =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kMatchingAnglesName));
    array->SetCount(this, static_cast<std::uint32_t>(angles.size()), -1, true);
    for (std::uint32_t i = 0; i < angles.size(); ++i)
        m_AllowedAngles[i] = angles[i];
}

// The defaults are set before the cell and the depth, so that they do not replace the values
// passed in. The array owns the new primitive.
void CPropParvelShapeStyleSheet::AddPrimitive(const GridPosition& position, std::int32_t depth) {
    const auto* array =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kPrimitivesName));
    array->SetCount(this, m_PrimitiveArray.Count() + 1);
    auto primitive = std::make_unique<CParvelPrimitive>();
    primitive->ResetToDefaults();
    primitive->SetGridPosition(position);
    primitive->SetPlayableDepth(depth);
    m_PrimitiveArray[m_PrimitiveArray.Count() - 1] = std::move(primitive);
}

// A sheet that is not in the library has a negative index; the piece then gets entry 0, which
// means none, and not this sheet.
float CPropParvelShapeStyleSheet::ComputeExtent(bool above) {
    const int index = GetShapeStyleSheetLibrary().IndexOfObject(this);
    CPropParvelShape piece;
    piece.ResetToDefaults();
    piece.SetStyleSheetIndex(index >= 0 ? static_cast<ListIndex>(index) : 0);
    // A sheet without matching angles is measured upright.
    const float angle = m_AllowedAngles.IsEmpty() ? 0.0f : m_AllowedAngles[0];
    // At position 0, 0 the extents are relative to the piece's position. Current and target angle
    // are equal so that the piece is not left turning, and all of this is set before
    // BuildPrimitives lays out the primitives that are measured.
    piece.SetCurrentPosition(FPoint{0, 0});
    piece.SetAngle(angle);
    piece.SetTargetAngle(angle);
    piece.BuildPrimitives();
    return above ? piece.GetExtentAbove() : piece.GetExtentBelow();
}

// The start value -9e9 lies below the limit of -1000 and triggers the measuring; a measured -20
// lies above it and is returned from then on. The two extents are cached separately, each with its
// own temporary piece.
float CPropParvelShapeStyleSheet::GetExtentAbove() {
    if (m_ExtentAbove < kComputedAtLeast)
        m_ExtentAbove = ComputeExtent(true);
    return m_ExtentAbove;
}

float CPropParvelShapeStyleSheet::GetExtentBelow() {
    if (m_ExtentBelow < kComputedAtLeast)
        m_ExtentBelow = ComputeExtent(false);
    return m_ExtentBelow;
}

// The library is created at the first call, and all callers share that one instance.
CShapeStyleSheetLibrary& GetShapeStyleSheetLibrary() {
    static CShapeStyleSheetLibrary library;
    return library;
}

void RegisterShapeStyleSheetLibrary() {
    GetShapeStyleSheetLibrary().RegisterInList(CShapeStyleSheetLibrary::kListName,
                                               CShapeStyleSheetLibrary::kFolder);
}
