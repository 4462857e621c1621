#pragma once

#include <QByteArray>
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
    // The raw 64-byte signature of the file's SHA-256 digest.
    QByteArray Sign(const QString &File) const;

private:
    QString m_keyFile;
    QString m_publicKey;
};
