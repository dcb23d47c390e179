/*
 * Reads the connection settings in stages and throws at the first fault found, so a caller never
 * receives a partly filled structure. LireFichierParametres checks the file itself, then its INI
 * section, then each key in the order of a table, and last the port's range. Chiffre judges a
 * value as stored and Imprimable the same value once deciphered; the faults they and the other
 * checks find are reported through Endommage.
 */
#include "FichierParametres.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace {

// raison is a clause without a final full stop, which the message adds. Since this never returns,
// the checks that call it need no return of their own.
[[noreturn]] void Endommage(const QString& path, const QString& raison)
{
    // Path and reason go into a single arg call, so a path that itself holds "%2" is not taken for
    // a placeholder.
    throw Exception(QStringLiteral("Le fichier de paramètres de connexion \"%1\" est endommagé ou incomplet : %2.\r\n"
                                   "Veuillez l'écrire à nouveau en exécutant l'installateur du serveur de base de données "
                                   "de TALVEN (duruzi-install).")
                        .arg(QDir::toNativeSeparators(path), raison));
}

// A value as the cipher wrote it: whole groups of base64 coding a whole number of UTF-16 units.
bool Chiffre(const QString& v)
{
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    if (v.size() % 4 != 0 || !base64.match(v).hasMatch()) return false;
    // "AAE=" codes two bytes, one unit, and passes; "AA==" codes a single byte and is refused.
    return QByteArray::fromBase64(v.toLatin1()).size() % 2 == 0;
}

bool Imprimable(const QString& v)
{
    // A surrogate pair is one character in two units: it is accepted as a whole and both units are
    // stepped over, while a lone half is refused below.
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c.isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!c.isPrint() || c.isSurrogate()) return false;
    }
    return true;
}

} // namespace

TParametresConnexion LireFichierParametres(const QString& path)
{
    QFile f(path);
    // Tested here because QSettings reports no error for a file that does not exist.
    if (!f.open(QIODevice::ReadOnly)) Endommage(path, QStringLiteral("il ne peut pas être ouvert"));
    if (f.size() == 0) Endommage(path, QStringLiteral("il est vide"));
    // A few hundred bytes are written: a larger file is no settings file, and is not read.
    if (f.size() > TailleMaximaleFichierParametres)
        Endommage(path, QStringLiteral("il est bien trop volumineux (plus de %1 Ko) pour un fichier de paramètres")
                            .arg(TailleMaximaleFichierParametres / 1024));
    f.close();

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) Endommage(path, QStringLiteral("son contenu n'est pas lisible"));
    if (!ini.childGroups().contains(QStringLiteral("database"))) Endommage(path, QStringLiteral("la section [database] est absente"));
    ini.beginGroup(QStringLiteral("database"));

    struct Cle {
        const char* nom;
        const char* libelle;
        QString* valeur;
        // valeur points into p, which therefore has to be declared before the table.
        QRegularExpression permis;  // empty pattern: any printable text, empty allowed
    };
    TParametresConnexion p;
    // The name and user patterns allow single inner spaces only: "ma base" passes, " base" and "ma
    // base" do not.
    const Cle cles[] = {
        {"name", "le nom de la base de données", &p.BaseDeDonnees, QRegularExpression(QStringLiteral("^[^\\s]+( [^\\s]+)*$"))},
        {"server", "le serveur", &p.Serveur, QRegularExpression(QStringLiteral("^[A-Za-z0-9._:\\[\\]-]+$"))},
        {"port", "le port", &p.Port, QRegularExpression(QStringLiteral("^[0-9]{1,5}$"))},
        {"user", "l'utilisateur", &p.Utilisateur, QRegularExpression(QStringLiteral("^[^\\s]+( [^\\s]+)*$"))},
        {"password", "le mot de passe", &p.MotDePasse, QRegularExpression()},
    };
    for (const Cle& c : cles) {
        const QString nom = QString::fromLatin1(c.nom);
        if (!ini.contains(nom)) Endommage(path, QStringLiteral("la clé « %1 » est absente").arg(nom));
        const QString chiffre = ini.value(nom).toString().trimmed();
        const QString valeur = DecryptText(chiffre, CIPHER_KEY);
        if (!Chiffre(chiffre) || !Imprimable(valeur))
            Endommage(path, QStringLiteral("la valeur de « %1 » est illisible (fichier tronqué, altéré ou chiffré avec une autre clé)").arg(nom));
        if (!c.permis.pattern().isEmpty()) {
            if (valeur.isEmpty()) Endommage(path, QStringLiteral("%1 (clé « %2 ») est vide").arg(QString::fromUtf8(c.libelle), nom));
            if (!c.permis.match(valeur).hasMatch())
                Endommage(path, QStringLiteral("%1 (clé « %2 ») est incorrect (fichier altéré ou chiffré avec une autre clé)")
                                    .arg(QString::fromUtf8(c.libelle), nom));
        }
        *c.valeur = valeur;
    }
    // The pattern has limited the port to five digits, so toInt cannot overflow; "0" and "70000"
    // pass the pattern and are refused here.
    const int port = p.Port.toInt();
    if (port < 1 || port > 65535) Endommage(path, QStringLiteral("le port « %1 » n'est pas un numéro de port (1 à 65535)").arg(p.Port));
    return p;
}
