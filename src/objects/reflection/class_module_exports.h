#pragma once
// What a class module exports, by these plain C names: the number of classes it adds and the
// record of each. A module's class builds its record through its own getter, like a built-in
// class, but is not enlisted with PARVEL_REGISTER's static registrar (the enlisted list belongs
// to the program, which outlives the module). The same form serves classes that the program
// adds to the registry itself rather than at start-up.

#include <cstdint>

#include "objects/reflection/class_registration.h"

// A module defines these two; the declarations make the compiler check their form. The
// program's own code hides its symbols, so a module marks its exports visible.
#define PARVEL_CLASS_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

PARVEL_CLASS_MODULE_EXPORT uint32_t GetNumClasses();
PARVEL_CLASS_MODULE_EXPORT ClassInfo* GetClassInfo(uint32_t index);

using GetNumClassesFn = decltype(&GetNumClasses);
using GetClassInfoFn = decltype(&GetClassInfo);

constexpr const char* kGetNumClassesExport = "GetNumClasses";
constexpr const char* kGetClassInfoExport = "GetClassInfo";

// Beside a class of a module, in place of PARVEL_REGISTER: its getter and the head of its
// registration function, without the enlistment. The module's GetClassInfo answers the getter.
#define PARVEL_MODULE_CLASS(Class, version)                                                        \
    ClassInfo* Class::SGetClassInfo() {                                                            \
        static ClassInfo* s_Record = nullptr;                                                      \
        return s_Record ? s_Record : ClassRecordBuilder<Class>::Build(&s_Record, #Class, version); \
    }                                                                                              \
    void Class::RegisterProperties([[maybe_unused]] PropertyRegistrar<Class>& r)
