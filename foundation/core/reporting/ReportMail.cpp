#include "reporting/ReportMail.h"

#include "base/VexExceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>
#include <dlfcn.h>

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

// libcurl and the libraries it needs (TLS, LDAP, SSH, IDN, ...) are opened
// when a mail is first sent or its possibility asked, not at the program's
// start, where loading and relocating them were a large share of its time.
// The entry points take their types from libcurl's own header.
struct TCurlApi
{
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_mime_init) mime_init = nullptr;
    decltype(&curl_mime_free) mime_free = nullptr;
    decltype(&curl_mime_addpart) mime_addpart = nullptr;
    decltype(&curl_mime_data) mime_data = nullptr;
    decltype(&curl_mime_filedata) mime_filedata = nullptr;
    decltype(&curl_mime_filename) mime_filename = nullptr;
    decltype(&curl_mime_type) mime_type = nullptr;
    decltype(&curl_mime_encoder) mime_encoder = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    bool Loaded() const { return global_init != nullptr; }
};

// Soname of libcurl's ABI, unchanged since curl 7.16.
constexpr char CurlLibraryName[] = "libcurl.so.4";

template<typename F>
bool Resolve(void *library, const char *name, F &entry)
{
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

TCurlApi LoadCurl()
{
    // Kept open for the rest of the process.
    void *library = dlopen(CurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    TCurlApi api;
    const bool complete = Resolve(library, "curl_global_init", api.global_init)
        && Resolve(library, "curl_version_info", api.version_info)
        && Resolve(library, "curl_easy_init", api.easy_init)
        && Resolve(library, "curl_easy_cleanup", api.easy_cleanup)
        && Resolve(library, "curl_easy_setopt", api.easy_setopt)
        && Resolve(library, "curl_easy_perform", api.easy_perform)
        && Resolve(library, "curl_easy_getinfo", api.easy_getinfo)
        && Resolve(library, "curl_easy_strerror", api.easy_strerror)
        && Resolve(library, "curl_mime_init", api.mime_init)
        && Resolve(library, "curl_mime_free", api.mime_free)
        && Resolve(library, "curl_mime_addpart", api.mime_addpart)
        && Resolve(library, "curl_mime_data", api.mime_data)
        && Resolve(library, "curl_mime_filedata", api.mime_filedata)
        && Resolve(library, "curl_mime_filename", api.mime_filename)
        && Resolve(library, "curl_mime_type", api.mime_type)
        && Resolve(library, "curl_mime_encoder", api.mime_encoder)
        && Resolve(library, "curl_slist_append", api.slist_append)
        && Resolve(library, "curl_slist_free_all", api.slist_free_all);
    if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return {};
    return api;
}

// libcurl, opened and initialised once; not Loaded() when it cannot be.
const TCurlApi &Curl()
{
    static const TCurlApi api = LoadCurl();
    return api;
}

// Owners of the libcurl handles, so that every path out frees them.
struct CurlEasy
{
    CURL *handle = Curl().easy_init();
    ~CurlEasy() { if (handle) Curl().easy_cleanup(handle); }
};

struct CurlMime
{
    curl_mime *mime = nullptr;
    ~CurlMime() { if (mime) Curl().mime_free(mime); }
};

struct CurlList
{
    curl_slist *list = nullptr;
    ~CurlList() { if (list) Curl().slist_free_all(list); }
    bool append(const QByteArray &line)
    {
        curl_slist *grown = Curl().slist_append(list, line.constData());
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
    if (!Curl().Loaded())
        return false;
    const curl_version_info_data *info = Curl().version_info(CURLVERSION_NOW);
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

    if (!Curl().Loaded())
        return Failed(TMailFailure::BeforeSending, QStringLiteral("Cannot start the mail transfer"));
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
    mime.mime = Curl().mime_init(h);
    curl_mimepart *body = Curl().mime_addpart(mime.mime);
    const QByteArray bodyText = message.BodyLines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    Curl().mime_data(body, bodyText.constData(), static_cast<size_t>(bodyText.size()));
    Curl().mime_type(body, "text/plain; charset=utf-8");
    Curl().mime_encoder(body, "quoted-printable");
    for (const TMailAttachment &attachment : message.Attachments) {
        if (!QFileInfo(attachment.Path).isFile())
            continue;
        curl_mimepart *part = Curl().mime_addpart(mime.mime);
        if (Curl().mime_filedata(part, QFile::encodeName(attachment.Path).constData()) != CURLE_OK)
            return Failed(TMailFailure::BeforeSending,
                          QStringLiteral("Cannot attach %1").arg(attachment.Path));
        Curl().mime_filename(part, SafeAttachmentName(attachment).constData());
        Curl().mime_encoder(part, "base64");
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    ProgressTarget target{&progress, -1};
    Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl().easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    Curl().easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    Curl().easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.list);
    Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    Curl().easy_setopt(h, CURLOPT_MIMEPOST, mime.mime);
    Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering ends the transfer after a minute instead
    // of leaving the dialog busy for ever.
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &target);

    const QByteArray caPath = QFile::encodeName(caFile);
    if (!caFile.isEmpty())
        Curl().easy_setopt(h, CURLOPT_CAINFO, caPath.constData());
    bool startTlsOffered = false;
    Curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, &OnDebug);
    Curl().easy_setopt(h, CURLOPT_DEBUGDATA, &startTlsOffered);
    Curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);

    // Encryption is required: curl's "try" mode would go on in clear when the
    // STARTTLS command is refused, which a man in the middle can arrange.
    Curl().easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    CURLcode code = Curl().easy_perform(h);
    if (code == CURLE_USE_SSL_FAILED && !startTlsOffered) {
        // The server offers no STARTTLS at all: it takes mail in clear only.
        errorBuffer[0] = '\0';
        Curl().easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
        Curl().easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
        code = Curl().easy_perform(h);
    }
    long smtpCode = 0;
    Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &smtpCode);
    if (code == CURLE_OK)
        return TMailResult{TMailFailure::None, smtpCode, {}};

    QString text = QString::fromUtf8(errorBuffer);
    if (text.isEmpty())
        text = QString::fromUtf8(Curl().easy_strerror(code));
    if (startTlsOffered && IsTlsFailure(code))
        return Failed(TMailFailure::NotEncrypted, text, smtpCode);
    if (IsConnectionFailure(code) || smtpCode == 0)
        return Failed(TMailFailure::BeforeSending, text, smtpCode);
    if (smtpCode == 550)
        return Failed(TMailFailure::RecipientRefused, text, smtpCode);
    return Failed(TMailFailure::Sending, text, smtpCode);
}
