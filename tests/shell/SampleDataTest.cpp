#include "SampleDataSets.h"

#include "CircularAssert.h"
#include "TempFolder.h"

#include "basic/VexBasicStats.h"
#include "correlation/CircLinCorrelation.h"
#include "dataset/VexDataSet.h"
#include "variables/VexFloat.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

const QString SampleTree = QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/samples");

std::unique_ptr<TVex2Dat> LoadSample(const QString &Name)
{
    auto data = std::make_unique<TVex2Dat>();
    data->LoadFromFile(QDir(SampleTree).filePath(Name));
    return data;
}

// The values of a numeric variable that are neither missing nor blank.
std::vector<double> ValuesOf(const TVexVariable &Variable)
{
    const auto &numeric = dynamic_cast<const TVexFloat &>(Variable);
    std::vector<double> values;
    for (std::int32_t i = 1; i <= numeric.GetCount(); ++i)
        if (!numeric.IsMissing(i) && !numeric.IsBlank(i))
            values.push_back(numeric.GetRawValue(i));
    return values;
}

} // namespace

// The committed files are what the program's writer makes of the data sets
// now, byte for byte, and the sample folder holds nothing else.
TEST(SampleData, CommittedFilesAreWhatTheWriterWrites)
{
    TTempFolder folder;
    const QStringList written = SampleData::WriteAll(folder.path());
    ASSERT_EQ(written.size(), int(SampleData::Sets().size()));
    QStringList names;
    for (const QString &file : written) {
        const QString name = QFileInfo(file).fileName();
        SCOPED_TRACE(name.toStdString());
        names << name;
        EXPECT_EQ(TTempFolder::readFile(QDir(SampleTree).filePath(name)), TTempFolder::readFile(file));
    }
    names.sort();
    EXPECT_EQ(QDir(SampleTree).entryList(QDir::Files, QDir::Name), names);
}

// Each file loads with its title naming the book, and its first circular
// variable gives the published mean direction and mean vector length. The
// digits: tests/oracle/sample_data_reference.txt.
TEST(SampleData, FilesLoadWithThePublishedStatistics)
{
    const struct
    {
        const char *file;
        const char *source;
        int variable;
        std::int32_t count;
        double mean;
        double r;
    } cases[] = {
        // Zar 2010, Example 26.5: mean 99 degrees, r = 0.82522; the digits from
        // R 4.2.2, circular 0.4.95: mean.circular, rho.circular.
        {"Zar angles.vex", "Zar 2010", 1, 8, 98.9877519504, 0.825217744820},
        // R 4.2.2, circular 0.4.95: mean.circular and rho.circular of fisherB1
        // (hours.minutes) as degrees of the 24-hour clock, 15 to the hour.
        {"ICU arrival times.vex", "Fisher 1993", 1, 254, 258.8687538219, 0.317302854340},
        // R 4.2.2, circular 0.4.95: mean.circular(2 * fisherB2) / 2 and
        // rho.circular(2 * fisherB2): axes are doubled.
        {"Feldspar laths.vex", "Fisher 1993", 1, 133, 35.9466948308, 0.118679390486},
        // R 4.2.2, circular 0.4.95: fisherB10$set1 .. set3 modulo 360.
        {"Desert ants.vex", "Fisher 1993", 1, 11, 2.2695717482, 0.973565823230},
        {"Desert ants.vex", "Fisher 1993", 2, 32, 0.8868649610, 0.815102739504},
        {"Desert ants.vex", "Fisher 1993", 3, 18, 11.3791151459, 0.679452997652},
        // R 4.2.2, circular 0.4.95: fisherB18$theta.
        {"Wind and ozone.vex", "Fisher 1993", 1, 19, 16.7066205172, 0.517141632669},
        // R 4.2.2, circular 0.4.95: fisherB20$theta.
        {"Blue periwinkles.vex", "Fisher 1993", 1, 31, 92.7930665335, 0.774896500522},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, variable %2").arg(QLatin1String(c.file)).arg(c.variable).toStdString());
        const auto data = LoadSample(QLatin1String(c.file));
        EXPECT_TRUE(data->GetTitle().contains(QLatin1String(c.source)));
        EXPECT_TRUE(data->GetTitle().contains(QStringLiteral("help:")));
        const TVexBasicStats stats(*data->GetVariable(c.variable), nullptr, QString(), 0.0, 0, nullptr, 0);
        EXPECT_EQ(stats.GetCount(), c.count);
        EXPECT_ANGLE_NEAR(stats.MeanAngle(), c.mean, 1e-8);
        EXPECT_NEAR(stats.R(), c.r, 1e-10);
    }
}

// The circular-linear sample gives the published correlation of wind
// direction with ozone, and the periwinkles' directions keep their distances
// as vector lengths.
TEST(SampleData, PairedVariablesKeepTheirRoles)
{
    const auto wind = LoadSample(QStringLiteral("Wind and ozone.vex"));
    std::vector<double> theta = ValuesOf(*wind->GetVariable(1));
    for (double &angle : theta)
        angle *= std::numbers::pi / 180;
    const TCircLinCorrelation corr = CircLinCorrelation(theta, ValuesOf(*wind->GetVariable(2)));
    // R 4.2.2: R² = (r_xc² + r_xs² − 2 r_xc r_xs r_cs) / (1 − r_cs²) from cor()
    // of fisherB18$x with cos and sin of fisherB18$theta; F = R²(n − 3) /
    // (2(1 − R²)) and pf(F, 2, 16, lower.tail = FALSE).
    EXPECT_NEAR(corr.R, 0.722491999670, 1e-10);
    EXPECT_NEAR(corr.F, 8.7362157401, 1e-8);
    EXPECT_NEAR(corr.Prob, 0.0027255978, 1e-9);

    const auto periwinkles = LoadSample(QStringLiteral("Blue periwinkles.vex"));
    const auto &direction = dynamic_cast<const TVexFloat &>(*periwinkles->GetVariable(1));
    ASSERT_NE(direction.GetPairedVariable(), nullptr);
    EXPECT_EQ(direction.GetPairedVariable()->GetName(), QStringLiteral("Distance"));
}
