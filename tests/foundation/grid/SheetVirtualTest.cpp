// Virtual rows: the model asks its owner for the rows in view plus an overlap,
// forgets the rows that leave the buffer, and reports what the owner loaded.
#include "grid/SheetModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kOverlap = 100;

// An owner like the data editor: two header rows and one text per data row.
class SheetVirtualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.SetMaxCols(3);
        model.SetClientSize(QSize(600, 400));
        model.SetQueryDataHandler([this](TQueryData &q) {
            const int last = q.Row + (limit > 0 ? std::min(limit, q.RowsNeeded) : q.RowsNeeded) - 1;
            for (int r = q.Row; r <= last; ++r)
                model.SetData(1, r, QStringLiteral("row %1").arg(r));
            q.RowsLoaded = last - q.Row + 1;
            queries.push_back(q);
        });
        model.SetFreeze(0, 2);
        model.SetVirtualMode(true);
        model.SetVirtualBuffer(0, kOverlap);
    }

    // Every row holding cells is in the buffer or frozen, and every row in
    // view is loaded.
    void ExpectOnlyTheBufferLoaded()
    {
        const int first = model.BufferFirstRow();
        const int last = model.BufferLastRow();
        ASSERT_LE(first, last);
        EXPECT_LE(first, model.TopRow());
        EXPECT_GE(last, model.LastVisibleRow());
        EXPECT_LE(last - first + 1, model.LastVisibleRow() - model.TopRow() + 1 + 2 * kOverlap);
        EXPECT_FALSE(model.RowsHoldCells(3, first - 1));
        EXPECT_FALSE(model.RowsHoldCells(last + 1, model.MaxRows()));
        for (int r = model.TopRow(); r <= model.LastVisibleRow(); ++r)
            ASSERT_EQ(model.GetData(1, r), QStringLiteral("row %1").arg(r));
        EXPECT_EQ(model.GetData(1, 2), QStringLiteral("row 2"));
    }

    TSheetModel model;
    std::vector<TQueryData> queries;
    int limit = 0;
};

TEST_F(SheetVirtualTest, ThreeMillionRowsScrollToTheEndAndBackWithOnlyTheBufferLoaded)
{
    model.SetMaxRows(3000000);
    ExpectOnlyTheBufferLoaded();
    ASSERT_FALSE(queries.empty());
    EXPECT_TRUE(queries.front().AtTop);

    // Step down a screen at a time, then jump to the end.
    for (int i = 0; i < 20; ++i)
        model.SetTopLeft(-1, model.LastVisibleRow() + 1);
    ExpectOnlyTheBufferLoaded();
    queries.clear();
    model.SetTopLeft(-1, model.MaxTopRow());
    EXPECT_EQ(model.LastVisibleRow(), 3000000);
    ExpectOnlyTheBufferLoaded();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_TRUE(queries.back().AtBottom);
    EXPECT_EQ(queries.back().Direction, TQueryDirection::Down);
    EXPECT_EQ(queries.back().Row + queries.back().RowsNeeded - 1, 3000000);

    queries.clear();
    model.SetTopLeft(-1, 1);
    EXPECT_EQ(model.TopRow(), 3);
    ExpectOnlyTheBufferLoaded();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries.back().Direction, TQueryDirection::Up);
    EXPECT_TRUE(queries.back().AtTop);
}

TEST_F(SheetVirtualTest, ScrollingWithinTheOverlapAsksForNothing)
{
    model.SetMaxRows(100000);
    queries.clear();
    model.SetTopLeft(-1, 50);
    EXPECT_TRUE(queries.empty());
    // Past the buffer: only the new rows are asked for, below the old ones.
    model.SetTopLeft(-1, model.BufferLastRow());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].Direction, TQueryDirection::Down);
    ExpectOnlyTheBufferLoaded();
}

TEST_F(SheetVirtualTest, TheOwnerReportsHowManyRowsItLoaded)
{
    model.SetMaxRows(100000);
    limit = 20;
    model.SetTopLeft(-1, 5000);
    ASSERT_FALSE(queries.empty());
    EXPECT_GT(queries.back().RowsNeeded, 20);
    EXPECT_EQ(queries.back().RowsLoaded, 20);
    EXPECT_EQ(model.BufferLastRow() - model.BufferFirstRow() + 1, 20);
    // The rows it did not load are asked for again when they are needed.
    limit = 0;
    queries.clear();
    model.SetTopLeft(-1, 5001);
    ASSERT_EQ(queries.size(), 1u);
    ExpectOnlyTheBufferLoaded();
}

TEST_F(SheetVirtualTest, RefreshFetchesTheBufferAgainAndVirtualModeOffLeavesPlainRows)
{
    model.SetMaxRows(1000);
    model.SetTopLeft(-1, 400);
    model.SetData(2, 400, QStringLiteral("stale"));
    queries.clear();
    EXPECT_TRUE(model.VRefreshBuffer());
    EXPECT_FALSE(model.HasData(2, 400));
    ASSERT_EQ(queries.size(), 2u); // the frozen rows, then the buffer
    EXPECT_EQ(queries[0].Row, 1);
    EXPECT_EQ(queries[0].RowsNeeded, 2);
    ExpectOnlyTheBufferLoaded();

    // A smaller virtual maximum drops the rows beyond it.
    model.SetMaxRows(420);
    EXPECT_FALSE(model.RowsHoldCells(421, 1000));

    model.SetVirtualMode(false);
    model.SetMaxRows(30);
    queries.clear();
    model.SetTopLeft(-1, 10);
    EXPECT_TRUE(queries.empty());
    EXPECT_EQ(model.MaxRows(), 30);
    EXPECT_FALSE(model.VRefreshBuffer());
}

} // namespace
