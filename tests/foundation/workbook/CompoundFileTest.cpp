/*
 * Builds compound files in memory from streams of chosen sizes, saves them to a temporary folder
 * and has Python's xlrd report each stream's length and MD5, which must match the data put in. The
 * sizes sit where the container's storage changes: around 64 and 4,096 bytes, and where the
 * header's slots run out. A separate test checks which stream names the writer refuses.
 */
#include "workbook/CompoundFile.h"

#include "ExternalTool.h"
#include "TempFolder.h"

#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QtEndian>

#include <random>

namespace {

// xlrd's own compound-file reader (xlrd.compdoc) as the outside reference:
// prints [name, size, md5] for each stream named on the command line.
const char *const kReadStreams = R"(
import hashlib, json, os, sys
import xlrd.compdoc as compdoc
doc = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), logfile=open(os.devnull, 'w'))
rows = []
for name in sys.argv[2:]:
    data = doc.get_named_stream(name)
    data = b'' if data is None else data
    rows.append([name, str(len(data)), hashlib.md5(data).hexdigest()])
print(json.dumps(rows))
)";

// The standard fixes the output of std::mt19937, so a seed gives the same bytes on every run and a
// failing layout can be repeated.
QByteArray Noise(qint64 size, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(gen() & 0xFF);
    return b;
}

struct TLayoutCase
{
    // Becomes part of the test's name, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char *Name;
    std::vector<qint64> Sizes;
    // Sectors in the header's DIFAT count field: 0 while the header's 109
    // slots map the whole allocation table.
    std::uint32_t DifatSectors;
};

class CompoundFileLayout : public testing::TestWithParam<TLayoutCase>
{
};

// 109 FAT sectors map 109 * 128 sectors, of which the FAT itself takes 109 and
// the directory 1: 13,842 sectors (7,087,104 bytes) are left for a stream.
const TLayoutCase kLayouts[] = {
    {"MiniAndRegularStreamsAroundTheCutoff", {1, 63, 64, 65, 4095, 4096, 4097, 100000}, 0},
    {"ManyStreamsFillSeveralDirectorySectors", {10, 20, 30, 40, 50, 5000, 6000, 70, 80, 90, 100}, 0},
    {"LargestStreamTheHeaderSlotsMap", {7087104}, 0},
    {"StreamAbove7MBChainsDifatSectors", {7087105}, 1},
    {"StreamsNeedingTwoDifatSectors", {9000000, 100, 9000000}, 2},
};

} // namespace

TEST_P(CompoundFileLayout, StreamsReadBackByXlrdCompoundReader)
{
    const TLayoutCase &c = GetParam();
    TCompoundFileWriter writer;
    QStringList names;
    std::vector<QByteArray> data;
    for (size_t i = 0; i < c.Sizes.size(); ++i) {
        names << QStringLiteral("Stream%1").arg(i);
        // Separate seeds make a mix-up of equally long streams, like the two of 9,000,000 bytes,
        // show in the digests.
        data.push_back(Noise(c.Sizes[i], unsigned(i + 1)));
        writer.AddStream(names.back(), data.back());
    }
    TTempFolder folder;
    const QByteArray bytes = writer.ToBytes();
    const QString file = folder.writeFile(QStringLiteral("c.cfb"), bytes);

    ASSERT_EQ((bytes.size() - 512) % 512, 0);
    // A stream of 7,087,105 bytes takes 13,843 sectors, one more than 109 FAT sectors can map, so
    // a 110th is needed and the count becomes 1.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(bytes.constData() + 0x48), c.DifatSectors);

    const TTable read = RunPythonTable(QString::fromLatin1(kReadStreams), QStringList{file} + names);
    ASSERT_EQ(read.size(), c.Sizes.size());
    for (size_t i = 0; i < c.Sizes.size(); ++i) {
        SCOPED_TRACE(names[qsizetype(i)].toStdString());
        EXPECT_EQ(read[i].value(1).toLongLong(), c.Sizes[i]);
        EXPECT_EQ(read[i].value(2),
                  QString::fromLatin1(QCryptographicHash::hash(data[i], QCryptographicHash::Md5).toHex()));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CompoundFileLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<TLayoutCase> &p) { return p.param.Name; });

TEST(CompoundFileNames, InvalidOrDuplicateNamesAreRefused)
{
    TCompoundFileWriter writer;
    writer.AddStream(QStringLiteral("Workbook"), QByteArray("x"));
    // The last name differs from the stored "Workbook" only in case, so duplicates must be found
    // regardless of case.
    for (const QString &name : {QString(), QString(32, QLatin1Char('a')), QStringLiteral("a/b"),
                                QStringLiteral("a!b"), QStringLiteral("WORKBOOK")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(writer.AddStream(name, QByteArray("y")), ERangeError);
    }
    // The format's name field has 32 UTF-16 units including the terminator, which leaves 31
    // characters.
    EXPECT_NO_THROW(writer.AddStream(QString(31, QLatin1Char('a')), QByteArray("y")));
}
