/*
 * Encrypts texts with AES-192 in 8-bit cipher feedback, writes them as Base64 and turns them back,
 * beside giving the settings file's path. Both directions rebuild key and initial vector from the
 * key string alone, so a text can only be read back with the string that encrypted it.
 */
#include "TALVENFonctionsU.h"

#include "Crypto.h"
#include "System.h"

const QString CIPHER_KEY = QStringLiteral("4721kavemo");

QString GetWindowsSystemDirectory()
{
    return SystemDirectory();
}

QString GetConfigFilePath()
{
    return GetWindowsSystemDirectory() + QStringLiteral("/config_talven.ini");
}

namespace {
// The low byte comes first whatever the machine's byte order; DecryptText joins the pairs back in
// that order.
QByteArray Utf16LE(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The 24-byte key (SHA-1 of the key string, then four zero bytes) and the initial vector (the
// encryption of a zero block).
void DeriveKey(const QString& key, QByteArray& aesKey, QByteArray& iv)
{
    aesKey = Sha1(Utf16LE(key)) + QByteArray(4, '\0');
    iv = Aes192EncryptBlock(aesKey, QByteArray(16, '\0'));
}

void Wipe(QByteArray& b)
{
    b.fill('\0');
}
} // namespace

QString EncryptText(const QString& Text, const QString& Key)
{
    if (Text.isEmpty()) return QString();
    QByteArray aesKey, iv;
    DeriveKey(Key, aesKey, iv);
    const QByteArray cipher = Aes192Cfb8(aesKey, iv, Utf16LE(Text), true);
    Wipe(aesKey);
    Wipe(iv);
    // The cipher keeps the length: "ab" is 4 bytes in and out, thus 8 Base64 characters.
    return QString::fromLatin1(cipher.toBase64());
}

QString DecryptText(const QString& Text, const QString& Key)
{
    // Groups of four characters; a trailing incomplete group is ignored.
    const QString trimmed = Text.left(Text.size() - Text.size() % 4);
    if (trimmed.isEmpty()) return QString();
    const QByteArray cipher = QByteArray::fromBase64(trimmed.toLatin1());
    QByteArray aesKey, iv;
    DeriveKey(Key, aesKey, iv);
    const QByteArray plain = Aes192Cfb8(aesKey, iv, cipher, false);
    Wipe(aesKey);
    Wipe(iv);
    QString out;
    // Two bytes make one character; the bound i + 1 leaves out an odd last byte.
    for (qsizetype i = 0; i + 1 < plain.size(); i += 2)
        out.append(QChar(ushort(uchar(plain[i])) | (ushort(uchar(plain[i + 1])) << 8)));
    return out;
}
