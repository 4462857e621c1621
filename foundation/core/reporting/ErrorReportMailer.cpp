/*
 * Sends an error report by e-mail and turns the result into the text shown to the user. Send
 * checks the user's address, reads the recipient and fallback server from the configuration,
 * builds the message, looks up the mail exchanger and hands everything to SendReportMail. A failed
 * lookup or transfer ends up as a TMailFailure value, from which the closing switch picks one of
 * the message functions. Port, progress callback and certificate file are members, so they have to
 * be set before Send is called.
 */
#include "reporting/ErrorReportMailer.h"

#include "base/VexExceptions.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

TErrorReportMailer::TErrorReportMailer(IMailExchangerLookup &lookup, QString programFolder)
    : m_lookup(lookup)
    , m_programFolder(std::move(programFolder))
{
}

QString MailBeforeSendingFailureText(const QString &error)
{
    return QStringLiteral(
               "There has been a problem trying to send the information over the Internet. "
               "Please make sure you are connected to the Internet and try again. \n\n"
               "If the error continues you can press the Back button to go back and choose "
               "another method of sending the information.")
        + QStringLiteral("\n\n(Error: ") + error + u')';
}

QString MailSendingFailureText(const QString &error)
{
    return QStringLiteral("An error has occurred while trying to send the e-mail: %1\n\n"
                          "Please try pressing the Send button again.")
        .arg(error);
}

QString MailNotEncryptedText(const QString &error)
{
    return QStringLiteral("The report was not sent: the mail server offers an encrypted connection, but it "
                          "could not be set up. Someone may be interfering with your connection to the Internet.\n\n"
                          "Please try again later, or press the Back button to go back and choose another method "
                          "of sending the information.")
        + QStringLiteral("\n\n(Error: ") + error + u')';
}

QString MailAddressOutOfDateText(const QString &programFolder)
{
    // The folder is shown with the platform's own separators, as the user has to find it.
    return QStringLiteral("The mailing address of the program's authors is out of date. "
                          "Please download a current \"INetname.ini\" from the Dravikon web site, "
                          "place it in the program's folder (%1) and try again.")
        .arg(QDir::toNativeSeparators(programFolder));
}

TReportSendOutcome TErrorReportMailer::Send(const TReportSendRequest &request)
{
    TReportSendOutcome outcome;
    // The address goes into the SMTP envelope and the header list: it is
    // checked completely before anything is looked up or connected.
    if (!IsValidEmailAddress(request.UserEmail)) {
        // This return comes before the configuration is read, so Config() keeps what the previous
        // press loaded.
        outcome.AddressRejected = true;
        outcome.Message = QString::fromLatin1(InvalidEmailText);
        outcome.MessageIsError = true;
        outcome.Mail.Failure = TMailFailure::BadAddress;
        return outcome;
    }

    // Read afresh at each press, so a corrected file is used at the next try.
    m_config = ReadINetNameConfig(m_programFolder);

    TReportMailMessage message;
    message.From = request.UserEmail;
    message.To = m_config.AutoAddress;
    message.Subject = request.ProgramName + QStringLiteral(" Error Report");
    message.BodyLines = request.ReportLines;
    // Every press builds a new message, so the screenshot is attached once
    // however often Send is pressed.
    if (request.IncludeScreenshot && !request.ScreenshotFile.isEmpty()
        && QFileInfo(request.ScreenshotFile).isFile())
        message.Attachments << TMailAttachment{request.ScreenshotFile, {}};
    // Unlike the screenshot, which is dropped without a message when its file is gone, these files
    // are passed on without a check here.
    for (const QString &file : request.AttachedFiles)
        message.Attachments << TMailAttachment{file, {}};

    QString host;
    try {
        const QString domain = EmailDomain(m_config.AutoAddress);
        // Thrown to reach the handler just below, so that a recipient without a domain is reported
        // like a failed lookup.
        if (domain.isEmpty())
            throw EVexError(QStringLiteral("Invalid recipient address \"%1\"").arg(m_config.AutoAddress));
        host = m_lookup.lookupExchanger(domain);
    } catch (const EVexError &e) {
        outcome.Mail.Failure = TMailFailure::BeforeSending;
        outcome.Mail.ErrorText = e.message();
    } catch (const std::exception &e) {
        outcome.Mail.Failure = TMailFailure::BeforeSending;
        outcome.Mail.ErrorText = QString::fromLocal8Bit(e.what());
    }
    // Only a lookup that did not throw gets here with None, so after a failure no connection is
    // tried.
    if (outcome.Mail.Failure == TMailFailure::None) {
        // An exchanger found for the domain takes precedence; the configured host serves only when
        // the lookup returns an empty name.
        if (host.isEmpty())
            host = m_config.Host;
        outcome.Mail = SendReportMail(host, m_port, message, m_progress, m_caFile);
    }

    // Sent becomes true in one case only. There is no default, so a TMailFailure value added
    // without a case would leave the user with an empty message.
    switch (outcome.Mail.Failure) {
    case TMailFailure::None:
        outcome.Sent = true;
        outcome.Message = QString::fromLatin1(ReportSentText);
        break;
    case TMailFailure::RecipientRefused:
        outcome.Message = MailAddressOutOfDateText(m_programFolder);
        outcome.MessageIsError = true;
        break;
    case TMailFailure::NotEncrypted:
        outcome.Message = MailNotEncryptedText(outcome.Mail.ErrorText);
        outcome.MessageIsError = true;
        break;
    case TMailFailure::Sending:
        outcome.Message = MailSendingFailureText(outcome.Mail.ErrorText);
        outcome.MessageIsError = true;
        break;
    // An address refused at the top has already returned, so BadAddress here can come only from
    // SendReportMail.
    case TMailFailure::BadAddress:
    case TMailFailure::BeforeSending:
        outcome.Message = MailBeforeSendingFailureText(outcome.Mail.ErrorText);
        outcome.MessageIsError = true;
        break;
    }
    return outcome;
}
