#pragma once

// The data-transfer readers on outside bytes: the input becomes a file that
// the reader of one type reads or refuses with EDataLibError. A file read
// holds no more rows and cells than the bounds allow, and a database's
// records are as long as its field list and no more than its size can hold.
#include "FuzzSupport.h"

#include "datalib/DataLibrary.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

inline int FuzzDataLibReader(const std::uint8_t *Data, std::size_t Size, TDataFileType Type, const char *Suffix)
{
    static const bool started = [] {
        FuzzInitApplication();
        return true;
    }();
    (void)started;
    const QString fileName = QDir::tempPath() + QStringLiteral("/vex_fuzz_datalib_%1%2")
                                                    .arg(static_cast<qint64>(getpid()))
                                                    .arg(QLatin1String(Suffix));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FuzzFail("cannot write the input file");
        file.write(reinterpret_cast<const char *>(Data), static_cast<qint64>(Size));
    }
    try {
        const TLibContent content = ReadDataLibraryFile(fileName, Type, 0);
        if (content.Rows.size() > std::size_t(DataLibBounds::MaxRows))
            FuzzFail("more rows than the bound");
        qint64 cells = 0;
        for (const TLibRow &row : content.Rows) {
            cells += qint64(row.size());
            if (content.IsDatabase && row.size() != content.Fields.size())
                FuzzFail("a record differs in length from the field list");
        }
        if (!content.IsDatabase && cells > DataLibBounds::MaxCells)
            FuzzFail("more cells than the bound");
        if (content.IsDatabase && qint64(content.Rows.size()) > qint64(Size))
            FuzzFail("more records than the file has bytes");
    } catch (const EDataLibError &) {
    }
    QFile::remove(fileName);
    return 0;
}
