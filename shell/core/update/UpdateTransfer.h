#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <functional>

class QDeadlineTimer;
class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The update check's HTTP client. Every transfer runs to its end in a local
// event loop (the interface stays alive and Abort can be heard), goes only to
// https addresses and follows a redirect only to https on the same host and
// port, at most MaxRedirects times. A transfer gives up after TimeoutMs
// without data, and after its whole deadline however slowly data arrives.
class TUpdateTransfer : public QObject
{
    Q_OBJECT
public:
    // The user agents: the version check, and the software update once the
    // wizard is shown.
    static const QString VersionCheckAgent;
    static const QString SoftwareUpdateAgent;
    // The largest update-information file read.
    static constexpr qint64 InfoSizeLimit = 64 * 1024;
    // The largest installer downloaded.
    static constexpr qint64 DefaultFileSizeLimit = qint64(1) << 30;
    static constexpr int DefaultTimeoutMs = 30000;
    // Whole-transfer deadlines: texts (the information file, a signature)
    // and the installer.
    static constexpr int DefaultTextDeadlineMs = 60000;
    static constexpr int DefaultFileDeadlineMs = 30 * 60000;
    static constexpr int MaxRedirects = 5;

    enum class TResult { Ok, Failed, Aborted };

    explicit TUpdateTransfer(QObject *parent = nullptr);
    ~TUpdateTransfer() override;

    QString UserAgent = VersionCheckAgent;
    int TimeoutMs = DefaultTimeoutMs;
    int TextDeadlineMs = DefaultTextDeadlineMs;
    int FileDeadlineMs = DefaultFileDeadlineMs;
    qint64 FileSizeLimit = DefaultFileSizeLimit;
    // Certificate authorities trusted besides the system's; a new transfer
    // starts with ExtraCaCertificates (tests trust their own server's
    // certificate through it; the program leaves it empty).
    QList<QSslCertificate> CaCertificates;
    static QList<QSslCertificate> ExtraCaCertificates;
    // No proxy until the caller applies the system's.
    QNetworkProxy Proxy{QNetworkProxy::NoProxy};
    // Progress of every transfer: bytes done and the content length (-1 when
    // unknown); and its end.
    std::function<void(qint64 Done, qint64 Total)> OnWork;
    std::function<void()> OnWorkEnd;

    // Whether an address may be opened in the browser: http or https with a host.
    static bool IsAllowedAddress(const QUrl &Url);
    // Whether an address may be fetched: https with a host.
    static bool IsFetchableAddress(const QUrl &Url);
    // Whether a redirect from From to To may be followed: To is fetchable and
    // on From's host and port.
    static bool IsAllowedRedirect(const QUrl &From, const QUrl &To);
    // Whether an HTTP status sends the client to the Location it names.
    static bool IsRedirectStatus(int Status);

    // GET of Address into Body; a body longer than MaxBytes fails.
    TResult GetText(const QString &Address, qint64 MaxBytes, QByteArray &Body);
    // GET of Address into a new private temporary file (the per-user
    // temporary folder, mode 0600), whose path is put in TempPath when the
    // transfer succeeds; the caller verifies it, moves it and deletes it. On
    // any failure, a cancel included, the file is deleted and TempPath empty.
    // A body longer than FileSizeLimit fails.
    TResult GetFile(const QString &Address, QString &TempPath);

    // Stops the running transfer; it ends with TResult::Aborted.
    void Abort();
    bool Busy() const { return m_reply != nullptr; }
    // Why the last transfer failed.
    QString ErrorText() const { return m_error; }
    // SHA-256 of the bytes the last GetFile wrote (empty unless it succeeded).
    QByteArray FileSha256() const { return m_sha256; }

private:
    // Fetches Address to its end, following its redirects (at most
    // MaxRedirects, each allowed by IsAllowedRedirect) within DeadlineMs in
    // all, passing each arrived block of the file to Sink (which may refuse it
    // with a reason); the reply's own error otherwise.
    TResult Run(const QString &Address, int DeadlineMs,
                const std::function<bool(const QByteArray &, QString &)> &Sink);
    // One request of Run, ending by Deadline; a redirect answer sets Redirect
    // to its target (resolved against Url) and gives TResult::Ok.
    TResult Fetch(const QUrl &Url, const QDeadlineTimer &Deadline, int DeadlineMs,
                  const std::function<bool(const QByteArray &, QString &)> &Sink, QUrl &Redirect);

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_aborted = false;
    QString m_error;
    QByteArray m_sha256;
};
