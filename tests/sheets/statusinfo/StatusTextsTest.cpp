#include "PinnedFormats.h"
#include "PinnedServicesTest.h"
#include "ScriptedUserInterface.h"
#include "dataset/VexDataSet.h"
#include "statusinfo/DesktopInterface.h"
#include "statusinfo/StatusTexts.h"
#include "variables/VariableServices.h"
#include "variables/VexFloat.h"

#include <gtest/gtest.h>

namespace {

// Data sets the status window describes: pinned formats, 20 missing cases
// per variable unless filled.
class StatusTextsTest : public PinnedServicesTest
{
protected:
    StatusTextsTest()
        : PinnedServicesTest(3, true)
    {
        ds.SetVariableServices(&services);
    }

    TVexVariable *Add(int type, const char *name, int cases = 20)
    {
        return ds.AddVariable(type, QString::fromUtf8(name), -1, cases);
    }

    // Dir & Len and Wind & Len2 as vector pairs; the pair is held by the
    // circular variable of each, as the vector-pair dialog sets it.
    void AddTwoPairs()
    {
        auto *dir = dynamic_cast<TVexFloat *>(Add(vtAngles, "Dir", 2));
        auto *len = Add(vtLinear, "Len", 2);
        auto *wind = dynamic_cast<TVexFloat *>(Add(vtCompass, "Wind", 2));
        auto *len2 = Add(vtLinear, "Len2", 2);
        dir->SetPairedVariable(len);
        wind->SetPairedVariable(len2);
    }

    void FilterOnLabel()
    {
        TVexVariable *note = Add(vtLabel, "Note", 2);
        note->SetFilterOp(foContains);
        note->SetFilterValue(QStringLiteral("ab"));
        ds.SetFilterVarIndex(ds.GetVariableCount());
        ds.SetFilterActive(true);
    }

    TScriptedHost host;
    TVex2Dat ds;
};

} // namespace

TEST_F(StatusTextsTest, NewUnsavedDataSetShowsUnnamedCountsAndTitle)
{
    Add(vtAngles, "A");
    Add(vtLinear, "B");
    Add(vtTime, "C");
    ds.SetTitle(QStringLiteral("Pigeon homing"));
    const TStatusTexts texts = BuildStatusTexts(&ds);
    EXPECT_EQ(texts.DataFilename, QStringLiteral("Unnamed"));
    EXPECT_EQ(texts.FileInfo, QStringLiteral("3 variables and 20 cases\n\nPigeon homing"));
    EXPECT_TRUE(texts.ReportFileName.isEmpty());
}

// A count of 1 takes the singular noun, any other count the plural.
TEST_F(StatusTextsTest, CountsOfOneAreSingular)
{
    const struct
    {
        int variables;
        int cases;
        const char *info;
    } cases[] = {
        {1, 5, "1 variable and 5 cases\n\n"},
        {2, 1, "2 variables and 1 case\n\n"},
        {1, 1, "1 variable and 1 case\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.info);
        ds.Clear();
        for (int i = 0; i < c.variables; ++i)
            Add(vtAngles, i == 0 ? "A" : "B", c.cases);
        EXPECT_EQ(BuildStatusTexts(&ds).FileInfo, QString::fromUtf8(c.info));
    }
}

TEST_F(StatusTextsTest, NoDataShowsNone)
{
    for (const TVex2Dat *data : {static_cast<const TVex2Dat *>(nullptr), static_cast<const TVex2Dat *>(&ds)}) {
        SCOPED_TRACE(data ? "no variables" : "no data set");
        const TStatusTexts texts = BuildStatusTexts(data);
        EXPECT_EQ(texts.DataFilename, QStringLiteral("None"));
        EXPECT_TRUE(texts.FileInfo.isEmpty());
        EXPECT_TRUE(texts.ReportFileName.isEmpty());
    }
}

TEST_F(StatusTextsTest, ReadOnlyFileAndSubgrouping)
{
    Add(vtAngles, "Dir", 2);
    TVexVariable *site = Add(vtLabel, "Site", 2);
    site->SetAsString(1, QStringLiteral("x"));
    site->SetAsString(2, QStringLiteral("y"));
    ds.SetSubgroupVariable(site, dsNone);
    ds.SetFileName(QStringLiteral("/data/birds.vex"));
    ds.SetReadOnly(true);
    const TStatusTexts texts = BuildStatusTexts(&ds);
    EXPECT_EQ(texts.DataFilename, QStringLiteral("/data/birds.vex (read only)"));
    EXPECT_EQ(texts.FileInfo, QStringLiteral("2 variables and 2 cases, subgrouped by variable \"Site\"\n\n"));
    EXPECT_EQ(texts.ReportFileName, QStringLiteral("/data/birds.vex"));
}

// The pairs line lists every numeric variable holding a pair (the circular
// one of a vector pair) and ends without a separator, with or without a
// filter line after it.
TEST_F(StatusTextsTest, PairsLineListsCircularHoldersAndEndsWithoutComma)
{
    const struct
    {
        const char *name;
        bool filter;
        const char *info;
    } cases[] = {
        {"two pairs", false, "4 variables and 2 cases\nVector pairs: Dir & Len, Wind & Len2\n\nTracks"},
        {"two pairs and a filter", true,
         "5 variables and 2 cases\nVector pairs: Dir & Len, Wind & Len2\nFiltering: Note contains 'ab'\n\nTracks"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ds.Clear();
        ds.SetFilterActive(false);
        ds.SetTitle(QStringLiteral("Tracks"));
        AddTwoPairs();
        if (c.filter)
            FilterOnLabel();
        EXPECT_EQ(BuildStatusTexts(&ds).FileInfo, QString::fromUtf8(c.info));
    }
}

namespace {

class TRecordingDesktop : public TDesktopInterface
{
public:
    void CloseAll() override { ++Closes; }
    void UpdateCaption() override { ++Captions; }
    int Closes = 0;
    int Captions = 0;
};

} // namespace

TEST(DesktopInterfaceTest, ScopeInstallsAndRestores)
{
    EXPECT_EQ(CurrentDesktop(), nullptr);
    TRecordingDesktop outer;
    {
        TDesktopScope scope(&outer);
        EXPECT_EQ(CurrentDesktop(), &outer);
        TRecordingDesktop inner;
        {
            TDesktopScope nested(&inner);
            EXPECT_EQ(CurrentDesktop(), &inner);
        }
        EXPECT_EQ(CurrentDesktop(), &outer);
    }
    EXPECT_EQ(CurrentDesktop(), nullptr);
}
