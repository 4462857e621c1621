/*
 * Runs a Python script as a child process that plays the mail server, and reads back what it
 * stored. start() makes a certificate when STARTTLS is offered, launches the script and waits for
 * the line naming its port. The temporary folder handed to the script links the two sides: the
 * counting, envelope and message methods look there at each call and keep no copy.
 */
#include "LoopbackSmtpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

QString Script()
{
    return QStringLiteral(VEX_SMTP_LOOPBACK_SCRIPT);
}

} // namespace

TLoopbackSmtpServer::TLoopbackSmtpServer() = default;

TLoopbackSmtpServer::~TLoopbackSmtpServer()
{
    // Ends the process in stop()'s orderly way first; QProcess's own destructor would kill it at
    // once.
    stop();
}

bool TLoopbackSmtpServer::start(TStartTls StartTls)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QStringList arguments{Script(), QStringLiteral("serve"), m_dir.path()};
    if (StartTls == TStartTls::Offer) {
        m_certificate = m_dir.filePath(QStringLiteral("server.crt"));
        const QString key = m_dir.filePath(QStringLiteral("server.key"));
        QProcess openssl;
        // The certificate is self-signed, so the client can trust this one file. Its key has no
        // passphrase, since nobody is there to type one, and subjectAltName carries the address
        // that clients compare with the one they connect to.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), m_certificate,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            m_error = QStringLiteral("openssl made no certificate: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        arguments << QStringLiteral("starttls") << m_certificate << key;
    } else if (StartTls == TStartTls::OfferAndRefuse) {
        arguments << QStringLiteral("refuse-starttls");
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(Python, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Output can arrive in pieces, so it is gathered until a whole line is there. The 20 seconds
    // apply to each wait, not to the whole start.
    QByteArray out;
    while (!out.contains('\n')) {
        if (!m_process.waitForReadyRead(20000)) {
            m_error = QStringLiteral("server did not start: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            stop();
            return false;
        }
        out += m_process.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("PORT ")) {
        m_error = QStringLiteral("unexpected server output: ") + QString::fromLocal8Bit(line);
        stop();
        return false;
    }
    // "PORT 2525" gives 2525; text that is no number gives 0, and start() then returns false.
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

void TLoopbackSmtpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closes the script's standard input and gives it 10 seconds to exit by itself before it is
    // killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int TLoopbackSmtpServer::connectionCount() const
{
    // A log that cannot be opened counts as no connections; otherwise each line end counts as one.
    QFile log(m_dir.filePath(QStringLiteral("connections.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count('\n'));
}

int TLoopbackSmtpServer::messageCount() const
{
    return int(QDir(m_dir.path()).entryList({QStringLiteral("message*.eml")}, QDir::Files).size());
}

QJsonObject TLoopbackSmtpServer::envelope(int n) const
{
    QFile file(m_dir.filePath(QStringLiteral("message%1.json").arg(n)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject TLoopbackSmtpServer::parsedMessage(int n) const
{
    QProcess parser;
    parser.start(Python, {Script(), QStringLiteral("parse"),
                          m_dir.filePath(QStringLiteral("message%1.eml").arg(n))});
    // Each call starts a new Python process, so keep the result rather than ask again for each
    // field. A failed or slow parse gives an empty object.
    if (!parser.waitForFinished(20000) || parser.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
}
