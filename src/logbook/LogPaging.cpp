#include "logbook/LogPaging.h"

#include <algorithm>

namespace qeb {

namespace {

// A view too small to show a row still pages by one row.
int pageSize(int visibleRows)
{
    return std::max(visibleRows, 1);
}

// The top row of the last page: the empty row is then the bottom row of the view.
int lastTopRow(int rowCount, int visibleRows)
{
    return std::max(1, rowCount - pageSize(visibleRows));
}

// Keeps the top row inside the log and the selected row inside the view.
GridPosition settle(int selectedRow, int topRow, int rowCount, int visibleRows)
{
    const int page = pageSize(visibleRows);
    if (selectedRow < topRow)
        topRow = selectedRow;
    else if (selectedRow > topRow + page - 1)
        topRow = selectedRow - page + 1;
    return {selectedRow, std::clamp(topRow, 1, lastTopRow(rowCount, visibleRows))};
}

} // namespace

GridPosition Gridgotofirstrecord(int, int, int, int)
{
    return {1, 1};
}

GridPosition Gridgotolastrecord(int, int rowCount, int visibleRows, int)
{
    return {rowCount - 1, lastTopRow(rowCount, visibleRows)};
}

GridPosition Gridbackuponescreen(int selectedRow, int rowCount, int visibleRows, int topRow)
{
    const int target = selectedRow - pageSize(visibleRows);
    if (target <= 1)
        return Gridgotofirstrecord(target, rowCount, visibleRows, topRow);
    if (target >= rowCount) // a selection left over from a longer log
        return Gridgotolastrecord(target, rowCount, visibleRows, topRow);
    return settle(target, topRow - pageSize(visibleRows), rowCount, visibleRows);
}

GridPosition Gridbackuponerecord(int selectedRow, int rowCount, int visibleRows, int topRow)
{
    const int target = selectedRow - 1;
    if (target <= 1)
        return Gridgotofirstrecord(target, rowCount, visibleRows, topRow);
    if (target >= rowCount)
        return Gridgotolastrecord(target, rowCount, visibleRows, topRow);
    return settle(target, topRow, rowCount, visibleRows);
}

GridPosition GridFwdonerecord(int selectedRow, int rowCount, int visibleRows, int topRow)
{
    const int target = selectedRow + 1;
    if (target >= rowCount)
        return Gridgotolastrecord(target, rowCount, visibleRows, topRow);
    if (target < 1) // nothing was selected
        return Gridgotofirstrecord(target, rowCount, visibleRows, topRow);
    return settle(target, topRow, rowCount, visibleRows);
}

GridPosition GridFwdonescreen(int selectedRow, int rowCount, int visibleRows, int topRow)
{
    const int target = selectedRow + pageSize(visibleRows);
    if (target >= rowCount)
        return Gridgotolastrecord(target, rowCount, visibleRows, topRow);
    if (target < 1)
        return Gridgotofirstrecord(target, rowCount, visibleRows, topRow);
    return settle(target, topRow + pageSize(visibleRows), rowCount, visibleRows);
}

GridPosition GridGotorecord(int n, int rowCount, int visibleRows, int topRow)
{
    if (n >= rowCount)
        return Gridgotolastrecord(n, rowCount, visibleRows, topRow);
    if (n < 1)
        return Gridgotofirstrecord(n, rowCount, visibleRows, topRow);
    return settle(n, n - pageSize(visibleRows) / 2, rowCount, visibleRows);
}

} // namespace qeb
