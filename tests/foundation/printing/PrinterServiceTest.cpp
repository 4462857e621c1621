/*
 * Checks how the printer service reads its list from a source function and keeps a selection in
 * it. The source is called at the first query after SetSource and again by Refresh. A refresh
 * carries the selection over by name, whereas a new source starts again at its own default.
 */
#include "printing/PrinterService.h"

#include <gtest/gtest.h>

namespace {

class PrinterServiceTest : public ::testing::Test
{
protected:
    // Drops the source, which may refer to locals of the test body that no longer exist.
    void TearDown() override { service.SetSource({}); }
    TPrinterService service;
};

TEST_F(PrinterServiceTest, SelectionStartsAtTheDefaultAndFallsBackToIt)
{
    // The number is the index of the default printer, here "Beta".
    service.SetSource([] { return TPrinterList{{"Alpha", "Beta", "Gamma"}, 1}; });
    EXPECT_EQ(service.Count(), 3);
    EXPECT_EQ(service.PrinterIndex(), 1);
    EXPECT_EQ(service.CurrentName(), QStringLiteral("Beta"));
    const struct
    {
        int index;
        int selected;
    } cases[] = {{0, 0}, {2, 2}, {-1, 1}, {-5, 1}, {3, 1}, {7, 1}};
    // An index outside 0 to 2 selects the default, 1, rather than keeping the previous selection.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        service.SetPrinterIndex(c.index);
        EXPECT_EQ(service.PrinterIndex(), c.selected);
    }
    EXPECT_TRUE(service.SelectByName(QStringLiteral("Gamma")));
    EXPECT_EQ(service.PrinterIndex(), 2);
    // Names are compared with regard to case, and a failed search leaves the selection alone.
    EXPECT_FALSE(service.SelectByName(QStringLiteral("gamma")));
    EXPECT_EQ(service.PrinterIndex(), 2);
}

TEST_F(PrinterServiceTest, NoPrintersMeansNoSelection)
{
    service.SetSource([] { return TPrinterList{}; });
    EXPECT_FALSE(service.HasPrinters());
    EXPECT_EQ(service.PrinterIndex(), -1);
    EXPECT_EQ(service.DefaultIndex(), -1);
    service.SetPrinterIndex(0);
    EXPECT_EQ(service.PrinterIndex(), -1);
    EXPECT_TRUE(service.CurrentName().isEmpty());
}

TEST_F(PrinterServiceTest, ListWithoutDefaultTakesTheFirstAndRefreshKeepsTheSelectedName)
{
    QStringList names{"Alpha", "Beta"};
    service.SetSource([&names] { return TPrinterList{names, -1}; });
    EXPECT_EQ(service.DefaultIndex(), 0);
    service.SelectByName(QStringLiteral("Beta"));
    // The source reads this list by reference, so "Beta" moves from index 1 to 2 at the refresh.
    names.prepend(QStringLiteral("New"));
    service.Refresh();
    EXPECT_EQ(service.PrinterIndex(), 2);
    EXPECT_EQ(service.CurrentName(), QStringLiteral("Beta"));
}

TEST_F(PrinterServiceTest, ListIsReadOnFirstUseOnly)
{
    int reads = 0;
    service.SetSource([&reads] {
        ++reads;
        return TPrinterList{{"Alpha", "Beta"}, 1};
    });
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(service.CurrentName(), QStringLiteral("Beta"));
    EXPECT_EQ(service.Count(), 2);
    service.SetPrinterIndex(0);
    EXPECT_EQ(service.PrinterIndex(), 0);
    EXPECT_EQ(reads, 1);
    service.Refresh();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(service.CurrentName(), QStringLiteral("Alpha"));
    // A new source starts again at its own default, read when asked.
    service.SetSource([&reads] {
        ++reads;
        return TPrinterList{{"Gamma", "Alpha"}, 0};
    });
    EXPECT_EQ(reads, 2);
    // "Alpha" is in the new list too, but the earlier selection is not carried over.
    EXPECT_EQ(service.CurrentName(), QStringLiteral("Gamma"));
    EXPECT_EQ(reads, 3);
}

} // namespace
