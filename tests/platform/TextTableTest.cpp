/*
 * Checks a text table with a fixed column count whose cells are reached by row, then column, and
 * the boundary that turns an exception in a handler into a report. The last test joins them: a bad
 * cell read throws, runHandler returns false and the reporter gets the message.
 */
#include <gtest/gtest.h>

#include "platform/Failure.h"
#include "platform/TextTable.h"

using platform::OutOfBoundsException;
using platform::TextTable;

TEST(TextTable, AddsRowsAndReadsAndWritesCells) {
    TextTable t(5);
    EXPECT_EQ(t.LastIndex(), -1);
    t.AddRow("0");
    t.AddRow("30");
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.LastIndex(), 1);
    EXPECT_EQ(t.Cell(1, 0), "30");
    EXPECT_EQ(t.Cell(1, 4), "");
    t.SetCell(1, 3, "6");
    EXPECT_EQ(t.Cell(1, 3), "6");
    t.DeleteAllRows();
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.LastIndex(), -1);
}

TEST(TextTable, CellsOutsideTheRowsFailWithADefinedException) {
    TextTable t(2);
    EXPECT_THROW(t.Cell(0, 0), OutOfBoundsException);
    t.AddRow("x");
    EXPECT_THROW(t.Cell(1, 0), OutOfBoundsException);
    EXPECT_THROW(t.Cell(-1, 0), OutOfBoundsException);
    // Two columns mean indexes 0 and 1, so 2 is the first one out.
    EXPECT_THROW(t.Cell(0, 2), OutOfBoundsException);
    EXPECT_THROW(t.SetCell(3, 0, "y"), OutOfBoundsException);
    EXPECT_FALSE(t.ColumnEditable(1));
    t.SetColumnEditable(1, true);
    EXPECT_TRUE(t.ColumnEditable(1));
}

TEST(FailureBoundary, AFailingHandlerEndsAndIsReported) {
    std::string seen;
    platform::setFailureReporter([&](const std::string& where, const std::string& what) { seen = where + ": " + what; });
    bool after = false;
    EXPECT_FALSE(platform::runHandler("tick", [&] {
        TextTable t(1);
        (void)t.Cell(5, 0);
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_NE(seen.find("tick: cell 5,0"), std::string::npos);
    EXPECT_TRUE(platform::runHandler("ok", [] {}));
    // The reporter holds seen by reference, so it must go before that local does.
    platform::setFailureReporter(nullptr);
}
