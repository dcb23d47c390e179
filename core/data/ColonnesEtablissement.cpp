/*
 * Keeps the school's identity equal in the `configuration` row and the `parametres` rows of a year
 * database, through one table that pairs each column with its parameter. A write that starts from
 * columns goes through EcrireParametresEtablissement, which settles the text or bytes of each
 * value, hands them to EcrireParametresDesColonnes for the parameters, then updates the columns
 * itself. A write that starts from a parameter uses EcrireColonneDuParametre, which touches the
 * column alone. No transaction is opened here, so the caller must hold one for both places to
 * change together.
 */
#include "ColonnesEtablissement.h"

#include "Database.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QMap>
#include <QStringList>

const QList<TColonneEtablissement>& ColonnesEtablissement()
{
    // Static, because the two lookups below return pointers into this list, which must stay valid
    // after they return. The last two pairs alone set Image, which sends their values to the blob
    // instead of the text.
    static const QList<TColonneEtablissement> colonnes{
        {"nom_en", "TALVEN_SCHOOL_NAME_EN", "Nom de l'établissement en anglais"},
        {"devise_fr", "TALVEN_SCHOOL_DEVISE_FR", "Devise de l'établissement en français"},
        {"devise_en", "TALVEN_SCHOOL_DEVISE_EN", "Devise de l'établissement en anglais"},
        {"boite_postale", "TALVEN_SCHOOL_POBOX", "Boîte postale de l'établissement"},
        {"telephone", "TALVEN_SCHOOL_PHONE_NUMBER", "Téléphone de l'établissement"},
        {"ville", "TALVEN_SCHOOL_CITY", "Ville de l'établissement"},
        {"prefixe_region", "TALVEN_SCHOOL_REGION_PREFIX", "Préfixe de la région"},
        {"region", "TALVEN_SCHOOL_REGION_FR", "Région de l'établissement"},
        {"prefixe_departement", "TALVEN_SCHOOL_DIVISION_PREFIX", "Préfixe du département"},
        {"civilite_responsable", "TALVEN_CHIEF_CIVILITY", "Civilité du chef d'établissement"},
        {"nom_responsable", "TALVEN_CHIEF_NAME", "Nom du chef d'établissement"},
        {"prefixe_qualite_responsable", "TALVEN_CHIEF_QUALITY_PREFIX", "Article devant la qualité du chef d'établissement"},
        {"qualite_responsable", "TALVEN_CHIEF_QUALITY", "Qualité du chef d'établissement"},
        {"logo", "TALVEN_LOGO_ETABLISSEMENT", "Logo de l'établissement", true},
        {"signature_responsable", "TALVEN_SIGNATURE_RESPONSABLE", "Signature du chef d'établissement", true},
    };
    return colonnes;
}

