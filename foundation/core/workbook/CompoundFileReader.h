#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Reads the streams of the root storage of an OLE2 compound file (versions 3
// and 4) held in memory. The file is outside input: every sector number,
// chain and size is checked against the file, so a damaged or crafted file
// raises EVexDataCorrupt, never reads outside the bytes or loops.
class TCompoundFileReader
{
public:
    // Data must stay alive and unchanged while the reader is used.
    TCompoundFileReader(const char *Data, qint64 Size);

    // True when the root storage holds a stream named Name (case ignored).
    bool HasStream(const QString &Name) const;
    // The whole stream; EVexDataCorrupt when it is missing or damaged.
    QByteArray ReadStream(const QString &Name) const;

private:
    struct TEntry
    {
        QString Name;
        std::uint8_t Type = 0;
        std::uint32_t Start = 0;
        std::uint64_t Size = 0;
    };

    const char *SectorData(std::uint32_t Sector) const;
    std::vector<std::uint32_t> Chain(std::uint32_t Start, const std::vector<std::uint32_t> &Table) const;
    QByteArray ReadChain(std::uint32_t Start, std::uint64_t Size) const;
    QByteArray ReadMiniChain(std::uint32_t Start, std::uint64_t Size) const;
    void ReadFat();
    void ReadDirectory();
    const TEntry *Find(const QString &Name) const;

    const char *m_data;
    qint64 m_size;
    int m_sectorShift = 9;
    std::uint32_t m_miniCutoff = 4096;
    qint64 m_sectorCount = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    QByteArray m_miniStream;
    std::vector<TEntry> m_rootStreams;
};
