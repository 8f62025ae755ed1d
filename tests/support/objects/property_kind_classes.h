#pragma once
// Classes that hold a field of every property kind of the object layer, so that the walk over
// every class (tests/registry/) takes each kind through copies, files and block streams, and the
// tests of the kinds have an owner to read into. Their list-item field indexes ShapeList().

#include <cstdint>
#include <memory>

#include "objects/lists/dynamic_virtual_array.h"
#include "objects/reflection/class_registration.h"

namespace fixtures {

// "Circle", "Square", "Castle", "Star".
DynamicVirtualArray& ShapeList();

}  // namespace fixtures

class CKindsPart : public CObject {
    PARVEL_CLASS(CKindsPart, CObject);

public:
    int32_t m_Size = 0;
    DString m_Label;
};

class CKindsPartVariant : public CKindsPart {
    PARVEL_CLASS(CKindsPartVariant, CKindsPart);

public:
    float m_Weight = 0;
};

class CKindsSample : public CObject {
    PARVEL_CLASS(CKindsSample, CObject);

public:
    enum Options : uint32_t { kGlows = 8, kSpins = 16 };

    bool m_Enabled = false;
    uint32_t m_Options = 0;
    float m_Speed = 0;
    ListIndex m_Shape = 0;
    std::unique_ptr<CKindsPart> m_Part;
    CKindsPart m_Embedded;
    DString m_Name;
    LocalizedText m_Title;
    CStringProperty::Value m_Tag;
    FloatPoint m_Velocity;
    IntPoint m_Position;
    PropertyArray<FloatPoint> m_Path;
    PropertyArray<DString> m_Labels;
    PropertyArray<std::unique_ptr<CKindsPart>> m_Parts;
    PropertyArray<ListIndex> m_Route;
};

// A blob keeps an object out of the binary form, so it has a class of its own.
class CKindsRecording : public CObject {
    PARVEL_CLASS(CKindsRecording, CObject);

public:
    BinaryBlob m_Data;
    int32_t m_Frames = 0;
};

// A reference, which the walk leaves null, beside a value it fills.
class CKindsLink : public CObject {
    PARVEL_CLASS(CKindsLink, CObject);

public:
    int32_t m_Strength = 0;
    CKindsPart* m_Partner = nullptr;
};
