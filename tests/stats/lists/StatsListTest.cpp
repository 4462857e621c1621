/*
 * Checks a list of circular samples: its slot growth and one-based indexing, the second-order
 * statistics built from its sample means, the display settings it reads when made, and the data
 * set of means it can save. Most tests fill the list through a fixture that owns the variables
 * behind the samples. The save test replaces the file chooser with a queue of answers, so no
 * dialog is needed. A sample without a mean direction runs through several tests: it is left out
 * of the second order, but keeps its row in the saved means.
 */
#include "../correlation/CorrelationSamples.h"

#include "CircularAssert.h"
#include "ScopedAppSettings.h"
#include "TempFolder.h"
#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "dataset/DataSetPrompts.h"
#include "dataset/VexDataSet.h"
#include "lists/StatsList.h"
#include "settings/AppSettings.h"
#include "variables/VexCircular.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <deque>
#include <vector>

namespace {

// The save chooser answering from a queue; Cancel when it is empty.
class TQueuedSavePrompts final : public TDataSetPrompts
{
public:
    // Installing returns the prompts in force before, which the destructor puts back. Nested
    // instances must therefore end in reverse order of creation.
    TQueuedSavePrompts() : m_previous(InstallDataSetPrompts(this)) {}
    ~TQueuedSavePrompts() override { InstallDataSetPrompts(m_previous); }
    TGroupedDataReply AskGrouping(const TGroupedDataRequest &) override { return {}; }
    QString ChooseSaveFile(const TSaveFileRequest &) override
    {
        // Counted before the queue is looked at, so a cancelled request counts too.
        ++Requests;
        if (Files.empty())
            return {};
        QString f = Files.front();
        Files.pop_front();
        return f;
    }
    std::deque<QString> Files;
    int Requests = 0;

private:
    TDataSetPrompts *m_previous;
};

// Variables kept alive beside the list whose samples point to them.
struct TListFixture {
    // Declared before List, so destroyed after it. The unique_ptr keeps each variable at its
    // address when the vector grows, which the samples' pointers rely on.
    std::vector<std::unique_ptr<TVexAngles>> Vars;
    TStatsList List;

