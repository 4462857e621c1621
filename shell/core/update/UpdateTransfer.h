#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QObject>
#include <QString>

#include <functional>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The update check's HTTP client. Every transfer runs to its end in a local
// event loop (the interface stays alive and Abort can be heard), goes only to
// http and https addresses, also after redirects, and gives up after
// TimeoutMs without data.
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
    static constexpr int DefaultTimeoutMs = 30000;

    enum class TResult { Ok, Failed, Aborted };

    explicit TUpdateTransfer(QObject *parent = nullptr);
    ~TUpdateTransfer() override;

    QString UserAgent = VersionCheckAgent;
    int TimeoutMs = DefaultTimeoutMs;
    // No proxy until the caller applies the system's.
    QNetworkProxy Proxy{QNetworkProxy::NoProxy};
    // Progress of every transfer: bytes done and the content length (-1 when
    // unknown); and its end.
    std::function<void(qint64 Done, qint64 Total)> OnWork;
    std::function<void()> OnWorkEnd;

    // Whether an address may be fetched: http or https with a host.
    static bool IsAllowedAddress(const QUrl &Url);

    // GET of Address into Body; a body longer than MaxBytes fails.
    TResult GetText(const QString &Address, qint64 MaxBytes, QByteArray &Body);
    // GET of Address into a new file: "<Path>.part" is created (never over an
    // existing file) and renamed to Path when complete. An aborted transfer's
    // partial file is deleted; a failed one's stays.
    TResult GetFile(const QString &Address, const QString &Path);

    // Stops the running transfer; it ends with TResult::Aborted.
    void Abort();
    bool Busy() const { return m_reply != nullptr; }
    // Why the last transfer failed.
    QString ErrorText() const { return m_error; }
    // SHA-256 of the bytes the last GetFile wrote (empty unless it succeeded).
    QByteArray FileSha256() const { return m_sha256; }

private:
    // Runs Request to its end, passing each arrived block to Sink (which may
    // refuse it with a reason); the reply's own error otherwise.
    TResult Run(const QString &Address, const std::function<bool(const QByteArray &, QString &)> &Sink);

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QEventLoop *m_loop = nullptr;
    bool m_aborted = false;
    QString m_error;
    QByteArray m_sha256;
};
