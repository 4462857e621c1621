#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class QIODevice;
class TSheetModel;

// The page stream of the results window: one page as the desktop file and the
// page-deletion undo file hold it.
//   caption   32-bit length and that many bytes (WriteStreamStr)
//   S         32-bit signed size of the sheet file
//   sheet     S bytes, the sheet file of the page (SheetFile.h)
// The desktop block of the window's pages is a 32-bit page count P, P page
// streams and the 32-bit index of the active page.
//
// Desktop files come from outside: the reader checks S against the bytes that
// remain, and a page count against the pages the rest of the stream can hold,
// before it allocates anything (EVexDataCorrupt otherwise). A page record needs
// its two lengths and nothing more: a page whose sheet could not be written
// has S = 0 and comes back with its caption and an empty sheet, so the count is
// bounded by those eight bytes a page, not by the size of our own sheet file.

struct TResultsPage
{
    QString Caption;
    QByteArray SheetFile;
};

// The smallest sheet file this program writes: the marker, the format version
// and flags, the sheet's fixed fields and the counts of its six lists, every
// text empty (SheetFile.h).
inline constexpr qint64 kPageSheetMinBytes = 197;
// The smallest page stream: the caption's length and S, an empty caption and
// an empty sheet file. A desktop's pages hold at least this many bytes each.
inline constexpr qint64 kResultsPageMinBytes = 4 + 4;

void WriteResultsPage(QIODevice &Stream, const QString &Caption, const QByteArray &SheetFile);
// The sheet saved with its formats (SaveSheetToBytes).
void WriteResultsPage(QIODevice &Stream, const QString &Caption, const TSheetModel &Sheet);
TResultsPage ReadResultsPage(QIODevice &Stream);

// The page count of a desktop block; EVexDataCorrupt for a negative count or
// one whose pages (kResultsPageMinBytes each) cannot fit in the rest of the
// stream.
std::int32_t ReadResultsPageCount(QIODevice &Stream);

// What loading a page's sheet file gave.
enum class TPageLoad {
    Loaded,
    // Bytes without the sheet file's marker (a page saved in another grid's
    // own format): the sheet is left as it was.
    NotSheetFile,
};

// Loads the sheet file into Sheet. EVexDataCorrupt (the sheet left as it was)
// for a sheet file that is damaged or newer than this program.
TPageLoad LoadResultsPageSheet(TSheetModel &Sheet, const QByteArray &SheetFile);

// The warning shown once after pages without the sheet marker came back empty.
QString UnreadablePagesWarning(int Count);
