#include "resultsio/WorksheetNames.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

void ExpectValidAndUnique(const QStringList &names)
{
    QSet<QString> seen;
    for (const QString &name : names) {
        EXPECT_TRUE(WorksheetNames::IsValid(name)) << name.toStdString();
        EXPECT_FALSE(seen.contains(name.toLower())) << "repeated: " << name.toStdString();
        seen.insert(name.toLower());
    }
}

} // namespace

// Names Excel takes whatever the captions: no refused characters, at most 31
// characters with the number kept whole, no two alike ignoring case.
TEST(WorksheetNamesTest, NamesAreValidUniqueAndKeepTheirNumber)
{
    const QString forty = QStringLiteral("Statistics - Wind directions 1998-2005 ");
    ASSERT_EQ(forty.size(), 39);
    const struct
    {
        const char *name;
        QStringList captions;
        bool numbered;
        QStringList expected;
    } cases[] = {
        {"short captions", {"Statistics", "F test - A"}, true, {"Statistics1", "F test - A2"}},
        {"refused characters", {"a[b]c:d*e?f/g\\h"}, true, {"a_b_c_d_e_f_g_h1"}},
        {"characters the workbook's XML cannot carry",
         {QStringLiteral("a\tb\x01" "c\uFFFEd") + QChar(0xFFFF)},
         false,
         {"a_b_c_d_"}},
        {"long caption cut so the number fits",
         {forty + "x"},
         true,
         {QStringLiteral("Statistics - Wind directions 11")}},
        {"apostrophes at the ends", {"'quoted'"}, false, {"_quoted_"}},
        {"empty caption", {"", ""}, true, {"Sheet1", "Sheet2"}},
        {"empty caption alone", {""}, false, {"Sheet"}},
        {"same caption and number twice", {"A1", "A", "a1"}, false, {"A1", "A", "a1~2"}},
        {"numbered names that meet",
         {"A1", "B", "B", "B", "B", "B", "B", "B", "B", "B", "a"},
         true,
         {"A11", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "a~211"}},
        {"active page alone keeps its caption", {"Statistics - Wind"}, false, {"Statistics - Wind"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList names = WorksheetNames::Make(c.captions, c.numbered);
        EXPECT_EQ(names, c.expected);
        ExpectValidAndUnique(names);
    }
}

TEST(WorksheetNamesTest, FortyCharacterCaptionsGiveDistinctValidNames)
{
    // Captions of 35 and 36 characters that agree in their first 31.
    QStringList captions;
    for (int i = 0; i < 12; ++i)
        captions << QStringLiteral("Circular-linear correlation - %1").arg(i % 2 ? "speed" : "height");
    const QStringList names = WorksheetNames::Make(captions, true);
    ExpectValidAndUnique(names);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i].size(), WorksheetNames::MaxLength);
        EXPECT_TRUE(names[i].endsWith(QString::number(i + 1)));
    }
}

TEST(WorksheetNamesTest, CutNeverSplitsASurrogatePair)
{
    // 29 letters, then a character outside the basic plane (two UTF-16 units).
    const QString caption = QString(29, QLatin1Char('x')) + QString::fromUcs4(U"\U0001D4D0") + QStringLiteral("yz");
    const QStringList names = WorksheetNames::Make({caption}, true);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0], QString(29, QLatin1Char('x')) + QStringLiteral("1"));
    EXPECT_TRUE(WorksheetNames::IsValid(names[0]));
}
