/*
 * Converts between angles, compass point numbers and the user's abbreviations for them. An angle
 * becomes a point number first, and the number then indexes the abbreviation and name lists. One
 * shared object holds the abbreviations twice, in point order and sorted, and both lists must
 * change together. The drop-down text is a separate cached string that follows neither by itself,
 * so BuildCompassComboList has to run after the object is created or its abbreviations change.
 */
#include "cycles/CompassPoints.h"

#include "settings/AppSettings.h"
#include "text/CommaText.h"
#include "base/MissingMarkers.h"
#include "values/NumberRoutines.h"

#include <algorithm>
#include <memory>

namespace {

constexpr double PointWidth = 22.5;
// Moves an angle on a boundary (within rounding error) to the clockwise point.
constexpr double BoundaryNudge = 0.00001;

std::unique_ptr<TVexCompassObj> g_compassObj;
QString g_compassComboList;

// Upper case of ASCII letters only, as the abbreviations are matched.
QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

// Locale collation ignoring case, as the sorted list compares.
int CompareIgnoringCase(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a.toUpper(), b.toUpper());
}

// The sorted copy: ordered by the locale ignoring case, entries that compare
// equal kept once.
QStringList SortedCopy(const QStringList &list)
{
    // Sorting brings equal entries together, which std::unique needs. A result shorter than the
    // input therefore means duplicates, and LoadFromIni and SetAbbrevs test for exactly that.
    QStringList sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return CompareIgnoringCase(a, b) < 0; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const QString &a, const QString &b) { return CompareIgnoringCase(a, b) == 0; }),
                 sorted.end());
    return sorted;
}

[[noreturn]] void ThrowListIndex(int index)
{
    throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

const QStringList DefaultCompassAbbrevs = {QString(),          QStringLiteral("N"),   QStringLiteral("NNE"),
                                           QStringLiteral("NE"),  QStringLiteral("ENE"), QStringLiteral("E"),
                                           QStringLiteral("ESE"), QStringLiteral("SE"),  QStringLiteral("SSE"),
                                           QStringLiteral("S"),   QStringLiteral("SSW"), QStringLiteral("SW"),
                                           QStringLiteral("WSW"), QStringLiteral("W"),   QStringLiteral("WNW"),
                                           QStringLiteral("NW"),  QStringLiteral("NNW")};

const QStringList CompassNames = {QString(),
                                  QStringLiteral("North"),
                                  QStringLiteral("North-northeast"),
                                  QStringLiteral("Northeast"),
                                  QStringLiteral("East-northeast"),
                                  QStringLiteral("East"),
                                  QStringLiteral("East-southeast"),
                                  QStringLiteral("Southeast"),
                                  QStringLiteral("South-southeast"),
                                  QStringLiteral("South"),
                                  QStringLiteral("South-southwest"),
                                  QStringLiteral("Southwest"),
                                  QStringLiteral("West-southwest"),
                                  QStringLiteral("West"),
                                  QStringLiteral("West-northwest"),
                                  QStringLiteral("Northwest"),
                                  QStringLiteral("North-northwest")};

int AngleToCompassDir(double Angle)
{
    // 11.25 / 22.5 is 0.5, which the nudge lifts to 0.50001, so it rounds to 1 and gives point 2.
    const int k = RoundHalfAway(Angle / PointWidth + BoundaryNudge);
    // The double modulo also brings negative steps into range: 360 gives 16 and so point 1, and
    // -22.5 gives -1 and so point 16.
    return ((k % CompassPointCount) + CompassPointCount) % CompassPointCount + 1;
}

double CompassDirToAngle(int Point)
{
    // Point 0, the "no match" value used below, is refused too, so callers test for it first.
    if (Point < 1 || Point > CompassPointCount)
        throw EConvertError(QStringLiteral("An attempt was made to convert an invalid compass direction number "
                                           "(%1) to an angle. The number should be between 1 and 16")
                                .arg(Point));
    return (Point - 1) * PointWidth;
}

double SnapToCompassPoint(double Angle)
{
    return CompassDirToAngle(AngleToCompassDir(Angle));
}

TVexCompassObj::TVexCompassObj()
{
    // Needed first because LoadFromIni returns without touching the lists when there is no
    // settings store.
    SetDefaults();
    LoadFromIni();
}

void TVexCompassObj::SetDefaults()
{
    Abbrevs = DefaultCompassAbbrevs;
    Names = CompassNames;
    SortedAbbrevs = SortedCopy(Abbrevs);
}

void TVexCompassObj::LoadFromIni()
{
    const TDRVIniFile *store = AppSettings();
    if (!store)
        return;
    const QString text = store->ReadString(SettingsNames::PreferencesSection, CompassAbbrevKey, QString());
    QStringList list = CommaTextToList(text);
    if (text.isEmpty() || list.size() != CompassPointCount + 1) {
        SetDefaults();
        return;
    }
    // Entry 0 must be empty whatever was stored, as it stands for "no direction" and sorts to the
    // front.
    list[0].clear();
    const QStringList sorted = SortedCopy(list);
    // A blank entry among the 16 points also shortens the list, because it merges with entry 0.
    if (sorted.size() != CompassPointCount + 1) {
        SetDefaults();
        return;
    }
    // Assigned only after both checks, so the two lists always come from the same input.
    Abbrevs = list;
    SortedAbbrevs = sorted;
}

void TVexCompassObj::SaveToIni() const
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(SettingsNames::PreferencesSection, CompassAbbrevKey, ListToCommaText(Abbrevs));
}

