// The named blit types, by which properties and sequences choose a blend mode: a named list whose
// data words are the blit-type objects. Caches store a blit type as its index here, so the order
// is fixed: "Transparent Mask", "Normal", "Blend Amplify Light", "Blend Black Bias", "Blend Test
// Light". RegisterBlitTypes builds every blit type's functions and the list in that order, from
// engine start-up and from tests.
#pragma once

#include <cstdint>

#include "objects/lists/dynamic_virtual_array.h"

class CBlitType;

// The process's list, built on first use; empty until RegisterBlitTypes runs.
DynamicVirtualArray& GetBlitTypeList();

// The blit type of an entry of the list, or null past its end.
CBlitType* GetBlitTypeAt(int index);
// The blit type of a name, compared without regard to case, or null.
CBlitType* FindBlitType(const char* name);
// The index of a blit type in the list, or -1 for one without a name.
int IndexOfBlitType(const CBlitType* blitType);

// Builds the function tables of every blit type, choosing the MMX forms of the 16-bit blends from
// the processor features, and fills the list in its stored order. The run-coded rows of "Normal"
// and "Transparent Mask" are added here too, by the run-length blits, right after those types.
// Running it again rebuilds the functions and leaves the list as it is.
void RegisterBlitTypes();

// Default blit-type name of the properties that choose one.
inline constexpr const char* kDefaultBlitTypeName = "Transparent Mask";
