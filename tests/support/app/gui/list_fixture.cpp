/*
 * Collects the text of each row by index, from 0 up; a table without rows gives an empty vector.
 */
#include "support/app/gui/list_fixture.h"

namespace fixtures {

std::vector<std::string> RowTexts(const ListRows& rows) {
    std::vector<std::string> texts;
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        DString text;
        rows.GetRowText(text, row);
        texts.emplace_back(text.View());
    }
    return texts;
}

}  // namespace fixtures
