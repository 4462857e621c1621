#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// An Ed25519 key pair made by the openssl command in a test's folder (no
// private key is kept anywhere else), and detached signatures made with it.
class TOpensslSigner
{
public:
    // Makes "<Name>.key" and its public key in Folder.
    TOpensslSigner(const QString &Folder, const QString &Name = QStringLiteral("maker"));
    bool Ok() const { return !m_publicKey.isEmpty(); }
    // The public key as the settings hold it: base64 of the DER.
    QString PublicKey() const { return m_publicKey; }
    // The raw 64-byte signature of a release, made as the maker makes it: the
    // text "NewVer:<Version>" LF "SHA256:<hex digest of File by openssl>" LF,
    // signed with the key.
    QByteArray Sign(const QString &File, const QString &Version) const;

private:
    QString m_keyFile;
    QString m_publicKey;
};

// A self-signed certificate for 127.0.0.1 and localhost (P-256, two days),
// made by the openssl command in Folder, for a test's HTTPS server; the
// client trusts it as its own authority.
struct TTestCertificate
{
    explicit TTestCertificate(const QString &Folder);
    bool Ok() const { return !Certificate.isNull() && !Key.isNull(); }
    QSslCertificate Certificate;
    QSslKey Key;
    QString CertificateFile;
    QString KeyFile;
};
