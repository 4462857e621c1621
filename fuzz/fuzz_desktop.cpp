// The parts of a desktop file that the desktop object reads itself: the
// 26-byte header, the data file's path, the notes, and the tail of window
// names and the data file's date. Desktop files come from outside: every
// length and count is checked against the bytes that remain.
#include "FuzzSupport.h"
#include "base/VexExceptions.h"
#include "desktop/DesktopFile.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        TDesktopHeader header;
        if (!ReadDesktopHeader(stream, header))
            return 0;
        const QString path = ReadStreamStr(stream);
        QStringList notes;
        ReadStreamStrings(stream, notes);
        if (qint64(notes.size()) * 4 > qint64(size))
            FuzzFail("a note count larger than the input was taken");
        QStringList order;
        double date = 0;
        ReadDesktopTail(stream, order, date);
        if (!stream.atEnd())
            FuzzFail("the tail did not end at the end of the file");

        // What was read is written and read back the same.
        QBuffer again;
        again.open(QIODevice::ReadWrite);
        WriteDesktopHeader(again, header);
        WriteStreamStr(again, path);
        WriteStreamStrings(again, notes);
        WriteDesktopTail(again, order, date);
        again.seek(0);
        TDesktopHeader header2;
        if (!ReadDesktopHeader(again, header2))
            FuzzFail("a written header does not read back");
        if (ReadStreamStr(again) != path)
            FuzzFail("the data path does not read back as written");
        QStringList notes2;
        ReadStreamStrings(again, notes2);
        if (notes2 != notes)
            FuzzFail("the notes do not read back as written");
        QStringList order2;
        double date2 = 0;
        ReadDesktopTail(again, order2, date2);
        if (order2 != order || std::memcmp(&date, &date2, sizeof date) != 0)
            FuzzFail("the window order or the date does not read back as written");
    } catch (const EVexError &) {
    }
    return 0;
}
