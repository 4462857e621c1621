#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: each path
// answers with a fixed response, and a response can stall after part of its
// body (the client then times out or is cancelled). Given a certificate and
// its key it speaks HTTPS.
class TLoopbackHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct TRoute
    {
        int Status = 200;
        QByteArray Body;
        QList<QPair<QByteArray, QByteArray>> Headers;
        // Bytes of the body sent before the server goes silent; -1 sends all.
        qint64 StallAfter = -1;
        // Sent in blocks of this many bytes, one every 20 ms (0: at once).
        qint64 Trickle = 0;
    };

    TLoopbackHttpServer();
    TLoopbackHttpServer(const QSslCertificate &Certificate, const QSslKey &Key);

    void SetRoute(const QByteArray &Path, const TRoute &Route) { m_routes.insert(Path, Route); }
    void SetBody(const QByteArray &Path, const QByteArray &Body) { SetRoute(Path, TRoute{200, Body, {}, -1, 0}); }
    void SetRedirect(const QByteArray &Path, const QByteArray &Location);
    // "http://127.0.0.1:<port><Path>" ("https://" with a certificate); Host
    // in place of 127.0.0.1 names the same server otherwise.
    QString Url(const QByteArray &Path, const QString &Host = QStringLiteral("127.0.0.1")) const;
    // Paths requested so far, with the user agent of each request.
    QList<QByteArray> Requests;
    QList<QByteArray> UserAgents;

protected:
    void incomingConnection(qintptr Handle) override;

private:
    void Serve(QTcpSocket *Socket);

    QSslCertificate m_certificate;
    QSslKey m_key;

    QHash<QByteArray, TRoute> m_routes;
};
