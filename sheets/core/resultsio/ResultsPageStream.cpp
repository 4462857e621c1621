#include "resultsio/ResultsPageStream.h"

#include "grid/SheetModel.h"
#include "gridio/SheetFile.h"
#include "storage/StreamRoutines.h"

#include <QIODevice>
#include <QObject>

void WriteResultsPage(QIODevice &Stream, const QString &Caption, const QByteArray &SheetFile)
{
    WriteStreamStr(Stream, Caption);
    WriteStreamInt32(Stream, static_cast<std::int32_t>(SheetFile.size()));
    WriteStreamBytes(Stream, SheetFile.constData(), SheetFile.size());
}

void WriteResultsPage(QIODevice &Stream, const QString &Caption, const TSheetModel &Sheet)
{
    WriteResultsPage(Stream, Caption, SaveSheetToBytes(Sheet));
}

TResultsPage ReadResultsPage(QIODevice &Stream)
{
    TResultsPage page;
    ReadStreamStr(Stream, page.Caption);
    // 0 <= S <= the bytes that remain, checked before the buffer is made.
    const std::int32_t size = ReadStreamCount(Stream, 1);
    page.SheetFile = QByteArray(size, Qt::Uninitialized);
    ReadStreamBytes(Stream, page.SheetFile.data(), size);
    return page;
}

std::int32_t ReadResultsPageCount(QIODevice &Stream)
{
    return ReadStreamCount(Stream, kResultsPageMinBytes);
}

TPageLoad LoadResultsPageSheet(TSheetModel &Sheet, const QByteArray &SheetFile)
{
    try {
        LoadSheetFromBytes(Sheet, SheetFile);
    } catch (const ENotSheetFile &) {
        return TPageLoad::NotSheetFile;
    }
    return TPageLoad::Loaded;
}

QString UnreadablePagesWarning(int Count)
{
    if (Count == 1)
        return QObject::tr("One results page of this desktop was saved in a sheet format that this program cannot "
                           "read; it is shown empty with its tab label.");
    return QObject::tr("%1 results pages of this desktop were saved in a sheet format that this program cannot "
                       "read; they are shown empty with their tab labels.")
        .arg(Count);
}
