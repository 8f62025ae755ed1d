#pragma once
// What a class module exports, by these plain C names: the number of classes it adds and the
// record of each. A module's class builds its record through its own getter, like a built-in
// class, but is not enlisted with PARVEL_REGISTER's static registrar (the enlisted list belongs
// to the program, which outlives the module).

#include <cstdint>

class ClassInfo;

extern "C" {
using GetNumClassesFn = uint32_t (*)();
using GetClassInfoFn = ClassInfo* (*)(uint32_t index);
}

constexpr const char* kGetNumClassesExport = "GetNumClasses";
constexpr const char* kGetClassInfoExport = "GetClassInfo";
