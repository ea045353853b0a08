// Sorting the in-memory log by one column (a click on a header of the log view).
#pragma once

#include <QLocale>

namespace qeb {

class LogGrid;

// Orders the QSO rows (1 .. RowCount()-2) by the text key: the cell of `column`, "@", then the
// whole row (every cell followed by a line break). Keys are compared without regard to letter
// case in the collation order of `locale`; it is a text order, so "14.250" comes before
// "7.030". Every row keeps its cells, only the order changes, and the empty last row stays
// last so that the next QSO still goes into it. Rows whose keys are equal keep their order.
// A column outside the grid leaves the log as it is.
void SortStringGrid(LogGrid& grid, int column, const QLocale& locale = QLocale());

} // namespace qeb
