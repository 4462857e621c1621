#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// E-mailing of error reports: the address check, the mail-server
// configuration file, the mail-exchanger lookup and the SMTP transfer.

// True when text can safely stand as a mail address in the SMTP envelope and
// the header list: one line, no control characters or blanks, exactly one "@"
// with text on both sides, at most 254 bytes (RFC 5321, 4.5.3.1.3) and none of
// the characters that delimit addresses or envelope parameters (< > , ; : " ( )
// \ [ ]). Anything else is refused before a connection is made.
bool IsValidEmailAddress(const QString &address);

// The domain behind the "@" of a valid address, empty otherwise.
QString EmailDomain(const QString &address);

// Contents of "INetname.ini" in the program's folder, section "INetname":
// the fallback mail server ("Host") and the recipient of reports
// ("AutoAddress").
struct TINetNameConfig
{
    QString Host;
    QString AutoAddress;
};

inline constexpr const char INetNameFileName[] = "INetname.ini";
inline constexpr const char INetNameSection[] = "INetname";
inline constexpr const char INetNameHostKey[] = "Host";
inline constexpr const char INetNameAddressKey[] = "AutoAddress";

// Built-in values for a missing file or missing values. The maker sets the real
// ones by shipping "INetname.ini"; these name no deliverable host on purpose
// (RFC 2606 reserves .example), so no report leaves for an unknown party.
inline constexpr const char DefaultReportMailHost[] = "mail.dravikon.example";
inline constexpr const char DefaultReportAddress[] = "support@dravikon.example";

// Reads "INetname.ini" from programFolder (and from nowhere else), falling back
// to the built-in values for a missing file or value.
TINetNameConfig ReadINetNameConfig(const QString &programFolder);

// Finds the mail exchanger of a domain. The running program asks the DNS;
// tests put a fixed answer in its place.
class IMailExchangerLookup
{
public:
    virtual ~IMailExchangerLookup() = default;
    // The host name of the preferred exchanger, or empty when there is none.
    // Throws EVexError when the lookup itself fails.
    virtual QString lookupExchanger(const QString &domain) = 0;
};

// DNS lookup of MX records (QDnsLookup), waiting at most timeoutMs.
std::unique_ptr<IMailExchangerLookup> MakeDnsMailExchangerLookup(int timeoutMs = 15000);

struct TMailAttachment
{
    QString Path;  // file read when the mail is sent
    QString Name;  // name shown to the recipient; base name of Path when empty
};

struct TReportMailMessage
{
    QString From;
    QString To;
    QString Subject;
    QStringList BodyLines;
    QList<TMailAttachment> Attachments;
};

enum class TMailFailure {
    None,
    BadAddress,       // refused before any connection
    BeforeSending,    // lookup or connection failed
    RecipientRefused, // the server answered 550 to the recipient
    NotEncrypted,     // the server offers STARTTLS, but the upgrade failed or was refused
    Sending,          // any later failure
};

struct TMailResult
{
    TMailFailure Failure = TMailFailure::None;
    long SmtpCode = 0;   // last reply code of the server, 0 when none
    QString ErrorText;   // libcurl's explanation of a failure

    bool ok() const { return Failure == TMailFailure::None; }
};

// True when the mail library can be loaded and speaks SMTP (decides whether
// reports can be sent over the Internet).
bool MailTransferAvailable();

// Called during the transfer with the number of bytes sent so far.
using TMailProgress = std::function<void(qint64 bytesSent)>;

// Sends one message over SMTP to host:port through libcurl: the addresses
// only in the envelope options and the header list (which are checked with
// IsValidEmailAddress first), the body as UTF-8 text and every existing
// attachment as a file part. A server that offers STARTTLS gets the message
// only over the upgraded, verified connection: when the upgrade is refused
// or fails (as when a man in the middle strips it) nothing is sent and the
// result is NotEncrypted. Only a server that offers no STARTTLS at all is
// sent the message in clear, over a second connection. caFile, when given,
// names the certificate authorities trusted instead of the system's (tests
// trust their own server's certificate through it).
TMailResult SendReportMail(const QString &host, int port, const TReportMailMessage &message,
                           const TMailProgress &progress = {}, const QString &caFile = {});
