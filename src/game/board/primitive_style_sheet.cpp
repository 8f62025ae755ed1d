/*
 * Registers the properties by which primitive style sheets and their corners are stored and
 * edited, and holds the one library that owns the sheets. SetPoints resizes the corner array
 * through its registered property, so it depends on the names given in the registration. The
 * library object is made on first use, and handing it its folder is a separate step.
 */
#include "game/board/primitive_style_sheet.h"

#include "frames/sequences/sequence_library.h"
#include "game/board/shape_style_sheet.h"
#include "objects/reflection/class_registration.h"

namespace {

constexpr const char* kPointsName = "Points";  // the last part of "Points/Points"
constexpr std::uint32_t kMaxSymmetryOrder = 99;

}  // namespace

// A corner reset to its defaults has length 1, while one just constructed has length 0 until Set
// or a reset fills it.
PARVEL_REGISTER(CParvelPrimitivePoint, 1.0f) {
    r.Float<&Self::m_Angle>("Angle").Default(0).Units("degrees");
    r.Float<&Self::m_Length>("Length").Default(1.0f).Units("shape widths");
}

PARVEL_REGISTER(CPropParvelShapePrimitiveStyleSheet, 1.0f) {
    r.ListItem<&Self::m_AfterRevealMainSequence>("After Reveal Main Sequence", GetSequenceLibrary)
        .AlsoKnownAs("Main Sequence");
    r.ListItem<&Self::m_AfterRevealOverlaySequence>("After Reveal Overlay Sequence",
                                                    GetSequenceLibrary)
        .AlsoKnownAs("Overlay Sequence");
    r.ListItem<&Self::m_ShapeSequence>("Shape Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_ShapeOverlaySequence>("Shape Overlay Sequence", GetSequenceLibrary);
    r.Float<&Self::m_StartAngle>("Start Angle").Default(0).Range(0, 360).Step(15).Units("degrees");
    r.Array<&Self::m_PointArray>("Points/Points", "Points/Point").SetMemberName("m_pPointArray");
    r.ListItem<&Self::m_CorrespondingShapeStyle>("Corresponding Shape Style",
                                                 GetShapeStyleSheetLibrary);
    r.Enum<&Self::m_RotationalSymmetryOrder>("Rotational Symmetry Order")
        .Default(1)
        .Range(1, kMaxSymmetryOrder);
}

CPropParvelShapePrimitiveStyleSheet::CPropParvelShapePrimitiveStyleSheet() = default;
CPropParvelShapePrimitiveStyleSheet::~CPropParvelShapePrimitiveStyleSheet() = default;

// Reading a stored 0 as 1 lets a caller divide a full turn by the result.
std::uint32_t CPropParvelShapePrimitiveStyleSheet::GetRotationalSymmetryOrder() const {
    return m_RotationalSymmetryOrder == 0 ? 1 : m_RotationalSymmetryOrder;
}

// x is the angle in degrees and y the length in shape widths: (90, 0.5) puts a corner half a shape
// width to the right.
void CPropParvelShapePrimitiveStyleSheet::SetPoints(std::span<const FloatPoint> anglesAndLengths) {
    const auto* array =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kPointsName));
    // Emptying first drops the old corners, so going from five to three leaves no stale ones
    // behind.
    array->SetCount(this, 0);
    for (const FloatPoint& corner : anglesAndLengths) {
        array->SetCount(this, m_PointArray.Count() + 1);
        auto& slot = m_PointArray[m_PointArray.Count() - 1];
        // A slot that is still empty after the array has grown gets its corner here; Set then
        // overwrites both values in either case.
        if (slot == nullptr)
            slot = std::make_unique<CParvelPrimitivePoint>();
        slot->Set(corner.x, corner.y);
    }
}

CShapePrimitiveStyleSheetLibrary& GetShapePrimitiveStyleSheetLibrary() {
    static CShapePrimitiveStyleSheetLibrary library;
    return library;
}

void RegisterShapePrimitiveStyleSheetLibrary() {
    GetShapePrimitiveStyleSheetLibrary().RegisterInList(CShapePrimitiveStyleSheetLibrary::kListName,
                                                        CShapePrimitiveStyleSheetLibrary::kFolder);
}
