#include "chart/LegendNameFit.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Seven pixels a character (the ellipsis too): widths that the cases below
// can be worked by hand; 17 characters fit in 119 pixels.
int SevenPerCharacter(const QString &Text) { return 7 * int(Text.size()); }

const QString North = QStringLiteral("Nesting colony on the north shore");
const QString Cliffs = QStringLiteral("Nesting colony on the north cliffs");
const QString Island = QStringLiteral("Nesting colony on the north island");

} // namespace

TEST(LegendNameFit, ShortenedNamesThatDifferStayApart)
{
    struct TCase
    {
        const char *Name;
        QStringList Names;
        int Characters;
        QStringList Expected;
    };
    // Every expected text is worked by hand at seven pixels a character.
    const TCase cases[] = {
        // Alike in their first 28 characters: each keeps its last word.
        {"long common beginning", {North, Cliffs, Island}, 17,
         {"Nesting col\u2026shore", "Nesting co\u2026cliffs", "Nesting co\u2026island"}},
        // Narrower, little or nothing of the beginning before the last word.
        {"common beginning, narrow", {North, Cliffs, Island}, 7, {"N\u2026shore", "\u2026cliffs", "\u2026island"}},
        // Apart in their first word: cut at the end, as they read best.
        {"long common end", {"North shore nesting colony", "South shore nesting colony"}, 12,
         {"North shore\u2026", "South shore\u2026"}},
        // Apart only in the middle, and the differing end too long to keep:
        // the words where they differ, between ellipses.
        {"differ in the middle",
         {"Colony on the north shore of the lake", "Colony on the south shore of the lake"}, 12,
         {"\u2026north shor\u2026", "\u2026south shor\u2026"}},
        {"differ in the middle, wider",
         {"Colony on the north shore of the lake", "Colony on the south shore of the lake"}, 17,
         {"\u2026north shore of\u2026", "\u2026south shore of\u2026"}},
        // Where the end keeps the word that differs, the cut is at the end.
        {"differ within the kept beginning",
         {"Colony on the north shore of the lake", "Colony on the south shore of the lake"}, 20,
         {"Colony on the north\u2026", "Colony on the south\u2026"}},
        // One name the beginning of another.
        {"one name begins another", {North, North + QStringLiteral(" east")}, 17,
         {"Nesting col\u2026shore", "Nesting colo\u2026east"}},
        {"names already short", {"North", "South", ""}, 17, {"North", "South", ""}},
        {"one name", {North}, 17, {"Nesting colony o\u2026"}},
        // Equal names cannot be told apart; they stay equal.
        {"identical names", {North, North}, 17, {"Nesting colony o\u2026", "Nesting colony o\u2026"}},
        {"no room but the ellipsis", {North, Cliffs}, 1, {"\u2026", "\u2026"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const int width = 7 * c.Characters;
        const QStringList got = ElideNamesApart(c.Names, width, SevenPerCharacter);
        EXPECT_EQ(got, c.Expected) << got.join(QLatin1Char('|')).toStdString();
        // With room for the ellipsis alone no name can stay apart.
        if (c.Characters < 2)
            continue;
        for (const QString &text : got)
            EXPECT_LE(SevenPerCharacter(text), width) << text.toStdString();
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), QSet<QString>(c.Names.begin(), c.Names.end()).size());
    }
}

TEST(LegendNameFit, EndElisionKeepsTheBeginning)
{
    // Worked by hand at seven pixels a character.
    EXPECT_EQ(ElideEnd(North, 7 * 17, SevenPerCharacter), QStringLiteral("Nesting colony o\u2026"));
    EXPECT_EQ(ElideEnd(North, 7 * 33, SevenPerCharacter), North);
    // A blank before the cut is dropped: "Nesting " becomes "Nesting…".
    EXPECT_EQ(ElideEnd(North, 7 * 9, SevenPerCharacter), QStringLiteral("Nesting\u2026"));
}

// A name that holds another's words with one more among them: a cut keeping
// only words both hold would read as either name (or as every name), so the
// cut keeps words that only its own name holds.
TEST(LegendNameFit, AShortenedNameNeverReadsAsAnothers)
{
    struct TCase
    {
        const char *Name;
        QStringList Names;
        int Characters;
        QStringList Expected;
    };
    const QString upper = QStringLiteral("Nesting colony on the upper shore of the lake");
    const QString southwestUpper = QStringLiteral("Nesting colony on the southwest upper shore of the lake");
    const QString southwest = QStringLiteral("Nesting colony on the southwest shore of the lake");
    // Every expected text is worked by hand at seven pixels a character:
    // "upper shore of" stands in both of the first two names, "the upper"
    // only in the first; "shore of the l" in all three, "southwest shor" only
    // in the third.
    const TCase cases[] = {
        {"one word more", {upper, southwestUpper}, 16, {"\u2026the upper shor\u2026", "\u2026southwest uppe\u2026"}},
        {"one word more, a third name",
         {upper, southwestUpper, southwest},
         16,
         {"\u2026the upper shor\u2026", "\u2026southwest uppe\u2026", "\u2026southwest shor\u2026"}},
        // "of the island" stands in every name, "1 of" only in the first.
        {"a number beside a longer one",
         {"Nesting colony 1 of the island", "Nesting colony 1 west of the island", "Nesting colony 12 of the island"},
         15,
         {"\u20261 of the isla\u2026", "\u2026west of the i\u2026", "\u202612 of the isl\u2026"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const int width = 7 * c.Characters;
        const QStringList got = ElideNamesApart(c.Names, width, SevenPerCharacter);
        EXPECT_EQ(got, c.Expected) << got.join(QLatin1Char('|')).toStdString();
        for (const QString &text : got)
            EXPECT_LE(SevenPerCharacter(text), width) << text.toStdString();
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()).size(), c.Names.size());
    }
}
