/*
 * Parses a compound file held in memory once, in the constructor, and then hands out root-level
 * streams by name. The steps build on each other: the header gives the sector size and the mini
 * stream cutoff, ReadFat joins the allocation table, and ReadDirectory follows chains in that
 * table to load the directory, the mini stream and its own table. ReadStream later looks up an
 * entry and follows its chain in one of the two tables, chosen by the stream's size. Returned
 * streams are copies of the bytes, while the file itself is only pointed to.
 */
#include "workbook/CompoundFileReader.h"

#include "base/VexExceptions.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

// Layout after [MS-CFB]: a 512-byte header, then sectors of 512 (version 3)
// or 4096 bytes (version 4); sector n starts at byte (n + 1) * sector size.

namespace {

// Values above this are markers such as EndOfChain and FreeSect, so a comparison with it tells a
// link to a sector from the end of a list.
constexpr std::uint32_t MaxRegSect = 0xFFFFFFFA;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr int HeaderSize = 512;
constexpr int HeaderDifatSlots = 109;
constexpr int DirEntrySize = 128;
constexpr int MiniSectorSize = 64;
constexpr std::uint8_t TypeStorage = 1;
constexpr std::uint8_t TypeStream = 2;
constexpr std::uint8_t TypeRoot = 5;

// Being noreturn, it lets a check end a method that has a return value without a dummy return
// after it.
[[noreturn]] void Corrupt(const char *What)
{
    throw EVexDataCorrupt(QStringLiteral("The compound file is damaged (%1).").arg(QLatin1String(What)));
}

std::uint16_t Get16(const char *p)
{
    return qFromLittleEndian<std::uint16_t>(p);
}

std::uint32_t Get32(const char *p)
{
    return qFromLittleEndian<std::uint32_t>(p);
}

std::uint64_t Get64(const char *p)
{
    return qFromLittleEndian<std::uint64_t>(p);
}

} // namespace

