#pragma once

#include <QByteArray>
#include <QString>

// The check of a downloaded installer's integrity and origin: a detached
// Ed25519 signature (64 bytes, raw or base64, published as "<installer
// address>.sig") of the release text, verified with the maker's public key
// (the base64 of its SubjectPublicKeyInfo DER, or a PEM text). The release
// text binds the installer to the version the information file announces,
// so that an old signed installer cannot be offered as a new version:
//   "NewVer:" <version as read from the information file, blanks removed> LF
//   "SHA256:" <the installer's SHA-256, 64 lowercase hex digits> LF
// (UTF-8, nothing else). The maker signs with
//   printf 'NewVer:%s\nSHA256:%s\n' 4.10 "$(sha256sum setup | cut -d' ' -f1)" > setup.release
//   openssl pkeyutl -sign -rawin -inkey maker.key -in setup.release -out setup.sig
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

// The release text signed for Version and an installer of digest Sha256.
QByteArray SignedReleaseText(const QString &Version, const QByteArray &Sha256);

// Valid when Signature is the maker's signature of the release text of
// Version and Sha256, and Version is newer than RunningVersion (a signed but
// older or equal release is refused: installing it would roll the program
// back).
TSignatureCheck VerifyReleaseDigest(const QByteArray &Sha256, const QString &Version, const QString &RunningVersion,
                                    const QByteArray &Signature, const QString &PublicKey);
// The same for the file at Path.
TSignatureCheck VerifyReleaseFile(const QString &Path, const QString &Version, const QString &RunningVersion,
                                  const QByteArray &Signature, const QString &PublicKey);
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