const TColonneEtablissement* ColonneEtablissement(const QString& Colonne)
{
    for (const TColonneEtablissement& c : ColonnesEtablissement())
        if (Colonne.compare(QLatin1String(c.Colonne), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const TColonneEtablissement* ParametreEtablissement(const QString& Parametre)
{
    for (const TColonneEtablissement& c : ColonnesEtablissement())
        if (Parametre.compare(QLatin1String(c.Parametre), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

namespace {
// The data a picture column stores: the BMP data given, or the picture encoded once.
QByteArray DonneesImage(const QVariant& valeur)
{
    // Bytes pass through untouched. EcrireParametresEtablissement relies on this: it encodes a
    // picture, then passes the bytes to EcrireParametresDesColonnes, which calls this function
    // again without a second encoding.
    if (valeur.typeId() == QMetaType::QByteArray) return valeur.toByteArray();
    return TParametre::PictureToBlob(valeur.value<QImage>());
}

// The value bound for a picture: NULL for no picture.
QVariant BlobLie(const QByteArray& donnees) { return donnees.isEmpty() ? QVariant() : QVariant(donnees); }
} // namespace

void EcrireParametresDesColonnes(const QString& Annee, const QList<QPair<QString, QVariant>>& ValeursParColonne)
{
    QStringList lignes, noms;
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    QList<QPair<QString, QVariant>> valeurs;
    for (const auto& [colonne, valeur] : ValeursParColonne) {
        const TColonneEtablissement* c = ColonneEtablissement(colonne);
        if (!c) continue;
        // Counts the pairs accepted so far, so a skipped column leaves no gap: for nom_en, an
        // unknown name and logo, the rows bind :n0 and :n1.
        const QString n = QString::number(noms.size());
        lignes << QStringLiteral("(:n%1, :t%1, :b%1, :d%1, :y%1)").arg(n);
        noms << QLatin1String(c->Parametre);
        valeurs.append({QStringLiteral("n") + n, noms.last()});
        // For a picture the text is bound as NULL, and for a text the blob is. That NULL lands
        // only in a newly inserted row, since the update clause below keeps the stored value of
        // the side that does not apply.
        valeurs.append({QStringLiteral("t") + n, c->Image ? QVariant() : QVariant(valeur.toString())});
        valeurs.append({QStringLiteral("b") + n, c->Image ? BlobLie(DonneesImage(valeur)) : QVariant()});
        // The descriptions hold accented letters in UTF-8, so they need fromUtf8; QLatin1String,
        // enough for the plain ASCII names, would split each accented letter in two.
        valeurs.append({QStringLiteral("d") + n, QString::fromUtf8(c->Description)});
        valeurs.append({QStringLiteral("y") + n, c->Image ? QStringLiteral("IM") : QStringLiteral("CH")});
    }
    // With no known column the statement would end up with VALUES and no row, which is not valid
    // SQL.
    if (noms.isEmpty()) return;
    TParametre::OublierLus(Annee, noms);
    // A picture row takes its data and keeps its text; a text row the reverse. The assignments
    // read the row's former description before it is set.
    query.SQL << QStringLiteral("INSERT INTO ") + QuoteIdentifier(YearDatabaseName(Annee.trimmed()))
                     + QStringLiteral(".`parametres` (`nom`, `valeur_text`, `valeur_blob`, `description`, `type_param`) VALUES")
              << lignes.join(QStringLiteral(",\n"))
              << QStringLiteral("ON DUPLICATE KEY UPDATE")
              << QStringLiteral("`valeur_text` = IF(VALUES(`type_param`) = 'IM', `valeur_text`, VALUES(`valeur_text`)),")
              << QStringLiteral("`valeur_blob` = IF(VALUES(`type_param`) = 'IM', VALUES(`valeur_blob`), `valeur_blob`),")
              << QStringLiteral("`description` = IF(COALESCE(`description`, '') = '', VALUES(`description`), `description`),")
              << QStringLiteral("`type_param` = VALUES(`type_param`)");
    for (const auto& [nom, valeur] : valeurs) query.Bind(nom, valeur);
    query.ExecSQL();
}

void EcrireParametresEtablissement(const QString& Annee, const QList<QPair<QString, QVariant>>& ValeursParColonne)
{
    QList<QPair<QString, QVariant>> valeurs;
    QStringList affectations;
    QMap<QString, QVariant> parametres;
    for (const auto& [colonne, valeur] : ValeursParColonne) {
        const TColonneEtablissement* c = ColonneEtablissement(colonne);
        if (!c) continue;
        // The placeholder is numbered by the assignments already made (c0, c1, ...) and is the key
        // of `parametres`, so text and value meet by name whatever order the map is walked in.
        const QString n = QStringLiteral("c") + QString::number(affectations.size());
        // The column name comes from the table above, never from a user.
        affectations << QStringLiteral("`") + QLatin1String(c->Colonne) + QStringLiteral("` = :") + n;
        if (c->Image) {
            // Encoded here once, so that the parameter and the column receive the same bytes.
            // Empty data becomes NULL in both, through BlobLie.
            const QByteArray donnees = DonneesImage(valeur);
            valeurs.append({QLatin1String(c->Colonne), donnees});
            parametres.insert(n, BlobLie(donnees));
        } else {
            valeurs.append({QLatin1String(c->Colonne), valeur.toString()});
            parametres.insert(n, valeur.toString());
        }
    }
    if (affectations.isEmpty()) return;
    // The parameters go first, in their own statement. If the UPDATE that follows raises, they are
    // already written, and only the caller's rollback takes them back.
    EcrireParametresDesColonnes(Annee, valeurs);
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    // There is no WHERE because the table is meant to hold a single row. While it is empty the
    // UPDATE changes nothing and raises nothing, yet the parameters above are written all the
    // same.
    query.SQL << QStringLiteral("UPDATE ") + QuoteIdentifier(YearDatabaseName(Annee.trimmed())) + QStringLiteral(".`configuration` SET ")
                     + affectations.join(QStringLiteral(", "));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it) query.Bind(it.key(), it.value());
    query.ExecSQL();
}

void EcrireColonneDuParametre(const QString& Annee, const QString& Nom, const QString& ValeurText, const QImage& ValeurBlob)
{
    const TColonneEtablissement* c = ParametreEtablissement(Nom);
    if (!c) return;
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    // The column name comes from the table above, never from a user.
    query.SQL << QStringLiteral("UPDATE ") + QuoteIdentifier(YearDatabaseName(Annee.trimmed()))
                     + QStringLiteral(".`configuration` SET `") + QLatin1String(c->Colonne) + QStringLiteral("` = :valeur");
    // The pair's Image flag, not the arguments, decides which of ValeurText and ValeurBlob is
    // used; the other one is ignored.
    if (c->Image) {
        const QByteArray blob = TParametre::PictureToBlob(ValeurBlob);
        query.Bind(QStringLiteral("valeur"), blob.isEmpty() ? QVariant() : QVariant(blob));
    } else {
        query.Bind(QStringLiteral("valeur"), ValeurText);
    }
    query.ExecSQL();
}
