#include "update/UpdateTransfer.h"

#include "update/InstallerSignature.h"

#include "base/VexExceptions.h"
#include "storage/FileRoutines.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

const QString TUpdateTransfer::VersionCheckAgent = QStringLiteral("Mozilla/3.0 (compatible; DRV version check)");
const QString TUpdateTransfer::SoftwareUpdateAgent = QStringLiteral("Mozilla/3.0 (compatible; DRV software update)");

QList<QSslCertificate> TUpdateTransfer::ExtraCaCertificates;

TUpdateTransfer::TUpdateTransfer(QObject *parent)
    : QObject(parent), CaCertificates(ExtraCaCertificates), m_manager(new QNetworkAccessManager(this))
{
}

TUpdateTransfer::~TUpdateTransfer()
{
    Abort();
}

bool TUpdateTransfer::IsAllowedAddress(const QUrl &Url)
{
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() && !Url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool TUpdateTransfer::IsFetchableAddress(const QUrl &Url)
{
    return Url.isValid() && !Url.host().isEmpty() && Url.scheme().toLower() == QLatin1String("https");
}

bool TUpdateTransfer::IsRedirectStatus(int Status)
{
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

bool TUpdateTransfer::IsAllowedRedirect(const QUrl &From, const QUrl &To)
{
    constexpr int httpsPort = 443;
    return IsFetchableAddress(To) && To.host().compare(From.host(), Qt::CaseInsensitive) == 0
        && To.port(httpsPort) == From.port(httpsPort);
}

void TUpdateTransfer::Abort()
{
    // The reply is aborted once its loop has returned: an abort from inside
    // one of its own signals does not always finish it at once.
    if (m_reply) {
        m_aborted = true;
        if (m_loop)
            m_loop->quit();
        else
            m_reply->abort();
    }
}

TUpdateTransfer::TResult TUpdateTransfer::Run(const QString &Address, int DeadlineMs,
                                              const std::function<bool(const QByteArray &, QString &)> &Sink)
{
    m_error.clear();
    m_aborted = false;
    QUrl url(Address);
    // Plain http would let anyone on the way swap the information or the
    // installer, or hold an old one back.
    if (!IsFetchableAddress(url)) {
        m_error = QStringLiteral("Only https addresses are fetched: %1").arg(Address);
        return TResult::Failed;
    }
    m_manager->setProxy(Proxy);
    // The deadline covers the whole chain of redirects, not each request.
    const QDeadlineTimer deadline(DeadlineMs);
    TResult result = TResult::Ok;
    // Redirects are followed here, one request at a time, so that each target
    // is checked before it is asked for and a loop ends after MaxRedirects.
    for (int redirects = 0;; ++redirects) {
        QUrl next;
        result = Fetch(url, deadline, DeadlineMs, Sink, next);
        if (result != TResult::Ok || next.isEmpty())
            break;
        result = TResult::Failed;
        if (redirects == MaxRedirects) {
            m_error = QStringLiteral("The transfer was redirected too many times (more than %1 redirects).")
                          .arg(MaxRedirects);
            break;
        }
        if (!IsAllowedRedirect(url, next)) {
            m_error = QStringLiteral("The server sent the transfer to an address that is not https on the "
                                     "same host: %1").arg(next.toString());
            break;
        }
        url = next;
    }
    if (OnWorkEnd)
        OnWorkEnd();
    return result;
}

TUpdateTransfer::TResult TUpdateTransfer::Fetch(const QUrl &Url, const QDeadlineTimer &Deadline, int DeadlineMs,
                                                const std::function<bool(const QByteArray &, QString &)> &Sink,
                                                QUrl &Redirect)
{
    Redirect.clear();
    QNetworkRequest request(Url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setRawHeader("Accept", "text/html, */*");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(TimeoutMs);
    if (!CaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(CaCertificates);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    QString refused;
    // Ends the loop; the reply is aborted after it (see Abort).
    const auto stop = [this, reply] {
        if (m_loop)
            m_loop->quit();
        else
            reply->abort();
    };
    connect(reply, &QNetworkReply::readyRead, reply, [reply, &Sink, &refused, &stop] {
        // The body of an error or redirect answer is not the file.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!refused.isEmpty() || status >= 300) {
            reply->skip(reply->bytesAvailable());
            return;
        }
        if (!Sink(reply->readAll(), refused))
            stop();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64 total) {
        if (OnWork)
            OnWork(done, total);
    });
    // The idle timeout alone lets a server that sends a byte now and then
    // hold the transfer open for ever.
    QTimer deadline;
    deadline.setSingleShot(true);
    const auto late = [&refused, &stop, DeadlineMs] {
        if (refused.isEmpty())
            refused = QStringLiteral("The transfer did not finish within %1 seconds.").arg(DeadlineMs / 1000.0);
        stop();
    };
    connect(&deadline, &QTimer::timeout, reply, late);
    deadline.start(int(std::max<qint64>(0, Deadline.remainingTime())));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    if (!reply->isFinished())
        reply->abort();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool success = status.toInt() >= 200 && status.toInt() < 300;
    if (refused.isEmpty() && reply->error() == QNetworkReply::NoError && success && reply->bytesAvailable() > 0)
        Sink(reply->readAll(), refused);
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();

    TResult result = TResult::Ok;
    if (m_aborted) {
        result = TResult::Aborted;
        m_error = QStringLiteral("The transfer was cancelled.");
    } else if (!refused.isEmpty()) {
        result = TResult::Failed;
        m_error = refused;
    } else if (reply->error() != QNetworkReply::NoError) {
        result = TResult::Failed;
        m_error = reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("The server did not answer in time.")
            : reply->errorString();
    } else if (IsRedirectStatus(status.toInt()) && target.isValid() && !target.isEmpty()) {
        // A relative target is relative to the address that answered.
        Redirect = Url.resolved(target);
    } else if (!success) {
        // An answer without a status, or a redirect without a target, has no
        // body to give: it is no successful transfer.
        result = TResult::Failed;
        m_error = QStringLiteral("The server gave no file (status %1).").arg(status.toString());
    }
    m_reply = nullptr;
    reply->disconnect();
    reply->deleteLater();
    return result;
}

TUpdateTransfer::TResult TUpdateTransfer::GetText(const QString &Address, qint64 MaxBytes, QByteArray &Body)
{
    Body.clear();
    return Run(Address, TextDeadlineMs, [&Body, MaxBytes](const QByteArray &block, QString &reason) {
        if (Body.size() + block.size() > MaxBytes) {
            reason = QStringLiteral("The update information is longer than %1 bytes.").arg(MaxBytes);
            return false;
        }
        Body += block;
        return true;
    });
}

TUpdateTransfer::TResult TUpdateTransfer::GetFile(const QString &Address, QString &TempPath)
{
    TempPath.clear();
    m_sha256.clear();
    // Nothing the server sends reaches the user's folders before it is
    // verified: it goes into a private file of the per-user temporary folder.
    QString folder;
    try {
        folder = UserTempFolder();
    } catch (const EVexError &e) {
        m_error = e.message();
        return TResult::Failed;
    }
    QTemporaryFile file(folder + QStringLiteral("/~DRVXXXXXX.tmp"));
    file.setAutoRemove(true);
    if (!file.open()) {
        m_error = QStringLiteral("Cannot create a temporary file. %1").arg(file.errorString());
        return TResult::Failed;
    }
    TSha256 hash;
    qint64 size = 0;
    const qint64 limit = FileSizeLimit;
    TResult result = Run(Address, FileDeadlineMs, [&file, &hash, &size, limit](const QByteArray &block, QString &reason) {
        size += block.size();
        if (size > limit) {
            reason = QStringLiteral("The update file is larger than %1 bytes.").arg(limit);
            return false;
        }
        hash.Add(block.constData(), block.size());
        if (file.write(block) != block.size()) {
            reason = QStringLiteral("Cannot write the file %1.").arg(file.fileName());
            return false;
        }
        return true;
    });
    if (result == TResult::Ok && !file.flush()) {
        m_error = QStringLiteral("Cannot write the file %1.").arg(file.fileName());
        result = TResult::Failed;
    }
    file.close();
    if (result != TResult::Ok)
        return result; // the temporary file removes itself
    file.setAutoRemove(false);
    TempPath = file.fileName();
    m_sha256 = hash.Result();
    return result;
}
