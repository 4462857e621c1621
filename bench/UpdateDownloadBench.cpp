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
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 InstallerSize = 50 * 1024 * 1024;

struct TSetup
{
    QTemporaryDir dir;
    TLoopbackHttpServer server;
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
        signature = signer.Sign(file.fileName());
        server.SetBody("/setup.bin", installer);
        url = server.Url("/setup.bin");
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
    const QString target = setup.dir.filePath(QStringLiteral("setup.bin"));
    for (auto _ : state) {
        QFile::remove(target);
        if (transfer.GetFile(setup.url, target) != TUpdateTransfer::TResult::Ok)
            state.SkipWithError("download failed");
        // The digest was computed as the bytes arrived.
        const TSignatureCheck check = VerifyDigestSignature(transfer.FileSha256(), setup.signature, setup.signer.PublicKey());
        if (!check.Valid)
            state.SkipWithError("not verified");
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
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(setup.url)));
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
