#pragma once

#include <gtest/gtest.h>

#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include "writers/ResultsOutput.h"
#include "writers/ResultsPage.h"

#include "grid/SheetModel.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// 2026-03-05 14:30:00 as a date-time serial (days since 1899-12-30).
double PinnedClock();

// A standalone page with its output, a scripted user interface with a status
// controller, a settings store of its own (result decimals 3) and English
// formats.
class WriterTest : public ::testing::Test
{
protected:
    WriterTest();

    void SetResultDecimals(int Decimals);

    // The sheet the helpers below read: the fixture's page, or Inspected when set.
    TSheetModel &Shown() { return Inspected ? *Inspected : page.PageSheet(); }
    // Shown text, and whether the cell's font has the style.
    QString Text(int Col, int Row) { return Shown().GetData(Col, Row); }
    bool Bold(int Col, int Row) { return Shown().Font(Col, Row).bold(); }
    bool Italic(int Col, int Row) { return Shown().Font(Col, Row).italic(); }
    bool StruckOut(int Col, int Row) { return Shown().Font(Col, Row).strikeOut(); }
    // The first row at or below From whose column 1 reads Label; 0 when none.
    int FindLabel(const QString &Label, int From = 1);
    int FindText(int Col, const QString &Text, int From = 1);
    // Every column-1 text in order, with its row.
    std::vector<std::pair<int, QString>> Labels();

    TScopedAppSettings settings;
    TScriptedHost host;
    TStandaloneResultsPage page;
    TResultsOutput out;
    TSheetModel *Inspected = nullptr;
};

// Every written cell of a page as "row|col|text|style" lines, row by row,
// style being the letters b, i, s (bold, italic, strike-out), a (right) and
// the cell kind; for golden comparisons.
QString DumpPage(TSheetModel &Sheet);
// The used cells of a page with its headers, painted as the view paints them.
QImage PagePicture(TSheetModel &Sheet);
