// The settings cipher must match, byte for byte, AES-192-CFB-8 keyed by SHA-1 of the key string
// over UTF-16LE text, as computed independently by the openssl command line.

#include "DbTest.h"
#include "TALVENFonctionsU.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {
// Low byte first, whatever the machine's own order, and no byte order mark: "é" (U+00E9) gives E9
// 00.
QByteArray Utf16LE(const QString& s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// Returns the raw standard output. The checks are EXPECT, as ASSERT can't be used in a function
// that returns a value.
QByteArray Openssl(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.write(input);
    // Signals the end of the input; without it openssl would keep reading and the unlimited wait
    // below would never end.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The enciphered form computed by openssl alone.
QString OpensslEncrypt(const QString& text, const QString& key)
{
    const QByteArray digest = Openssl({QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-binary")}, Utf16LE(key));
    // SHA-1 gives 20 bytes and AES-192 takes 24, so four zero bytes complete the key: 40 + 8 = 48
    // hexadecimal digits.
    const QString keyHex = QString::fromLatin1(digest.toHex()) + QStringLiteral("00000000");
    // The starting vector is a block of zeros enciphered with the same key. -nopad keeps it at 16
    // bytes; padding would add a second block.
    const QByteArray iv = Openssl({QStringLiteral("enc"), QStringLiteral("-aes-192-ecb"), QStringLiteral("-K"), keyHex,
                                   QStringLiteral("-nopad"), QStringLiteral("-nosalt")},
                                  QByteArray(16, '\0'));
    // CFB-8 works byte by byte, so the result is as long as the text and needs no padding.
    const QByteArray cipher = Openssl({QStringLiteral("enc"), QStringLiteral("-aes-192-cfb8"), QStringLiteral("-K"), keyHex,
                                       QStringLiteral("-iv"), QString::fromLatin1(iv.toHex()), QStringLiteral("-nosalt")},
                                      Utf16LE(text));
    return QString::fromLatin1(cipher.toBase64());
}
} // namespace

class CipherTest : public QtTest {};

TEST_F(CipherTest, MatchesAnIndependentComputation)
{
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("abc"), QStringLiteral("talven"),
                                QStringLiteral("127.0.0.1"), QStringLiteral("Élève à l'école — n°3"),
                                QStringLiteral("mot de passe très long pour plusieurs blocs de chiffrement")}) {
        const QString mine = EncryptText(text, CIPHER_KEY);
        EXPECT_EQ(mine, OpensslEncrypt(text, CIPHER_KEY)) << text.toStdString();
        EXPECT_EQ(DecryptText(mine, CIPHER_KEY), text);
        EXPECT_EQ(mine, EncryptText(text, CIPHER_KEY));  // a fresh state every call
    }
    // A second key shows that the key argument is really used.
    EXPECT_EQ(EncryptText(QStringLiteral("root"), QStringLiteral("1234abcdef")),
              OpensslEncrypt(QStringLiteral("root"), QStringLiteral("1234abcdef")));
}

TEST_F(CipherTest, LengthsAndEdgeCases)
{
    EXPECT_EQ(EncryptText(QString(), CIPHER_KEY), QString());
    EXPECT_EQ(DecryptText(QString(), CIPHER_KEY), QString());
    const QString one = EncryptText(QStringLiteral("x"), CIPHER_KEY);
    // One character is 2 bytes, hence four Base64 characters ending in one "=".
    EXPECT_EQ(one.size(), 4);
    EXPECT_TRUE(one.endsWith(QLatin1Char('=')));
    const QString three = EncryptText(QStringLiteral("xyz"), CIPHER_KEY);
    // Three characters are 6 bytes, two full Base64 groups, so no "=" is needed.
    EXPECT_EQ(three.size(), 8);
    EXPECT_FALSE(three.contains(QLatin1Char('=')));
    // A trailing group of fewer than four characters is ignored.
    EXPECT_EQ(DecryptText(three + QStringLiteral("ab"), CIPHER_KEY), QStringLiteral("xyz"));
    // The key string has four digits then six lower-case letters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{4}[a-z]{6}$")).match(CIPHER_KEY).hasMatch());
}