// Works on a copy and assigns the members last, so a throw leaves the object as it was. Saving and
// rebuilding the drop-down text are left to the caller.
void TVexCompassObj::SetAbbrevs(const QStringList &List)
{
    QStringList list = List;
    if (list.size() == CompassPointCount)
        list.prepend(QString());
    if (list.size() != CompassPointCount + 1)
        throw ECompassAbbrevError(
            QStringLiteral("The compass needs 16 abbreviations (%1 were given)").arg(List.size()));
    list[0].clear();
    for (int p = 1; p <= CompassPointCount; ++p) {
        // Trimming serves only this test; surrounding spaces are kept in the stored abbreviation.
        if (list[p].trimmed().isEmpty())
            throw ECompassAbbrevError(
                QStringLiteral("The abbreviation for %1 must not be empty").arg(CompassNames[p]));
        // Comparing with earlier points only covers each pair once and lets the message name the
        // earlier point first.
        for (int q = 1; q < p; ++q) {
            if (list[p].compare(list[q], Qt::CaseInsensitive) == 0)
                throw ECompassAbbrevError(
                    QStringLiteral("The abbreviation '%1' is given to both %2 and %3; each compass point needs "
                                   "its own abbreviation")
                        .arg(list[p], CompassNames[q], CompassNames[p]));
        }
    }
    const QStringList sorted = SortedCopy(list);
    // Equal ignoring case above implies equal in the locale's collation only for
    // ordinary letters; refuse anything the sorted list would still merge.
    if (sorted.size() != CompassPointCount + 1)
        throw ECompassAbbrevError(QStringLiteral("Each compass point needs its own abbreviation"));
    Abbrevs = list;
    SortedAbbrevs = sorted;
}

bool TVexCompassObj::IsCardinal(int Point)
{
    // North, East, South and West lie four points (90 degrees) apart.
    return Point == 1 || Point == 5 || Point == 9 || Point == 13;
}

QString TVexCompassObj::GetAbbrev(int Point) const
{
    // 0 is allowed and gives the empty entry.
    if (Point < 0 || Point >= Abbrevs.size())
        ThrowListIndex(Point);
    return Abbrevs[Point];
}

QString TVexCompassObj::AngleToAbbrev(double Angle) const
{
    return GetAbbrev(AngleToCompassDir(Angle));
}

QString TVexCompassObj::GetName(int Point) const
{
    if (Point < 0 || Point >= Names.size())
        ThrowListIndex(Point);
    return Names[Point];
}

QString TVexCompassObj::GetSortedAbbrev(int Index) const
{
    if (Index < 0 || Index >= SortedAbbrevs.size())
        ThrowListIndex(Index);
    return SortedAbbrevs[Index];
}

double TVexCompassObj::SortedIndexToAngle(int Index) const
{
    if (Index < 0 || Index >= SortedAbbrevs.size())
        ThrowListIndex(Index);
    // Looks the text up again in point order. With the default list, an index holding "E" finds
    // point 5 and gives 90.
    const QString &entry = SortedAbbrevs[Index];
    int point = 0;
    for (int p = 0; p < Abbrevs.size(); ++p) {
        if (Abbrevs[p] == entry)
            point = p;
    }
    return point == 0 ? MissingValue : CompassDirToAngle(point);
}

int TVexCompassObj::AngleToSortedIndex(double Angle) const
{
    // The angle is snapped on the way: 100 becomes "E", whose index SortedIndexToAngle turns back
    // into 90.
    const QString abbrev = AngleToAbbrev(Angle);
    int index = 0;
    for (int i = 0; i < SortedAbbrevs.size(); ++i) {
        if (SortedAbbrevs[i] == abbrev)
            index = i;
    }
    return index;
}

int MatchCompassAbbrev(const QStringList &Abbrevs, const QString &Text)
{
    const QString upper = AsciiUpper(Text);
    int point = 0;
    // Runs on after a match, so a later one replaces it. A list accepted by SetAbbrevs has at most
    // one match, as its test for duplicates ignores case more widely.
    for (int p = 1; p < Abbrevs.size(); ++p) {
        if (AsciiUpper(Abbrevs[p]) == upper)
            point = p;
    }
    return point;
}

double TVexCompassObj::AbbrevToAngle(const QString &Text) const
{
    const int point = MatchCompassAbbrev(Abbrevs, Text);
    // 0 must be caught here, since CompassDirToAngle would throw for it.
    return point == 0 ? MissingValue : CompassDirToAngle(point);
}

int TVexCompassObj::CompassStrToCompass(const QString &Text) const
{
    const int point = MatchCompassAbbrev(Abbrevs, Text);
    if (point == 0)
        throw EConvertError(
            QStringLiteral("Invalid compass direction string (%1) passed to CompassStrToCompass").arg(Text));
    return point;
}

const QString &CompassComboList()
{
    // Empty until BuildCompassComboList has run, and again after FreeCompassObj.
    return g_compassComboList;
}

void BuildCompassComboList()
{
    // A snapshot of the current lists; the defaults serve when no object exists.
    const QStringList sorted = CompassObj() ? CompassObj()->SortedAbbrevs : SortedCopy(DefaultCompassAbbrevs);
    g_compassComboList = sorted.join(QLatin1Char('\t'));
}

TVexCompassObj *CompassObj()
{
    return g_compassObj.get();
}

TVexCompassObj *CreateCompassObj()
{
    // Replaces and destroys an earlier instance, so pointers obtained before this call become
    // invalid.
    g_compassObj = std::make_unique<TVexCompassObj>();
    return g_compassObj.get();
}

void FreeCompassObj()
{
    g_compassObj.reset();
    g_compassComboList.clear();
}

const QStringList &CurrentCompassAbbrevs()
{
    // The reference points into the object when there is one, so it must not be kept past
    // FreeCompassObj or a new CreateCompassObj.
    return g_compassObj ? g_compassObj->Abbrevs : DefaultCompassAbbrevs;
}