TCompoundFileReader::TCompoundFileReader(const char *Data, qint64 Size) : m_data(Data), m_size(Size)
{
    // The size is tested first because the header fields read here and in ReadFat and
    // ReadDirectory lie within these 512 bytes; the last of the 109 slots ends at 0x4C + 4 * 109 =
    // 512.
    if (Size < HeaderSize || std::memcmp(Data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
        Corrupt("no compound file header");
    const std::uint16_t shift = Get16(Data + 0x1E);
    if (shift != 9 && shift != 12)
        Corrupt("sector size");
    m_sectorShift = shift;
    m_miniCutoff = Get32(Data + 0x38);
    // Rounds up so that a last sector cut short still has a number: with 512-byte sectors, a file
    // of 1212 bytes has 700 after the header, and (700 + 511) >> 9 gives 2.
    m_sectorCount = (Size - HeaderSize + (qint64(1) << shift) - 1) >> shift;
    ReadFat();
    ReadDirectory();
}

// The sector returned may hold fewer bytes than a full one when it is the last of the file, so
// callers work out what is available from m_size.
const char *TCompoundFileReader::SectorData(std::uint32_t Sector) const
{
    if (qint64(Sector) >= m_sectorCount)
        Corrupt("sector beyond the end of the file");
    return m_data + ((qint64(Sector) + 1) << m_sectorShift);
}

std::vector<std::uint32_t> TCompoundFileReader::Chain(std::uint32_t Start, const std::vector<std::uint32_t> &Table) const
{
    std::vector<std::uint32_t> chain;
    for (std::uint32_t s = Start; s != EndOfChain;) {
        // A chain without repeats cannot have more links than the table has entries, so reaching
        // that length means a loop. The first test also stops at FreeSect and other markers, which
        // are larger than the table.
        if (s >= Table.size() || chain.size() >= Table.size())
            Corrupt("broken sector chain");
        chain.push_back(s);
        s = Table[s];
    }
    return chain;
}

void TCompoundFileReader::ReadFat()
{
    const qint64 sectorSize = qint64(1) << m_sectorShift;
    const std::uint32_t fatSectors = Get32(m_data + 0x2C);
    // This bound also limits the memory reserved for m_fat below.
    if (qint64(fatSectors) > m_sectorCount)
        Corrupt("allocation table larger than the file");
    std::vector<std::uint32_t> fatIds;
    for (int i = 0; i < HeaderDifatSlots && fatIds.size() < fatSectors; ++i)
        fatIds.push_back(Get32(m_data + 0x4C + 4 * i));
    std::uint32_t difat = Get32(m_data + 0x44);
    qint64 difatSeen = 0;
    // The last slot of a DIFAT sector links to the next one, which leaves 127 ids in a 512-byte
    // sector and 1023 in a 4096-byte one.
    const qint64 slotsPerDifat = sectorSize / 4 - 1;
    while (fatIds.size() < fatSectors && difat <= MaxRegSect) {
        if (++difatSeen > m_sectorCount)
            Corrupt("looping allocation table list");
        const char *p = SectorData(difat);
        for (qint64 i = 0; i < slotsPerDifat && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(Get32(p + 4 * i));
        difat = Get32(p + 4 * slotsPerDifat);
    }
    if (fatIds.size() < fatSectors)
        Corrupt("allocation table incomplete");
    const qint64 perSector = sectorSize / 4;
    m_fat.reserve(size_t(qint64(fatSectors) * perSector));
    for (std::uint32_t id : fatIds) {
        const char *p = SectorData(id);
        // The last sector of a file may be cut short; its missing entries count as free.
        const qint64 available = std::min(sectorSize, m_size - (p - m_data));
        for (qint64 i = 0; i < perSector; ++i)
            m_fat.push_back(4 * i + 4 <= available ? Get32(p + 4 * i) : FreeSect);
    }
}

QByteArray TCompoundFileReader::ReadChain(std::uint32_t Start, std::uint64_t Size) const
{
    const qint64 sectorSize = qint64(1) << m_sectorShift;
    // Checked before the reserve, so a false size in the directory cannot ask for more memory than
    // the file's own length.
    if (Size > std::uint64_t(m_size))
        Corrupt("stream larger than the file");
    QByteArray out;
    out.reserve(qsizetype(Size));
    for (std::uint32_t s : Chain(Start, m_fat)) {
        if (std::uint64_t(out.size()) >= Size)
            break;
        const char *p = SectorData(s);
        const qint64 available = std::min(sectorSize, m_size - (p - m_data));
        // The last sector is used only in part: a stream of 1000 bytes takes 512 from its first
        // sector and 488 from its second.
        const qint64 take = std::min<qint64>(available, qint64(Size) - out.size());
        out.append(p, take);
        // A short sector is accepted only when the stream ends inside it; otherwise the following
        // bytes would be joined on at the wrong offset.
        if (take < sectorSize && std::uint64_t(out.size()) < Size)
            Corrupt("stream cut short");
    }
    if (std::uint64_t(out.size()) < Size)
        Corrupt("stream shorter than its size");
    return out;
}

QByteArray TCompoundFileReader::ReadMiniChain(std::uint32_t Start, std::uint64_t Size) const
{
    QByteArray out;
    out.reserve(qsizetype(Size));
    for (std::uint32_t s : Chain(Start, m_miniFat)) {
        if (std::uint64_t(out.size()) >= Size)
            break;
        // Mini sectors are counted from the start of m_miniStream, with no header before them:
        // number 5 starts at byte 320.
        const qint64 at = qint64(s) * MiniSectorSize;
        if (at + MiniSectorSize > m_miniStream.size())
            Corrupt("mini sector beyond the mini stream");
        out.append(m_miniStream.constData() + at, std::min<qint64>(MiniSectorSize, qint64(Size) - out.size()));
    }
    if (std::uint64_t(out.size()) < Size)
        Corrupt("stream shorter than its size");
    return out;
}

void TCompoundFileReader::ReadDirectory()
{
    const qint64 sectorSize = qint64(1) << m_sectorShift;
    const std::uint32_t firstDir = Get32(m_data + 0x30);
    const std::vector<std::uint32_t> dirChain = Chain(firstDir, m_fat);
    std::vector<TEntry> entries;
    std::vector<std::uint32_t> left, right, child;
    for (std::uint32_t s : dirChain) {
        const char *p = SectorData(s);
        if (m_size - (p - m_data) < sectorSize)
            Corrupt("directory cut short");
        for (qint64 off = 0; off < sectorSize; off += DirEntrySize) {
            const char *e = p + off;
            TEntry entry;
            // The length counts bytes and includes the closing zero, so "Workbook" has 18. The cap
            // keeps the loop inside the 64-byte name field whatever the entry says.
            const int nameBytes = std::min<int>(Get16(e + 64), 64);
            for (int i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t c = Get16(e + i);
                if (c == 0)
                    break;
                entry.Name.append(QChar(c));
            }
            entry.Type = std::uint8_t(e[66]);
            entry.Start = Get32(e + 116);
            // With 512-byte sectors only the low half of the size field counts; the upper half is
            // ignored.
            entry.Size = m_sectorShift == 9 ? Get32(e + 120) : Get64(e + 120);
            // Unused entries are kept too, because the left, right and child links are positions
            // in these parallel vectors.
            entries.push_back(entry);
            left.push_back(Get32(e + 68));
            right.push_back(Get32(e + 72));
            child.push_back(Get32(e + 76));
        }
    }
    if (entries.empty() || entries[0].Type != TypeRoot)
        Corrupt("no root entry");

    // The mini stream is the root entry's stream.
    if (entries[0].Size > 0)
        m_miniStream = ReadChain(entries[0].Start, entries[0].Size);
    const std::uint32_t miniFatStart = Get32(m_data + 0x3C);
    // A file without small streams has EndOfChain here, and m_miniFat stays empty.
    if (miniFatStart <= MaxRegSect) {
        for (std::uint32_t s : Chain(miniFatStart, m_fat)) {
            const char *p = SectorData(s);
            const qint64 available = std::min(sectorSize, m_size - (p - m_data));
            for (qint64 i = 0; i + 4 <= available; i += 4)
                m_miniFat.push_back(Get32(p + i));
        }
    }

    // The root storage's children form a tree through the left and right links.
    std::vector<std::uint32_t> stack{child[0]};
    // An entry reached twice means the links form a loop or share a branch; rejecting it makes the
    // walk end after at most one visit per entry.
    std::vector<bool> seen(entries.size(), false);
    while (!stack.empty()) {
        const std::uint32_t i = stack.back();
        stack.pop_back();
        if (i == NoStream)
            continue;
        if (i >= entries.size() || seen[i])
            Corrupt("directory tree");
        seen[i] = true;
        // The child link of a storage is not followed, so what lies inside it stays out of
        // m_rootStreams.
        if (entries[i].Type == TypeStream || entries[i].Type == TypeStorage)
            m_rootStreams.push_back(entries[i]);
        stack.push_back(left[i]);
        stack.push_back(right[i]);
    }
}

const TCompoundFileReader::TEntry *TCompoundFileReader::Find(const QString &Name) const
{
    for (const TEntry &e : m_rootStreams)
        if (e.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool TCompoundFileReader::HasStream(const QString &Name) const
{
    return Find(Name) != nullptr;
}

QByteArray TCompoundFileReader::ReadStream(const QString &Name) const
{
    const TEntry *e = Find(Name);
    // A storage can carry the name as well, but it has no stream of its own to return.
    if (!e || e->Type != TypeStream)
        Corrupt("stream missing");
    if (e->Size == 0)
        return {};
    // The cutoff comes from the header and must match the one used in writing: at 4096, a stream
    // of 4095 bytes is read from mini sectors and one of 4096 from regular sectors.
    return e->Size < m_miniCutoff ? ReadMiniChain(e->Start, e->Size) : ReadChain(e->Start, e->Size);
}
