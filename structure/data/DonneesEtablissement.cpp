/*
 * Keeps the school's identity in two stores, the configuration table and the school parameters of
 * the login's year, and reads it back as one record. Saving writes the same trimmed texts and
 * encoded pictures to both stores in a single transaction, so that they cannot drift apart.
 * Reading starts from the configuration row, then lets each parameter that holds a usable value
 * replace its column, and decodes the column pictures last. Both directions share the module's
 * datasets and rely on the column names being the keys that link the two stores.
 */
#include "DonneesEtablissement.h"

#include "ColonnesBulletin.h"
#include "ColonnesEtablissement.h"
#include "Database.h"
#include "LoginState.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <utility>

// The result is never a null image, which lets the save encode it without a further test.
QImage ImageBlanche()
{
    QImage image;
    if (image.load(QCoreApplication::applicationDirPath() + QStringLiteral("/images/logo_blanc.bmp"), "BMP")) return image;
    // QImage leaves the pixels of a new image uninitialised, hence the fill.
    image = QImage(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

namespace {
// The text columns the form writes, with their values as typed.
QList<QPair<QString, QString>> ColonnesTexte(const TIdentiteEtablissement& s)
{
    // Each name serves as column, as placeholder and as key for the school parameters, and it is
    // joined into the SQL text, so it must remain a fixed identifier. A column added here is saved
    // to both stores, but LireIdentite needs its own line to read it. The column nom_fr is read
    // there and not written from here.
    return {
        {QStringLiteral("nom_en"), s.NomEn},
        {QStringLiteral("devise_fr"), s.DeviseFr},
        {QStringLiteral("devise_en"), s.DeviseEn},
        {QStringLiteral("boite_postale"), s.BoitePostale},
        {QStringLiteral("telephone"), s.Telephone},
        {QStringLiteral("fax"), s.Fax},
        {QStringLiteral("adresse"), s.Adresse},
        {QStringLiteral("localisation"), s.Localisation},
        {QStringLiteral("ville"), s.Ville},
        {QStringLiteral("prefixe_region"), s.PrefixeRegion},
        {QStringLiteral("region"), s.Region},
        {QStringLiteral("region_en"), s.RegionEn},
        {QStringLiteral("prefixe_departement"), s.PrefixeDepartement},
        {QStringLiteral("departement"), s.Departement},
        {QStringLiteral("departement_en"), s.DepartementEn},
        {QStringLiteral("civilite_responsable"), s.CiviliteResponsable},
        {QStringLiteral("nom_responsable"), s.NomResponsable},
        {QStringLiteral("prefixe_qualite_responsable"), s.PrefixeQualiteResponsable},
        {QStringLiteral("qualite_responsable"), s.QualiteResponsable},
        {QStringLiteral("code_etablissement"), s.CodeEtablissement},
        {QStringLiteral("code_centre"), s.CodeCentre},
    };
}
} // namespace

// Builds the column list and the bound values first, then does all the writing in one transaction:
// configuration row, its update, school parameters. An exception in one of these steps undoes the
// others.
bool EnregistrerIdentite(const TIdentiteEtablissement& s)
{
    // Taken once, so that the created row, the parameters and the journal text all speak of the
    // same year.
    const QString annee = Session().Annee;
    QStringList colonnes;
    QMap<QString, QVariant> params;
    QList<QPair<QString, QVariant>> valeurs;  // what the school parameters take too
    for (const auto& [colonne, valeur] : ColonnesTexte(s)) {
        // Gives for example "ville = :ville"; the value is bound under the same name just below.
        colonnes << colonne + QStringLiteral(" = :") + colonne;
        params.insert(colonne, valeur.trimmed());
        // The trimmed value goes to both stores; trimming only one of them would make them differ.
        valeurs.append({colonne, valeur.trimmed()});
    }
    // The ages and pictures are not in ColonnesTexte and are added by hand. The ages go to
    // configuration only, as they are not put in valeurs; the two pictures are bound inside the
    // write, once encoded.
    colonnes << QStringLiteral("age_min = :age_min") << QStringLiteral("age_max = :age_max")
             << QStringLiteral("logo = :logo") << QStringLiteral("signature_responsable = :signature_responsable");
    params.insert(QStringLiteral("age_min"), s.AgeMin);
    params.insert(QStringLiteral("age_max"), s.AgeMax);
    // Each picture is encoded once, the first time the write runs: the column and the parameter
    // take the same data.
    QByteArray logo, signature;
    TTQDataModule* dm = TQDataModule;
    return EcrireEnTransaction(
        [&] {
            // Whatever the boxes show is stored: a missing picture as the blank one.
            if (logo.isEmpty()) logo = TParametre::PictureToBlob(s.Logo.isNull() ? ImageBlanche() : s.Logo);
            // An empty array means not encoded yet. The arrays live outside the lambda, so a
            // second run of the write finds them filled and sends the same bytes.
            if (signature.isEmpty()) signature = TParametre::PictureToBlob(s.Signature.isNull() ? ImageBlanche() : s.Signature);
            params.insert(QStringLiteral("logo"), logo);
            params.insert(QStringLiteral("signature_responsable"), signature);
            // The row is created when the table has none (with the report-card settings of the
            // year), so that nothing typed is lost; the update below locks it.
            CreerLigneConfiguration(annee);
            // There is no WHERE: the statement counts on the table holding a single row, which
            // CreerLigneConfiguration has just ensured exists.
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("UPDATE configuration SET ") + colonnes.join(QStringLiteral(",\n")),
                                params);
            // The banner, the cards, the certificate and the ID cards read the school parameters:
            // they take the same values in the same write, by one statement.
            QList<QPair<QString, QVariant>> tout = valeurs;
            // The pictures are appended to a copy made for this run; appended to valeurs itself,
            // they would be there twice if the write ran again.
            tout.append({QStringLiteral("logo"), logo});
            tout.append({QStringLiteral("signature_responsable"), signature});
            EcrireParametresDesColonnes(annee, tout);
        },
        {Session().Login, QStringLiteral("Modification des paramètres de l'établissement (année scolaire %1)").arg(annee),
         QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
}

// Works in three passes whose order matters: the configuration row fills the record and sets the
// picture bytes aside, the year's parameters then replace what they hold, and the bytes still left
// are decoded at the end.
TIdentiteEnregistree LireIdentite()
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT id, nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, fax, "
                                            "adresse, localisation, ville, prefixe_region, region, region_en, "
                                            "prefixe_departement, departement, departement_en, civilite_responsable, "
                                            "nom_responsable, prefixe_qualite_responsable, qualite_responsable, "
                                            "code_etablissement, code_centre, age_min, age_max, logo, signature_responsable "
                                            "FROM configuration ORDER BY id LIMIT 1"));
    TIdentiteEnregistree r;
    // A reference into the result, so what is written through s, or through the pointers of the
    // maps below, lands in the returned record.
    TIdentiteEtablissement& s = r.Identite;
    QByteArray logo, signature;  // decoded below, once
    // With no row the texts stay empty and the ages unset, but the parameter pass below still runs
    // and may fill some fields.
    r.Existe = !d->IsEmpty();
    if (r.Existe) {
        // Reads the current row of the dataset, so it can be used only until d is closed.
        auto texte = [d](const char* colonne) { return d->FieldByName(QString::fromLatin1(colonne)).AsString(); };
        r.NomFr = texte("nom_fr");
        s.NomEn = texte("nom_en");
        s.DeviseFr = texte("devise_fr");
        s.DeviseEn = texte("devise_en");
        s.BoitePostale = texte("boite_postale");
        s.Telephone = texte("telephone");
        s.Fax = texte("fax");
        s.Adresse = texte("adresse");
        s.Localisation = texte("localisation");
        s.Ville = texte("ville");
        s.PrefixeRegion = texte("prefixe_region");
        s.Region = texte("region");
        s.RegionEn = texte("region_en");
        s.PrefixeDepartement = texte("prefixe_departement");
        s.Departement = texte("departement");
        s.DepartementEn = texte("departement_en");
        s.CiviliteResponsable = texte("civilite_responsable");
        s.NomResponsable = texte("nom_responsable");
        s.PrefixeQualiteResponsable = texte("prefixe_qualite_responsable");
        s.QualiteResponsable = texte("qualite_responsable");
        s.CodeEtablissement = texte("code_etablissement");
        s.CodeCentre = texte("code_centre");
        // Kept as raw bytes for now, since a parameter may replace the picture and spare its
        // decoding.
        logo = d->FieldByName(QStringLiteral("logo")).AsBytes();
        signature = d->FieldByName(QStringLiteral("signature_responsable")).AsBytes();
        const TField ageMin = d->FieldByName(QStringLiteral("age_min"));
        const TField ageMax = d->FieldByName(QStringLiteral("age_max"));
        // The ages go to the optional fields of r, not to those of Identite, which stay 0: a
        // caller can thus tell an age of 0 from one that was not stored.
        if (!ageMin.IsNull()) r.AgeMin = ageMin.AsInteger();
        if (!ageMax.IsNull()) r.AgeMax = ageMax.AsInteger();
    }
    // The same query and dataset serve again for the parameters, so everything needed from the row
    // must have been copied by now.
    d->Close();
    // The form shows what the printouts print: a school parameter that holds a value wins over its
    // column (a year whose two stores were written apart before they were kept equal; the next
    // save makes them equal again). The pairs' parameters are read in one statement.
    const QMap<QString, QString*> textes{
        {QStringLiteral("nom_en"), &s.NomEn},
        {QStringLiteral("devise_fr"), &s.DeviseFr},
        {QStringLiteral("devise_en"), &s.DeviseEn},
        {QStringLiteral("boite_postale"), &s.BoitePostale},
        {QStringLiteral("telephone"), &s.Telephone},
        {QStringLiteral("ville"), &s.Ville},
        {QStringLiteral("prefixe_region"), &s.PrefixeRegion},
        {QStringLiteral("region"), &s.Region},
        {QStringLiteral("prefixe_departement"), &s.PrefixeDepartement},
        {QStringLiteral("civilite_responsable"), &s.CiviliteResponsable},
        {QStringLiteral("nom_responsable"), &s.NomResponsable},
        {QStringLiteral("prefixe_qualite_responsable"), &s.PrefixeQualiteResponsable},
        {QStringLiteral("qualite_responsable"), &s.QualiteResponsable},
    };
    // Pairs each picture with its undecoded column bytes, so that the parameter pass can set the
    // one and clear the other.
    const QMap<QString, std::pair<QImage*, QByteArray*>> images{{QStringLiteral("logo"), {&s.Logo, &logo}},
                                                               {QStringLiteral("signature_responsable"), {&s.Signature, &signature}}};
    const QString annee = Session().Annee;
    // Without a year there is no year database to name, and the column values stand.
    if (!annee.trimmed().isEmpty()) {
        QStringList marques;
        QMap<QString, QVariant> cles;
        for (const TColonneEtablissement& c : ColonnesEtablissement()) {
            // The size of the map before the insertion numbers the placeholder, so each one is
            // distinct: two parameters give ":k0, :k1", bound to their names.
            const QString n = QStringLiteral("k") + QString::number(cles.size());
            marques << QStringLiteral(":") + n;
            cles.insert(n, QLatin1String(c.Parametre));
        }
        // A database name cannot be a bound value, so it is quoted as an identifier, while the
        // parameter names are bound.
        TTQDataModule::OpenChain(dm->SQLQueryDonnees1, d,
                                 QStringLiteral("SELECT `nom`, `valeur_text`, `valeur_blob`, `type_param` FROM ")
                                     + QuoteIdentifier(YearDatabaseName(annee.trimmed()))
                                     + QStringLiteral(".`parametres` WHERE `nom` IN (") + marques.join(QStringLiteral(", "))
                                     + QStringLiteral(")"),
                                 cles);
        for (d->First(); !d->Eof(); d->Next()) {
            // Leads from the parameter's name back to its column; a row that matches no known
            // parameter is skipped.
            const TColonneEtablissement* c = ParametreEtablissement(d->FieldByName(QStringLiteral("nom")).AsString());
            if (!c) continue;
            const QString colonne = QLatin1String(c->Colonne);
            // A picture is read from a picture row, a text from any other row.
            const bool image = d->FieldByName(QStringLiteral("type_param")).AsString() == QLatin1String("IM");
            if (c->Image) {
                // A row of the wrong type is ignored, and the picture of the column is kept.
                if (!image || !images.contains(colonne)) continue;
                const QByteArray donnees = d->FieldByName(QStringLiteral("valeur_blob")).AsBytes();
                if (donnees.isEmpty()) continue;
                // An unreadable picture does not replace anything: the column's bytes are still
                // there and get decoded at the end.
                const QImage lue = TParametre::BlobToPicture(donnees);
                if (lue.isNull()) continue;
                *images.value(colonne).first = lue;
                images.value(colonne).second->clear();  // the column's data is not decoded
            } else {
                // The trim serves only to decide: a parameter of spaces leaves the column's "A" in
                // place, while " B " replaces it with its spaces kept. Columns absent from textes,
                // such as fax, keep their own value.
                const QString texte = image ? QString() : d->FieldByName(QStringLiteral("valeur_text")).AsString();
                if (!texte.trimmed().isEmpty() && textes.contains(colonne)) *textes.value(colonne) = texte;
            }
        }
        d->Close();
    }
    // Empty bytes mean that the column had no picture or that a parameter has already supplied
    // one; decoding in that case would overwrite it.
    for (const auto& [image, donnees] : images)
        if (!donnees->isEmpty()) *image = TParametre::BlobToPicture(*donnees);
    return r;
}
