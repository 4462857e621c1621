#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// An OLE2 compound file (the container of Excel 97 workbooks and other
// documents of that age), written in version 3: 512-byte sectors, 64-byte
// mini sectors for streams below 4096 bytes. The streams sit directly in the
// root storage. A file whose allocation table needs more than the header's 109
// sector slots (streams above about 7 MB) carries the extra slots in chained
// DIFAT sectors, so streams of any size up to the format's 2 GB are written.
class TCompoundFileWriter
{
public:
    // Streams of at least this size live in regular sectors, smaller ones in
    // the mini stream.
    static constexpr int MiniStreamCutoff = 4096;
    // Sector slots held in the header itself.
    static constexpr int HeaderDifatSlots = 109;

    // Adds a stream to the root storage. Names have 1 to 31 characters, none
    // of "/\:!", and differ ignoring case; a name that breaks this is a
    // programming error (ERangeError). Streams of 2 GB and more raise
    // ERangeError too.
    void AddStream(const QString &Name, QByteArray Data);

    // The whole file.
    QByteArray ToBytes() const;
    // Writes the file to Device; EInOutError when a write fails.
    void Write(QIODevice &Device, const QString &FileName) const;

private:
    struct TStream
    {
        QString Name;
        QByteArray Data;
    };
    std::vector<TStream> m_streams;
};
