#pragma once

#include "values/FormatSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The system's time zones for the lunar variables and the time-zone
// preference: one item per zone, its display name and its bias in minutes
// (UTC = local standard time + bias), ordered by bias, largest first
// (westernmost zones first), ties by display name, so that a stored index
// keeps pointing at the same zone while the zone database is unchanged.
//
// The zones come from the platform's database (QTimeZone, tzdata): every
// region zone it lists ("Europe/Berlin"; the fixed-offset and legacy names are
// left out) and "UTC". A display name reads "(UTC+01:00) Europe/Berlin" with
// the zone's standard-time offset.

struct TTimeZoneItem
{
    QString DisplayName;
    QByteArray ZoneId; // IANA id; empty for zones given by tests
    int Bias = 0;      // minutes, UTC = local standard time + Bias
};

class TDRVTimeZoneList
{
public:
    // An empty list.
    TDRVTimeZoneList() = default;
    // The given zones, sorted as described above.
    explicit TDRVTimeZoneList(std::vector<TTimeZoneItem> Items);
    // The platform's zones.
    static std::unique_ptr<TDRVTimeZoneList> FromSystem();

    int Count() const { return int(m_items.size()); }
    const TTimeZoneItem &Item(int Index) const { return m_items.at(size_t(Index)); }
    QString Strings(int Index) const;
    QStringList DisplayNames() const;
    // Position of a display name (exact comparison), -1 when absent.
    int IndexOf(const QString &DisplayName) const;
    // Minutes east of UTC of item Index (minus its bias); 0 for an index
    // outside the list.
    int GetUTCOffset(int Index) const;

private:
    std::vector<TTimeZoneItem> m_items;
};

// The display name a zone of the platform's database gets in the list.
QString TimeZoneDisplayName(const QByteArray &ZoneId);

// A time-zone offset in minutes as hours: "+" before positive values, the
// shortest decimal form ("+5.5", "-5", "0").
QString ZoneHoursText(int Minutes, const FormatSettings &fs = FormatSettings::System());

// The display name of the system's current time zone, or empty when the list
// does not hold it.
QString GetCurrentTimeZoneName();

// The program's list, read from the platform at first use; tests install
// their own (the previous list is returned).
TDRVTimeZoneList &TimeZoneList();
std::unique_ptr<TDRVTimeZoneList> SetTimeZoneList(std::unique_ptr<TDRVTimeZoneList> List);
