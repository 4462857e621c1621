#include "datacommands/MergeFiles.h"

#include "DataSetTestSupport.h"
#include "ExternalTool.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class MergeFilesTest : public DataSetTest
{
protected:
    // A data file of angles and linear values with Cases cases.
    QString makeFile(const QString &Name, int Cases, const QStringList &Variables)
    {
        TVex2Dat data;
        data.SetVariableServices(&services);
        for (const QString &name : Variables) {
            TVexVariable *v = data.AddVariable(name.startsWith('L') ? vtLinear : vtAngles, name, -1, -1);
            for (int c = 1; c <= Cases; ++c)
                v->SetAsFloat(c, c * 10.0);
        }
        const QString path = folder.filePath(Name);
        EXPECT_TRUE(data.WriteFile(path, 2));
        return path;
    }

    TTempFolder folder;
};

// A data file as an outside reader sees it (tests/oracle/vex_data_file.py):
// each case's values, numbers as numbers, subgroup codes as their labels, "."
// for missing; and the vector pairs as [i, j].
struct TOutsideRead
{
    int Variables = 0;
    QList<QStringList> Cases;
    QJsonArray Pairs;
};

TOutsideRead ReadWithOracle(const QString &Path)
{
    const TToolResult oracle = RunExternalTool(QStringLiteral("/usr/bin/python3"),
                                               {QStringLiteral(VEX_TEST_ORACLE_DIR "/vex_data_file.py"), Path});
    EXPECT_EQ(oracle.ExitCode, 0) << oracle.Err.constData();
    const QJsonObject file = QJsonDocument::fromJson(oracle.Out).object();
    const QJsonObject labels = file["labels"].toObject();
    TOutsideRead read;
    read.Variables = file["variables"].toInt();
    read.Pairs = file["pairs"].toArray();
    for (const QJsonValue &row : file["rows"].toArray()) {
        const QJsonArray fields = row.toArray();
        QStringList values;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString field = fields[i].toString();
            const QString column = QString::number(i + 1);
            bool number = false;
            const double value = field.toDouble(&number);
            if (field == ".")
                values << field;
            else if (labels.contains(column))
                values << labels[column].toArray()[field.toInt()].toString();
            else
                values << (number ? QString::number(value, 'g', 15) : field);
        }
        read.Cases << values;
    }
    return read;
}

// Files of 10 and 15 cases: one file whose variables all hold 15 cases,
// under the name the user chose, with the current data set unchanged.
TEST_F(MergeFilesTest, MergedFileHoldsEveryVariableAtEqualLength)
{
    const QString ten = makeFile("ten.vex", 10, {"Heading", "Length"});
    const QString fifteen = makeFile("fifteen.vex", 15, {"Bearing"});
    AddAngles(QStringLiteral("Current"), {1, 2});
    const QByteArray before = Saved(ds);
    const QString target = folder.filePath("merged.vex");
    prompts.SaveFiles.push_back(target);

    MergeDataFiles({ten, fifteen});

    EXPECT_EQ(Saved(ds), before);
    ASSERT_TRUE(QFile::exists(target));
    TVex2Dat back;
    back.LoadFromFile(target);
    EXPECT_EQ(back.GetTitle(), "Merged data");
    ASSERT_EQ(back.GetVariableCount(), 3);
    EXPECT_EQ(back.GetVarName(1), "Heading");
    EXPECT_EQ(back.GetVariable(2)->GetVarType(), vtLinear);
    EXPECT_EQ(back.GetVarName(3), "Bearing");
    EXPECT_EQ(back.GetCaseCount(), 15);
    EXPECT_DOUBLE_EQ(back.GetVariable(3)->GetAsFloat(15), 150);
    EXPECT_TRUE(back.GetVariable(1)->IsMissing(11));

    // The layout read by a reader of its own (tests/oracle/vex_data_file.py).
    const TToolResult oracle = RunExternalTool(QStringLiteral("/usr/bin/python3"),
                                               {QStringLiteral(VEX_TEST_ORACLE_DIR "/vex_data_file.py"), target});
    ASSERT_EQ(oracle.ExitCode, 0) << oracle.Err.constData();
    const QJsonObject file = QJsonDocument::fromJson(oracle.Out).object();
    EXPECT_EQ(file["variables"].toInt(), 3);
    EXPECT_EQ(file["cases"].toInt(), 15);
    EXPECT_EQ(file["title"].toString(), "Merged data");
    EXPECT_EQ(file["names"].toArray(), (QJsonArray{"Heading", "Length", "Bearing"}));
    EXPECT_EQ(file["filled"].toArray(), (QJsonArray{10, 10, 15}));
}

