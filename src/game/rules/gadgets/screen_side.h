#pragma once
// The side of the screen that a gadget comes from: the trap arrow flies in from it, and each
// mallet of the trash can stands on it.

#include "objects/properties/list_item_property.h"

class VirtualArray;

enum class ScreenSide : ListIndex {
    kLeft = 0,
    kRight = 1,
};

// The named list that "Comes From Side Of Screen" refers to.
VirtualArray& GetScreenSideList();
