// Changes of the data set's layout: consolidation and separation by
// subgroups, frequency tables both ways, X/Y coordinates to vectors.
#include "DataSetTestSupport.h"

#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "base/VexExceptions.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

class RestructureTest : public DataSetTest
{
protected:
    TVexVariable *AddTexts(int Type, const QString &Name, const QStringList &Texts)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, -1);
        for (int i = 0; i < Texts.size(); ++i) {
            if (Texts[i] == ".")
                v->SetMissing(i + 1);
            else
                v->SetAsString(i + 1, Texts[i]);
        }
        return v;
    }
    QList<TVexVarType> Types() const
    {
        QList<TVexVarType> types;
        for (int i = 1; i <= ds.GetVariableCount(); ++i)
            types << ds.GetVariable(i)->GetVarType();
        return types;
    }
    double Raw(int Index, std::int32_t Case) const
    {
        return dynamic_cast<const TVexFloat *>(ds.GetVariable(Index))->GetRawValue(Case);
    }
    // A snapshot that shows any change of names, types or values.
    QStringList Snapshot() const
    {
        QStringList all;
        for (int i = 1; i <= ds.GetVariableCount(); ++i)
            all << ds.GetVarName(i) + ":" + VarTypeName(ds.GetVariable(i)->GetVarType()) + ":" + Texts(i).join(',');
        return all;
    }
};

// ---- Consolidation ----------------------------------------------------------

TEST_F(RestructureTest, ConsolidationStacksTheValuesWithTheirVariableAsGroup)
{
    AddAngles("A", {10, 20, 30, std::nullopt});
    AddAngles("B", {40, 50, std::nullopt, std::nullopt});
    AddAngles("C", {60, std::nullopt, 70, 80});

    ds.ConsolidateToSubgroups();

    EXPECT_EQ(Names(), QStringList({"Data", "Group"}));
    EXPECT_EQ(Types(), QList<TVexVarType>({vtAngles, vtSubgroup}));
    EXPECT_EQ(Column(1), QStringList({"10", "20", "30", "40", "50", "60", "70", "80"}));
    EXPECT_EQ(Texts(2), QStringList({"A", "A", "A", "B", "B", "C", "C", "C"}));
}

// Each variable's name is looked up among the group labels once: names equal
// but for case are one subgroup (the first name's), as a typed label would be.
TEST_F(RestructureTest, ConsolidatedNamesEqualButForCaseShareOneSubgroup)
{
    AddAngles("North", {10, 20});
    AddAngles("south", {std::nullopt, 30});
    AddAngles("NORTH", {40});

    ds.ConsolidateToSubgroups();

    const auto *group = dynamic_cast<const TVexGroup *>(ds.GetVariable(2));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Labels(), QStringList({"North", "south"}));
    EXPECT_EQ(Texts(2), QStringList({"North", "North", "south", "North"}));
    EXPECT_EQ(Column(1), QStringList({"10", "20", "30", "40"}));
}

TEST_F(RestructureTest, ConsolidationOfMixedTypesIsRefusedBeforeAnythingChanges)
{
    AddAngles("A", {10});
    AddLinear("B", {1});
    const QStringList before = Snapshot();

    EXPECT_THROW(ds.ConsolidateToSubgroups(), SilentAbort);

    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith("Problem consolidating data\r\n\r\nTo consolidate the data "
                                                        "into subgrouping format all variables must be of the same type."));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RestructureTest, ConsolidatedProportionsKeepTheValuesTheUserSees)
{
    for (const TVexVarType type : {vtCircProport, vtCircPercent}) {
        SCOPED_TRACE(VarTypeName(type).toStdString());
        ds.Clear();
        const double first = type == vtCircProport ? 0.25 : 25.0;
        const double second = type == vtCircProport ? 0.1 : 10.1;
        ds.AddVariable(type, "P", -1, -1)->SetAsFloat(1, first);
        ds.AddVariable(type, "Q", -1, -1)->SetAsFloat(1, second);
        const double storedSecond = Raw(2, 1);

        ds.ConsolidateToSubgroups();

        EXPECT_EQ(ds.GetVariable(1)->GetVarType(), type);
        EXPECT_DOUBLE_EQ(ds.GetVariable(1)->GetAsFloat(1), first);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Raw(1, 2)), std::bit_cast<std::uint64_t>(storedSecond));
    }
}

