/*
 * Turns the platform's time zone ids into a sorted list of labelled zones with minute offsets, and
 * finds the system's own zone in it. Labels and biases both come from the standard-time offset in
 * force at the moment of the call. One shared list is built on first access and kept until another
 * is installed. The current-zone lookup first maps an alias to a listed id, then formats its label
 * and searches the shared list for exactly that text.
 */
#include "cycles/TimeZoneList.h"

#include "values/NumberText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

namespace {

std::unique_ptr<TDRVTimeZoneList> g_timeZoneList;

// Standard-time offset of a zone now, in seconds east of UTC.
int StandardOffsetSeconds(const QTimeZone &zone)
{
    // Daylight saving is left out, so Berlin reads +01:00 in July too and the list order does not
    // shift with the seasons.
    return zone.standardTimeOffset(QDateTime::currentDateTimeUtc());
}

QString OffsetText(int seconds)
{
    // The sign is printed separately, so the split works on the magnitude: -12600 seconds gives
    // 210 minutes and "(UTC-03:30)".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("(UTC%1%2:%3)")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

const QByteArray UtcId = QByteArrayLiteral("UTC");

// Zones of the list: the region zones ("Area/Location") and UTC.
bool IsListedZone(const QByteArray &zoneId)
{
    return zoneId == UtcId || (zoneId.contains('/') && !zoneId.startsWith("Etc/"));
}

// The zone a legacy name links to in the zone files ("Asia/Calcutta" is a link
// to "Asia/Kolkata"); empty when it is no link.
QByteArray LinkedZone(const QByteArray &zoneId)
{
    // Such an id would form a path outside the zone folder.
    if (zoneId.contains("..") || zoneId.startsWith('/'))
        return QByteArray();
    const QString folder = qEnvironmentVariableIsEmpty("TZDIR") ? QStringLiteral("/usr/share/zoneinfo")
                                                                : qEnvironmentVariable("TZDIR");
    const QFileInfo link(folder + QLatin1Char('/') + QString::fromLatin1(zoneId));
    if (!link.isSymLink())
        return QByteArray();
    // Both paths are canonical, so the prefix test still holds when the folder is itself a link. A
    // dangling link has an empty canonical path and fails the test.
    const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    const QString target = link.canonicalFilePath();
    return target.startsWith(root) ? target.mid(root.size()).toLatin1() : QByteArray();
}

// The list's zone for the system's zone id, which may be an alias the
// database does not list ("Etc/UTC", "Asia/Calcutta").
QByteArray ListedZoneFor(const QByteArray &zoneId)
{
    if (QTimeZone::isTimeZoneIdAvailable(zoneId) && IsListedZone(zoneId))
        return zoneId;
    const QByteArray linked = LinkedZone(zoneId);
    if (!linked.isEmpty() && QTimeZone::isTimeZoneIdAvailable(linked) && IsListedZone(linked))
        return linked;
    // Only "Etc/" names and names without a slash may become UTC; a region zone that merely shares
    // offset zero goes on to the next step.
    const QTimeZone zone(zoneId);
    if (zone.isValid() && !zone.hasDaylightTime() && StandardOffsetSeconds(zone) == 0
        && (zoneId.startsWith("Etc/") || !zoneId.contains('/')))
        return UtcId;
    // Last resort: one Windows id covers several zones, so the first listed one with the same
    // standard offset stands in.
    const QByteArray windowsId = QTimeZone::ianaIdToWindowsId(zoneId);
    if (!windowsId.isEmpty()) {
        for (const QByteArray &id : QTimeZone::windowsIdToIanaIds(windowsId)) {
            if (QTimeZone::isTimeZoneIdAvailable(id) && IsListedZone(id) && QTimeZone(id).isValid()
                && StandardOffsetSeconds(QTimeZone(id)) == StandardOffsetSeconds(zone))
                return id;
        }
    }
    return QByteArray();
}

} // namespace

TDRVTimeZoneList::TDRVTimeZoneList(std::vector<TTimeZoneItem> Items) : m_items(std::move(Items))
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const TTimeZoneItem &a, const TTimeZoneItem &b) {
        if (a.Bias != b.Bias)
            return a.Bias > b.Bias;
        return a.DisplayName < b.DisplayName;
    });
}

std::unique_ptr<TDRVTimeZoneList> TDRVTimeZoneList::FromSystem()
{
    std::vector<TTimeZoneItem> items;
    const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    for (const QByteArray &id : ids) {
        if (!IsListedZone(id))
            continue;
        const QTimeZone zone(id);
        if (!zone.isValid())
            continue;
        // Bias has the opposite sign of the offset: 3600 seconds east gives -60.
        items.push_back({TimeZoneDisplayName(id), id, -StandardOffsetSeconds(zone) / 60});
    }
    return std::make_unique<TDRVTimeZoneList>(std::move(items));
}

QString TDRVTimeZoneList::Strings(int Index) const
{
    return Index >= 0 && Index < Count() ? m_items[size_t(Index)].DisplayName : QString();
}

QStringList TDRVTimeZoneList::DisplayNames() const
{
    QStringList names;
    for (const TTimeZoneItem &item : m_items)
        names << item.DisplayName;
    return names;
}

int TDRVTimeZoneList::IndexOf(const QString &DisplayName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].DisplayName == DisplayName)
            return i;
    }
    return -1;
}

int TDRVTimeZoneList::GetUTCOffset(int Index) const
{
    if (Index < 0 || Index >= Count())
        return 0;
    return -m_items[size_t(Index)].Bias;
}

QString TimeZoneDisplayName(const QByteArray &ZoneId)
{
    const QTimeZone zone(ZoneId);
    if (!zone.isValid())
        return QString();
    return OffsetText(StandardOffsetSeconds(zone)) + QLatin1Char(' ') + QString::fromLatin1(ZoneId);
}

QString GetCurrentTimeZoneName()
{
    const QByteArray id = ListedZoneFor(QTimeZone::systemTimeZoneId());
    if (id.isEmpty())
        return QString();
    const QString name = TimeZoneDisplayName(id);
    // An installed list may lack this zone, so the name is returned only if the list can find it
    // again.
    return TimeZoneList().IndexOf(name) >= 0 ? name : QString();
}

TDRVTimeZoneList &TimeZoneList()
{
    // Also rebuilds from the platform after a null list was installed.
    if (!g_timeZoneList)
        g_timeZoneList = TDRVTimeZoneList::FromSystem();
    return *g_timeZoneList;
}

std::unique_ptr<TDRVTimeZoneList> SetTimeZoneList(std::unique_ptr<TDRVTimeZoneList> List)
{
    // Moved out before the assignment, which would otherwise destroy the old list. References from
    // TimeZoneList() stay valid only while the caller keeps the returned pointer.
    std::unique_ptr<TDRVTimeZoneList> previous = std::move(g_timeZoneList);
    g_timeZoneList = std::move(List);
    return previous;
}

QString ZoneHoursText(int Minutes, const FormatSettings &fs)
{
    // Dividing by 60.0 keeps part hours: 330 gives 5.5.
    const QString text = FormatGeneral(Minutes / 60.0, fs);
    return Minutes > 0 ? QLatin1Char('+') + text : text;
}
