#pragma once

// Helpers of the list tests: the texts of a row table, top to bottom.

#include <string>
#include <vector>

#include "app/gui/list_rows.h"

namespace fixtures {

std::vector<std::string> RowTexts(const ListRows& rows);

}  // namespace fixtures