TEST_F(RestructureTest, ConsolidatedLabelsAndSubgroupsAreStoredByText)
{
    for (const TVexVarType type : {vtLabel, vtSubgroup}) {
        SCOPED_TRACE(VarTypeName(type).toStdString());
        ds.Clear();
        AddTexts(type, "North", {"oak", "."});
        AddTexts(type, "South", {"pine", "ash"});

        ds.ConsolidateToSubgroups();

        EXPECT_EQ(Types(), QList<TVexVarType>({type, vtSubgroup}));
        EXPECT_EQ(Texts(1), QStringList({"oak", "pine", "ash"}));
        EXPECT_EQ(Texts(2), QStringList({"North", "South", "South"}));
    }
}

TEST_F(RestructureTest, LayoutTests)
{
    EXPECT_TRUE(ds.AllSameType());
    EXPECT_TRUE(ds.AllCircularSameType());
    EXPECT_FALSE(ds.HasSubgroupVariable());
    EXPECT_FALSE(ds.IsSubgroupedLayout());
    AddAngles("A", {1});
    AddLinear("L", {1});
    EXPECT_FALSE(ds.AllSameType());
    EXPECT_TRUE(ds.AllCircularSameType());
    ds.AddVariable(vtTime, "T", -1, 1);
    EXPECT_FALSE(ds.AllCircularSameType());
    ds.DeleteVariables(2, 2);
    AddTexts(vtSubgroup, "G", {"x"});
    EXPECT_TRUE(ds.HasSubgroupVariable());
    EXPECT_TRUE(ds.IsSubgroupedLayout());
    AddLinear("L", {1});
    EXPECT_FALSE(ds.IsSubgroupedLayout());
}

// ---- Separation -------------------------------------------------------------

TEST_F(RestructureTest, SeparationGivesOneVariablePerSubgroupAndNoGroup)
{
    AddAngles("V", {10, 20, 30, 40, 50});
    AddTexts(vtSubgroup, "G", {"x", "y", "x", ".", "x"});
    AddTexts(vtLabel, "Who", {"ann", "bob", ".", "cy", "di"});

    ds.SeparateSubgroups();

    EXPECT_EQ(Names(), QStringList({"V-x", "V-y", "V-No group", "Who-x", "Who-y", "Who-No group"}));
    EXPECT_EQ(Types(), QList<TVexVarType>({vtAngles, vtAngles, vtAngles, vtLabel, vtLabel, vtLabel}));
    EXPECT_EQ(Column(1), QStringList({"10", "30", "50"}));
    EXPECT_EQ(Column(2), QStringList({"20", ".", "."}));
    EXPECT_EQ(Column(3), QStringList({"40", ".", "."}));
    EXPECT_EQ(Texts(4), QStringList({"ann", "di", "."}));
    EXPECT_EQ(Texts(6), QStringList({"cy", ".", "."}));
    EXPECT_EQ(ds.GetSubgrouping(), nullptr);
}

TEST_F(RestructureTest, BlankGroupCellSeparatesLikeAMissingOne)
{
    AddAngles("V", {10, 20, 30});
    TVexVariable *g = AddTexts(vtSubgroup, "G", {"x", "x", "x"});
    g->SetBlank(2);
    ASSERT_TRUE(g->IsBlank(2));

    ds.SeparateSubgroups();

    EXPECT_EQ(Names(), QStringList({"V-x", "V-No group"}));
    EXPECT_EQ(Column(1), QStringList({"10", "30"}));
    EXPECT_EQ(Column(2), QStringList({"20", "."}));
}

