/*
 * Turns the proxy variables of the environment into a list such as
 * "http=proxy:8080;https=proxy:8443", and picks the host and port for one scheme out of such a
 * list. Separately, it decides from no_proxy whether a host is reached directly; the list
 * functions do not consult that answer, so a caller has to ask for both. The functions that take
 * their input as arguments do the work, and the others feed them the process environment.
 */
#include "update/ProxySettings.h"

#include <QProcessEnvironment>
#include <QUrl>

namespace {

// "host:port" of a proxy variable's value ("http://proxy:8080/" or "proxy:8080").
QString HostAndPort(const QString &Value)
{
    QString text = Value.trimmed();
    if (text.isEmpty())
        return {};
    // Without a scheme, QUrl would take "proxy" in "proxy:8080" for the scheme and find no host.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // QUrl reports a port that is not given as -1, so only the bare host is returned then. A path
    // or user name in the value is dropped either way.
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

QString Lookup(const QStringList &Environment, const QString &Name)
{
    // The lower-case name wins wherever it stands in the list. A lower-case variable set to
    // nothing also ends the search, which hides its upper-case twin.
    for (const QString &candidate : {Name, Name.toUpper()}) {
        const QString prefix = candidate + QLatin1Char('=');
        for (const QString &entry : Environment) {
            if (entry.startsWith(prefix))
                return entry.mid(prefix.size());
        }
    }
    return {};
}

} // namespace

QString ProxyListFromEnvironment(const QStringList &Environment)
{
    QStringList entries;
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
        const QString proxy = HostAndPort(Lookup(Environment, scheme + QStringLiteral("_proxy")));
        if (!proxy.isEmpty())
            entries << scheme + QLatin1Char('=') + proxy;
    }
    return entries.join(QLatin1Char(';'));
}

bool NoProxyForIn(const QStringList &Environment, const QString &Host)
{
    const QString host = Host.trimmed().toLower();
    // An unknown host does not count as direct, even when no_proxy is "*".
    if (host.isEmpty())
        return false;
    const QStringList entries = Lookup(Environment, QStringLiteral("no_proxy")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString entry : entries) {
        entry = entry.trimmed().toLower();
        if (entry == QLatin1String("*"))
            return true;
        // A port in the entry does not narrow the match here: the update
        // check reaches one host.
        if (const int colon = entry.lastIndexOf(QLatin1Char(':')); colon > 0 && !entry.contains(QLatin1Char(']')))
            entry.truncate(colon);
        // "*.example.com" and ".example.com" both become "example.com".
        while (entry.startsWith(QLatin1Char('*')) || entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (entry.isEmpty())
            continue;
        // The added dot keeps the match on whole labels: "example.com" covers "a.example.com" but
        // not "badexample.com".
        if (host == entry || host.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

bool NoProxyFor(const QString &Host)
{
    return NoProxyForIn(QProcessEnvironment::systemEnvironment().toStringList(), Host);
}

QString GetProxyList()
{
    return ProxyListFromEnvironment(QProcessEnvironment::systemEnvironment().toStringList());
}

void ProxyForSchemeIn(const QString &List, const QString &Scheme, QString &Host, int &Port)
{
    // Both results are reset first, so each early return below means no proxy.
    Host.clear();
    Port = 0;
    QString text = List;
    if (text.isEmpty())
        return;
    const QString key = Scheme + QLatin1Char('=');
    // The "=" belongs to the key, so "http=" is not found inside "https=". For "https" in
    // "http=a:1;https=b:2" the text becomes "b:2".
    const int at = text.indexOf(key);
    if (at >= 0) {
        text = text.mid(at + key.size());
        const int end = text.indexOf(QLatin1Char(';'));
        if (end >= 0)
            text.truncate(end);
    }
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    Host = text.left(colon);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    Port = ok ? port : 0;
}

void GetProxyForScheme(const QString &Scheme, QString &Host, int &Port)
{
    ProxyForSchemeIn(GetProxyList(), Scheme, Host, Port);
}
