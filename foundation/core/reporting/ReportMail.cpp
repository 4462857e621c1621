#include "reporting/ReportMail.h"

#include "base/VexExceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// RFC 5321, 4.5.3.1.3: a forward-path holds at most 256 octets including the
// angle brackets, so the address itself at most 254.
constexpr int MaxAddressBytes = 254;

bool IsForbiddenAddressChar(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSpace())
        return true;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return true;
    default:
        break;
    }
    static const QString delimiters = QStringLiteral("<>,;:\"()\\[]");
    return delimiters.contains(c);
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owners of the libcurl handles, so that every path out frees them.
struct CurlEasy
{
    CURL *handle = curl_easy_init();
    ~CurlEasy() { if (handle) curl_easy_cleanup(handle); }
};

struct CurlMime
{
    curl_mime *mime = nullptr;
    ~CurlMime() { if (mime) curl_mime_free(mime); }
};

struct CurlList
{
    curl_slist *list = nullptr;
    ~CurlList() { if (list) curl_slist_free_all(list); }
    bool append(const QByteArray &line)
    {
        curl_slist *grown = curl_slist_append(list, line.constData());
        if (!grown)
            return false;
        list = grown;
        return true;
    }
};

// A file name as it may appear in a Content-Disposition parameter: control
// characters, quotes and backslashes (allowed in Linux file names) become "_".
QByteArray SafeAttachmentName(const TMailAttachment &attachment)
{
    QString name = attachment.Name.isEmpty() ? QFileInfo(attachment.Path).fileName() : attachment.Name;
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'"' || c == u'\\'
            || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return name.toUtf8();
}

struct ProgressTarget
{
    const TMailProgress *progress = nullptr;
    curl_off_t lastReported = -1;
};

int OnTransferInfo(void *clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto *target = static_cast<ProgressTarget *>(clientp);
    if (target->progress && *target->progress && ulnow != target->lastReported) {
        target->lastReported = ulnow;
        (*target->progress)(static_cast<qint64>(ulnow));
    }
    return 0;
}

TMailResult Failed(TMailFailure failure, QString text, long code = 0)
{
    TMailResult r;
    r.Failure = failure;
    r.ErrorText = std::move(text);
    r.SmtpCode = code;
    return r;
}

// Watches the server's replies for STARTTLS among the extensions its EHLO
// answer lists (curl passes each reply line on its own).
int OnDebug(CURL *, curl_infotype type, char *data, size_t size, void *userp)
{
    if (type == CURLINFO_HEADER_IN) {
        const QByteArray line = QByteArray(data, qsizetype(size)).trimmed().toUpper();
        if (line == "250-STARTTLS" || line == "250 STARTTLS")
            *static_cast<bool *>(userp) = true;
    }
    return 0;
}

bool IsTlsFailure(CURLcode code)
{
    switch (code) {
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
        return true;
    default:
        return false;
    }
}

bool IsConnectionFailure(CURLcode code)
{
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY
        || code == CURLE_COULDNT_CONNECT || code == CURLE_URL_MALFORMAT;
}

} // namespace

bool MailTransferAvailable()
{
    InitCurlOnce();
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->protocols)
        return false;
    for (const char *const *p = info->protocols; *p; ++p) {
        if (qstrcmp(*p, "smtp") == 0)
            return true;
    }
    return false;
}

bool IsValidEmailAddress(const QString &address)
{
    if (address.isEmpty() || address.toUtf8().size() > MaxAddressBytes)
        return false;
    for (const QChar c : address) {
        if (IsForbiddenAddressChar(c))
            return false;
    }
    if (address.count(u'@') != 1)
        return false;
    const qsizetype at = address.indexOf(u'@');
    return at > 0 && at < address.size() - 1;
}

QString EmailDomain(const QString &address)
{
    if (!IsValidEmailAddress(address))
        return {};
    return address.mid(address.indexOf(u'@') + 1);
}

TINetNameConfig ReadINetNameConfig(const QString &programFolder)
{
    TINetNameConfig config{QString::fromLatin1(DefaultReportMailHost),
                           QString::fromLatin1(DefaultReportAddress)};
    const QString path = QDir(programFolder).filePath(QString::fromLatin1(INetNameFileName));
    if (programFolder.isEmpty() || !QFileInfo(path).isFile())
        return config;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QString::fromLatin1(INetNameSection));
    const QString host = ini.value(QString::fromLatin1(INetNameHostKey)).toString().trimmed();
    const QString address = ini.value(QString::fromLatin1(INetNameAddressKey)).toString().trimmed();
    if (!host.isEmpty())
        config.Host = host;
    if (!address.isEmpty())
        config.AutoAddress = address;
    return config;
}

