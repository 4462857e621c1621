#include "reporting/ErrorReportMailer.h"
#include "reporting/ReportMail.h"
#include "base/VexExceptions.h"

#include "LoopbackSmtpServer.h"
#include "TempFolder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Replaces the DNS: answers with a fixed exchanger (or fails) and counts the
// questions.
class TFixedExchanger : public IMailExchangerLookup
{
public:
    // An empty answer and a failure are different cases: after an empty one the mailer turns to
    // the configured host, while the exception thrown for fail ends the attempt.
    QString answer = QStringLiteral("127.0.0.1");
    bool fail = false;
    int calls = 0;
    QString lastDomain;

    QString lookupExchanger(const QString &domain) override
    {
        // Counted before the throw, so a question that fails is counted too.
        ++calls;
        lastDomain = domain;
        if (fail)
            throw EVexError(QStringLiteral("no answer from the name server"));
        return answer;
    }
};

// A program folder holding "INetname.ini" that sends reports to recipient.
QString WriteINetName(const TTempFolder &folder, const QString &host, const QString &recipient)
{
    folder.writeFile(QString::fromLatin1(INetNameFileName),
                     QStringLiteral("[INetname]\nHost=%1\nAutoAddress=%2\n").arg(host, recipient).toUtf8());
    return folder.path();
}

// An element that is not a string becomes an empty entry, so the list keeps the length of the
// array and a comparison still notices it.
QStringList ToStrings(const QJsonArray &array)
{
    QStringList list;
    for (const auto &v : array)
        list << v.toString();
    return list;
}

class ReportMailServer : public ::testing::Test
{
protected:
    // If the server does not start, the ASSERT makes gtest skip the test body, so the error text
    // of the server is shown instead of a row of failed sends.
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorText().toStdString();
        // The two files differ in size, so the tests can tell which content arrived under which
        // name.
        screenshot = folder.writeFile(QStringLiteral("~DRVshot.PNG"), QByteArray(1234, 'p'));
        dataFile = folder.writeFile(QStringLiteral("site data.vex"), QByteArray(321, 'd'));
    }

    TReportSendRequest Request(const QString &address) const
    {
        TReportSendRequest r;
        r.UserEmail = address;
        r.ProgramName = QStringLiteral("Vexlor");
        // The description is the user's own text: lines that mean something to
        // SMTP (a lone "." ends DATA) or to a mail reader must arrive as typed.
        r.ReportLines = {QStringLiteral("I pressed Stats."), QStringLiteral("."), QStringLiteral(".hidden"),
                         QStringLiteral("From me"), QStringLiteral("QUIT"),
                         QStringLiteral("------------------------------"),
                         QStringLiteral("Access violation \u00B0 at 12")};
        r.ScreenshotFile = screenshot;
        r.AttachedFiles = {dataFile};
        return r;
    }

    TLoopbackSmtpServer server;
    TTempFolder folder;
    TTempFolder programFolder;
    // The mailers work with this very object, so a test can change fail or answer between two
    // sends of the same mailer.
    TFixedExchanger exchanger;
    QString screenshot;
    QString dataFile;
};

// Whether libcurl is in the process, found without loading it.
bool MailLibraryLoaded()
{
    // With RTLD_NOLOAD, dlopen() returns a handle only if the library is already loaded. Such a
    // handle still counts as a reference, so it has to be given back with dlclose(), or the check
    // itself would keep the library in memory.
    void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

} // namespace

