// The update transfers against a server on 127.0.0.1, the installer's
// signature made by the openssl command, and the start of the updater.
#include "update/InstallerSignature.h"
#include "update/UpdateTransfer.h"
#include "update/UpdaterStart.h"

#include "storage/FileRoutines.h"

#include "LoopbackHttpServer.h"
#include "OpensslSigner.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using TResult = TUpdateTransfer::TResult;

// An HTTPS server on 127.0.0.1 whose self-signed certificate the transfers
// trust, and a private temporary folder (TMPDIR) for the downloads.
class SecureTransfer : public ::testing::Test
{
protected:
    SecureTransfer()
    {
        savedTmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        TUpdateTransfer::ExtraCaCertificates = {certificate.Certificate};
    }
    ~SecureTransfer() override
    {
        TUpdateTransfer::ExtraCaCertificates.clear();
        if (savedTmpdir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmpdir);
    }
    // The files of the per-user temporary folder.
    QStringList TempFiles() const { return QDir(UserTempFolder()).entryList(QDir::Files | QDir::Hidden); }

    TTempFolder folder;
    TTempFolder tmp;
    QByteArray savedTmpdir;
    TTestCertificate certificate{folder.path()};
    TLoopbackHttpServer server{certificate.Certificate, certificate.Key};
    TLoopbackHttpServer plainServer;
};

