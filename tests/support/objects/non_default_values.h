#pragma once
// Gives every described value of an object something other than its default, with one case per
// descriptor type, so that a test can walk every registered class and see each value survive a
// copy or a file. A descriptor type added later adds its case here; until it does, the walk
// reports its descriptors as unfilled. Object references are left null, the one value that
// survives every copy and file by pointer.

#include <vector>

class CObject;
class Property;

namespace fixtures {

// Block streams send only whether an object carries dynamic values, so a test of them leaves
// the dynamic values out.
enum class DynamicValues { kInclude, kLeaveOut };

// Answers the descriptors that could not be given a value other than the default.
std::vector<const Property*> FillWithNonDefaultValues(
    CObject& object, DynamicValues dynamicValues = DynamicValues::kInclude);

// Descriptor kinds of higher layers fill their values through a case of their own (colours:
// support/pixels/). A case answers false for a descriptor it does not know. Cases are added
// during static initialisation.
using FillCase = bool (*)(const Property& descriptor, void* object);
bool AddFillCase(FillCase fillCase);

}  // namespace fixtures
