// The object grid.
#include <kxlib/kxgrid.h>

#include "support/faults.h"
#include "support/host.h"

using namespace KXLib300;

namespace {

class Cell : public KXObject
{
public:
    explicit Cell(bool* alive) : m_alive(alive) { *alive = true; }
    ~Cell() override { *m_alive = false; }

private:
    bool* m_alive;
};

void expectAllNull(const KXObjectGrid& grid)
{
    for (unsigned short row = 0; row < grid.getNRows(); ++row)
        for (unsigned short column = 0; column < grid.getNCols(); ++column)
            EXPECT_EQ(grid.getObject(row, column), nullptr) << row << ", " << column;
}

} // namespace

TEST(ObjectGrid, StartsWithNullCells)
{
    const KXObjectGrid grid(3, 4);
    EXPECT_EQ(grid.getNRows(), 3);
    EXPECT_EQ(grid.getNCols(), 4);
    expectAllNull(grid);
    const KXObjectGrid single;
    EXPECT_EQ(single.getNRows(), 1);
    EXPECT_EQ(single.getNCols(), 1);
}

TEST(ObjectGrid, CellsHoldObjectsWithoutOwningThem)
{
    bool firstAlive = false, secondAlive = false;
    Cell first(&firstAlive), second(&secondAlive);
    {
        KXObjectGrid grid(3, 4);
        grid.setObject(&first, 1, 2);
        grid.setObject(&second, 1, 2);
        EXPECT_EQ(grid.getObject(1, 2), &second);
        grid.setObject(&first, 2, 3);
        grid.delRow(2);
        EXPECT_EQ(grid.getNRows(), 2);
    }
    EXPECT_TRUE(firstAlive);
    EXPECT_TRUE(secondAlive);
}

TEST(ObjectGrid, ColumnsAndRowsGoInAnywhere)
{
    bool alive = false;
    Cell cell(&alive);
    KXObjectGrid grid(3, 4);
    grid.setObject(&cell, 0, 0);
    grid.setObject(&cell, 2, 3);

    ASSERT_TRUE(grid.addCol(0));
    EXPECT_EQ(grid.getNCols(), 5);
    EXPECT_EQ(grid.getObject(0, 1), &cell);
    EXPECT_EQ(grid.getObject(2, 4), &cell);
    grid.delCol(0);
    EXPECT_EQ(grid.getObject(0, 0), &cell);
    ASSERT_TRUE(grid.addCol(77));
    EXPECT_EQ(grid.getObject(2, 3), &cell);
    EXPECT_EQ(grid.getObject(2, 4), nullptr);

    ASSERT_TRUE(grid.addRow(100));
    ASSERT_TRUE(grid.addRow(0));
    EXPECT_EQ(grid.getNRows(), 5);
    EXPECT_EQ(grid.getObject(1, 0), &cell);
    for (unsigned short column = 0; column < 5; ++column) {
        EXPECT_EQ(grid.getObject(0, column), nullptr);
        EXPECT_EQ(grid.getObject(4, column), nullptr);
    }
}

TEST(ObjectGrid, WithoutRowsItHasNoColumnsAndTakesAnEmptyRow)
{
    KXObjectGrid grid(1, 3);
    grid.delRow(0);
    EXPECT_EQ(grid.getNRows(), 0);
    EXPECT_EQ(grid.getNCols(), 0);
    ASSERT_TRUE(grid.addRow(0));
    EXPECT_EQ(grid.getNRows(), 1);
    EXPECT_EQ(grid.getNCols(), 0);
}

TEST(ObjectGrid, AFailedColumnLeavesNoRowRagged)
{
    bool alive = false;
    Cell cell(&alive);
    KXObjectGrid grid(6, 3);
    for (unsigned short row = 0; row < 6; ++row)
        grid.setObject(&cell, row, 2);
    KXBool added = FALSE;
    kxtest::forEachFailingAllocation([&] { added = grid.addCol(1); },
                                     [&](bool failed) {
                                         EXPECT_EQ(added, !failed);
                                         const unsigned short last = added ? 3 : 2;
                                         for (unsigned short row = 0; row < 6; ++row) {
                                             EXPECT_EQ(grid.getObject(row, last), &cell) << row;
                                             EXPECT_EQ(grid.getObject(row, 1), nullptr) << row;
                                         }
                                         if (added)
                                             grid.delCol(1);
                                     });
}
