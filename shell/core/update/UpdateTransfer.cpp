#include "update/UpdateTransfer.h"

#include "update/InstallerSignature.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

const QString TUpdateTransfer::VersionCheckAgent = QStringLiteral("Mozilla/3.0 (compatible; DRV version check)");
const QString TUpdateTransfer::SoftwareUpdateAgent = QStringLiteral("Mozilla/3.0 (compatible; DRV software update)");

TUpdateTransfer::TUpdateTransfer(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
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

TUpdateTransfer::TResult TUpdateTransfer::Run(const QString &Address,
                                              const std::function<bool(const QByteArray &, QString &)> &Sink)
{
    m_error.clear();
    m_aborted = false;
    const QUrl url(Address);
    if (!IsAllowedAddress(url)) {
        m_error = QStringLiteral("Only http and https addresses are fetched: %1").arg(Address);
        return TResult::Failed;
    }
    m_manager->setProxy(Proxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setRawHeader("Accept", "text/html, */*");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(TimeoutMs);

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
    connect(reply, &QNetworkReply::redirected, reply, [reply, &refused, &stop](const QUrl &target) {
        if (IsAllowedAddress(target)) {
            emit reply->redirectAllowed();
        } else {
            refused = QStringLiteral("The server sent the download to an address that is not "
                                     "http or https: %1").arg(target.toString());
            stop();
        }
    });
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
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    if (!reply->isFinished())
        reply->abort();
    if (refused.isEmpty() && reply->error() == QNetworkReply::NoError && reply->bytesAvailable() > 0)
        Sink(reply->readAll(), refused);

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
    }
    m_reply = nullptr;
    reply->disconnect();
    reply->deleteLater();
    if (OnWorkEnd)
        OnWorkEnd();
    return result;
}

TUpdateTransfer::TResult TUpdateTransfer::GetText(const QString &Address, qint64 MaxBytes, QByteArray &Body)
{
    Body.clear();
    return Run(Address, [&Body, MaxBytes](const QByteArray &block, QString &reason) {
        if (Body.size() + block.size() > MaxBytes) {
            reason = QStringLiteral("The update information is longer than %1 bytes.").arg(MaxBytes);
            return false;
        }
        Body += block;
        return true;
    });
}

TUpdateTransfer::TResult TUpdateTransfer::GetFile(const QString &Address, const QString &Path)
{
    const QString partPath = Path + QStringLiteral(".part");
    QFile file(partPath);
    // New only: an existing file (or a link planted under the name) is never written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_error = QStringLiteral("Cannot create the file %1.").arg(partPath);
        return TResult::Failed;
    }
    m_sha256.clear();
    TSha256 hash;
    TResult result = Run(Address, [&file, &hash](const QByteArray &block, QString &reason) {
        hash.Add(block.constData(), block.size());
        if (file.write(block) != block.size()) {
            reason = QStringLiteral("Cannot write the file %1.").arg(file.fileName());
            return false;
        }
        return true;
    });
    if (result == TResult::Ok && !file.flush()) {
        m_error = QStringLiteral("Cannot write the file %1.").arg(partPath);
        result = TResult::Failed;
    }
    file.close();
    if (result == TResult::Aborted) {
        QFile::remove(partPath);
    } else if (result == TResult::Ok && !QFile::rename(partPath, Path)) {
        m_error = QStringLiteral("Cannot rename the file %1 to %2.").arg(partPath, Path);
        result = TResult::Failed;
    }
    if (result == TResult::Ok)
        m_sha256 = hash.Result();
    return result;
}
