// Saved graphs against an independent reader and writer of the layout
// (tests/oracle/chart_blocks.py, Python's struct and a 10-byte codec of its
// own): the oracle writes a block of random valid values at each version,
// our reader loads it and our writer writes it again at the current version,
// and the oracle reads that back and finds every field the first block held.
// A field our reader skipped, read at the wrong place or our writer left out
// shows up as a difference; at the current version the bytes must be equal.
#include "ChartStateDump.h"
#include "blocks/ChartClassTable.h"

#include "ExternalTool.h"

#include <QBuffer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString Oracle = QStringLiteral(VEX_TEST_ORACLE_DIR "/chart_blocks.py");

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The oracle's value of every integer or double field (by name) against the
// chart's dump: a round trip cannot see two fields exchanged in both the
// reader and the writer, the names can.
void ExpectFieldsByName(const TDRVBaseChart &Chart, const QString &Class, const QString &FieldsFile)
{
    const TToolResult kinds = RunExternalTool(QStringLiteral("python3"), {Oracle, QStringLiteral("kinds"), Class});
    ASSERT_EQ(kinds.ExitCode, 0) << kinds.Err.constData();
    std::map<std::string, std::string> kindOf;
    for (const QByteArray &line : kinds.Out.split('\n')) {
        if (const qsizetype eq = line.indexOf('='); eq > 0)
            kindOf[line.left(eq).toStdString()] = line.mid(eq + 1).trimmed().toStdString();
    }
    const TChartDump dump = DumpChart(Chart);
    int compared = 0;
    for (const QByteArray &line : ReadAll(FieldsFile).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const std::string name = line.left(eq).toStdString();
        const QByteArray text = line.mid(eq + 1);
        const auto ours = dump.find(name);
        const std::string kind = kindOf[name];
        if (ours == dump.end())
            continue;
        if (kind == "i32" || kind == "u8" || kind == "bool" || kind == "colour") {
            EXPECT_EQ(ours->second, DumpInt(text.toLongLong())) << name;
            ++compared;
        } else if (kind == "f64") {
            EXPECT_EQ(ours->second, DumpDouble(std::strtod(text.constData(), nullptr))) << name;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50) << "the oracle's field names no longer meet the dump's";
}

// The cases the oracle prepares: every version with data, and two without.
struct TOracleCase
{
    int Version;
    bool WithData;
};
constexpr TOracleCase OracleCases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true},
                                       {5, true}, {6, true}, {7, true}, {7, false}, {3, false}};

void CheckClassAgainstOracle(const QString &cls)
{
    SCOPED_TRACE(cls.toStdString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TToolResult prepared =
        RunExternalTool(QStringLiteral("python3"), {Oracle, QStringLiteral("prepare-all"), cls, folder.path()});
    ASSERT_EQ(prepared.ExitCode, 0) << prepared.Err.constData();

    for (const TOracleCase &c : OracleCases) {
        const QString stem = folder.filePath(QStringLiteral("v%1-d%2").arg(c.Version).arg(c.WithData ? 1 : 0));
        SCOPED_TRACE(stem.toStdString());
        QByteArray block = ReadAll(stem + QStringLiteral(".bin"));
        QBuffer in(&block);
        in.open(QIODevice::ReadOnly);
        std::unique_ptr<TDRVBaseChart> chart = CreateChartOfClass(cls);
        ASSERT_TRUE(chart);
        chart->LoadFromStream(in, static_cast<std::uint16_t>(c.Version), c.WithData);
        EXPECT_EQ(in.pos(), block.size()) << "the block was not read to its end";

        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        chart->SaveToStream(out, c.WithData);
        ASSERT_TRUE(WriteAll(stem + QStringLiteral(".ours"), written));
        if (c.Version == 7) {
            EXPECT_EQ(written.toHex().toStdString(), block.toHex().toStdString());
            if (c.WithData)
                ExpectFieldsByName(*chart, cls, stem + QStringLiteral(".txt"));
        }
    }
    const TToolResult checked =
        RunExternalTool(QStringLiteral("python3"), {Oracle, QStringLiteral("check-all"), cls, folder.path()});
    EXPECT_EQ(checked.ExitCode, 0) << checked.Out.constData() << checked.Err.constData();
}

} // namespace

TEST(OracleBlocks, OurReaderAndWriterAgreeWithAnIndependentLayout)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    for (const char *cls : {"TDRVScatterChart", "TDRVScatter2Plot", "TDRVUniformChart", "TVexScatterChart"})
        CheckClassAgainstOracle(QLatin1String(cls));
}
