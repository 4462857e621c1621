/*
 * Sets up a repeatable environment for the results-writer tests and turns a finished sheet into
 * something they can compare. The constructor fixes the clock, the formats and the decimals, so
 * equal input gives equal text. The search helpers read whatever sheet Shown() returns at the time
 * of the call, while the dump and the picture work on the sheet passed to them.
 */
#include <gtest/gtest.h>

#include "WriterFixture.h"

#include "documents/DocumentSettings.h"
#include "grid/SheetPainter.h"
#include "settings/AppSettings.h"
#include "values/DateTimeSerial.h"

#include <QDate>
#include <QPainter>
#include <QTime>

// A constant 46086 days plus 14.5 / 24 = 0.6042, so that written dates and times never depend on
// the day of the run.
double PinnedClock()
{
    return DateTimeSerial::FromDateTime(QDate(2026, 3, 5), QTime(14, 30, 0));
}

// Members are built in the order the class declares them: page must stay before out, which
// receives it, and settings must exist before the body writes to its store.
WriterTest::WriterTest()
    : page(3, false)
    , out(page, PinnedFormats::English(), PinnedClock)
{
    SetResultDecimals(3);
}

void WriterTest::SetResultDecimals(int Decimals)
{
    settings.store().WriteInteger(SettingsNames::WindowsInfoSection,
                                  QStringLiteral("TResultsWin") + DocumentKeys::Decimals, Decimals);
}

int WriterTest::FindLabel(const QString &Label, int From)
{
    return FindText(1, Label, From);
}

// The match is on the whole text and case-sensitive. Rows count from 1, so 0 can mean not found;
// to reach the next match, pass the last hit plus 1 as From.
int WriterTest::FindText(int Col, const QString &Text, int From)
{
    TSheetModel &sheet = Shown();
    for (int row = From; row <= sheet.MaxRows(); ++row) {
        if (sheet.GetData(Col, row) == Text)
            return row;
    }
    return 0;
}

std::vector<std::pair<int, QString>> WriterTest::Labels()
{
    std::vector<std::pair<int, QString>> labels;
    TSheetModel &sheet = Shown();
    for (int row = 1; row <= sheet.MaxRows(); ++row) {
        const QString text = sheet.GetData(1, row);
        if (!text.isEmpty())
            labels.emplace_back(row, text);
    }
    return labels;
}

QString DumpPage(TSheetModel &Sheet)
{
    QString dump;
    Sheet.ForEachShownCell(
        TCellRange{1, 1, Sheet.MaxCols(), Sheet.MaxRows()},
        [&](int col, int row, const QString &text) {
            const QFont font = Sheet.Font(col, row);
            const TCellType &type = Sheet.CellType(col, row);
            QString style;
            if (font.bold())
                style += QLatin1Char('b');
            if (font.italic())
                style += QLatin1Char('i');
            if (font.strikeOut())
                style += QLatin1Char('s');
            if (type.EffectiveAlign() == TCellAlign::Right)
                style += QLatin1Char('a');
            switch (type.Kind) {
            case TCellKind::Number:
                style += QStringLiteral("#");
                break;
            case TCellKind::Date:
                style += QStringLiteral("D");
                break;
            case TCellKind::Time:
                style += QStringLiteral("T");
                break;
            default:
                break;
            }
            QString shown = text;
            shown.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
            // The two texts go in through one arg call, so a cell text that itself contains "%4"
            // is not taken for the style's place. A bold, right-aligned number 1.5 in row 2,
            // column 3 gives "2|3|1.5|ba#".
            dump += QStringLiteral("%1|%2|%3|%4\n").arg(row).arg(col).arg(shown, style);
        });
    return dump;
}

QImage PagePicture(TSheetModel &Sheet)
{
    const TCellRange used = Sheet.UsedRange();
    // At least cell 1,1 is painted, even when the used range ends at 0.
    const TCellRange range{1, 1, std::max(used.Col2, 1), std::max(used.Row2, 1)};
    const TSheetPainter painter(Sheet);
    QImage image(painter.RangeSize(range, true), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill, unpainted areas could differ
    // between runs.
    image.fill(Qt::white);
    QPainter p(&image);
    painter.PaintRange(p, range, true, 1.0);
    return image;
}
