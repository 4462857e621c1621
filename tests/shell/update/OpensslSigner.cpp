#include "OpensslSigner.h"

#include <QDir>
#include <QFile>
#include <QFile>
#include <QProcess>

namespace {

QByteArray RunOpenssl(const QStringList &Arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), Arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

TOpensslSigner::TOpensslSigner(const QString &Folder, const QString &Name)
    : m_keyFile(QDir(Folder).filePath(Name + QStringLiteral(".key")))
{
    RunOpenssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                QStringLiteral("-out"), m_keyFile});
    const QByteArray der = RunOpenssl({QStringLiteral("pkey"), QStringLiteral("-in"), m_keyFile,
                                       QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
    m_publicKey = QString::fromLatin1(der.toBase64());
}

QByteArray TOpensslSigner::Sign(const QString &File) const
{
    // As the maker signs: the SHA-256 digest, then the digest with the key.
    const QString digest = File + QStringLiteral(".sha256");
    RunOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-binary"), QStringLiteral("-out"),
                digest, File});
    const QByteArray signature = RunOpenssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                                             QStringLiteral("-inkey"), m_keyFile, QStringLiteral("-in"), digest});
    QFile::remove(digest);
    return signature;
}
