#pragma once

#include <QString>
#include <QStringList>

// The system's proxy setting, from the environment (http_proxy, https_proxy,
// either case) as a proxy list "http=host:port;https=host:port".
QString GetProxyList();
// The list built from the environment variables given (for tests).
QString ProxyListFromEnvironment(const QStringList &Environment);

// Whether Host goes direct, past the proxy, by the environment's no_proxy
// (either case): a comma-separated list of host names, each matching itself
// and its subdomains (a leading "." or "*." allowed), or "*" for every host.
bool NoProxyFor(const QString &Host);
// The same for the environment variables given (for tests).
bool NoProxyForIn(const QStringList &Environment, const QString &Host);

// The proxy for Scheme from the system's list (GetProxyList); Host empty and
// Port 0 when there is none.
void GetProxyForScheme(const QString &Scheme, QString &Host, int &Port);
// The same for a given list: the entry Scheme + "=" (up to its ";") when the
// list has one, else the whole list; "host:port" gives both (a port that is
// not a number gives 0), a text without ":" gives no host.
void ProxyForSchemeIn(const QString &List, const QString &Scheme, QString &Host, int &Port);
