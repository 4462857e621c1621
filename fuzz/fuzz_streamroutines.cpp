// The stream routines: strings, string lists and fonts. The first byte picks
// the sequence of reads.
#include "FuzzSupport.h"
#include "storage/StreamRoutines.h"
#include "base/VexExceptions.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t plan = data[0];
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        for (int step = 0; step < 4 && !buffer.atEnd(); ++step) {
            switch ((plan >> (2 * step)) & 3) {
            case 0: {
                QString s;
                ReadStreamStr(buffer, s);
                break;
            }
            case 1: {
                QStringList list;
                ReadStreamStrings(buffer, list);
                QByteArray again;
                QBuffer out(&again);
                out.open(QIODevice::WriteOnly);
                WriteStreamStrings(out, list);
                break;
            }
            case 2: {
                TDRVFont font;
                ReadStreamFont(buffer, font);
                (void)font.toQFont();
                break;
            }
            default:
                (void)ReadStreamStrBytes(buffer);
                (void)ReadStreamDouble(buffer);
                break;
            }
        }
    } catch (const EVexError &) {
    }
    return 0;
}
