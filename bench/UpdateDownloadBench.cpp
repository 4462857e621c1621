// Downloading and verifying an update against a bare download of the same
// file from the same loopback server.
#include "update/InstallerSignature.h"
#include "update/UpdateTransfer.h"

#include "LoopbackHttpServer.h"
#include "OpensslSigner.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 InstallerSize = 50 * 1024 * 1024;

struct TSetup
{
    QTemporaryDir dir;
    TTestCertificate certificate{dir.path()};
    TLoopbackHttpServer server{certificate.Certificate, certificate.Key};
    TOpensslSigner signer{dir.path()};
    QByteArray signature;
    QString url;

    TSetup()
    {
        QByteArray installer(InstallerSize, Qt::Uninitialized);
        for (qint64 i = 0; i < InstallerSize; ++i)
            installer[i] = char((i * 2654435761u) >> 13);
        QFile file(dir.filePath(QStringLiteral("signed.bin")));
        file.open(QIODevice::WriteOnly);
        file.write(installer);
        file.close();
        signature = signer.Sign(file.fileName(), QStringLiteral("4.10"));
        server.SetBody("/setup.bin", installer);
        url = server.Url("/setup.bin");
        TUpdateTransfer::ExtraCaCertificates = {certificate.Certificate};
    }
};

TSetup &Setup()
{
    static TSetup setup;
    return setup;
}

void BM_DownloadAndVerify(benchmark::State &state)
{
    TSetup &setup = Setup();
    TUpdateTransfer transfer;
    for (auto _ : state) {
        QString temp;
        if (transfer.GetFile(setup.url, temp) != TUpdateTransfer::TResult::Ok)
            state.SkipWithError("download failed");
        // The digest was computed as the bytes arrived.
        const TSignatureCheck check = VerifyReleaseDigest(transfer.FileSha256(), QStringLiteral("4.10"),
                                                          QStringLiteral("4.02"), setup.signature,
                                                          setup.signer.PublicKey());
        if (!check.Valid)
            state.SkipWithError("not verified");
        QFile::remove(temp);
    }
}
BENCHMARK(BM_DownloadAndVerify)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDownload(benchmark::State &state)
{
    TSetup &setup = Setup();
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const QString target = setup.dir.filePath(QStringLiteral("bare.bin"));
    for (auto _ : state) {
        QFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QNetworkRequest request{QUrl(setup.url)};
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates({setup.certificate.Certificate});
        request.setSslConfiguration(ssl);
        QNetworkReply *reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::readyRead, [&file, reply] { file.write(reply->readAll()); });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        file.write(reply->readAll());
        file.close();
        if (reply->error() != QNetworkReply::NoError || file.size() != InstallerSize)
            state.SkipWithError("download failed");
        reply->deleteLater();
    }
}
BENCHMARK(BM_BareDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv, {{"Update download and verify / bare download", "BM_DownloadAndVerify", "BM_BareDownload", 1.5}},
        TRatioReporter::TClock::Real);
}
