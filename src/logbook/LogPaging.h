// Moving the selection of the log view: the "QSO selection" buttons and the jump to a row.
//
// Pure arithmetic on grid rows, so it can be checked without a window. Row 0 is the header and
// never selected; rows 1 .. rowCount-1 scroll, the last of them being the empty row for the
// next QSO. `visibleRows` is how many of those rows the view shows at once, `topRow` the first
// one shown. Every move returns the new selected row and the new top row; the top row is kept
// between 1 and the last page's top row, and the selected row is always inside the view.
#pragma once

namespace qeb {

struct GridPosition {
    int selectedRow = 1;
    int topRow = 1;
    bool operator==(const GridPosition&) const = default;
};

// "First page": row 1 selected and on top.
GridPosition Gridgotofirstrecord(int selectedRow, int rowCount, int visibleRows, int topRow);
// "Page up": one screen up; at row 1 or above that, the first page.
GridPosition Gridbackuponescreen(int selectedRow, int rowCount, int visibleRows, int topRow);
// "Up one entry": one row up; at row 1 or above that, the first page.
GridPosition Gridbackuponerecord(int selectedRow, int rowCount, int visibleRows, int topRow);
// "Down one entry": one row down; at rowCount or beyond, the last page.
GridPosition GridFwdonerecord(int selectedRow, int rowCount, int visibleRows, int topRow);
// "Page down": one screen down; at rowCount or beyond, the last page.
GridPosition GridFwdonescreen(int selectedRow, int rowCount, int visibleRows, int topRow);
// "Last page": the empty last row selected; top row 1 when every row fits, otherwise
// rowCount - visibleRows.
GridPosition Gridgotolastrecord(int selectedRow, int rowCount, int visibleRows, int topRow);
// Row n selected and, where the log allows, in the middle of the view; n >= rowCount gives the
// last page, n < 1 the first.
GridPosition GridGotorecord(int n, int rowCount, int visibleRows, int topRow);

} // namespace qeb