TEST_F(SecureTransfer, TextAnswersAndTheirFailures)
{
    ASSERT_TRUE(certificate.Ok());
    const QByteArray info = "NewVer:4.1\nx\nDownload:https://h/setup.exe\n";
    server.SetBody("/ok", info);
    plainServer.SetBody("/ok", info);
    server.SetRoute("/missing", {404, "gone", {}, -1, 0});
    server.SetBody("/big", QByteArray(TUpdateTransfer::InfoSizeLimit + 1, 'x'));
    server.SetBody("/limit", QByteArray(TUpdateTransfer::InfoSizeLimit, 'x'));
    server.SetRedirect("/moved", server.Url("/ok").toLatin1());
    server.SetRedirect("/tofile", "file:///etc/passwd");
    // A downgrade to plain http, and a move to another host name.
    server.SetRedirect("/tohttp", plainServer.Url("/ok").toLatin1());
    server.SetRedirect("/tolocalhost", server.Url("/ok", QStringLiteral("localhost")).toLatin1());
    server.SetRedirect("/loop", server.Url("/loop").toLatin1());
    server.SetRedirect("/pingpong", server.Url("/pong").toLatin1());
    server.SetRedirect("/pong", server.Url("/pingpong").toLatin1());
    server.SetRoute("/stall", {200, QByteArray(100, 'x'), {}, 10, 0});
    // One byte every 20 ms: never idle for the timeout, but slower than the deadline.
    server.SetRoute("/trickle", {200, QByteArray(400, 'x'), {}, -1, 1});

    TUpdateTransfer transfer;
    // Margins a loaded test machine keeps: a TLS handshake there can take
    // most of a second, and the trickle (8 s) still outlasts the deadline.
    transfer.TimeoutMs = 2000;
    transfer.TextDeadlineMs = 4000;
    const struct { const char *path; TResult result; qsizetype size; } cases[] = {
        {"/ok", TResult::Ok, info.size()},
        {"/missing", TResult::Failed, 0},
        {"/big", TResult::Failed, -1},
        {"/limit", TResult::Ok, TUpdateTransfer::InfoSizeLimit},
        {"/moved", TResult::Ok, info.size()},
        {"/tofile", TResult::Failed, 0},
        {"/tohttp", TResult::Failed, 0},
        {"/tolocalhost", TResult::Failed, 0},
        {"/loop", TResult::Failed, 0},
        {"/pingpong", TResult::Failed, 0},
        {"/stall", TResult::Failed, -1},
        {"/trickle", TResult::Failed, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        QByteArray body;
        EXPECT_EQ(transfer.GetText(server.Url(c.path), TUpdateTransfer::InfoSizeLimit, body), c.result)
            << transfer.ErrorText().toStdString();
        if (c.size >= 0) {
            EXPECT_EQ(body.size(), c.size);
        }
        if (c.result == TResult::Failed) {
            EXPECT_FALSE(transfer.ErrorText().isEmpty());
        }
    }
    EXPECT_EQ(server.UserAgents.value(0), TUpdateTransfer::VersionCheckAgent.toLatin1());
    // Neither the downgrade nor the loop went further than they were refused.
    EXPECT_TRUE(plainServer.Requests.isEmpty());
    // Qt's HTTP channel sends a request again (up to three times in all) when
    // a kept-alive connection closes under it, which a loaded machine meets:
    // the server may see each of the MaxRedirects + 1 requests thrice.
    EXPECT_LE(server.Requests.count("/loop"), 3 * (TUpdateTransfer::MaxRedirects + 1));
    EXPECT_TRUE(server.Requests.contains("/tolocalhost"));
}

// "/hopN" redirects N times before it reaches the file, as a web server's
// moved folders and mirrors do.
TEST_F(SecureTransfer, RedirectChainsUpToTheLimitArriveAndLongerOnesOrLoopsAreTooMany)
{
    ASSERT_TRUE(certificate.Ok());
    const QByteArray info = "NewVer:4.1\nx\nDownload:https://h/setup.exe\n";
    server.SetBody("/hop0", info);
    for (int hop = 1; hop <= TUpdateTransfer::MaxRedirects + 1; ++hop)
        server.SetRedirect("/hop" + QByteArray::number(hop), server.Url("/hop" + QByteArray::number(hop - 1)).toLatin1());
    server.SetRedirect("/loop", server.Url("/loop").toLatin1());
    server.SetRedirect("/ping", server.Url("/pong").toLatin1());
    server.SetRedirect("/pong", server.Url("/ping").toLatin1());

    TUpdateTransfer transfer;
    transfer.TimeoutMs = 2000;
    transfer.TextDeadlineMs = 8000;
    const QString tooMany = QStringLiteral("redirected too many times");
    const struct { const char *path; TResult result; } cases[] = {
        {"/hop1", TResult::Ok},
        {"/hop2", TResult::Ok},
        {"/hop3", TResult::Ok},
        {"/hop5", TResult::Ok},
        {"/hop6", TResult::Failed},
        {"/loop", TResult::Failed},
        {"/ping", TResult::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        QByteArray body;
        EXPECT_EQ(transfer.GetText(server.Url(c.path), TUpdateTransfer::InfoSizeLimit, body), c.result)
            << transfer.ErrorText().toStdString();
        if (c.result == TResult::Ok) {
            EXPECT_EQ(body, info);
        } else {
            EXPECT_TRUE(transfer.ErrorText().contains(tooMany)) << transfer.ErrorText().toStdString();
        }
    }
}

TEST_F(SecureTransfer, OnlyHttpsAddressesAreFetched)
{
    const QString local = folder.writeFile(QStringLiteral("info.txt"), "NewVer:9\nx\nDownload:a\n");
    plainServer.SetBody("/info.txt", "NewVer:9\nx\nDownload:a\n");
    TUpdateTransfer transfer;
    for (const QString &address : {QUrl::fromLocalFile(local).toString(), QStringLiteral("ftp://127.0.0.1/x"),
                                   QStringLiteral("setup.exe"), plainServer.Url("/info.txt")}) {
        SCOPED_TRACE(address.toStdString());
        QByteArray body;
        EXPECT_EQ(transfer.GetText(address, TUpdateTransfer::InfoSizeLimit, body), TResult::Failed);
        EXPECT_TRUE(body.isEmpty());
    }
    EXPECT_TRUE(plainServer.Requests.isEmpty());
}

TEST_F(SecureTransfer, FileGoesToAPrivateTemporaryFileOnly)
{
    const QByteArray installer(300000, 'i');
    server.SetBody("/.profile", installer);
    TUpdateTransfer transfer;
    transfer.UserAgent = TUpdateTransfer::SoftwareUpdateAgent;
    qint64 lastDone = 0;
    transfer.OnWork = [&](qint64 done, qint64) { lastDone = done; };
    QString temp;
    ASSERT_EQ(transfer.GetFile(server.Url("/.profile"), temp), TResult::Ok) << transfer.ErrorText().toStdString();
    EXPECT_EQ(QFileInfo(temp).absolutePath(), QFileInfo(UserTempFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral("~DRV")));
    EXPECT_EQ(TTempFolder::readFile(temp), installer);
    EXPECT_EQ(lastDone, installer.size());
    // The digest of what arrived, computed on the way.
    EXPECT_EQ(transfer.FileSha256(), FileSha256(temp));
    // sha256sum of 300000 bytes 'i' (Python: hashlib.sha256(b"i" * 300000).hexdigest()).
    EXPECT_EQ(transfer.FileSha256().toHex(), QByteArray("e327a74e9a14ae13e010f3614e258c50b6150b6845e691691f54768f8bb3b5ee"));
    // Private to the user, never executable.
    EXPECT_EQ(QFileInfo(temp).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(server.UserAgents.value(0), TUpdateTransfer::SoftwareUpdateAgent.toLatin1());
    EXPECT_EQ(TempFiles(), QStringList{QFileInfo(temp).fileName()});
    QFile::remove(temp);

    // A file larger than the bound fails and leaves nothing.
    transfer.FileSizeLimit = installer.size() - 1;
    EXPECT_EQ(transfer.GetFile(server.Url("/.profile"), temp), TResult::Failed);
    EXPECT_TRUE(temp.isEmpty());
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(SecureTransfer, CancelledStalledAndEndlessDownloadsLeaveNothing)
{
    server.SetRoute("/cancel", {200, QByteArray(1000000, 'i'), {}, -1, 16384});
    server.SetRoute("/stall", {200, QByteArray(1000, 'i'), {}, 100, 0});
    // 100 bytes every 20 ms: the idle timeout never fires, the deadline does.
    server.SetRoute("/slow", {200, QByteArray(100000, 'i'), {}, -1, 100});
    server.SetRedirect("/loop", server.Url("/loop").toLatin1());
    const struct { const char *path; TResult result; } cases[] = {
        {"/cancel", TResult::Aborted},
        {"/stall", TResult::Failed},
        {"/slow", TResult::Failed},
        {"/loop", TResult::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        TUpdateTransfer transfer;
        // The slow download (20 s) outlasts the deadline with room to spare
        // for a loaded machine.
        transfer.TimeoutMs = 1500;
        transfer.FileDeadlineMs = 3000;
        // Cancelled once part of the body has arrived.
        transfer.OnWork = [&](qint64 done, qint64) {
            if (done > 0 && QByteArray(c.path) == "/cancel")
                transfer.Abort();
        };
        QString temp = QStringLiteral("unchanged");
        EXPECT_EQ(transfer.GetFile(server.Url(c.path), temp), c.result) << transfer.ErrorText().toStdString();
        EXPECT_TRUE(temp.isEmpty());
        EXPECT_TRUE(transfer.FileSha256().isEmpty());
        EXPECT_TRUE(TempFiles().isEmpty());
    }
}

class InstallerCheck : public ::testing::Test
{
protected:
    TTempFolder folder;
    TOpensslSigner maker{folder.path()};
    QString installer = folder.writeFile(QStringLiteral("setup.exe"), QByteArray(5000, 's') + "end");
};

TEST_F(InstallerCheck, SignatureOfTheMakerForANewerVersionPassesAndAnythingElseFails)
{
    ASSERT_TRUE(maker.Ok());
    const QString running = QStringLiteral("4.02");
    const QByteArray signature = maker.Sign(installer, QStringLiteral("4.10"));
    ASSERT_EQ(signature.size(), 64);
    const TSignatureCheck good = VerifyReleaseFile(installer, QStringLiteral("4.10"), running, signature, maker.PublicKey());
    EXPECT_TRUE(good.Valid) << good.Error.toStdString();
    EXPECT_EQ(good.Sha256, FileSha256(installer));
    EXPECT_TRUE(VerifyReleaseFile(installer, QStringLiteral("4.10"), running, signature.toBase64(), maker.PublicKey()).Valid);

    TOpensslSigner other(folder.path(), QStringLiteral("other"));
    QByteArray tamperedSignature = signature;
    tamperedSignature[10] = char(tamperedSignature[10] ^ 1);
    const struct { const char *name; QByteArray signature; const char *version; QString key; } cases[] = {
        {"no signature", QByteArray(), "4.10", maker.PublicKey()},
        {"another key", signature, "4.10", other.PublicKey()},
        {"signature of another key", other.Sign(installer, QStringLiteral("4.10")), "4.10", maker.PublicKey()},
        {"damaged signature", tamperedSignature, "4.10", maker.PublicKey()},
        {"no key", signature, "4.10", QString()},
        // An old installer, signed for its own version, announced as a new one.
        {"old release announced as new", maker.Sign(installer, QStringLiteral("4.01")), "4.10", maker.PublicKey()},
        {"signed for another version", signature, "4.11", maker.PublicKey()},
        // Signed for the version announced, but no newer than the running one.
        {"older release", maker.Sign(installer, QStringLiteral("4.01")), "4.01", maker.PublicKey()},
        {"same release", maker.Sign(installer, QStringLiteral("4.02")), "4.02", maker.PublicKey()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TSignatureCheck check = VerifyReleaseFile(installer, QString::fromLatin1(c.version), running, c.signature, c.key);
        EXPECT_FALSE(check.Valid);
        EXPECT_FALSE(check.Error.isEmpty());
    }
    // One changed byte of the installer.
    QByteArray bytes = TTempFolder::readFile(installer);
    bytes[100] = 'S';
    folder.writeFile(QStringLiteral("setup.exe"), bytes);
    EXPECT_FALSE(VerifyReleaseFile(installer, QStringLiteral("4.10"), running, signature, maker.PublicKey()).Valid);
}

TEST_F(InstallerCheck, UpdaterCopyStartsWithExactlyTwoArguments)
{
    const QString record = folder.filePath(QStringLiteral("args.txt"));
    const QString programFolder = folder.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    EXPECT_TRUE(FindUpdater(programFolder).isEmpty());
    // The stub updater writes each argument on a line of its own.
    const QString stub = folder.writeFile(QStringLiteral("bin/") + UpdaterNames::RunUpdate, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".tmp'\nmv '"
                                       + record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(FindUpdater(programFolder), stub);

    const QString dataFolder = folder.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    const QString copy = CopyUpdater(stub, dataFolder);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(QFileInfo(copy).isExecutable());

    const TSignatureCheck check = VerifyReleaseFile(installer, QStringLiteral("4.10"), QStringLiteral("4.02"),
                                                    maker.Sign(installer, QStringLiteral("4.10")), maker.PublicKey());
    ASSERT_TRUE(check.Valid);
    // Tampered after the check: nothing starts.
    const QByteArray original = TTempFolder::readFile(installer);
    folder.writeFile(QStringLiteral("setup.exe"), original + "x");
    EXPECT_FALSE(StartUpdater(copy, installer, QStringLiteral("Vexlor is running"), check.Sha256));
    folder.writeFile(QStringLiteral("setup.exe"), original);

    const QString name = QStringLiteral("a name with \"quotes\" and $HOME");
    const QString oddInstaller = folder.filePath(name);
    ASSERT_TRUE(QFile::copy(installer, oddInstaller));
    ASSERT_TRUE(StartUpdater(copy, oddInstaller, QStringLiteral("Vexlor is running"), check.Sha256));
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(TTempFolder::readFile(record)),
              oddInstaller + QStringLiteral("\nVexlor is running\n"));

    // A program that cannot start reports it.
    EXPECT_FALSE(StartUpdater(folder.filePath(QStringLiteral("none")), installer, QStringLiteral("m"), check.Sha256));
}

} // namespace
