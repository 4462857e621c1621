#include "ExternalTool.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "notes/LinePrinter.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>

// A 200-line note printed to PDF: every page has the header and its page
// number, the numbers run 1, 2, 3 ... and every line is printed once.
TEST(LinePrinterTest, LongNotePrintsHeaderAndConsecutivePageNumbers)
{
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("notes.pdf"));
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line%1 of the notes").arg(i, 3, 10, QLatin1Char('0'));
    // One line far wider than the page, wrapped at word boundaries.
    lines << QStringLiteral("wrapword ").repeated(60).trimmed();
    int pages = 0;
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(300);
        TLinePrinter printer;
        printer.Font = QFont(QStringLiteral("Liberation Mono"), 10);
        printer.Margins = {1, 1, 1, 1};
        printer.Border = true;
        printer.Header = QStringLiteral("Notes for survey.vex");
        pages = printer.Print(writer, lines);
    }
    ASSERT_GE(pages, 3);
    // pdfinfo (poppler-utils)
    EXPECT_EQ(PdfPageCount(file), pages);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // pdftotext (poppler-utils), one page at a time
        const QStringList text =
            PdfText(file, page, page).remove(QLatin1Char('\f')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(text.front().trimmed(), QStringLiteral("Notes for survey.vex"));
        EXPECT_EQ(text.back().trimmed(), QString::number(page));
    }
    const QString all = PdfText(file);
    for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(all.count(QStringLiteral("line%1 ").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_EQ(all.count(QStringLiteral("wrapword")), 60);
}

TEST(LinePrinterTest, EmptyNotesPrintOnePageWithHeader)
{
    TTempFolder folder;
    const QString file = folder.filePath(QStringLiteral("empty.pdf"));
    int pages = 0;
    {
        QPdfWriter writer(file);
        TLinePrinter printer;
        printer.Header = QStringLiteral("Notes for current file");
        pages = printer.Print(writer, {});
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(PdfPageCount(file), 1);
    // The PDF may draw "fi" as its ligature: compared in compatibility form.
    EXPECT_TRUE(PdfText(file).normalized(QString::NormalizationForm_KC).contains(QStringLiteral("Notes for current file")));
}

// The window's printer is shared by every later job: its own margins come
// back as they were.
TEST(LinePrinterTest, DeviceKeepsItsPageMargins)
{
    TTempFolder folder;
    QPdfWriter writer(folder.filePath(QStringLiteral("margins.pdf")));
    writer.setPageMargins(QMarginsF(12, 14, 16, 18), QPageLayout::Millimeter);
    const QPageLayout before = writer.pageLayout();
    TLinePrinter printer;
    printer.Print(writer, {QStringLiteral("one line")});
    EXPECT_TRUE(writer.pageLayout().isEquivalentTo(before));
    EXPECT_EQ(writer.pageLayout().margins(), before.margins());
}

// A device that cannot be opened is a failure, never an empty success.
TEST(LinePrinterTest, PrintingThatCannotStartRaises)
{
    TTempFolder folder;
    // A folder cannot be opened as the output file.
    QPdfWriter writer(folder.path());
    const QPageLayout before = writer.pageLayout();
    TLinePrinter printer;
    EXPECT_THROW(printer.Print(writer, {QStringLiteral("one line")}), EInOutError);
    EXPECT_EQ(writer.pageLayout().margins(), before.margins());
}
