// The in-memory log's row rules.
#include "core/LogGrid.h"

#include <gtest/gtest.h>

using namespace qeb;

namespace {

struct CountingListener final : LogGridListener {
    int resets = 0;
    void gridReset() override { ++resets; }
    void rowsInserted(int, int) override {}
    void rowsRemoved(int, int) override {}
    void cellChanged(int, int) override {}
};

} // namespace

TEST(LogGrid, ClearingLeavesTheHeaderAndOneEmptyRow)
{
    LogGrid grid;
    CountingListener listener;
    grid.setListener(&listener);
    for (const char* call : {"K1ABC", "W2XYZ"}) {
        const int r = grid.RowCount() - 1;
        grid.setCell(Colcall, r, call);
        grid.setCell(Colband, r, "20");
        grid.setRowCount(r + 2);
    }
    ASSERT_EQ(grid.qsoCount(), 2);
    GridClear_Stringgrid(grid);
    EXPECT_EQ(grid.RowCount(), 2);
    for (int c = 0; c < kLogColumnCount; ++c)
        EXPECT_TRUE(grid.cell(c, 1).isEmpty()) << c; // nothing of the old first QSO stays
    EXPECT_EQ(grid.cell(Colcall, 0), "Call");
    EXPECT_EQ(listener.resets, 1);
    grid.setListener(nullptr);
}

TEST(LogGrid, SearchMarksNeverTakeTheOperatorsDeleteMark)
{
    LogGrid grid;
    grid.setRowCount(5);
    grid.setCell(Coldebug, 1, "D");
    grid.setCell(Coldebug, 2, "W");
    markFound(grid, 1);
    markFound(grid, 3);
    EXPECT_EQ(grid.cell(Coldebug, 1), "D");
    EXPECT_EQ(grid.cell(Coldebug, 3), "F");
    Grid_Cleardebugcolumn(grid);
    EXPECT_EQ(grid.cell(Coldebug, 1), "D");
    EXPECT_EQ(grid.cell(Coldebug, 2), "");
    EXPECT_EQ(grid.cell(Coldebug, 3), "");
}
