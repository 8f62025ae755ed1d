/*
 * Lists the two sides under their display names, with values equal to those of ScreenSide, so that
 * a stored choice casts straight to the enum.
 */
#include "game/rules/gadgets/screen_side.h"

#include "objects/lists/static_table_array.h"

namespace {

const StaticTableRecord kScreenSides[] = {
    {0, "From Left Side Of Screen", nullptr},
    {1, "From Right Side Of Screen", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

VirtualArray& GetScreenSideList() {
    static StaticTableArray list(kScreenSides);
    return list;
}