TEST_F(RestructureTest, SeparatedProportionsKeepTheirStoredValues)
{
    TVexVariable *p = ds.AddVariable(vtCircProport, "P", -1, -1);
    p->SetAsFloat(1, 0.1);
    p->SetAsFloat(2, 0.7);
    AddTexts(vtSubgroup, "G", {"x", "y"});
    const double stored = Raw(1, 1);

    ds.SeparateSubgroups();

    EXPECT_EQ(std::bit_cast<std::uint64_t>(Raw(1, 1)), std::bit_cast<std::uint64_t>(stored));
    EXPECT_DOUBLE_EQ(ds.GetVariable(2)->GetAsFloat(1), 0.7);
}

// ---- Frequency tables -------------------------------------------------------

TEST_F(RestructureTest, RawDataBecomeValueAndFrequencyTables)
{
    AddAngles("A", {20, 10, 10});
    AddTexts(vtLabel, "Who", {"b", "a", "b"});

    ds.ConvertToFrequencyTables();

    EXPECT_EQ(Names(), QStringList({"A", "Freq. (A)", "Who", "Freq. (Who)"}));
    EXPECT_EQ(Types(), QList<TVexVarType>({vtAngles, vtLinear, vtLabel, vtLinear}));
    EXPECT_EQ(Column(1), QStringList({"10", "20", "."}));
    EXPECT_EQ(Column(2), QStringList({"2", "1", "."}));
    EXPECT_EQ(Texts(3), QStringList({"a", "b", "."}));
    EXPECT_EQ(Column(4), QStringList({"1", "2", "."}));
}

TEST_F(RestructureTest, FrequencyTablesPerSubgroup)
{
    AddAngles("A", {10, 10, 20, 10, std::nullopt});
    AddTexts(vtSubgroup, "G", {"y", "x", "x", "x", "x"});

    ds.ConvertToFrequencyTables();

    EXPECT_EQ(Names(), QStringList({"A", "Freq. (A)", "Group (A)"}));
    EXPECT_EQ(Column(1), QStringList({"10", "10", "20", ".", "."}));
    EXPECT_EQ(Column(2), QStringList({"2", "1", "1", ".", "."}));
    EXPECT_EQ(Texts(3), QStringList({"x", "y", "x", ".", "."}));
}

TEST_F(RestructureTest, FrequencyTableValuesKeepTheirStoredValues)
{
    TVexVariable *p = ds.AddVariable(vtCircProport, "P", -1, -1);
    p->SetAsFloat(1, 0.1);
    p->SetAsFloat(2, 0.1);
    const double stored = Raw(1, 1);

    ds.ConvertToFrequencyTables();

    EXPECT_EQ(std::bit_cast<std::uint64_t>(Raw(1, 1)), std::bit_cast<std::uint64_t>(stored));
    EXPECT_EQ(Column(2), QStringList({"2", "."}));
}

TEST_F(RestructureTest, FrequencyLayoutIsFound)
{
    struct TLayoutCase
    {
        const char *Name;
        QList<TVexVarType> Types;
        bool Valid;
        int GroupSize;
        int ValuePos;
        int FreqPos;
        int GroupPos;
    };
    const std::vector<TLayoutCase> cases = {
        {"value, frequency", {vtAngles, vtLinear}, true, 2, 1, 2, 0},
        {"frequency, value", {vtLinear, vtTime}, true, 2, 2, 1, 0},
        {"two tables", {vtAngles, vtLinear, vtTime, vtLinear}, true, 2, 1, 2, 0},
        {"value, frequency, group", {vtAngles, vtLinear, vtSubgroup}, true, 3, 1, 2, 3},
        {"group, value, frequency", {vtSubgroup, vtAngles, vtLinear}, true, 3, 2, 3, 1},
        {"no frequency", {vtAngles, vtTime}, false, 2, 2, 0, 0},
        {"three without group", {vtAngles, vtLinear, vtAngles}, false, 2, 1, 2, 0},
        {"one variable", {vtLinear}, false, 0, 0, 0, 0},
    };
    for (const TLayoutCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ds.Clear();
        for (TVexVarType type : c.Types)
            ds.AddVariable(type, QString(), -1, -1)->SetAsString(1, type == vtSubgroup ? "x" : "1");
        TVex2Dat::TFreqLayout layout;
        ds.AnalyzeFrequencyLayout(layout);
        EXPECT_EQ(layout.Valid, c.Valid);
        EXPECT_EQ(layout.GroupSize, c.GroupSize);
        EXPECT_EQ(layout.ValuePos, c.ValuePos);
        EXPECT_EQ(layout.FreqPos, c.FreqPos);
        EXPECT_EQ(layout.GroupPos, c.GroupPos);
        EXPECT_EQ(layout.HasGroup, c.GroupPos != 0);
    }
}