    void Add(const std::vector<double> &Values, bool Axial = false, double GroupWidth = 0,
             const QString &Name = {})
    {
        Vars.push_back(MakeAngleVar(Values, Axial));
        // Width and name are set first, so the sample is built from a finished variable.
        Vars.back()->SetGroupWidth(GroupWidth);
        if (!Name.isEmpty())
            Vars.back()->SetName(Name);
        List.Add(MakeSample(*Vars.back()));
    }
};

const std::vector<double> East = {80, 85, 90, 95, 100, 70, 110};
const std::vector<double> North = {350, 355, 0, 5, 10, 20, 340};
// Opposite pairs: no mean direction (MeanAngle NotComputedValue).
const std::vector<double> Opposite = {0, 180, 90, 270};

TEST(StatsList, GrowsByTenSlotsAndKeepsItsOrder)
{
    TListFixture f;
    EXPECT_EQ(f.List.SlotCount(), 10);
    // The eleventh sample no longer fits the ten slots and forces the step to 20.
    for (int i = 0; i < 11; ++i)
        f.Add({double(i * 10), double(i * 10 + 5)}, false, 0, QStringLiteral("V%1").arg(i + 1));
    EXPECT_EQ(f.List.Count(), 11);
    EXPECT_EQ(f.List.SlotCount(), 20);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(f.List.GetItem(i).SampleName(), QStringLiteral("V%1").arg(i));
    // Valid positions run from 1 to Count, so 0 and 12 lie just outside on either side.
    EXPECT_THROW(f.List.GetItem(0), ERangeError);
    EXPECT_THROW(f.List.GetItem(12), ERangeError);

    // Unlike GetItem, Delete ignores a position past the end.
    f.List.Delete(12);
    EXPECT_EQ(f.List.Count(), 11);
    // Later samples close the gap: V3 moves from position 3 to 2.
    f.List.Delete(2);
    EXPECT_EQ(f.List.Count(), 10);
    EXPECT_EQ(f.List.GetItem(2).SampleName(), QStringLiteral("V3"));
}

TEST(StatsList, AllAxialNeedsEverySampleAxial)
{
    TListFixture f;
    // An empty list counts as all axial, since no sample contradicts it.
    EXPECT_TRUE(f.List.AllAxial());
    f.Add(East, true);
    EXPECT_TRUE(f.List.AllAxial());
    f.Add(North, false);
    EXPECT_FALSE(f.List.AllAxial());
}

TEST(StatsList, SecondOrderTakesTheSampleMeansAndSkipsSamplesWithoutOne)
{
    TListFixture f;
    f.Add(East);
    f.Add(North);
    f.Add(Opposite);
    f.Add({150, 160, 170, 175, 190});
    f.List.ComputeSecondOrder();
    // Fatal on null, because the next line dereferences the pointer.
    ASSERT_NE(f.List.SecondOrder(), nullptr);
    const TVex2ndStats &second = *f.List.SecondOrder();
    EXPECT_EQ(second.N(), 3);
    EXPECT_FALSE(second.Grouped());

    TVex2ndStats direct(false);
    // The same statistics built by hand from the samples that have a mean. Position 3 is Opposite,
    // hence 3 entries from 4 samples.
    for (const int i : {1, 2, 4})
        direct.AddSample(false, f.List.GetItem(i).MeanAngle(), f.List.GetItem(i).R());
    direct.Compute();
    EXPECT_ANGLE_NEAR(second.MeanAngle(), direct.MeanAngle(), 1e-12);
    EXPECT_DOUBLE_EQ(second.R(), direct.R());
    EXPECT_DOUBLE_EQ(second.HotellingF(), direct.HotellingF());
    EXPECT_EQ(second.VarType(), vtAngles);
}

TEST(StatsList, SecondOrderOfAGroupedSampleIsMarkedGrouped)
{
    TListFixture f;
    // One grouped sample among three is enough to mark the whole second order and to replace
    // Hotelling's F and p with the grouped marker.
    f.Add({10, 20, 20, 30, 40}, false, 10);
    f.Add(East);
    f.Add(North);
    f.List.ComputeSecondOrder();
    ASSERT_NE(f.List.SecondOrder(), nullptr);
    EXPECT_TRUE(f.List.SecondOrder()->Grouped());
    EXPECT_EQ(f.List.SecondOrder()->HotellingF(), GroupedInvalidValue);
    EXPECT_EQ(f.List.SecondOrder()->HotellingP(), GroupedInvalidValue);
}

TEST(StatsList, ReadsTheResultsWindowSettingsAtCreation)
{
    {
        TScopedAppSettings settings;
        // Made before the writes below, so it shows the defaults.
        TStatsList defaults;
        EXPECT_EQ(defaults.Decimals(), 3);
        EXPECT_FALSE(defaults.ShowSeconds());
        settings.store().WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWin_Deci"), 5);
        settings.store().WriteBool(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWinShowSeconds"), true);
        // A second list is needed because the settings are read at creation.
        TStatsList stored;
        EXPECT_EQ(stored.Decimals(), 5);
        EXPECT_TRUE(stored.ShowSeconds());
    }
}

// A sample without a mean is saved as a missing case: the marker is no
// angle, and storing it would make saving fail.
TEST(StatsList, MeansDataSetStoresMissingForASampleWithoutMean)
{
    TListFixture f;
    f.Add(East, false, 0, QStringLiteral("Heading"));
    f.Add(Opposite, false, 0, QStringLiteral("Opposed"));
    // One case per sample in list order, so case 2 is Opposed; variables are numbered from 1.
    const std::unique_ptr<TVex2Dat> data = f.List.MeansDataSet();
    ASSERT_EQ(data->GetVariableCount(), 3);
    const TVexVariable &means = *data->GetVariable(1);
    const TVexVariable &rs = *data->GetVariable(2);
    const TVexVariable &names = *data->GetVariable(3);
    EXPECT_EQ(means.GetName(), QStringLiteral("Means"));
    EXPECT_EQ(means.GetVarType(), vtAngles);
    EXPECT_EQ(rs.GetName(), QStringLiteral("Rs"));
    EXPECT_EQ(rs.GetVarType(), vtLinear);
    EXPECT_EQ(names.GetName(), QStringLiteral("Sample"));
    EXPECT_EQ(names.GetVarType(), vtLabel);
    EXPECT_EQ(data->GetCaseCount(), 2);
    EXPECT_ANGLE_NEAR(static_cast<const TVexCircular &>(means).GetAngle(1), f.List.GetItem(1).MeanAngle(), 1e-9);
    EXPECT_TRUE(means.IsMissing(2));
    EXPECT_DOUBLE_EQ(rs.GetAsFloat(1), f.List.GetItem(1).R());
    // Compares the two states instead of fixing one: cancelling cosines and sines may still leave
    // a computed R near 0, which is then stored as a number.
    EXPECT_EQ(rs.IsMissing(2), f.List.GetItem(2).R() == NotComputedValue);
    EXPECT_EQ(names.GetAsString(1), QStringLiteral("Heading"));
    EXPECT_EQ(names.GetAsString(2), QStringLiteral("Opposed"));
}

TEST(StatsList, SaveMeansToFileWritesTheChosenFileOrNothingWhenCancelled)
{
    TScopedAppSettings settings;
    TTempFolder folder;
    TListFixture f;
    f.Add(East, false, 0, QStringLiteral("Heading"));
    f.Add(Opposite, false, 0, QStringLiteral("Opposed"));
    TQueuedSavePrompts prompts;

    const QString cancelled = folder.filePath(QStringLiteral("none.vex"));
    // The queue is still empty, so the chooser answers with an empty name and the save ends in
    // SilentAbort.
    EXPECT_THROW(f.List.SaveMeansToFile(), SilentAbort);
    EXPECT_EQ(prompts.Requests, 1);
    EXPECT_FALSE(QFile::exists(cancelled));
    // The stronger check: the chooser was never given none.vex, so the folder must hold no file of
    // any name.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    const QString target = folder.filePath(QStringLiteral("means.vex"));
    prompts.Files = {target};
    EXPECT_EQ(f.List.SaveMeansToFile(), 1);
    // Read into a fresh data set, so the missing mark must survive the file format itself.
    TVex2Dat back;
    back.LoadFromFile(target);
    ASSERT_EQ(back.GetVariableCount(), 3);
    EXPECT_EQ(back.GetCaseCount(), 2);
    EXPECT_TRUE(back.GetVariable(1)->IsMissing(2));
    EXPECT_EQ(back.GetVariable(3)->GetAsString(2), QStringLiteral("Opposed"));
}

} // namespace