TEST(ReportMailDeath, MailLibraryIsLoadedOnFirstUseOnly)
{
    // A process of its own, in which nothing has asked for mail yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells what went wrong: 1 if the library was there from the start, 2 if asking
    // for mail did not bring it in. MailTransferAvailable() must come first in its condition,
    // because it is the call that loads the library which the second half then looks for.
    EXPECT_EXIT(
        {
            if (MailLibraryLoaded()) {
                std::fputs("libcurl loaded before any mail\n", stderr);
                std::exit(1);
            }
            if (!MailTransferAvailable() || !MailLibraryLoaded()) {
                std::fputs("libcurl not loaded for mail\n", stderr);
                std::exit(2);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ReportMailAddress, OnlyPlainSingleLineAddressesPass)
{
    struct Case
    {
        const char *name;
        QString address;
        bool valid;
    };
    // "@example.org" has 12 characters, so 242 letters make 254 bytes, the longest address that
    // passes, and 243 make 255. Line breaks, blanks, control characters and the signs > , : are
    // refused because the address is put into SMTP commands and mail headers, where they would end
    // or split it.
    const Case cases[] = {
        {"plain", QStringLiteral("ann.lee@example.org"), true},
        {"plus and digits", QStringLiteral("a+b.9@sub.example.org"), true},
        {"254 bytes", QString(242, u'a') + QStringLiteral("@example.org"), true},
        {"255 bytes", QString(243, u'a') + QStringLiteral("@example.org"), false},
        {"empty", QString(), false},
        {"no at sign", QStringLiteral("ann.example.org"), false},
        {"two at signs", QStringLiteral("ann@lee@example.org"), false},
        {"nothing before at", QStringLiteral("@example.org"), false},
        {"nothing after at", QStringLiteral("ann@"), false},
        {"CR LF injects a command", QStringLiteral("a@b.org\r\nRCPT TO:<x@evil.org>"), false},
        {"bare LF", QStringLiteral("a@b.org\nBcc: x@evil.org"), false},
        {"blank", QStringLiteral("ann lee@example.org"), false},
        {"tab", QStringLiteral("ann\t@example.org"), false},
        {"NUL", QStringLiteral("ann") + QChar(0) + QStringLiteral("@example.org"), false},
        {"DEL", QStringLiteral("ann\x7F@example.org"), false},
        {"line separator", QStringLiteral("ann\u2028@example.org"), false},
        {"angle bracket closes the envelope", QStringLiteral("a@b.org>SIZE=1"), false},
        {"second address by comma", QStringLiteral("a@b.org,c"), false},
        {"header colon", QStringLiteral("Bcc:a@b.org"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidEmailAddress(c.address), c.valid);
    }
    EXPECT_EQ(EmailDomain(QStringLiteral("ann@example.org")), QStringLiteral("example.org"));
    // With two at signs there is no single domain, so the result is empty rather than the part
    // behind one of them.
    EXPECT_TRUE(EmailDomain(QStringLiteral("ann@a@b")).isEmpty());
}

TEST(ReportMailConfig, ReadFromTheProgramFolderOnly)
{
    TTempFolder folder;
    // Missing file: the built-in values.
    TINetNameConfig config = ReadINetNameConfig(folder.path());
    EXPECT_EQ(config.Host, QString::fromLatin1(DefaultReportMailHost));
    EXPECT_EQ(config.AutoAddress, QString::fromLatin1(DefaultReportAddress));

    WriteINetName(folder, QStringLiteral("smtp.maker.example"), QStringLiteral("bugs@maker.example"));
    // The file is read anew on each call, so values written after the first call show up here.
    config = ReadINetNameConfig(folder.path());
    EXPECT_EQ(config.Host, QStringLiteral("smtp.maker.example"));
    EXPECT_EQ(config.AutoAddress, QStringLiteral("bugs@maker.example"));

    // A missing value keeps its built-in default.
    folder.writeFile(QString::fromLatin1(INetNameFileName), "[INetname]\nAutoAddress=bugs@maker.example\n");
    config = ReadINetNameConfig(folder.path());
    // Host and address fall back separately: the file sets only the address, and the host from the
    // earlier file must not linger.
    EXPECT_EQ(config.Host, QString::fromLatin1(DefaultReportMailHost));

    // No folder: never the working directory.
    config = ReadINetNameConfig(QString());
    EXPECT_EQ(config.AutoAddress, QString::fromLatin1(DefaultReportAddress));
}

TEST_F(ReportMailServer, ReportArrivesWithBodyAndAttachments)
{
    // This host is not a real one, so a delivered mail shows that the exchanger's answer is used
    // ahead of the configured host.
    WriteINetName(programFolder, QStringLiteral("unused.example"), QStringLiteral("bugs@maker.example"));
    TErrorReportMailer mailer(exchanger, programFolder.path());
    mailer.SetPort(server.port());
    qint64 lastBytes = 0;
    mailer.SetProgress([&lastBytes](qint64 bytes) { lastBytes = bytes; });

    const TReportSendOutcome outcome = mailer.Send(Request(QStringLiteral("ann.lee@example.org")));
    // Fatal on failure, since the checks below read a message that would not exist.
    ASSERT_TRUE(outcome.Sent) << outcome.Message.toStdString();
    EXPECT_EQ(outcome.Message, QStringLiteral("Report sent successfully. Thank you."));
    // The lookup asks for the recipient's domain; the sender's would be example.org.
    EXPECT_EQ(exchanger.lastDomain, QStringLiteral("maker.example"));
    // The attachments alone have 1234 + 321 = 1555 bytes; headers, body and encoding come on top.
    EXPECT_GT(lastBytes, 1234 + 321);

    ASSERT_EQ(server.messageCount(), 1);
    // Messages are numbered from 1. The envelope holds what the SMTP commands said, the parsed
    // message what the headers say. The two are independent in SMTP, so sender and recipient are
    // checked in both.
    const QJsonObject envelope = server.envelope(1);
    EXPECT_EQ(envelope[QStringLiteral("mail_from")].toString(), QStringLiteral("ann.lee@example.org"));
    EXPECT_EQ(ToStrings(envelope[QStringLiteral("rcpt_tos")].toArray()), QStringList{QStringLiteral("bugs@maker.example")});

    const QJsonObject mail = server.parsedMessage(1);
    ASSERT_FALSE(mail.isEmpty());
    EXPECT_EQ(mail[QStringLiteral("from")].toString(), QStringLiteral("ann.lee@example.org"));
    EXPECT_EQ(mail[QStringLiteral("to")].toString(), QStringLiteral("bugs@maker.example"));
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Vexlor Error Report"));
    // In SMTP a line that begins with a dot is sent with a second one, which the receiver takes
    // off. Without that the body would end after its first line and ".hidden" would lose its dot.
    // The degree sign checks that text beyond ASCII survives the encoding.
    EXPECT_EQ(ToStrings(mail[QStringLiteral("body_lines")].toArray()),
              (QStringList{QStringLiteral("I pressed Stats."), QStringLiteral("."), QStringLiteral(".hidden"),
                           QStringLiteral("From me"), QStringLiteral("QUIT"),
                           QStringLiteral("------------------------------"),
                           QStringLiteral("Access violation \u00B0 at 12")}));
    const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
    // The screenshot comes first, then the user's files, and the names arrive without their
    // folders.
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("~DRVshot.PNG"));
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("size")].toInt(), 1234);
    EXPECT_EQ(attachments[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("site data.vex"));
    EXPECT_EQ(attachments[1].toObject()[QStringLiteral("size")].toInt(), 321);
}

TEST_F(ReportMailServer, BadAddressIsRefusedBeforeAnyConnection)
{
    WriteINetName(programFolder, QStringLiteral("127.0.0.1"), QStringLiteral("bugs@maker.example"));
    TErrorReportMailer mailer(exchanger, programFolder.path());
    mailer.SetPort(server.port());
    // One address without an at sign, one that is valid up to a line break with a further command
    // behind it, and an empty one. All three must give the same outcome and message.
    const QString bad[] = {QStringLiteral("ann.lee.example.org"),
                           QStringLiteral("ann@example.org\r\nRCPT TO:<x@evil.example>"), QString()};
    for (const QString &address : bad) {
        SCOPED_TRACE(address.toStdString());
        const TReportSendOutcome outcome = mailer.Send(Request(address));
        EXPECT_FALSE(outcome.Sent);
        EXPECT_TRUE(outcome.AddressRejected);
        EXPECT_EQ(outcome.Message, QStringLiteral("Please enter a valid email address."));
    }
    // Even the lower layer refuses it on its own.
    TReportMailMessage direct;
    direct.From = QStringLiteral("a@b.example\r\nDATA");
    direct.To = QStringLiteral("bugs@maker.example");
    EXPECT_EQ(SendReportMail(QStringLiteral("127.0.0.1"), server.port(), direct).Failure, TMailFailure::BadAddress);

    // The address is checked before the name server is asked or a connection is opened, so a
    // typing error costs no network access.
    EXPECT_EQ(exchanger.calls, 0);
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(ReportMailServer, RefusedRecipientAsksForACurrentAddressFile)
{
    WriteINetName(programFolder, QStringLiteral("127.0.0.1"), QStringLiteral("gone@maker.example"));
    TErrorReportMailer mailer(exchanger, programFolder.path());
    mailer.SetPort(server.port());
    const TReportSendOutcome outcome = mailer.Send(Request(QStringLiteral("ann@example.org")));
    EXPECT_FALSE(outcome.Sent);
    EXPECT_EQ(outcome.Mail.Failure, TMailFailure::RecipientRefused);
    // 550 is the SMTP reply for a mailbox that is not available. The server gives it for this
    // recipient, and the message then names the ini file and its folder, since that is where the
    // address comes from.
    EXPECT_EQ(outcome.Mail.SmtpCode, 550);
    EXPECT_TRUE(outcome.Message.contains(QStringLiteral("\"INetname.ini\"")));
    EXPECT_TRUE(outcome.Message.contains(programFolder.path()));
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(ReportMailServer, FailuresBeforeSendingAreToldApart)
{
    WriteINetName(programFolder, QStringLiteral("127.0.0.1"), QStringLiteral("bugs@maker.example"));
    TErrorReportMailer mailer(exchanger, programFolder.path());

    // The lookup fails.
    exchanger.fail = true;
    mailer.SetPort(server.port());
    TReportSendOutcome outcome = mailer.Send(Request(QStringLiteral("ann@example.org")));
    EXPECT_EQ(outcome.Mail.Failure, TMailFailure::BeforeSending);
    EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("There has been a problem trying to send")));
    // The text of the exception thrown by the lookup is passed on to the user, in brackets after
    // the general message.
    EXPECT_TRUE(outcome.Message.endsWith(QStringLiteral("\n\n(Error: no answer from the name server)")));

    // No exchanger: the configured host; a closed port fails to connect.
    exchanger.fail = false;
    exchanger.answer.clear();
    TLoopbackSmtpServer closed;
    // Starting and stopping a second server yields a port number that was free a moment ago and
    // has no listener now, so the connection is refused at once instead of running into a timeout.
    ASSERT_TRUE(closed.start());
    const int closedPort = closed.port();
    closed.stop();
    mailer.SetPort(closedPort);
    outcome = mailer.Send(Request(QStringLiteral("ann@example.org")));
    EXPECT_EQ(outcome.Mail.Failure, TMailFailure::BeforeSending);
    EXPECT_TRUE(outcome.Message.contains(QStringLiteral("(Error: ")));
    // Neither attempt reached the fixture's server: the first ended at the lookup, the second went
    // to the closed port.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ReportMailServer, SecondSendAfterFailureAttachesScreenshotOnce)
{
    WriteINetName(programFolder, QStringLiteral("127.0.0.1"), QStringLiteral("bugs@maker.example"));
    TErrorReportMailer mailer(exchanger, programFolder.path());
    // The failure has to come first: if a send added the screenshot to the request or to the
    // mailer's own state, the repeated send would carry it twice.
    exchanger.fail = true;
    mailer.SetPort(server.port());
    TReportSendRequest request = Request(QStringLiteral("ann@example.org"));
    // Without other files, the attachment count below depends on the screenshot alone.
    request.AttachedFiles.clear();
    EXPECT_FALSE(mailer.Send(request).Sent);
    exchanger.fail = false;
    ASSERT_TRUE(mailer.Send(request).Sent);
    // The failed send delivered nothing, so the first successful one is message 1, and the two
    // sends below are 2 and 3.
    const QJsonArray attachments = server.parsedMessage(1)[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("~DRVshot.PNG"));

    // Without "Include screenshot", or with no screenshot file, nothing.
    request.IncludeScreenshot = false;
    ASSERT_TRUE(mailer.Send(request).Sent);
    // Switched on again, so that the next send lacks a screenshot only because its file name is
    // empty.
    request.IncludeScreenshot = true;
    request.ScreenshotFile.clear();
    ASSERT_TRUE(mailer.Send(request).Sent);
    EXPECT_TRUE(server.parsedMessage(2)[QStringLiteral("attachments")].toArray().isEmpty());
    EXPECT_TRUE(server.parsedMessage(3)[QStringLiteral("attachments")].toArray().isEmpty());
}

TEST_F(ReportMailServer, AttachmentNamesCannotAddHeadersOrRecipients)
{
    WriteINetName(programFolder, QStringLiteral("127.0.0.1"), QStringLiteral("bugs@maker.example"));
    TErrorReportMailer mailer(exchanger, programFolder.path());
    mailer.SetPort(server.port());
    // Linux file names may hold line breaks and quotes; the attached file's
    // name goes into a part header.
    const QString evil = folder.writeFile(QStringLiteral("a\"b\r\nBcc: x@evil.example\nc.vex"), QByteArray(5, 'e'));
    TReportSendRequest request = Request(QStringLiteral("ann@example.org"));
    request.ScreenshotFile.clear();
    request.AttachedFiles = {evil};
    ASSERT_TRUE(mailer.Send(request).Sent);

    // The "Bcc:" in the file name must not become a header or a further recipient; the envelope
    // still lists the configured address alone.
    EXPECT_EQ(ToStrings(server.envelope(1)[QStringLiteral("rcpt_tos")].toArray()),
              QStringList{QStringLiteral("bugs@maker.example")});
    const QJsonArray attachments = server.parsedMessage(1)[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    // The quote, the CR and each LF become one underscore: a"b, CR, LF, Bcc turns into a_b__Bcc.
    // The colon and the at sign may stay, as they have no effect inside a quoted name.
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("a_b__Bcc: x@evil.example_c.vex"));
    // Only the name in the mail is changed. The file is still opened under its real name, so its 5
    // bytes arrive.
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("size")].toInt(), 5);
}

TEST_F(ReportMailServer, AnOfferedEncryptionIsNeverDroppedSilently)
{
    using TStartTls = TLoopbackSmtpServer::TStartTls;
    WriteINetName(programFolder, QStringLiteral("127.0.0.1"), QStringLiteral("bugs@maker.example"));
    // Encryption is used when the server offers it but is not demanded: a server without the offer
    // still gets the mail in clear. Once offered, the upgrade must succeed, or the mail is held
    // back.
    const struct {
        const char *name;
        TStartTls startTls;
        bool trustServer;
        bool sent;
        // Looked at only for mails that were sent; in the other rows there is no envelope to ask.
        bool encrypted;
    } cases[] = {
        {"upgrade offered and made", TStartTls::Offer, true, true, true},
        // A man in the middle answers STARTTLS with 454 so that the client goes on in clear.
        {"upgrade offered and refused", TStartTls::OfferAndRefuse, true, false, false},
        {"upgrade to an untrusted certificate", TStartTls::Offer, false, false, false},
        {"no upgrade offered", TStartTls::None, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts a server of its own, because the STARTTLS behaviour is fixed at start
        // and the message count has to begin at 0. The fixture's server is not used here.
        TLoopbackSmtpServer mailServer;
        ASSERT_TRUE(mailServer.start(c.startTls)) << mailServer.errorText().toStdString();
        TErrorReportMailer mailer(exchanger, programFolder.path());
        mailer.SetPort(mailServer.port());
        // The test server's certificate is not known to the system, so the client can verify it
        // only when it is given this file. Leaving it out produces the row with the untrusted
        // certificate.
        if (c.trustServer)
            mailer.SetCaFile(mailServer.certificateFile());
        const TReportSendOutcome outcome = mailer.Send(Request(QStringLiteral("ann@example.org")));
        EXPECT_EQ(outcome.Sent, c.sent) << outcome.Message.toStdString();
        // Fatal, because envelope(1) below needs a message. For the other rows the 0 shows that
        // nothing went out before the upgrade failed.
        ASSERT_EQ(mailServer.messageCount(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(mailServer.envelope(1)[QStringLiteral("tls")].toBool(), c.encrypted);
        } else {
            // The user is told why, and that nothing went out.
            EXPECT_EQ(outcome.Mail.Failure, TMailFailure::NotEncrypted);
            EXPECT_TRUE(outcome.MessageIsError);
            EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("The report was not sent: the mail server offers "
                                                                  "an encrypted connection")));
        }
    }
}
