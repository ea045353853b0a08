// The log view's rules without a window: sorting the log and moving the selection.
#include "core/LogGrid.h"
#include "logbook/LogPaging.h"
#include "logbook/LogSort.h"

#include <gtest/gtest.h>

using namespace qeb;

namespace {

// Writes each pair into the current empty last row, then grows the grid by one. The result always
// ends on an empty row, and four pairs give RowCount 6.
LogGrid gridWith(const QList<std::pair<QString, QString>>& callAndFrequency)
{
    LogGrid grid;
    for (const auto& [call, freq] : callAndFrequency) {
        const int r = grid.RowCount() - 1;
        grid.setCell(Colcall, r, call);
        grid.setCell(colfreq, r, freq);
        grid.setRowCount(grid.RowCount() + 1);
    }
    return grid;
}

// Collects rows 1 to RowCount - 1, skipping the header but keeping the trailing empty row.
QStringList column(const LogGrid& grid, int c)
{
    QStringList cells;
    for (int r = 1; r < grid.RowCount(); ++r)
        cells << grid.cell(c, r);
    return cells;
}

} // namespace

TEST(LogSort, TextOrderIgnoringCaseWithTheEmptyRowLast)
{
    LogGrid grid = gridWith({{"ok1ab", "7.030"}, {"DL1ABC", "14.250"}, {"K1A", "3.520"}, {"dl1abc", "21.010"}});
    // Frequencies are compared as text, not numbers, so "14.250" < "21.010" < "3.520" < "7.030",
    // and the empty row stays last.
    SortStringGrid(grid, colfreq, QLocale::c());
    EXPECT_EQ(column(grid, colfreq), QStringList({"14.250", "21.010", "3.520", "7.030", ""}));
    // Every row keeps its own cells.
    EXPECT_EQ(column(grid, Colcall), QStringList({"DL1ABC", "dl1abc", "K1A", "ok1ab", ""}));

    SortStringGrid(grid, Colcall, QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QStringList calls = column(grid, Colcall);
    EXPECT_EQ(calls.mid(2), QStringList({"K1A", "ok1ab", ""}));
    EXPECT_EQ(calls.mid(0, 2).join(',').toUpper(), "DL1ABC,DL1ABC");

    LogGrid empty;
    // Sorting a grid with no QSOs keeps its header and empty row.
    SortStringGrid(empty, Colcall);
    EXPECT_EQ(empty.RowCount(), 2);
}

TEST(LogPaging, SelectionRules)
{
    // A log of 100 QSOs (rows 1..100, empty row 101, RowCount 102) in a view of 10 rows.
    struct Case {
        const char* what;
        // Arguments are the selected row, RowCount, the rows visible and the top row; the result
        // is the new selected and top rows.
        GridPosition (*move)(int, int, int, int);
        int selected, top;
        GridPosition expected;
    };
    // Worked numbers: the last page selects the empty row 101 with top 92 = 102 - 10. A page up
    // from 50/45 moves both by 10 to 40/35, and near the top it stops at 1/1. A step down from 54
    // leaves the view, so the top follows, going from 45 to 46.
    const Case cases[] = {
        {"first page", Gridgotofirstrecord, 50, 45, {1, 1}},
        {"last page", Gridgotolastrecord, 50, 45, {101, 92}},
        {"page up from the middle", Gridbackuponescreen, 50, 45, {40, 35}},
        {"page up near the top", Gridbackuponescreen, 8, 1, {1, 1}},
        {"up one inside the view", Gridbackuponerecord, 50, 45, {49, 45}},
        {"up one leaving the view", Gridbackuponerecord, 45, 45, {44, 44}},
        {"up one at row 2", Gridbackuponerecord, 2, 1, {1, 1}},
        {"down one inside the view", GridFwdonerecord, 50, 45, {51, 45}},
        {"down one leaving the view", GridFwdonerecord, 54, 45, {55, 46}},
        {"down one onto the empty row", GridFwdonerecord, 100, 92, {101, 92}},
        {"down one past the end", GridFwdonerecord, 101, 92, {101, 92}},
        {"nothing selected, down one", GridFwdonerecord, -1, 1, {1, 1}},
        {"page down", GridFwdonescreen, 50, 45, {60, 55}},
        {"page down near the end", GridFwdonescreen, 95, 90, {101, 92}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.move(c.selected, 102, 10, c.top), c.expected) << c.what;

    // Five rows fit a 10-row view, so the last record is row 4 and the top stays 1.
    EXPECT_EQ(Gridgotolastrecord(1, 5, 10, 1), (GridPosition{4, 1})); // every row fits
    EXPECT_EQ(GridGotorecord(50, 102, 10, 1), (GridPosition{50, 45}));   // in the middle
    // A record past the end is clamped to the empty row 101 with the last page shown; record 0 is
    // clamped to row 1.
    EXPECT_EQ(GridGotorecord(500, 102, 10, 1), (GridPosition{101, 92}));
    EXPECT_EQ(GridGotorecord(0, 102, 10, 50), (GridPosition{1, 1}));
}
