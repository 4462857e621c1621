// The update transfers against a server on 127.0.0.1, the installer's
// signature made by the openssl command, and the start of the updater.
#include "update/InstallerSignature.h"
#include "update/UpdateTransfer.h"
#include "update/UpdaterStart.h"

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

TEST(UpdateTransfer, TextAnswersAndTheirFailures)
{
    TLoopbackHttpServer server;
    server.SetBody("/ok", "NewVer:4.1\nx\nDownload:http://h/setup.exe\n");
    server.SetRoute("/missing", {404, "gone", {}, -1, 0});
    server.SetBody("/big", QByteArray(TUpdateTransfer::InfoSizeLimit + 1, 'x'));
    server.SetBody("/limit", QByteArray(TUpdateTransfer::InfoSizeLimit, 'x'));
    server.SetRedirect("/moved", server.Url("/ok").toLatin1());
    server.SetRedirect("/tofile", "file:///etc/passwd");
    server.SetRoute("/stall", {200, QByteArray(100, 'x'), {}, 10, 0});

    TUpdateTransfer transfer;
    transfer.TimeoutMs = 500;
    const struct { const char *path; TResult result; qsizetype size; } cases[] = {
        {"/ok", TResult::Ok, 41},
        {"/missing", TResult::Failed, 0},
        {"/big", TResult::Failed, -1},
        {"/limit", TResult::Ok, TUpdateTransfer::InfoSizeLimit},
        {"/moved", TResult::Ok, 41},
        {"/tofile", TResult::Failed, 0},
        {"/stall", TResult::Failed, -1},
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
}

TEST(UpdateTransfer, OnlyHttpAddressesAreFetched)
{
    TTempFolder folder;
    const QString local = folder.writeFile(QStringLiteral("info.txt"), "NewVer:9\nx\nDownload:a\n");
    TUpdateTransfer transfer;
    for (const QString &address : {QUrl::fromLocalFile(local).toString(), QStringLiteral("ftp://127.0.0.1/x"),
                                   QStringLiteral("setup.exe")}) {
        SCOPED_TRACE(address.toStdString());
        QByteArray body;
        EXPECT_EQ(transfer.GetText(address, TUpdateTransfer::InfoSizeLimit, body), TResult::Failed);
        EXPECT_TRUE(body.isEmpty());
    }
}

TEST(UpdateTransfer, FileIsWrittenAsPartThenRenamed)
{
    TLoopbackHttpServer server;
    const QByteArray installer(300000, 'i');
    server.SetBody("/setup.exe", installer);
    TTempFolder folder;
    const QString target = folder.filePath(QStringLiteral("setup.exe"));
    TUpdateTransfer transfer;
    transfer.UserAgent = TUpdateTransfer::SoftwareUpdateAgent;
    qint64 lastDone = 0;
    transfer.OnWork = [&](qint64 done, qint64) { lastDone = done; };
    ASSERT_EQ(transfer.GetFile(server.Url("/setup.exe"), target), TResult::Ok);
    EXPECT_EQ(TTempFolder::readFile(target), installer);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    EXPECT_EQ(lastDone, installer.size());
    // The digest of what arrived, computed on the way.
    EXPECT_EQ(transfer.FileSha256(), FileSha256(target));
    // sha256sum of 300000 bytes 'i' (Python: hashlib.sha256(b"i" * 300000).hexdigest()).
    EXPECT_EQ(transfer.FileSha256().toHex(), QByteArray("e327a74e9a14ae13e010f3614e258c50b6150b6845e691691f54768f8bb3b5ee"));
    // Never made executable.
    EXPECT_FALSE(QFileInfo(target).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_EQ(server.UserAgents.value(0), TUpdateTransfer::SoftwareUpdateAgent.toLatin1());

    // An existing partial file is never written over.
    folder.writeFile(QStringLiteral("other.exe.part"), "keep");
    EXPECT_EQ(transfer.GetFile(server.Url("/setup.exe"), folder.filePath(QStringLiteral("other.exe"))), TResult::Failed);
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("other.exe.part"))), QByteArray("keep"));
}

TEST(UpdateTransfer, CancelMidBodyDeletesThePartialFile)
{
    TLoopbackHttpServer server;
    server.SetRoute("/setup.exe", {200, QByteArray(1000000, 'i'), {}, -1, 16384});
    TTempFolder folder;
    const QString target = folder.filePath(QStringLiteral("setup.exe"));
    TUpdateTransfer transfer;
    transfer.OnWork = [&](qint64 done, qint64) {
        if (done > 0)
            transfer.Abort();
    };
    bool partSeen = false;
    transfer.OnWork = [&](qint64 done, qint64) {
        if (done > 0) {
            partSeen = QFileInfo::exists(target + QStringLiteral(".part"));
            transfer.Abort();
        }
    };
    EXPECT_EQ(transfer.GetFile(server.Url("/setup.exe"), target), TResult::Aborted);
    EXPECT_TRUE(partSeen);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
}

TEST(UpdateTransfer, AStalledDownloadTimesOutAndKeepsItsPart)
{
    TLoopbackHttpServer server;
    server.SetRoute("/setup.exe", {200, QByteArray(1000, 'i'), {}, 100, 0});
    TTempFolder folder;
    const QString target = folder.filePath(QStringLiteral("setup.exe"));
    TUpdateTransfer transfer;
    transfer.TimeoutMs = 300;
    EXPECT_EQ(transfer.GetFile(server.Url("/setup.exe"), target), TResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral(".part")));
}

class InstallerCheck : public ::testing::Test
{
protected:
    TTempFolder folder;
    TOpensslSigner maker{folder.path()};
    QString installer = folder.writeFile(QStringLiteral("setup.exe"), QByteArray(5000, 's') + "end");
};

TEST_F(InstallerCheck, SignatureOfTheMakerPassesAndAnythingElseFails)
{
    ASSERT_TRUE(maker.Ok());
    const QByteArray signature = maker.Sign(installer);
    ASSERT_EQ(signature.size(), 64);
    const TSignatureCheck good = VerifyInstallerSignature(installer, signature, maker.PublicKey());
    EXPECT_TRUE(good.Valid) << good.Error.toStdString();
    EXPECT_EQ(good.Sha256, FileSha256(installer));
    EXPECT_TRUE(VerifyInstallerSignature(installer, signature.toBase64(), maker.PublicKey()).Valid);

    TOpensslSigner other(folder.path(), QStringLiteral("other"));
    QByteArray tamperedSignature = signature;
    tamperedSignature[10] = char(tamperedSignature[10] ^ 1);
    const struct { const char *name; QByteArray signature; QString key; } cases[] = {
        {"no signature", QByteArray(), maker.PublicKey()},
        {"another key", signature, other.PublicKey()},
        {"signature of another key", other.Sign(installer), maker.PublicKey()},
        {"damaged signature", tamperedSignature, maker.PublicKey()},
        {"no key", signature, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TSignatureCheck check = VerifyInstallerSignature(installer, c.signature, c.key);
        EXPECT_FALSE(check.Valid);
        EXPECT_FALSE(check.Error.isEmpty());
    }
    // One changed byte of the installer.
    QByteArray bytes = TTempFolder::readFile(installer);
    bytes[100] = 'S';
    folder.writeFile(QStringLiteral("setup.exe"), bytes);
    EXPECT_FALSE(VerifyInstallerSignature(installer, signature, maker.PublicKey()).Valid);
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

    const TSignatureCheck check = VerifyInstallerSignature(installer, maker.Sign(installer), maker.PublicKey());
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
