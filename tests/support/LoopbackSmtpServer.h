#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A mail server on 127.0.0.1 for the life of a test (Python's aiosmtpd, run
// by /usr/bin/python3), which stores what it receives. Recipients named
// "gone@..." are refused with 550.
//
//   TLoopbackSmtpServer server;
//   ASSERT_TRUE(server.start()) << server.errorText();
//   ... send to 127.0.0.1:server.port() ...
//   QJsonObject mail = server.parsedMessage(1);   // Python's email package
class TLoopbackSmtpServer
{
public:
    TLoopbackSmtpServer();
    ~TLoopbackSmtpServer();
    TLoopbackSmtpServer(const TLoopbackSmtpServer &) = delete;
    TLoopbackSmtpServer &operator=(const TLoopbackSmtpServer &) = delete;

    // What the server says of STARTTLS: nothing; offers it with a certificate
    // for 127.0.0.1 that it makes (certificateFile(), for the client to
    // trust); or offers it and refuses the command with 454.
    enum class TStartTls { None, Offer, OfferAndRefuse };

    bool start(TStartTls StartTls = TStartTls::None);
    QString certificateFile() const { return m_certificate; }
    void stop();
    int port() const { return m_port; }
    QString errorText() const { return m_error; }

    int connectionCount() const;
    int messageCount() const;
    // Envelope of message n (1-based): "mail_from", "rcpt_tos", and "tls"
    // (whether it came over an encrypted connection).
    QJsonObject envelope(int n) const;
    // Message n as Python's email package reads it: "from", "to", "subject",
    // "body_lines", "attachments" (each "name", "size", "type").
    QJsonObject parsedMessage(int n) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
    QString m_certificate;
};
