#pragma once

#include "reporting/ReportMail.h"

#include <QString>
#include <QStringList>

// Sending an error report by e-mail, as the error dialog's Send button does
// it: the address check, the recipient and mail server from "INetname.ini",
// the mail exchanger of the recipient's domain, and the message the user is
// shown afterwards.

inline constexpr char InvalidEmailText[] = "Please enter a valid email address.";
inline constexpr char ReportSentText[] = "Report sent successfully. Thank you.";
inline constexpr char SendingBytesText[] = "Sending message: %1 bytes";
inline constexpr char SendingDoneText[] = " - Done";

struct TReportSendRequest
{
    QString UserEmail;
    QString ProgramName;          // subject: ProgramName + " Error Report"
    QStringList ReportLines;      // the body
    QString ScreenshotFile;       // may be empty or missing
    bool IncludeScreenshot = true;
    QStringList AttachedFiles;
};

struct TReportSendOutcome
{
    bool Sent = false;
    // The address was refused; nothing was looked up or connected.
    bool AddressRejected = false;
    // What the user is told, with the kind of box to show it in.
    QString Message;
    bool MessageIsError = false;
    TMailResult Mail;
};

class TErrorReportMailer
{
public:
    // lookup is not owned and must outlive the mailer.
    TErrorReportMailer(IMailExchangerLookup &lookup, QString programFolder);

    // The SMTP port; 25 unless a test points the mailer at its own server.
    void SetPort(int port) { m_port = port; }
    int Port() const { return m_port; }
    void SetProgress(TMailProgress progress) { m_progress = std::move(progress); }
    // Certificate authorities trusted instead of the system's; empty (the
    // system's) unless a test points the mailer at its own server.
    void SetCaFile(const QString &caFile) { m_caFile = caFile; }
    const TINetNameConfig &Config() const { return m_config; }

    TReportSendOutcome Send(const TReportSendRequest &request);

private:
    IMailExchangerLookup &m_lookup;
    QString m_programFolder;
    TINetNameConfig m_config;
    int m_port = 25;
    TMailProgress m_progress;
    QString m_caFile;
};

// The texts shown after a failure, by kind.
QString MailBeforeSendingFailureText(const QString &error);
QString MailSendingFailureText(const QString &error);
QString MailNotEncryptedText(const QString &error);
QString MailAddressOutOfDateText(const QString &programFolder);
