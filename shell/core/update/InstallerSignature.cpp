/*
 * Accepts or refuses a downloaded installer by checking a signature over a short text that names
 * its version and SHA-256. VerifyReleaseFile hashes the file block by block through TSha256 and
 * hands the digest to VerifyReleaseDigest, which can equally take a digest computed elsewhere.
 * That function goes through key, signature, digest length, signature check and version order, and
 * stops at the first failure with a message in Error. Valid and Sha256 are filled only after the
 * last step.
 */
#include "update/InstallerSignature.h"

#include "update/UpdateInfo.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

struct TPKeyFree { void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); } };
struct TMdCtxFree { void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); } };
struct TBioFree { void operator()(BIO *bio) const { BIO_free(bio); } };
using TPKey = std::unique_ptr<EVP_PKEY, TPKeyFree>;

TPKey ReadPublicKey(const QString &Text)
{
    const QByteArray text = Text.trimmed().toLatin1();
    if (text.startsWith("-----BEGIN")) {
        // The BIO reads text in place without copying it, so text has to outlive bio; being
        // declared first, it is destroyed last.
        std::unique_ptr<BIO, TBioFree> bio(BIO_new_mem_buf(text.constData(), int(text.size())));
        return TPKey(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    }
    const QByteArray der = QByteArray::fromBase64(text);
    // d2i_PUBKEY moves the pointer it is given past the bytes it has read, so it gets p rather
    // than the array's own pointer.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    TPKey key(d2i_PUBKEY(nullptr, &p, long(der.size())));
    // A DER key of another algorithm is dropped, and the caller sees the same null as for text
    // that cannot be read.
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

constexpr int Ed25519SignatureSize = 64;

QByteArray RawSignature(const QByteArray &Signature)
{
    // The raw form is tested before trimming, because a raw signature may begin or end with a byte
    // that looks like a blank. The two forms cannot be confused: 64 bytes in base64 take 88
    // characters.
    if (Signature.size() == Ed25519SignatureSize)
        return Signature;
    const QByteArray decoded = QByteArray::fromBase64(Signature.trimmed());
    return decoded.size() == Ed25519SignatureSize ? decoded : QByteArray();
}

} // namespace

TSha256::TSha256() : m_ctx(EVP_MD_CTX_new())
{
    EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr);
}

TSha256::~TSha256()
{
    EVP_MD_CTX_free(m_ctx);
}

void TSha256::Add(const char *Data, qint64 Size)
{
    EVP_DigestUpdate(m_ctx, Data, size_t(Size));
}

QByteArray TSha256::Result()
{
    // The buffer has room for the longest digest OpenSSL knows and is then cut to the 32 bytes
    // SHA-256 writes.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_ctx, reinterpret_cast<unsigned char *>(digest.data()), &size);
    digest.resize(int(size));
    // A finalised context takes no more data until it is initialised again, so this is what allows
    // Add to be called after Result.
    EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr);
    return digest;
}

QByteArray SignedReleaseText(const QString &Version, const QByteArray &Sha256)
{
    // The signature covers these exact bytes: a change of case, spacing or line ending here makes
    // signatures already issued fail.
    return "NewVer:" + Version.toUtf8() + "\nSHA256:" + Sha256.toHex() + "\n";
}

TSignatureCheck VerifyReleaseDigest(const QByteArray &Sha256, const QString &Version, const QString &RunningVersion,
                                    const QByteArray &Signature, const QString &PublicKey)
{
    TSignatureCheck check;
    const TPKey key = ReadPublicKey(PublicKey);
    if (!key) {
        check.Error = QStringLiteral("The public key for checking updates is not valid.");
        return check;
    }
    const QByteArray signature = RawSignature(Signature);
    if (signature.isEmpty()) {
        check.Error = QStringLiteral("The signature of the update is missing or damaged.");
        return check;
    }
    // FileSha256 returns an empty array when reading fails, and that case ends here.
    if (Sha256.size() != 32) {
        check.Error = QStringLiteral("The update file cannot be read.");
        return check;
    }
    const QByteArray release = SignedReleaseText(Version, Sha256);
    std::unique_ptr<EVP_MD_CTX, TMdCtxFree> ctx(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named and the whole text goes in with one
    // call. Only 1 means success; OpenSSL also reports errors with negative values, which a plain
    // truth test would accept.
    const bool valid = ctx
        && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(release.constData()),
                            size_t(release.size())) == 1;
    if (!valid) {
        check.Error = QStringLiteral("The update file does not carry a valid signature of its maker for version %1.")
                          .arg(Version);
        return check;
    }
    // By now the signature has tied Version to this digest, so the comparison rests on a signed
    // version. With 10.0 installed, a correctly signed 9.5 is refused.
    if (!VersionIsLower(RunningVersion, Version)) {
        check.Error = QStringLiteral("The update (version %1) is not newer than the installed version %2.")
                          .arg(Version, RunningVersion);
        return check;
    }
    check.Sha256 = Sha256;
    check.Valid = true;
    return check;
}

TSignatureCheck VerifyReleaseFile(const QString &Path, const QString &Version, const QString &RunningVersion,
                                  const QByteArray &Signature, const QString &PublicKey)
{
    return VerifyReleaseDigest(FileSha256(Path), Version, RunningVersion, Signature, PublicKey);
}

QByteArray FileSha256(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TSha256 hash;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        // An error midway discards the partial hash. An empty file is no error: its digest still
        // has 32 bytes.
        if (read < 0)
            return {};
        if (read == 0)
            break;
        hash.Add(block.constData(), read);
    }
    return hash.Result();
}
