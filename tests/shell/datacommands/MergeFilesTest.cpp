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

// A damaged file in the list ends the merge with the reader's error; nothing
// is written.
TEST_F(MergeFilesTest, DamagedFileEndsTheMergeAndWritesNothing)
{
    const QString good = makeFile("good.vex", 10, {"Heading"});
    const QString bad = makeFile("bad.vex", 5, {"Bearing"});
    // The file ends after its names: its types and cases are missing.
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_TRUE(bytes.contains("\"Bearing\"\r\n")) << bytes.constData();
    bytes.truncate(bytes.indexOf("\"Bearing\"\r\n") + 11);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const QString target = folder.filePath("merged.vex");
    prompts.SaveFiles.push_back(target);

    EXPECT_ANY_THROW(MergeDataFiles({good, bad}));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(prompts.SaveRequests.empty());
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, "Unexpected end of file encountered");
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(MergeFilesTest, CancelledSaveWritesNothing)
{
    const QString one = makeFile("one.vex", 3, {"Heading"});
    EXPECT_THROW(MergeDataFiles({one}), SilentAbort);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.vex"}, QDir::Files), QStringList{"one.vex"});
}

} // namespace
