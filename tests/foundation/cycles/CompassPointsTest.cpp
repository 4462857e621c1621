/*
 * Checks the mapping between angles, the sixteen compass points and their abbreviations. Points
 * count clockwise from 1 at north in steps of 22.5 degrees, while a second, alphabetical list has
 * its own index with an empty entry 0. A TVexCompassObj takes its abbreviations from the
 * application settings when it is constructed, so the tests install scoped settings first. The
 * last test follows an edit from SetAbbrevs through the store to a new object and the global one.
 */
#include "settings/AppSettings.h"
#include "cycles/CompassPoints.h"
#include "base/MissingMarkers.h"
#include "ScopedAppSettings.h"

#include <gtest/gtest.h>

namespace {

const QString Section = QStringLiteral("VexPreferences");

TEST(CompassPoints, AngleToPointAndBack)
{
    // Each point covers 11.25 degrees to either side of its own angle. Point 10 lies at 202.5 and
    // so begins at 191.25; north begins at 348.75, which leaves 348.74 to point 16.
    struct Case
    {
        double angle;
        int point;
    };
    // A boundary angle (11.25 = half of 22.5) goes to the clockwise point.
    for (const Case &c : {Case{0, 1}, Case{11.24, 1}, Case{11.25, 2}, Case{348.75, 1}, Case{359.9, 1}, Case{360, 1},
                          Case{90, 5}, Case{191.25, 10}, Case{337.5, 16}, Case{348.74, 16}}) {
        EXPECT_EQ(AngleToCompassDir(c.angle), c.point) << c.angle;
    }
    // (16 - 1) * 22.5 = 337.5.
    EXPECT_EQ(CompassDirToAngle(16), 337.5);
    EXPECT_EQ(CompassDirToAngle(1), 0);
    for (int bad : {0, 17, -1}) {
        try {
            CompassDirToAngle(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("An attempt was made to convert an invalid compass direction number "
                                                  "(%1) to an angle. The number should be between 1 and 16")
                                       .arg(bad));
        }
    }
    // 100 lies below 101.25, the border between 90 and 112.5. 359 snaps across the top to 0, not
    // to 360.
    EXPECT_EQ(SnapToCompassPoint(100), 90);
    EXPECT_EQ(SnapToCompassPoint(359), 0);
    EXPECT_TRUE(TVexCompassObj::IsCardinal(9));
    EXPECT_FALSE(TVexCompassObj::IsCardinal(2));
}

TEST(CompassPoints, DefaultsSortedListAndMatching)
{
    // Must come before obj, whose constructor reads the settings.
    TScopedAppSettings settings;
    TVexCompassObj obj;
    EXPECT_EQ(obj.GetCount(), 16);
    EXPECT_EQ(obj.SortedAbbrevs, (QStringList{"", "E", "ENE", "ESE", "N", "NE", "NNE", "NNW", "NW", "S", "SE", "SSE",
                                              "SSW", "SW", "W", "WNW", "WSW"}));
    // North is point 1, but "N" stands at index 4 of the sorted list.
    EXPECT_EQ(obj.AngleToSortedIndex(0), 4);
    EXPECT_EQ(obj.SortedIndexToAngle(4), 0);
    EXPECT_EQ(obj.SortedIndexToAngle(0), MissingValue);
    // Starts at 1 because the empty entry 0 has no angle and gives MissingValue.
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(obj.AngleToSortedIndex(obj.SortedIndexToAngle(i)), i);
    EXPECT_EQ(obj.AbbrevToAngle(QStringLiteral("sw")), 225);
    // An unknown abbreviation gives a marker here, whereas CompassStrToCompass raises an error for
    // the same text.
    EXPECT_EQ(obj.AbbrevToAngle(QStringLiteral("xx")), MissingValue);
    EXPECT_EQ(obj.CompassStrToCompass(QStringLiteral("Ese")), 6);
    try {
        obj.CompassStrToCompass(QStringLiteral("xx"));
        ADD_FAILURE();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid compass direction string (xx) passed to CompassStrToCompass"));
    }
    // SSW lies at 202.5 and covers 191.25 up to 213.75.
    EXPECT_EQ(obj.AngleToAbbrev(200), QStringLiteral("SSW"));
    EXPECT_EQ(obj.GetName(4), QStringLiteral("East-northeast"));
    EXPECT_EQ(obj.GetAbbrevAt(16), QStringLiteral("NNW"));
    EXPECT_THROW(obj.GetAbbrev(17), ERangeError);

    BuildCompassComboList(); // no CompassObj installed: the defaults
    EXPECT_EQ(CompassComboList(), QStringLiteral("\tE\tENE\tESE\tN\tNE\tNNE\tNNW\tNW\tS\tSE\tSSE\tSSW\tSW\tW\tWNW\tWSW"));
}

TEST(CompassPoints, StoredAbbreviations)
{
    TScopedAppSettings settings;
    TDRVIniFile &store = settings.store();
    // Seventeen entries, localized: used, entry 0 emptied.
    store.WriteString(Section, CompassAbbrevKey,
                      QStringLiteral("x,N,NNO,NO,ONO,O,OSO,SO,SSO,S,SSW,SW,WSW,W,WNW,NW,NNW"));
    {
        TVexCompassObj obj;
        EXPECT_EQ(obj.Abbrevs[0], QString());
        EXPECT_EQ(obj.GetAbbrev(5), QStringLiteral("O"));
        // "OSO" is entry 6 of the stored list: (6 - 1) * 22.5 = 112.5, matched without regard to
        // case.
        EXPECT_EQ(obj.AbbrevToAngle(QStringLiteral("oso")), 112.5);
        EXPECT_EQ(obj.SortedAbbrevs.size(), 17);
    }
    // Two equal entries, too few entries, or nothing: the defaults, silently.
    for (const char *bad : {",N,NNE,NE,ENE,E,ESE,SE,SSE,S,SSW,SW,WSW,W,WNW,NW,N", ",N,NNE", ""}) {
        store.WriteString(Section, CompassAbbrevKey, QString::fromLatin1(bad));
        // A new object is built for every text, since the stored list is read in the constructor.
        EXPECT_EQ(TVexCompassObj().Abbrevs, DefaultCompassAbbrevs) << bad;
    }
}

// Edits that would break the index mapping (an empty or a repeated
// abbreviation) are refused with a message naming the points, and the compass
// keeps its abbreviations; an accepted edit rebuilds the sorted list and is
// what the next start reads.
TEST(CompassPoints, SetAbbrevsRefusesEmptyOrDuplicateAbbreviations)
{
    TScopedAppSettings settings;
    TVexCompassObj obj;
    QStringList edit = DefaultCompassAbbrevs;
    // Clashes with "N" at entry 1 because the comparison ignores case.
    edit[2] = QStringLiteral("n");
    try {
        obj.SetAbbrevs(edit);
        ADD_FAILURE();
    } catch (const ECompassAbbrevError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The abbreviation 'n' is given to both North and North-northeast; "
                                              "each compass point needs its own abbreviation"));
    }
    edit = DefaultCompassAbbrevs;
    // A lone blank counts as empty; entry 7 is Southeast.
    edit[7] = QStringLiteral(" ");
    try {
        obj.SetAbbrevs(edit);
        ADD_FAILURE();
    } catch (const ECompassAbbrevError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The abbreviation for Southeast must not be empty"));
    }
    EXPECT_THROW(obj.SetAbbrevs(QStringList{"N", "S"}), ECompassAbbrevError);
    // None of the three refused edits has changed the object, not even in part.
    EXPECT_EQ(obj.Abbrevs, DefaultCompassAbbrevs);
    EXPECT_EQ(obj.SortedAbbrevs.size(), 17);

    // An accepted edit, given without entry 0; entry 0 of a full list is emptied.
    QStringList full = DefaultCompassAbbrevs;
    full[0] = QStringLiteral("Abbreviation");
    obj.SetAbbrevs(full);
    EXPECT_EQ(obj.Abbrevs, DefaultCompassAbbrevs);
    EXPECT_EQ(obj.SortedAbbrevs.first(), QString());
    // Leaves out entry 0, so sixteen items are passed; SetAbbrevs puts the empty entry back in
    // front.
    QStringList german = DefaultCompassAbbrevs.mid(1);
    // Replaces the letter wherever it occurs, so "NE" becomes "NO" and "ESE" becomes "OSO".
    german.replaceInStrings(QStringLiteral("E"), QStringLiteral("O"));
    obj.SetAbbrevs(german);
    EXPECT_EQ(obj.Abbrevs[0], QString());
    EXPECT_EQ(obj.GetAbbrev(3), QStringLiteral("NO"));
    EXPECT_EQ(obj.SortedAbbrevs, (QStringList{"", "N", "NNO", "NNW", "NO", "NW", "O", "ONO", "OSO", "S", "SO", "SSO",
                                              "SSW", "SW", "W", "WNW", "WSW"}));
    // Index 6 is now "O", which still means east: the angle follows the point, not the spelling.
    EXPECT_EQ(obj.SortedIndexToAngle(6), 90);
    obj.SaveToIni();
    // The leading comma is the empty entry 0, so the text splits into seventeen entries again.
    EXPECT_EQ(settings.store().ReadString(Section, CompassAbbrevKey, QString()),
              QStringLiteral(",N,NNO,NO,ONO,O,OSO,SO,SSO,S,SSW,SW,WSW,W,WNW,NW,NNW"));
    EXPECT_EQ(TVexCompassObj().Abbrevs, obj.Abbrevs);

    // Installs the global object, which picks up the saved abbreviations while the scoped settings
    // are still in place.
    CreateCompassObj();
    BuildCompassComboList();
    EXPECT_TRUE(CompassComboList().startsWith(QStringLiteral("\tN\tNNO\t")));
    EXPECT_EQ(CurrentCompassAbbrevs(), obj.Abbrevs);
    FreeCompassObj();
    // Without a global object the defaults apply, even though the store still holds the edited
    // list.
    EXPECT_EQ(CurrentCompassAbbrevs(), DefaultCompassAbbrevs);
}

} // namespace
