#include "printing/PageMargins.h"
#include "printing/PageSetupModel.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PageMarginsTest, TextHoldsTwoDecimalsWithPointsAndReadsBack)
{
    // 1.375 is an exact binary tie, rounded half away from zero.
    const TPageMargins m{0.75, 1, 1.375, 12.5};
    EXPECT_EQ(MarginsToText(m), QStringLiteral("0.75,1.00,1.38,12.50"));
    EXPECT_EQ(MarginsToText(TPageMargins{}), QStringLiteral("1.00,1.00,1.00,1.00"));
    const TPageMargins back = MarginsFromText(MarginsToText(TPageMargins{0.75, 1, 1.25, 12.5}));
    EXPECT_EQ(back, (TPageMargins{0.75, 1, 1.25, 12.5}));
}

// The margins are written with "." in every locale, so they are read with
// "." too: under a comma-decimal locale "0.75" must not become 1.
TEST(PageMarginsTest, PageMarginsAreReadWithAPointWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TPageMargins m = MarginsFromText(QStringLiteral("0.75,0.5,1.25,2"));
    QLocale::setDefault(previous);
    EXPECT_EQ(m, (TPageMargins{0.75, 0.5, 1.25, 2}));
}

TEST(PageMarginsTest, ItemsThatAreNoNumbersReadAsOneInch)
{
    struct Case
    {
        const char *name;
        const char *text;
        TPageMargins expected;
    };
    const Case cases[] = {
        {"empty", "", {1, 1, 1, 1}},
        {"comma decimals split apart", "0,75,0,5", {0, 75, 0, 5}},
        {"word", "wide,0.5,0.5,0.5", {1, 0.5, 0.5, 0.5}},
        {"too few", "0.5,0.25", {0.5, 0.25, 1, 1}},
        {"blank item", "0.5,,0.5,0.5", {0.5, 1, 0.5, 0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarginsFromText(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(PageSetupModelTest, EditsShowMarginsInTheChosenUnitUpToThePageOver2point2)
{
    TPageSetupModel model;
    model.Margins = TPageMargins{1, 0.5, 1, 1};
    model.PageWidth = 8.5;
    model.PageHeight = 11;
    EXPECT_DOUBLE_EQ(model.Shown(TMarginEdge::Left), 1);
    // 8.5 / 2.2 = 3.8636...
    EXPECT_NEAR(model.MaxShown(TMarginEdge::Left), 3.8636, 5e-5);
    EXPECT_NEAR(model.MaxShown(TMarginEdge::Bottom), 5.0, 1e-12);
    model.UseCentimetres = true;
    // 1 inch is 2.54 cm exactly.
    EXPECT_DOUBLE_EQ(model.Shown(TMarginEdge::Left), 2.54);
    EXPECT_DOUBLE_EQ(model.Shown(TMarginEdge::Right), 1.27);
    EXPECT_NEAR(model.MaxShown(TMarginEdge::Right), 8.5 * 2.54 / 2.2, 1e-12);
}

// An edit that merely shows a margin converted and rounded to two decimals
// must leave the margin alone: switching units back and forth keeps 0.75 in
// (shown as 1.91 cm) at 0.75, not 1.91 / 2.54 = 0.752.
TEST(PageSetupModelTest, SwitchingUnitsNeverAltersAMargin)
{
    const double margins[] = {0.75, 1, 0.33, 0.01, 2.5, 1.005, 3.86};
    for (const double inches : margins) {
        SCOPED_TRACE(inches);
        TPageSetupModel model;
        model.SetMargin(TMarginEdge::Top, inches);
        for (const bool cm : {true, false, true}) {
            model.UseCentimetres = cm;
            // What a two-decimal edit shows for the margin.
            const double shown = std::round(model.Shown(TMarginEdge::Top) * 100) / 100;
            EXPECT_FALSE(model.EditChanged(TMarginEdge::Top, shown));
            EXPECT_DOUBLE_EQ(model.Margin(TMarginEdge::Top), inches);
        }
    }
}

TEST(PageSetupModelTest, AnEditedValueIsTakenInInches)
{
    TPageSetupModel model;
    model.UseCentimetres = true;
    EXPECT_TRUE(model.EditChanged(TMarginEdge::Bottom, 5.08));
    EXPECT_DOUBLE_EQ(model.Margins.Bottom, 2);
    model.UseCentimetres = false;
    EXPECT_TRUE(model.EditChanged(TMarginEdge::Left, 0.5));
    EXPECT_DOUBLE_EQ(model.Margins.Left, 0.5);
    // One hundredth is a change at the edit's precision.
    EXPECT_TRUE(model.EditChanged(TMarginEdge::Left, 0.51));
    EXPECT_DOUBLE_EQ(model.Margins.Left, 0.51);
}

TEST(PageSetupModelTest, RestoringTheCopyPutsBackMarginsAndPage)
{
    TPageSetupModel model;
    model.Margins = TPageMargins{0.5, 0.6, 0.7, 0.8};
    model.PageWidth = 8.27;
    model.PageHeight = 11.69;
    model.KeepCopy();
    model.Margins = TPageMargins{2, 2, 2, 2};
    model.PageWidth = 1;
    model.RestoreCopy();
    EXPECT_EQ(model.Margins, (TPageMargins{0.5, 0.6, 0.7, 0.8}));
    EXPECT_DOUBLE_EQ(model.PageWidth, 8.27);
    EXPECT_DOUBLE_EQ(model.PageHeight, 11.69);
}

} // namespace
