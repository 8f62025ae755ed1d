/*
 * Registers the sample classes with one descriptor per field, giving many of them defaults that
 * differ from the members' initialisers, and builds the list of names that their list items index.
 */
#include "support/objects/property_kind_classes.h"

#include "objects/properties/object_reference_property.h"

namespace fixtures {

DynamicVirtualArray& ShapeList() {
    // Built on the first call and never deleted, so it stays usable while other statics are being
    // destroyed.
    static DynamicVirtualArray* list = [] {
        auto* shapes = new DynamicVirtualArray();
        for (const char* name : {"Circle", "Square", "Castle", "Star"})
            shapes->AddCStr(name, 0);
        return shapes;
    }();
    return *list;
}

}  // namespace fixtures

PARVEL_REGISTER(CKindsPart, 1.0f) {
    r.Int<&Self::m_Size>("Size").Default(3);
    r.String<&Self::m_Label>("Label");
}

// Derives from CKindsPart, so the owning pointers in CKindsSample can hold one where the declared
// type is the base.
PARVEL_REGISTER(CKindsPartVariant, 1.0f) {
    r.Float<&Self::m_Weight>("Weight").Default(1.5f);
}

PARVEL_REGISTER(CKindsSample, 1.0f) {
    r.Bool<&Self::m_Enabled>("State/Enabled").Default(true);
    r.BitFlag<&Self::m_Options>("State/Glows", kGlows);
    // Shares m_Options with the flag above, each under its own bit: with the defaults, Glows is
    // off and Spins on, which makes the field 16.
    r.BitFlag<&Self::m_Options>("State/Spins", kSpins).Default(true);
    // The named value -1 lies outside the range 0 to 10, so it cannot be confused with an ordinary
    // speed.
    r.Float<&Self::m_Speed>("Motion/Speed").Default(2).Range(0, 10).Named(-1, "Unlimited");
    r.ListItem<&Self::m_Shape>("Shape", &fixtures::ShapeList).Default("Square");
    r.Object<&Self::m_Part>("Part");
    r.Embedded<&Self::m_Embedded>("Embedded");
    r.String<&Self::m_Name>("Name").Default("Sample");
    r.String<&Self::m_Title>("Title");
    r.CString<&Self::m_Tag>("Tag");
    r.FloatPoint<&Self::m_Velocity>("Motion/Velocity").Default(50, 45);
    r.IntPoint<&Self::m_Position>("Screen Position").Default(400, 300);
    r.Array<&Self::m_Path>("Path", "Point");
    r.Array<&Self::m_Labels>("Labels", "Label");
    r.Array<&Self::m_Parts>("Parts", "Item");
    // The item descriptor has offset 0 because the value sits at the start of each array element.
    r.Array<&Self::m_Route>("Route", std::make_unique<ListItemProperty>(
                                         "Stop", 0, &fixtures::ShapeList,
                                         Property::Visibility::kShown, nullptr, nullptr, false));
}

PARVEL_REGISTER(CKindsRecording, 1.0f) {
    r.Blob<&Self::m_Data>("Recording");
    r.Int<&Self::m_Frames>("Frames");
}

PARVEL_REGISTER(CKindsLink, 1.0f) {
    r.Int<&Self::m_Strength>("Strength").Default(1);
    r.Add(MakeObjectReference<&Self::m_Partner>("Partner"));
}
