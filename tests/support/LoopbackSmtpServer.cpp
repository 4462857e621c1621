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
    stop();
}

bool TLoopbackSmtpServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(Python, {Script(), QStringLiteral("serve"), m_dir.path()});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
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
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

void TLoopbackSmtpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int TLoopbackSmtpServer::connectionCount() const
{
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
    if (!parser.waitForFinished(20000) || parser.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
}
