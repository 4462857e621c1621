#include "workbook/CompoundFile.h"

#include "base/VexExceptions.h"
#include "storage/FileStream.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <functional>

// Layout after [MS-CFB] version 3: a 512-byte header, then the sectors in the
// order the writer lays them out: the large streams, the mini stream (the root
// entry's stream, holding the small streams in 64-byte mini sectors), the mini
// allocation table, the directory, the allocation table (FAT) and the DIFAT
// sectors that list FAT sectors beyond the header's 109 slots.

namespace {

constexpr int SectorSize = 512;
constexpr int MiniSectorSize = 64;
constexpr int EntriesPerSector = SectorSize / 4;
constexpr int DirEntrySize = 128;
constexpr int DirEntriesPerSector = SectorSize / DirEntrySize;
constexpr int DifatSlotsPerSector = EntriesPerSector - 1; // the last slot chains to the next

constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;

constexpr std::uint8_t TypeStream = 2;
constexpr std::uint8_t TypeRoot = 5;
constexpr std::uint8_t ColorBlack = 1;

qint64 Ceil(qint64 n, qint64 d)
{
    return (n + d - 1) / d;
}

void Put16(QByteArray &b, std::uint16_t v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

void Put32(QByteArray &b, std::uint32_t v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

void Put64(QByteArray &b, std::uint64_t v)
{
    char x[8];
    qToLittleEndian(v, x);
    b.append(x, 8);
}

void PadTo(QByteArray &b, qint64 size, char fill = 0)
{
    if (b.size() < size)
        b.append(size - b.size(), fill);
}

// Directory order of names: shorter first, then code unit by code unit of the
// upper-case forms.
bool NameLess(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

struct TLayout
{
    std::vector<std::uint32_t> StreamStart; // per stream: first sector or mini sector
    std::vector<bool> InMini;
    qint64 RegularSectors = 0;   // sectors of the large streams
    qint64 MiniSectors = 0;      // mini sectors of the small streams
    qint64 MiniStreamSectors = 0;
    qint64 MiniFatSectors = 0;
    qint64 DirSectors = 0;
    qint64 FatSectors = 0;
    qint64 DifatSectors = 0;

    std::uint32_t MiniStreamStart() const { return std::uint32_t(RegularSectors); }
    std::uint32_t MiniFatStart() const { return std::uint32_t(RegularSectors + MiniStreamSectors); }
    std::uint32_t DirStart() const { return MiniFatStart() + std::uint32_t(MiniFatSectors); }
    std::uint32_t FatStart() const { return DirStart() + std::uint32_t(DirSectors); }
    std::uint32_t DifatStart() const { return FatStart() + std::uint32_t(FatSectors); }
    qint64 TotalSectors() const { return qint64(DifatStart()) + DifatSectors; }
};

} // namespace

void TCompoundFileWriter::AddStream(const QString &Name, QByteArray Data)
{
    static const QString forbidden = QStringLiteral("/\\:!");
    const bool badChar = std::any_of(Name.begin(), Name.end(), [](QChar c) { return forbidden.contains(c); });
    if (Name.isEmpty() || Name.size() > 31 || badChar)
        throw ERangeError(QStringLiteral("Invalid compound file stream name \"%1\"").arg(Name));
    for (const TStream &s : m_streams)
        if (s.Name.compare(Name, Qt::CaseInsensitive) == 0)
            throw ERangeError(QStringLiteral("Duplicate compound file stream name \"%1\"").arg(Name));
    if (Data.size() >= qint64(0x7FFFFFFF))
        throw ERangeError(QStringLiteral("Compound file stream \"%1\" is too large").arg(Name));
    m_streams.push_back({Name, std::move(Data)});
}

namespace {

TLayout MakeLayout(const std::vector<qint64> &sizes)
{
    TLayout l;
    for (qint64 size : sizes) {
        const bool mini = size < TCompoundFileWriter::MiniStreamCutoff;
        l.InMini.push_back(mini);
        if (size == 0) {
            l.StreamStart.push_back(EndOfChain);
        } else if (mini) {
            l.StreamStart.push_back(std::uint32_t(l.MiniSectors));
            l.MiniSectors += Ceil(size, MiniSectorSize);
        } else {
            l.StreamStart.push_back(std::uint32_t(l.RegularSectors));
            l.RegularSectors += Ceil(size, SectorSize);
        }
    }
    l.MiniStreamSectors = Ceil(l.MiniSectors * MiniSectorSize, SectorSize);
    l.MiniFatSectors = Ceil(l.MiniSectors * 4, SectorSize);
    l.DirSectors = Ceil(qint64(sizes.size()) + 1, DirEntriesPerSector);
    const qint64 used = l.RegularSectors + l.MiniStreamSectors + l.MiniFatSectors + l.DirSectors;
    // The FAT maps every sector, its own and the DIFAT's included.
    for (l.FatSectors = 1;; ++l.FatSectors) {
        const qint64 extra = l.FatSectors - TCompoundFileWriter::HeaderDifatSlots;
        l.DifatSectors = extra > 0 ? Ceil(extra, DifatSlotsPerSector) : 0;
        if (l.FatSectors * EntriesPerSector >= used + l.FatSectors + l.DifatSectors)
            break;
    }
    return l;
}

// Sector chains: each run of Count sectors from First points on to the next
// and ends with ENDOFCHAIN.
void Chain(std::vector<std::uint32_t> &table, qint64 first, qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        table[size_t(first + i)] = i + 1 < count ? std::uint32_t(first + i + 1) : EndOfChain;
}

void PutDirEntry(QByteArray &b, const QString &name, std::uint8_t type, std::uint32_t left, std::uint32_t right,
                 std::uint32_t child, std::uint32_t start, std::uint64_t size)
{
    const qint64 begin = b.size();
    for (QChar c : name)
        Put16(b, c.unicode());
    PadTo(b, begin + 64);
    Put16(b, name.isEmpty() ? 0 : std::uint16_t((name.size() + 1) * 2));
    b.append(char(type));
    b.append(char(ColorBlack));
    Put32(b, left);
    Put32(b, right);
    Put32(b, child);
    PadTo(b, begin + 116); // class id, state bits, creation and modification times: zero
    Put32(b, start);
    Put64(b, size);
}

} // namespace

void TCompoundFileWriter::Write(QIODevice &Device, const QString &FileName) const
{
    std::vector<qint64> sizes;
    for (const TStream &s : m_streams)
        sizes.push_back(s.Data.size());
    const TLayout l = MakeLayout(sizes);

    // Header.
    QByteArray head;
    head.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    PadTo(head, 24); // class id
    Put16(head, 0x003E);
    Put16(head, 0x0003);
    Put16(head, 0xFFFE);
    Put16(head, 9); // 512-byte sectors
    Put16(head, 6); // 64-byte mini sectors
    PadTo(head, 40);
    Put32(head, 0); // directory sectors: not counted in version 3
    Put32(head, std::uint32_t(l.FatSectors));
    Put32(head, l.DirStart());
    Put32(head, 0); // transaction signature
    Put32(head, MiniStreamCutoff);
    Put32(head, l.MiniFatSectors ? l.MiniFatStart() : EndOfChain);
    Put32(head, std::uint32_t(l.MiniFatSectors));
    Put32(head, l.DifatSectors ? l.DifatStart() : EndOfChain);
    Put32(head, std::uint32_t(l.DifatSectors));
    for (int i = 0; i < HeaderDifatSlots; ++i)
        Put32(head, i < l.FatSectors ? l.FatStart() + std::uint32_t(i) : FreeSect);
    WriteAll(Device, head.constData(), head.size(), FileName);

    // Large streams, each padded to whole sectors.
    const QByteArray zeros(SectorSize, '\0');
    for (size_t i = 0; i < m_streams.size(); ++i) {
        if (l.InMini[i] || sizes[i] == 0)
            continue;
        WriteAll(Device, m_streams[i].Data.constData(), sizes[i], FileName);
        WriteAll(Device, zeros.constData(), Ceil(sizes[i], SectorSize) * SectorSize - sizes[i], FileName);
    }

    // The mini stream and its allocation table.
    QByteArray mini;
    std::vector<std::uint32_t> miniFat(size_t(l.MiniFatSectors * EntriesPerSector), FreeSect);
    for (size_t i = 0; i < m_streams.size(); ++i) {
        if (!l.InMini[i] || sizes[i] == 0)
            continue;
        mini.append(m_streams[i].Data);
        PadTo(mini, Ceil(mini.size(), MiniSectorSize) * MiniSectorSize);
        Chain(miniFat, l.StreamStart[i], Ceil(sizes[i], MiniSectorSize));
    }
    PadTo(mini, l.MiniStreamSectors * SectorSize);
    QByteArray tables = mini;
    for (std::uint32_t v : miniFat)
        Put32(tables, v);

    // Directory: the root, then the streams as one balanced binary tree in
    // name order (all nodes black, which every reader accepts).
    std::vector<int> order(m_streams.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return NameLess(m_streams[size_t(a)].Name, m_streams[size_t(b)].Name); });
    std::vector<std::uint32_t> left(m_streams.size(), NoStream), right(m_streams.size(), NoStream);
    std::function<std::uint32_t(int, int)> build = [&](int lo, int hi) -> std::uint32_t {
        if (lo > hi)
            return NoStream;
        const int mid = (lo + hi) / 2;
        const size_t s = size_t(order[size_t(mid)]);
        left[s] = build(lo, mid - 1);
        right[s] = build(mid + 1, hi);
        return std::uint32_t(s + 1);
    };
    const std::uint32_t top = build(0, int(order.size()) - 1);
    PutDirEntry(tables, QStringLiteral("Root Entry"), TypeRoot, NoStream, NoStream, top,
                l.MiniSectors ? l.MiniStreamStart() : EndOfChain, std::uint64_t(l.MiniSectors * MiniSectorSize));
    for (size_t i = 0; i < m_streams.size(); ++i)
        PutDirEntry(tables, m_streams[i].Name, TypeStream, left[i], right[i], NoStream, l.StreamStart[i],
                    std::uint64_t(sizes[i]));
    for (qint64 e = qint64(m_streams.size()) + 1; e < l.DirSectors * DirEntriesPerSector; ++e)
        PutDirEntry(tables, QString(), 0, NoStream, NoStream, NoStream, 0, 0);

    // The allocation table.
    std::vector<std::uint32_t> fat(size_t(l.FatSectors * EntriesPerSector), FreeSect);
    for (size_t i = 0; i < m_streams.size(); ++i)
        if (!l.InMini[i] && sizes[i] > 0)
            Chain(fat, l.StreamStart[i], Ceil(sizes[i], SectorSize));
    Chain(fat, l.MiniStreamStart(), l.MiniStreamSectors);
    Chain(fat, l.MiniFatStart(), l.MiniFatSectors);
    Chain(fat, l.DirStart(), l.DirSectors);
    for (qint64 i = 0; i < l.FatSectors; ++i)
        fat[size_t(l.FatStart() + i)] = FatSect;
    for (qint64 i = 0; i < l.DifatSectors; ++i)
        fat[size_t(l.DifatStart() + i)] = DifSect;
    for (std::uint32_t v : fat)
        Put32(tables, v);

    // DIFAT sectors: the FAT sectors beyond the header's slots, 127 a sector,
    // each sector ending with the number of the next.
    for (qint64 d = 0; d < l.DifatSectors; ++d) {
        for (qint64 k = 0; k < DifatSlotsPerSector; ++k) {
            const qint64 fatIndex = HeaderDifatSlots + d * DifatSlotsPerSector + k;
            Put32(tables, fatIndex < l.FatSectors ? l.FatStart() + std::uint32_t(fatIndex) : FreeSect);
        }
        Put32(tables, d + 1 < l.DifatSectors ? l.DifatStart() + std::uint32_t(d + 1) : EndOfChain);
    }
    WriteAll(Device, tables.constData(), tables.size(), FileName);
}

QByteArray TCompoundFileWriter::ToBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write(buffer, QString());
    return bytes;
}
