// What a save writes, a load gives back: stored numbers to the last bit,
// names, labels and titles with their control characters, and a save that
// fails for lack of room says so and keeps the old file.
#include "DataSetTestSupport.h"

#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "base/VexExceptions.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "storage/FileStream.h"

#include "RestrictedChild.h"
#include "TempFolder.h"

#include <QDir>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

class RoundTripTest : public DataSetTest
{
protected:
    RoundTripTest()
    {
        if (!GlobalPrefs())
            CreateGlobalPrefs();
        AppSettings()->WriteBool(SettingsNames::PreferencesSection, PrefNames::CreateBAKFiles, false);
        again.SetVariableServices(&services);
    }
    ~RoundTripTest() override
    {
        ds.UnlockFile();
        again.UnlockFile();
    }

    // Saves the data set and loads the file into `again`; the file's bytes.
    QByteArray SaveAndReload()
    {
        const QString path = folder.filePath("round.vex");
        EXPECT_TRUE(ds.WriteFile(path, 2));
        again.LoadFromFile(path);
        return TTempFolder::readFile(path);
    }

    TTempFolder folder;
    TVex2Dat again;
};

std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

// ---- Numbers -------------------------------------------------------------------

struct StoredValuesCase
{
    const char *name;
    TVexVarType type;
    int decimals;
    // Values in the user's units, as typed or computed (SetAsFloat).
    std::vector<double> values;
};

void PrintTo(const StoredValuesCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoredValuesTest : public RoundTripTest, public ::testing::WithParamInterface<StoredValuesCase>
{
};

// Each row mixes values that fit the decimals (written at the decimals) with tiny,
// huge, negative, long and boundary values that do not.
TEST_P(StoredValuesTest, StoredDoublesSurviveSaveAndLoad)
{
    const StoredValuesCase &c = GetParam();
    auto *v = dynamic_cast<TVexFloat *>(ds.AddVariable(c.type, QStringLiteral("V"), -1, -1));
    ASSERT_NE(v, nullptr);
    v->SetDecimals(c.decimals);
    for (size_t i = 0; i < c.values.size(); ++i)
        v->SetAsFloat(std::int32_t(i + 1), c.values[i]);
    ASSERT_EQ(v->GetCount(), std::int32_t(c.values.size()));

    SaveAndReload();

    auto *back = dynamic_cast<TVexFloat *>(again.GetVariable(1));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetVarType(), c.type);
    ASSERT_EQ(back->GetCount(), v->GetCount());
    for (std::int32_t i = 1; i <= v->GetCount(); ++i) {
        SCOPED_TRACE(v->GetFileText(i).toStdString());
        EXPECT_FALSE(back->IsMissingOrBlank(i));
        EXPECT_EQ(Bits(back->Values().GetItem(i)), Bits(v->Values().GetItem(i)))
            << back->Values().GetItem(i) << " read back for " << v->Values().GetItem(i);
    }
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , StoredValuesTest,
    ::testing::Values(
        StoredValuesCase{"Linear", vtLinear, 3,
                         {1.5, -2.25, 0.00012, -0.00012, 1e20, -1e20, 1.2345678901234567e-300, 5e-324, DBL_MAX,
                          -DBL_MIN, 123456.78901234567, 0.1 + 0.2, 1.0 / 3, 2.0005, 2.0015, 0.0005, 999999.9995}},
        StoredValuesCase{"LinearNoDecimals", vtLinear, 0, {7, -7, 0.5, 2.5, 1e-7, 4503599627370497.0}},
        StoredValuesCase{"Angles", vtAngles, 3, {45, 0.00012, 359.99999999999994, 1.0 / 3, 123.4565, 360}},
        StoredValuesCase{"Axial", vtAxial, 2, {10.25, 179.995, 1e-9, 90.0 / 7}},
        // Stored as angles (the value times 360 or 3.6): the text is of the
        // user's units and must still scale back to the stored angle.
        StoredValuesCase{"CircProportional", vtCircProport, 3, {0.25, 0.123456789, 1.0 / 3, 0.00012, 0.9999999999}},
        StoredValuesCase{"CircPercentage", vtCircPercent, 3, {25, 12.3456789, 100.0 / 3, 0.00012, 99.99999}},
        StoredValuesCase{"Compass", vtCompass, 3, {22.5, 0.00012, 359.9999, 1.0 / 7}},
        StoredValuesCase{"DayOfYear", vtDayOfYear, 3, {200, 1, 365.5, 200.12345678901234}},
        StoredValuesCase{"WeekOfYear", vtWeekOfYear, 3, {12, 52.75, 1.0 / 3}}),
    [](const auto &row) { return std::string(row.param.name); });

