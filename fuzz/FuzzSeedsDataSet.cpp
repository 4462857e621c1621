// Valid inputs of the version-1 file and binary-stream harnesses: version-1
// files as the layout has them, and the stream of a data set with a variable
// of every kind made by the data set's own writer.
#include "FuzzSeedsDataSet.h"

#include "FuzzSupport.h"

#include "dataset/VexDataSet.h"
#include "base/VexExceptions.h"
#include "variables/VexGroup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

void Save(const QString &Root, const char *Harness, int N, const QByteArray &Bytes)
{
    const QString folder = Root + QLatin1Char('/') + QLatin1String(Harness);
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/seed-%1").arg(N));
    if (!file.open(QIODevice::WriteOnly))
        FuzzFail("cannot write a seed");
    file.write(Bytes);
}

} // namespace

void FillSeedDataSet(TVex2Dat &Data)
{
    Data.SetTitle(QStringLiteral("Seed"));
    for (int type = 1; type <= 15; ++type) {
        TVexVariable *v = Data.AddVariable(type, QString(), -1, -1);
        for (std::int32_t i = 1; i <= 3; ++i) {
            try {
                v->SetAsFloat(i, 0.25 * i);
            } catch (const EVexError &) {
                v->SetMissing(i);
            }
        }
    }
    auto *group = dynamic_cast<TVexGroup *>(Data.GetVariable(14));
    group->SetAsString(1, QStringLiteral("North"));
    group->SetAsString(2, QStringLiteral("S\u00fcd"));
}

void WriteDataSetSeeds(const QString &Root)
{
    // First byte: 0 one variable per sample, 1 consolidated.
    Save(Root, "fuzz_ver1file", 1, QByteArray("\x00", 1) + "2 AXIAL Test\r\na 10 20 -1\r\nb 30 -1\r\n");
    Save(Root, "fuzz_ver1file", 2, QByteArray("\x01", 1) + "2 VECTOR Nests\r\nEast 0 90.5 360 -1\r\nWest\t270.25 -1\r\n");
    Save(Root, "fuzz_ver1file", 3, QByteArray("\x00", 1) + "2 TIME Shifts\r\nday 2.30 PM 11.15 AM -1\r\nnight 9.05 PM -1\r\n");
    Save(Root, "fuzz_ver1file", 4, QByteArray("\x01", 1) + "2 TIME Clock\r\nx 06:30:15 23:59 -1\r\ny 0:00 -1\r\n");

    TVex2Dat data;
    FillSeedDataSet(data);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    data.SaveToStream(buffer);
    Save(Root, "fuzz_datasetstream", 1, bytes);
    data.TrimCapacity();
    bytes.clear();
    buffer.seek(0);
    data.SaveToStream(buffer);
    Save(Root, "fuzz_datasetstream", 2, bytes);
}
