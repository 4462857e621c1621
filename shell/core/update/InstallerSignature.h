#pragma once

#include <QByteArray>
#include <QString>

// The check of a downloaded installer's integrity and origin: a detached
// Ed25519 signature (64 bytes, raw or base64) of the file's SHA-256 digest,
// verified with the maker's public key (the base64 of its
// SubjectPublicKeyInfo DER, or a PEM text). The maker signs with
//   openssl dgst -sha256 -binary -out setup.sha256 setup
//   openssl pkeyutl -sign -rawin -inkey maker.key -in setup.sha256 -out setup.sig
// Signing the digest rather than the whole file lets the download compute
// the digest as the bytes arrive, and the file is read once to check it.
struct TSignatureCheck
{
    bool Valid = false;
    // SHA-256 of the bytes that were verified (to see that the file did not
    // change before it is started).
    QByteArray Sha256;
    // Why the check failed (for the user).
    QString Error;
};

TSignatureCheck VerifyInstallerSignature(const QString &Path, const QByteArray &Signature,
                                         const QString &PublicKey);
// The same for a digest already computed (by the download).
TSignatureCheck VerifyDigestSignature(const QByteArray &Sha256, const QByteArray &Signature,
                                      const QString &PublicKey);
// SHA-256 of a file's contents; empty when it cannot be read.
QByteArray FileSha256(const QString &Path);

// SHA-256 computed piece by piece.
class TSha256
{
public:
    TSha256();
    ~TSha256();
    TSha256(const TSha256 &) = delete;
    TSha256 &operator=(const TSha256 &) = delete;
    void Add(const char *Data, qint64 Size);
    // The digest; the object starts anew afterwards.
    QByteArray Result();

private:
    struct evp_md_ctx_st *m_ctx;
};