TMailResult SendReportMail(const QString &host, int port, const TReportMailMessage &message,
                           const TMailProgress &progress, const QString &caFile)
{
    if (!IsValidEmailAddress(message.From))
        return Failed(TMailFailure::BadAddress, QStringLiteral("Invalid sender address"));
    if (!IsValidEmailAddress(message.To))
        return Failed(TMailFailure::BadAddress, QStringLiteral("Invalid recipient address"));

    // The host comes from the DNS or a configuration file; QUrl's strict mode
    // refuses anything that is not a plain host name or address, so it cannot
    // change the scheme, user or path of the request.
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty() || port <= 0 || port > 65535)
        return Failed(TMailFailure::BeforeSending, QStringLiteral("Invalid mail server \"%1\"").arg(host));

    InitCurlOnce();
    CurlEasy curl;
    if (!curl.handle)
        return Failed(TMailFailure::BeforeSending, QStringLiteral("Cannot start the mail transfer"));
    CURL *h = curl.handle;

    const QByteArray urlBytes = url.toEncoded();
    const QByteArray from = message.From.toUtf8();
    const QByteArray to = message.To.toUtf8();

    CurlList recipients;
    CurlList headers;
    const QByteArray date = QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8();
    // Header values below are either validated addresses or the program's own
    // subject text; a subject with a line break would be cut at it.
    QString subject = message.Subject;
    subject.replace(u'\r', u' ').replace(u'\n', u' ');
    if (!recipients.append(to)
        || !headers.append("Date: " + date)
        || !headers.append("From: <" + from + ">")
        || !headers.append("To: <" + to + ">")
        || !headers.append("Subject: " + subject.toUtf8()))
        return Failed(TMailFailure::BeforeSending, QStringLiteral("Out of memory"));

    CurlMime mime;
    mime.mime = curl_mime_init(h);
    curl_mimepart *body = curl_mime_addpart(mime.mime);
    const QByteArray bodyText = message.BodyLines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    curl_mime_data(body, bodyText.constData(), static_cast<size_t>(bodyText.size()));
    curl_mime_type(body, "text/plain; charset=utf-8");
    curl_mime_encoder(body, "quoted-printable");
    for (const TMailAttachment &attachment : message.Attachments) {
        if (!QFileInfo(attachment.Path).isFile())
            continue;
        curl_mimepart *part = curl_mime_addpart(mime.mime);
        if (curl_mime_filedata(part, QFile::encodeName(attachment.Path).constData()) != CURLE_OK)
            return Failed(TMailFailure::BeforeSending,
                          QStringLiteral("Cannot attach %1").arg(attachment.Path));
        curl_mime_filename(part, SafeAttachmentName(attachment).constData());
        curl_mime_encoder(part, "base64");
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    ProgressTarget target{&progress, -1};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.mime);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering ends the transfer after a minute instead
    // of leaving the dialog busy for ever.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &target);

    const QByteArray caPath = QFile::encodeName(caFile);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caPath.constData());
    bool startTlsOffered = false;
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &OnDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &startTlsOffered);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);

    // Encryption is required: curl's "try" mode would go on in clear when the
    // STARTTLS command is refused, which a man in the middle can arrange.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    CURLcode code = curl_easy_perform(h);
    if (code == CURLE_USE_SSL_FAILED && !startTlsOffered) {
        // The server offers no STARTTLS at all: it takes mail in clear only.
        errorBuffer[0] = '\0';
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
        code = curl_easy_perform(h);
    }
    long smtpCode = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &smtpCode);
    if (code == CURLE_OK)
        return TMailResult{TMailFailure::None, smtpCode, {}};

    QString text = QString::fromUtf8(errorBuffer);
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    if (startTlsOffered && IsTlsFailure(code))
        return Failed(TMailFailure::NotEncrypted, text, smtpCode);
    if (IsConnectionFailure(code) || smtpCode == 0)
        return Failed(TMailFailure::BeforeSending, text, smtpCode);
    if (smtpCode == 550)
        return Failed(TMailFailure::RecipientRefused, text, smtpCode);
    return Failed(TMailFailure::Sending, text, smtpCode);
}
