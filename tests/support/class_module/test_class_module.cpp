// A class module for the tests of the class registry: one class, exported through the two
// functions that the registry looks for. The module carries its own copy of the object model,
// so its class descends from that copy's root class.

#include "objects/reflection/class_module_exports.h"

class CModuleLantern : public CObject {
    PARVEL_CLASS(CModuleLantern, CObject);

public:
    int32_t m_Brightness = 0;
};

PARVEL_MODULE_CLASS(CModuleLantern, 1.0f) {
    r.Int<&Self::m_Brightness>("Brightness").Default(60);
}

uint32_t GetNumClasses() {
    return 1;
}

ClassInfo* GetClassInfo(uint32_t index) {
    return index == 0 ? CModuleLantern::SGetClassInfo() : nullptr;
}
