// The connection settings file: what its cipher yields is checked, and a damaged or incomplete
// file is told as such, naming what is wrong and how to write it again.

#include "DbTest.h"
#include "Exceptions.h"
#include "FichierParametres.h"
#include "TALVENFonctionsU.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Only the value is encrypted. The key name and the '=' stay in clear, which lets the cases below
// find a place to cut by searching for "user=" or "password=".
QByteArray Ligne(const char* cle, const QString& valeur, const QString& key = CIPHER_KEY)
{
    return QByteArray(cle) + '=' + EncryptText(valeur, key).toLatin1() + '\n';
}

// Puts the five keys in a fixed order under one section header, all encrypted with the same key.
// The truncation cases rely on "password" being last and "user" just before it.
QByteArray Fichier(const QString& key = CIPHER_KEY, const QString& host = QStringLiteral("srv-ecole.local"),
                   const QString& port = QStringLiteral("3306"), const QString& user = QStringLiteral("talven"))
{
    return "[database]\n" + Ligne("name", QStringLiteral("talven_central"), key) + Ligne("server", host, key) + Ligne("port", port, key)
           + Ligne("user", user, key) + Ligne("password", QStringLiteral("mot dé passe ?"), key);
}
} // namespace

TEST(SettingsFileTest, DamagedOrIncompleteFilesAreToldApartFromGoodOnes)
{
    // The directory and every file written into it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("config_talven.ini"));
    int n = 0;
    auto ecrire = [&](const QByteArray& contenu) {
        // The lambda captures path by reference, so each call also redirects the reads that
        // follow: the first call gives config_talven_1.ini, the second config_talven_2.ini.
        path = dir.filePath(QStringLiteral("config_talven_%1.ini").arg(++n));  // one file per case
        QFile f(path);
        // A failed ASSERT here leaves only the lambda, not the test. On success, f closes at the
        // end of the lambda, so the bytes are on disk before the file is read.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
    };

    ecrire(Fichier());
    const TParametresConnexion p = LireFichierParametres(path);
    EXPECT_EQ(p.BaseDeDonnees, QStringLiteral("talven_central"));
    EXPECT_EQ(p.Serveur, QStringLiteral("srv-ecole.local"));
    EXPECT_EQ(p.Port, QStringLiteral("3306"));
    EXPECT_EQ(p.Utilisateur, QStringLiteral("talven"));
    EXPECT_EQ(p.MotDePasse, QStringLiteral("mot dé passe ?"));

    // One copy serves all the cuts, so the offsets and sizes computed below refer to the same
    // bytes.
    const QByteArray bon = Fichier();
    struct Case {
        const char* what;
        QByteArray contenu;
        const char* raison;
    };
    // The cuts are counted from the start of the key name: "user=" is 5 characters, so +9 keeps 4
    // of its encrypted value, and "password=" is 9, so +11 keeps 2. The garbage bytes need an
    // explicit length because they contain a zero byte, where the array would otherwise end.
    const Case cases[] = {
        {"empty", QByteArray(), "il est vide"},
        {"truncated", bon.left(bon.indexOf("user=") + 9), "la valeur de « user » est illisible"},
        {"truncated inside a group", bon.left(bon.indexOf("password=") + 11), "la valeur de « password » est illisible"},
        {"cut before the last key", bon.left(bon.indexOf("password=")), "la clé « password » est absente"},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\x00\x01garbage\xff\xfe", 20), "la section [database] est absente"},
        {"wrong key", Fichier(QStringLiteral("9999zzzzzz")), "chiffré avec une autre clé"},
        {"no section", bon.mid(bon.indexOf('\n') + 1), "la section [database] est absente"},
        {"other section", "[base]\n" + bon.mid(bon.indexOf('\n') + 1), "la section [database] est absente"},
        {"empty host", Fichier(CIPHER_KEY, QString()), "le serveur (clé « server ») est vide"},
        {"empty user", Fichier(CIPHER_KEY, QStringLiteral("localhost"), QStringLiteral("3306"), QString()), "l'utilisateur (clé « user ») est vide"},
        {"port not a number", Fichier(CIPHER_KEY, QStringLiteral("localhost"), QStringLiteral("33o6")), "le port (clé « port ») est incorrect"},
        {"port out of range", Fichier(CIPHER_KEY, QStringLiteral("localhost"), QStringLiteral("70000")), "le port « 70000 » n'est pas un numéro de port"},
        {"control character", Fichier(CIPHER_KEY, QStringLiteral("local\x01host")), "la valeur de « server » est illisible"},
        {"one byte over 64 Ko", bon + ';' + QByteArray(64 * 1024 - bon.size(), 'x'), "il est bien trop volumineux (plus de 64 Ko)"},
    };
    // A settings file of 64 Ko exactly (comment lines after the values) is read.
    ecrire(bon + ';' + QByteArray(64 * 1024 - bon.size() - 1, 'x'));
    // Counting the ';', this file is 65536 bytes; the last case of the table has one 'x' more,
    // 65537, and is refused.
    EXPECT_EQ(LireFichierParametres(path).Utilisateur, QStringLiteral("talven"));
    for (const Case& c : cases) {
        ecrire(c.contenu);
        try {
            LireFichierParametres(path);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Le fichier de paramètres de connexion \"%1\" est endommagé ou incomplet : ").arg(path)))
                << c.what << ": " << e.Message.toStdString();
            // The expected reasons are plain char strings with accents and « », hence the
            // conversion from UTF-8 before comparing.
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.raison))) << c.what << ": " << e.Message.toStdString();
            EXPECT_TRUE(e.Message.endsWith(QStringLiteral("(duruzi-install).")));
        }
    }
    // A file of 100 Mo is refused without being read.
    ecrire(bon);
    // 100ll << 20 is 104857600 bytes; the valid settings stay at the start, so size alone is the
    // ground for refusal.
    ASSERT_TRUE(QFile(path).resize(100ll << 20));
    try {
        LireFichierParametres(path);
        ADD_FAILURE() << "a file of 100 Mo accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("il est bien trop volumineux (plus de 64 Ko)"))) << e.Message.toStdString();
    }
}
