#pragma once

#include "base/VexExceptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Compass directions as a circular unit: 16 points of 22.5 degrees, numbered 1
// (North) to 16 (North-northwest) clockwise; point p is centred at (p - 1) 22.5
// degrees.

inline constexpr int CompassPointCount = 16;
// Section "VexPreferences", value "CompassAbbrev": the 17 abbreviations (entry 0
// empty) as comma text.
inline const QString CompassAbbrevKey = QStringLiteral("CompassAbbrev");

// Points 1..16 (index 0 empty).
extern const QStringList DefaultCompassAbbrevs;
extern const QStringList CompassNames;

// An abbreviation list the compass cannot use (empty or duplicate entries).
VEX_DECLARE_EXCEPTION(ECompassAbbrevError, EVexError);

// The point 1..16 of an angle in 0..360: an angle on a boundary (within
// rounding error) goes to the clockwise point; 360 gives 1.
int AngleToCompassDir(double Angle);
// (Point - 1) * 22.5 for 1..16; otherwise EConvertError.
double CompassDirToAngle(int Point);
// The angle of the point nearest to Angle.
double SnapToCompassPoint(double Angle);

class TVexCompassObj
{
public:
    // Sets the defaults, then loads from the settings store.
    TVexCompassObj();

    void SetDefaults();
    // Reads "CompassAbbrev" from AppSettings; a stored list that is empty, does
    // not hold 17 entries or holds duplicates gives the defaults, silently.
    void LoadFromIni();
    void SaveToIni() const;
    // The preferences dialog's edit: List holds the abbreviations of points
    // 1..16, with or without the empty entry 0 in front. Raises
    // ECompassAbbrevError, and keeps the current abbreviations, when one is
    // empty or two are equal ignoring case (which would break the mapping
    // between the sorted and the numbered list, and be dropped at the next
    // start); otherwise takes them and rebuilds the sorted list.
    void SetAbbrevs(const QStringList &List);

    int GetCount() const { return int(Abbrevs.size()) - 1; }
    static bool IsCardinal(int Point);
    // Entries of the lists; an index outside them raises ERangeError.
    QString GetAbbrev(int Point) const;
    QString GetAbbrevAt(std::uint8_t Point) const { return GetAbbrev(Point); }
    QString AngleToAbbrev(double Angle) const;
    QString GetName(int Point) const;
    QString GetSortedAbbrev(int Index) const;
    // The angle of the point whose abbreviation is the sorted entry Index;
    // MissingValue for the empty entry 0.
    double SortedIndexToAngle(int Index) const;
    // The position in SortedAbbrevs of the angle's abbreviation (0 when absent).
    int AngleToSortedIndex(double Angle) const;
    // The angle of the point whose abbreviation equals Text ignoring case;
    // MissingValue when none does.
    double AbbrevToAngle(const QString &Text) const;
    // The point whose abbreviation equals Text ignoring case; otherwise
    // EConvertError "Invalid compass direction string (%s) passed to
    // CompassStrToCompass".
    int CompassStrToCompass(const QString &Text) const;

    // 17 entries each; entry 0 empty.
    QStringList Abbrevs;
    // Abbrevs sorted ignoring case by the user's locale, the empty entry first.
    QStringList SortedAbbrevs;
    QStringList Names;
};

// The point 1..16 whose entry of Abbrevs (17 entries, entry 0 empty) matches
// Text, ASCII letters compared without case; the highest when several do, 0
// when none does.
int MatchCompassAbbrev(const QStringList &Abbrevs, const QString &Text);

// The sorted abbreviations joined by tabs, beginning with the empty entry (so
// with a tab): the items of the compass cells' drop-down lists.
const QString &CompassComboList();
void BuildCompassComboList();

// The program's instance; nil until created at start-up (after the settings
// store) and after it is freed.
TVexCompassObj *CompassObj();
TVexCompassObj *CreateCompassObj();
void FreeCompassObj();
// The abbreviations of CompassObj, or the defaults when there is none.
const QStringList &CurrentCompassAbbrevs();
