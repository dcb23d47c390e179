/*
 * Wraps OpenSSL's SHA-1 and AES-192; both AES functions go through RunCipher, which throws an
 * Exception when a step fails.
 */
#include "Crypto.h"

#include "Exceptions.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

QByteArray Sha1(const QByteArray& data)
{
    QByteArray out(SHA_DIGEST_LENGTH, '\0');
    SHA1(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
         reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

namespace {
// OpenSSL is given no key or vector length: it reads as many bytes as the cipher needs, so callers
// must supply 24 and 16.
QByteArray RunCipher(const EVP_CIPHER* cipher, const QByteArray& key, const QByteArray& iv, const QByteArray& data,
                     bool encrypt)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) throw Exception(QStringLiteral("Chiffrement indisponible."));
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw Exception(QStringLiteral("Chiffrement indisponible."));
    // Without padding, output is as long as input: one 16-byte block gives 16 bytes, not 32. In
    // ECB, a length that is no multiple of 16 makes the final step fail.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(data.size() + 32, '\0');
    int len = 0, total = 0;
    // Empty data skips the update and yields an empty result.
    if (!data.isEmpty()
        && EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                            reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) != 1)
        throw Exception(QStringLiteral("Échec du chiffrement."));
    total = len;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) != 1)
        throw Exception(QStringLiteral("Échec du chiffrement."));
    total += len;
    out.resize(total);
    return out;
}
} // namespace

QByteArray Aes192Cfb8(const QByteArray& key, const QByteArray& iv, const QByteArray& data, bool encrypt)
{
    return RunCipher(EVP_aes_192_cfb8(), key, iv, data, encrypt);
}

QByteArray Aes192EncryptBlock(const QByteArray& key, const QByteArray& block)
{
    // ECB takes no initial vector, hence the empty one, passed on as null.
    return RunCipher(EVP_aes_192_ecb(), key, QByteArray(), block, true);
}