struct SavedTextCase
{
    const char *name;
    TVexVarType type;
    int decimals;
    double value;
    const char *text;
};

void PrintTo(const SavedTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class SavedTextTest : public RoundTripTest, public ::testing::WithParamInterface<SavedTextCase>
{
};

TEST_P(SavedTextTest, TextIsTheDecimalsWhenTheyReadBackElseTheShortestExactOne)
{
    const SavedTextCase &c = GetParam();
    TVexVariable *v = ds.AddVariable(c.type, QStringLiteral("V"), -1, -1);
    v->SetDecimals(c.decimals);
    v->SetAsFloat(1, c.value);
    EXPECT_EQ(v->GetFileText(1), QString::fromLatin1(c.text));
}

// Expected texts: tests/oracle/shortest_float_text.txt (Python's Decimal
// rounding half up for the decimals, repr() for the shortest digits that read
// back, in this program's "1E20" exponent style).
INSTANTIATE_TEST_SUITE_P(
    , SavedTextTest,
    ::testing::Values(
        // Fits the decimals: the text with the variable's decimals.
        SavedTextCase{"FitsDecimals", vtLinear, 3, 1.5, "1.500"},
        SavedTextCase{"FitsNoDecimals", vtLinear, 0, -7, "-7"},
        SavedTextCase{"HugeFits", vtLinear, 3, 1e20, "1E20"},
        SavedTextCase{"ProportionFits", vtCircProport, 3, 0.25, "0.250"},
        SavedTextCase{"TinyIsNotZero", vtLinear, 3, 0.00012, "0.00012"},
        // The double 2.0005 lies below the half, so three decimals give 2.000.
        SavedTextCase{"AtTheDecimalsBoundary", vtLinear, 3, 2.0005, "2.0005"},
        SavedTextCase{"SeventeenDigits", vtLinear, 3, 0.1 + 0.2, "0.30000000000000004"},
        SavedTextCase{"ManyDigits", vtLinear, 1, 123456.78901234567, "123456.78901234567"},
        SavedTextCase{"TinyExponent", vtLinear, 3, -1.2345678901234567e-300, "-1.2345678901234568E-300"},
        SavedTextCase{"LargestDouble", vtLinear, 3, DBL_MAX, "1.7976931348623157E308"},
        SavedTextCase{"ProportionDigits", vtCircProport, 3, 0.123456789, "0.123456789"},
        SavedTextCase{"DayNumberDigits", vtDayOfYear, 3, 200.12345678901234, "200.12345678901235"}),
    [](const auto &row) { return std::string(row.param.name); });

// ---- Texts ---------------------------------------------------------------------

struct LabelTextCase
{
    const char *name;
    QString text;
    // The title read back, when not the text: the first line cannot hold a line end.
    std::optional<QString> title = std::nullopt;
};

void PrintTo(const LabelTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class LabelTextTest : public RoundTripTest, public ::testing::WithParamInterface<LabelTextCase>
{
};

// Each text goes in everywhere the file keeps a text: a label value, a
// subgroup label, a variable name and the title. What the data set stored
// (entry makes tabs and line ends of names and labels blanks) is what comes
// back.
TEST_P(LabelTextTest, TextsWithControlCharactersSurviveSaveAndLoad)
{
    const LabelTextCase &c = GetParam();
    ds.SetTitle(c.text);
    TVexVariable *label = ds.AddVariable(vtLabel, c.text, -1, -1);
    label->SetAsString(1, c.text);
    label->SetAsString(2, QStringLiteral("plain"));
    TVexVariable *group = ds.AddVariable(vtSubgroup, QStringLiteral("G"), -1, -1);
    group->SetAsString(1, QStringLiteral("first"));
    group->SetAsString(2, c.text);
    ds.AddVariable(vtAngles, c.text, -1, -1)->SetAsFloat(1, 10);
    ds.GetVariable(3)->SetAsFloat(2, 20);

    SaveAndReload();

    ASSERT_EQ(again.GetVariableCount(), 3);
    EXPECT_EQ(again.GetTitle(), c.title.value_or(c.text));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(again.GetVarName(i), ds.GetVarName(i)) << i;
    EXPECT_EQ(again.GetVariable(1)->GetAsString(1), label->GetAsString(1));
    EXPECT_EQ(again.GetVariable(1)->GetAsString(2), QStringLiteral("plain"));
    EXPECT_EQ(dynamic_cast<TVexGroup *>(again.GetVariable(2))->Labels(), dynamic_cast<TVexGroup *>(group)->Labels());
    EXPECT_EQ(again.GetVariable(2)->GetAsString(2), group->GetAsString(2));
    EXPECT_EQ(again.GetVariable(3)->GetAsFloat(2), 20);
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join('|').toStdString();
}

QString WithChar(const char *Before, char16_t Code, const char *After)
{
    return QString::fromUtf8(Before) + QChar(Code) + QString::fromUtf8(After);
}

INSTANTIATE_TEST_SUITE_P(
    , LabelTextTest,
    ::testing::Values(LabelTextCase{"Nul", WithChar("a", 0x00, "b")},
                      LabelTextCase{"StartOfHeading", WithChar("a", 0x01, "b")},
                      LabelTextCase{"Escape", WithChar("a", 0x1B, "[0m")},
                      LabelTextCase{"UnitSeparator", WithChar("x", 0x1F, "y")},
                      LabelTextCase{"VerticalTab", WithChar("line", 0x0B, "next")},
                      LabelTextCase{"Delete", WithChar("a", 0x7F, "b")},
                      LabelTextCase{"Tab", WithChar("a", u'\t', "b")},
                      LabelTextCase{"LineEnds", QStringLiteral("one\r\ntwo\nthree"), QStringLiteral("one  two three")},
                      LabelTextCase{"Windows1252WithControl", WithChar("Gr\u00fc", 0x02, "\u00dfe")},
                      LabelTextCase{"Utf8WithControl", WithChar("\u03b1", 0x03, "\u03b2")},
                      LabelTextCase{"Empty", QString()}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(RoundTripTest, UnnamedVariablesStayUnnamed)
{
    AddLinear("Len", {1, 2});
    AddAngles("", {10, 20});
    ds.GetVariable(2)->SetName(QString());
    TVexVariable *label = ds.AddVariable(vtLabel, QString(), -1, -1);
    label->SetAsString(1, QStringLiteral("x"));
    label->SetAsString(2, QStringLiteral("y"));
    ds.GetVariable(3)->SetName(QString());
    ASSERT_EQ(Names(), QStringList({"Len", "", ""}));

    EXPECT_TRUE(SaveAndReload().contains("\"Len\"\t\"\"\t\"\"\r\n\"Linear\"\t\"Angles\"\t\"Label\"\r\n"));

    ASSERT_EQ(again.GetVariableCount(), 3);
    EXPECT_EQ(again.GetVarName(1), "Len");
    EXPECT_EQ(again.GetVarName(2), "");
    EXPECT_EQ(again.GetVarName(3), "");
    EXPECT_EQ(again.GetVariable(2)->GetVarType(), vtAngles);
}

// ---- A save without room ---------------------------------------------------------

// A file-size limit well above what the writer keeps in memory, and well
// below the new content: the write itself fails, not the final flush.
TEST_F(RoundTripTest, SaveThatRunsOutOfRoomNamesTheFileAndKeepsTheOldOne)
{
    const QByteArray oldContent = "*VEX2 1 1 old\r\n\"Old\"\r\n\"Linear\"\r\n7.000\r\n";
    const QString target = folder.writeFile(QStringLiteral("data.vex"), oldContent);
    TVexVariable *v = AddLinear("A", {});
    for (std::int32_t i = 1; i <= 40000; ++i)
        v->SetAsFloat(i, i + 0.25);
    constexpr long long Limit = 64 * 1024;

    TChildLimits limits;
    limits.FileSizeBytes = Limit;
    const QString outcome = RunInChild(limits, [&] {
        try {
            ds.WriteFile(target, 2);
        } catch (const EFOpenError &e) {
            return QStringLiteral("%1 %2|%3").arg(QLatin1String(e.className())).arg(e.code()).arg(e.message());
        } catch (const EVexError &e) {
            return QStringLiteral("%1|%2").arg(QLatin1String(e.className()), e.message());
        }
        return QStringLiteral("written");
    });

    // strerror(EFBIG) == "File too large" (glibc)
    EXPECT_EQ(outcome.toStdString(),
              QStringLiteral("EFCreateError %1|Cannot create file \"%2\". File too large").arg(EFBIG).arg(target).toStdString());
    EXPECT_EQ(TTempFolder::readFile(target), oldContent);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"data.vex"}));
}

} // namespace