TEST_F(RestructureTest, FrequencyTablesExpandToRawData)
{
    AddAngles("A", {10, 20, 30});
    AddLinear("F", {2, 1, std::nullopt});
    AddTexts(vtSubgroup, "G", {"x", "y", "x"});

    ds.ExpandFrequencyTables();

    EXPECT_EQ(Names(), QStringList({"A", "Group (A)"}));
    EXPECT_EQ(Column(1), QStringList({"10", "10", "20"}));
    EXPECT_EQ(Texts(2), QStringList({"x", "x", "y"}));
}

TEST_F(RestructureTest, ExpandingShorterTablesPadsWithMissing)
{
    AddAngles("A", {10, 20, 30});
    AddLinear("F", {1, 0, 0});
    ds.ExpandFrequencyTables();
    EXPECT_EQ(Column(1), QStringList({"10", ".", "."}));
}

TEST_F(RestructureTest, ExpandingIsRefusedBeforeAnythingChanges)
{
    struct TRefusal
    {
        const char *Name;
        double Frequency;
        const char *MessageStart;
    };
    const std::vector<TRefusal> cases = {
        {"negative frequency", -1, "Data does not appear to be of frequency tables"},
        // One mistyped frequency would ask for a billion cases.
        {"more cases than a data set holds", 1e9, "Too many cases\r\n\r\nThe frequencies in variable \"F\" add up to "
                                                  "1000000002 cases"},
    };
    for (const TRefusal &c : cases) {
        SCOPED_TRACE(c.Name);
        ds.Clear();
        host.ui().clearMessages();
        AddAngles("A", {10, 20});
        AddLinear("F", {2, c.Frequency});
        const QStringList before = Snapshot();

        EXPECT_THROW(ds.ExpandFrequencyTables(), SilentAbort);

        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_TRUE(host.ui().messages()[0].text.startsWith(c.MessageStart)) << host.ui().messages()[0].text.toStdString();
        EXPECT_EQ(Snapshot(), before);
    }
}

// ---- X/Y coordinates --------------------------------------------------------

TEST_F(RestructureTest, CoordinatesBecomeBearingAndDistance)
{
    AddLinear("X1", {0, 0, 0, 2});
    AddLinear("Y1", {0, 0, std::nullopt, 2});
    AddLinear("X2", {1, 1, 1, 2});
    AddLinear("Y2", {1, 0, 1, 2});

    ds.ConvertXYToVectors(ds.GetVariable(1), ds.GetVariable(2), ds.GetVariable(3), ds.GetVariable(4));

    ASSERT_EQ(Names(), QStringList({"X1", "Y1", "X2", "Y2", "Angle", "Length"}));
    EXPECT_EQ(ds.GetVariable(5)->GetVarType(), vtAngles);
    EXPECT_EQ(ds.GetVariable(6)->GetVarType(), vtLinear);
    // Python 3: math.degrees(math.atan2(1, 1)) = 45.0, math.hypot(1, 1) =
    // 1.4142135623730951; bearing of +X from +Y clockwise = 90; equal points 0.
    EXPECT_NEAR(Raw(5, 1), 45.0, 1e-12);
    EXPECT_NEAR(Raw(6, 1), 1.4142135623730951, 1e-15);
    EXPECT_NEAR(Raw(5, 2), 90.0, 1e-12);
    EXPECT_NEAR(Raw(6, 2), 1.0, 1e-15);
    EXPECT_TRUE(ds.GetVariable(5)->IsMissing(3));
    EXPECT_TRUE(ds.GetVariable(6)->IsMissing(3));
    EXPECT_EQ(Raw(5, 4), 0.0);
    EXPECT_EQ(Raw(6, 4), 0.0);
    EXPECT_EQ(ds.GetCaseCount(), 4);
}

} // namespace
