#pragma once

#include "gridio/SheetPrinting.h"
#include "printing/PageMargins.h"

#include <QString>

class QPainter;
class TSheetModel;

// The print job of a sheet window's active sheet: the options from the
// window's page setup and the print dialog's choice, and the page header
// (title and file name, centred) and footer (page number, centred).

// The range the print dialog returned.
enum class TSheetPrintChoice { AllPages, Selection, PageRange };

struct TSheetPrintSetup
{
    // From the paper's edges, in inches.
    TPageMargins Margins;
    bool PrintBorder = false;
    TSheetPrintChoice Choice = TSheetPrintChoice::AllPages;
    int FromPage = 1;
    int ToPage = 1;
};

// The options that print the sheet as the setup says. Grid lines are printed
// when the sheet shows vertical ones. A sheet not in virtual mode prints up
// to its last cell with contents, a virtual one (and a page range) up to its
// row count. Selection prints the selected block, or everything when no block
// is selected.
TSheetPrintOptions SheetPrintOptions(const TSheetModel &model, const TSheetPrintSetup &setup);

// The header and footer of each printed page, as a TPrintPageCallback. The
// header is three lines of the printer font's height (title, file name, a
// blank), the footer two (a blank, the page number); the texts are centred
// between the margins. Each footer shows "Printing - Page n" in place of the
// status controller's current text.
class TSheetPageDecorator
{
public:
    TSheetPageDecorator(const QString &title, const QString &fileName, double marginLeft, double marginRight);

    int operator()(QPainter &painter, int request, int page) const;

private:
    QString m_title;
    QString m_fileName;
    double m_marginLeft;
    double m_marginRight;
};
