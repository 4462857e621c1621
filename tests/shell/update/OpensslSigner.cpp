/*
 * Makes keys, signatures and a server certificate by running the openssl command, which must be on
 * the PATH. Each step passes its result through files in the caller's folder or through standard
 * output. A failed run gives empty bytes instead of an error, and these carry through to an empty
 * public key, signature or certificate, so callers check Ok() or the size before relying on the
 * result.
 */
#include "OpensslSigner.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

QByteArray RunOpenssl(const QStringList &Arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), Arguments);
    // waitForFinished also returns false when the program could not be started; the limit is 60
    // seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QByteArray ReadAll(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TOpensslSigner::TOpensslSigner(const QString &Folder, const QString &Name)
    : m_keyFile(QDir(Folder).filePath(Name + QStringLiteral(".key")))
{
    RunOpenssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                QStringLiteral("-out"), m_keyFile});
    // Derived from the key file just written; if either run fails, the public key stays empty and
    // Ok() is false.
    const QByteArray der = RunOpenssl({QStringLiteral("pkey"), QStringLiteral("-in"), m_keyFile,
                                       QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
    m_publicKey = QString::fromLatin1(der.toBase64());
}

QByteArray TOpensslSigner::Sign(const QString &File, const QString &Version) const
{
    // "openssl dgst -sha256 -r" prints "<hex> *<file>".
    const QByteArray digest = RunOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-r"), File})
                                  .split(' ')
                                  .value(0);
    // SHA-256 is 32 bytes, so 64 hex digits; the empty output of a failed run ends here.
    if (digest.size() != 64)
        return {};
    const QString release = File + QStringLiteral(".release");
    {
        // The inner block closes the file, which flushes the text to disk before openssl reads it.
        QFile text(release);
        if (!text.open(QIODevice::WriteOnly))
            return {};
        text.write("NewVer:" + Version.toUtf8() + "\nSHA256:" + digest + "\n");
    }
    // Ed25519 signs the message itself and not a digest made beforehand, hence -rawin with the
    // whole text.
    const QByteArray signature = RunOpenssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                                             QStringLiteral("-inkey"), m_keyFile, QStringLiteral("-in"), release});
    QFile::remove(release);
    return signature;
}

TTestCertificate::TTestCertificate(const QString &Folder)
    : CertificateFile(QDir(Folder).filePath(QStringLiteral("server.crt")))
    , KeyFile(QDir(Folder).filePath(QStringLiteral("server.key")))
{
    // With -nodes the key is written unencrypted, so QSslKey can read it below without a
    // passphrase. The subjectAltName entries let host name checks pass for both names of the
    // loopback server.
    RunOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), KeyFile, QStringLiteral("-out"), CertificateFile, QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-addext"),
                QStringLiteral("basicConstraints=critical,CA:TRUE")});
    Certificate = QSslCertificate(ReadAll(CertificateFile), QSsl::Pem);
    // The algorithm must match the "ec" key asked for above, or the key comes back null.
    Key = QSslKey(ReadAll(KeyFile), QSsl::Ec, QSsl::Pem);
}