// Two copies of a file with a vector pair, a subgroup variable, missing values
// and a blank case, and a longer file with a pair of its own: every case of
// every input is one row of the merged file with all its values, the files
// side by side (padded with missing values below the shorter ones), and each
// file's pair joins its own two columns.
TEST_F(MergeFilesTest, EveryInputCaseIsOneRowAndPairsJoinTheirOwnColumns)
{
    const QByteArray kestrels = "*VEX2 3 5 Kestrels\r\n"
                                "\"Dir\"\t\"Len\"\t\"Colony\"\r\n"
                                "\"Angles\"\t\"Linear\"\t\"Subgroup\"\r\n"
                                "SubgroupLabels\t3\t2\t\"North\"\t\"South\"\r\n"
                                "12.5\t1.5\t0\r\n"
                                ".\t2.5\t1\r\n"
                                "301.25\t.\t0\r\n"
                                ".\t.\t.\r\n"
                                "47\t5.5\t1\r\n"
                                "VectorPairs\t1:2\t-1\r\n";
    const QByteArray gulls = "*VEX2 2 6 Gulls\r\n"
                             "\"Heading\"\t\"Speed\"\r\n"
                             "\"Angles\"\t\"Linear\"\r\n"
                             "33.75\t4\r\n"
                             "200.5\t.\r\n"
                             ".\t7.25\r\n"
                             "101\t3\r\n"
                             "17.5\t.\r\n"
                             "350.25\t9.5\r\n"
                             "VectorPairs\t1:2\t-1\r\n";
    const QStringList inputs{folder.writeFile("first.vex", kestrels), folder.writeFile("second.vex", kestrels),
                             folder.writeFile("gulls.vex", gulls)};
    const QString target = folder.filePath("merged.vex");
    prompts.SaveFiles.push_back(target);

    MergeDataFiles(inputs);

    const TOutsideRead merged = ReadWithOracle(target);
    ASSERT_EQ(merged.Variables, 8);
    EXPECT_EQ(merged.Pairs, (QJsonArray{QJsonArray{1, 2}, QJsonArray{4, 5}, QJsonArray{7, 8}}));
    int column = 0;
    for (const QString &input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const TOutsideRead source = ReadWithOracle(input);
        ASSERT_LE(source.Cases.size(), merged.Cases.size());
        for (qsizetype c = 0; c < merged.Cases.size(); ++c) {
            const QStringList expected =
                c < source.Cases.size() ? source.Cases[c] : QStringList(source.Variables, QStringLiteral("."));
            EXPECT_EQ(merged.Cases[c].mid(column, source.Variables), expected) << "case " << c + 1;
        }
        column += source.Variables;
    }
}

// A damaged file in the list, or one that is no data file, ends the merge
// with the reader's error naming that file; nothing is written.
TEST_F(MergeFilesTest, UnreadableFileEndsTheMergeNamedAndWritesNothing)
{
    const QString good = makeFile("good.vex", 10, {"Heading"});
    // The file ends after its names: its types and cases are missing.
    QByteArray cut = TTempFolder::readFile(makeFile("cut.vex", 5, {"Bearing"}));
    ASSERT_TRUE(cut.contains("\"Bearing\"\r\n")) << cut.constData();
    cut.truncate(cut.indexOf("\"Bearing\"\r\n") + 11);
    const QString bad = folder.writeFile("bad.vex", cut);
    const QString notData = folder.writeFile("notes.vex", "Kestrel notes, spring\r\n");
    const struct
    {
        const char *name;
        QString file;
        QString message;
    } cases[] = {
        {"cut after its names", bad,
         QStringLiteral("Error reading file %1\r\n\r\nUnexpected end of file encountered").arg(bad)},
        // A first line without "*" is read as the version-1 layout's.
        {"no data file", notData,
         QStringLiteral("Invalid File %1\r\n\r\nInvalid Vexlor data file; 'Kestrel' read instead of the number of "
                        "samples.")
             .arg(notData)},
    };
    const QString target = folder.filePath("merged.vex");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        prompts.SaveFiles.assign({target});
        prompts.SaveRequests.clear();

        EXPECT_ANY_THROW(MergeDataFiles({good, c.file}));
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(prompts.SaveRequests.empty());
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, c.message);
        EXPECT_FALSE(StatusCtrls->Busy());
    }
}

TEST_F(MergeFilesTest, CancelledSaveWritesNothing)
{
    const QString one = makeFile("one.vex", 3, {"Heading"});
    EXPECT_THROW(MergeDataFiles({one}), SilentAbort);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.vex"}, QDir::Files), QStringList{"one.vex"});
}

} // namespace
