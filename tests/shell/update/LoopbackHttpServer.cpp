/*
 * Answers HTTP requests on a loopback port with the response registered for each path. An accepted
 * socket, set up for TLS first when there is a certificate, joins the pending queue; the
 * newConnection handler empties that queue and lets Serve run on each readyRead. Serve gathers
 * bytes until the headers are complete, records the path and user agent, then writes the route's
 * head and body. All of this runs in the event loop of the server's thread, so a client that
 * blocks that thread without running the loop gets no answer.
 */
#include "LoopbackHttpServer.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

TLoopbackHttpServer::TLoopbackHttpServer()
{
    // Port 0 lets the system pick a free port; Url reads it back through serverPort().
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        }
    });
}

TLoopbackHttpServer::TLoopbackHttpServer(const QSslCertificate &Certificate, const QSslKey &Key)
    : TLoopbackHttpServer()
{
    // The delegated constructor is already listening, but connections are accepted from the event
    // loop, so none arrives before these are set.
    m_certificate = Certificate;
    m_key = Key;
}

void TLoopbackHttpServer::incomingConnection(qintptr Handle)
{
    if (m_certificate.isNull()) {
        QTcpServer::incomingConnection(Handle);
        return;
    }
    // The base class would create a plain QTcpSocket, so the TLS socket is made here and queued by
    // hand for nextPendingConnection().
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(Handle)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->startServerEncryption();
    addPendingConnection(socket);
}

void TLoopbackHttpServer::SetRedirect(const QByteArray &Path, const QByteArray &Location)
{
    SetRoute(Path, TRoute{302, QByteArray(), {{"Location", Location}}, -1, 0});
}

QString TLoopbackHttpServer::Url(const QByteArray &Path, const QString &Host) const
{
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_certificate.isNull() ? QStringLiteral("http") : QStringLiteral("https"), Host)
        .arg(serverPort())
        .arg(QString::fromLatin1(Path));
}

void TLoopbackHttpServer::Serve(QTcpSocket *Socket)
{
    // A request can arrive in pieces; the socket's property keeps what came so far between calls.
    QByteArray request = Socket->property("request").toByteArray() + Socket->readAll();
    Socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    Socket->setProperty("request", request.mid(end + 4));
    const QList<QByteArray> lines = request.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray path = requestLine.value(1);
    Requests << path;
    QByteArray agent;
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("user-agent:"))
            agent = line.mid(11).trimmed();
    }
    // Added even when empty, so that UserAgents[i] belongs to Requests[i].
    UserAgents << agent;

    const TRoute route = m_routes.value(path, TRoute{404, "not found", {}, -1, 0});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.Status) + (route.Status < 400 ? " OK" : " Error") + "\r\n";
    // Announces the full body even when StallAfter cuts it: with 100 bytes and StallAfter 40, the
    // client gets 40 and waits for 60 more.
    head += "Content-Length: " + QByteArray::number(route.Body.size()) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    for (const auto &header : route.Headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    Socket->write(head);
    // Silent after StallAfter bytes; the connection stays open.
    const QByteArray body = route.StallAfter < 0 ? route.Body : route.Body.left(route.StallAfter);
    if (route.Trickle <= 0) {
        Socket->write(body);
        return;
    }
    // As a child of the socket the timer dies with the connection.
    auto *timer = new QTimer(Socket);
    auto sent = std::make_shared<qint64>(0);
    // A body of 10 bytes with step 4 goes out as 4, 4 and 2; the count then stands at 12 and the
    // timer stops.
    connect(timer, &QTimer::timeout, Socket, [Socket, timer, body, sent, step = route.Trickle] {
        Socket->write(body.mid(*sent, step));
        *sent += step;
        if (*sent >= body.size())
            timer->stop();
    });
    timer->start(20);
}
