// The 8-bit text file stream: the fuzzer's bytes become a file, read by a
// mixture of line and token reads that the first byte picks; then read by
// tokens alone, byte by byte and in blocks of a size the first byte picks,
// which must give the same tokens.
#include "storage/AnsiTextStream.h"
#include "storage/BlockTokenReader.h"
#include "FuzzSupport.h"
#include "base/VexExceptions.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QString fileName =
        QDir::tempPath() + QStringLiteral("/vex_fuzz_ansi_%1.txt").arg(static_cast<qint64>(getpid()));
    const std::uint8_t plan = data[0];
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FuzzFail("cannot write the input file");
        file.write(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    }
    try {
        TAnsiTextStream stream(fileName, fmOpenRead);
        // Every read consumes at least one byte until the end, so the reads
        // end within size steps.
        std::size_t reads = 0;
        int step = 0;
        while (!stream.EndOfStream()) {
            if (++reads > size + 1)
                FuzzFail("reads do not advance through the stream");
            const qint64 before = stream.Position();
            const int choice = (plan >> (step++ % 4 * 2)) & 3;
            if (choice == 0) {
                QByteArray line;
                stream.ReadLine(line);
            } else if (choice == 1) {
                QString line;
                stream.ReadLine(line);
            } else if (choice == 2) {
                QByteArray token;
                stream.ReadToken(token);
            } else {
                QString token;
                stream.ReadToken(token);
            }
            if (stream.Position() <= before)
                FuzzFail("a read did not advance");
        }
    } catch (const EVexError &) {
    }
    try {
        TAnsiTextStream bytewise(fileName, fmOpenRead);
        TAnsiTextStream blockwise(fileName, fmOpenRead);
        TBlockTokenReader blocks(blockwise.device(), fileName, 1 + plan % 17);
        TBlockTokenReader::TToken token;
        while (blocks.Next(token)) {
            QByteArray expected;
            bool quoted = false;
            bytewise.ReadToken(expected, quoted);
            if (expected != token.RawBytes() || quoted != token.Quoted)
                FuzzFail("the block reader's token differs from the stream's");
        }
        // Only separators were left: the stream finds no token there either.
        QByteArray rest;
        bool quoted = false;
        bytewise.ReadToken(rest, quoted);
        if (!rest.isEmpty() || quoted)
            FuzzFail("the block reader ended before the stream");
    } catch (const EVexError &) {
    }
    return 0;
}
