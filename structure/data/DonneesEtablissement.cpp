#include "DonneesEtablissement.h"

#include "ColonnesBulletin.h"
#include "ColonnesEtablissement.h"
#include "Database.h"
#include "LoginState.h"
#include "EcritureEnTransaction.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariant>

QImage ImageBlanche()
{
    QImage image;
    if (image.load(QCoreApplication::applicationDirPath() + QStringLiteral("/images/logo_blanc.bmp"), "BMP")) return image;
    image = QImage(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

namespace {
// The text columns the form writes, with their values as typed.
QList<QPair<QString, QString>> ColonnesTexte(const TIdentiteEtablissement& s)
{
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

bool EnregistrerIdentite(const TIdentiteEtablissement& s)
{
    const QString annee = Session().Annee;
    QStringList colonnes;
    QMap<QString, QVariant> params;
    QList<QPair<QString, QVariant>> valeurs;  // what the school parameters take too
    for (const auto& [colonne, valeur] : ColonnesTexte(s)) {
        colonnes << colonne + QStringLiteral(" = :") + colonne;
        params.insert(colonne, valeur.trimmed());
        valeurs.append({colonne, valeur.trimmed()});
    }
    colonnes << QStringLiteral("age_min = :age_min") << QStringLiteral("age_max = :age_max")
             << QStringLiteral("logo = :logo") << QStringLiteral("signature_responsable = :signature_responsable");
    params.insert(QStringLiteral("age_min"), s.AgeMin);
    params.insert(QStringLiteral("age_max"), s.AgeMax);
    TTQDataModule* dm = TQDataModule;
    return EcrireEnTransaction(
        [&] {
            // Whatever the boxes show is stored: a missing picture as the blank one.
            const QImage logo = s.Logo.isNull() ? ImageBlanche() : s.Logo;
            const QImage signature = s.Signature.isNull() ? ImageBlanche() : s.Signature;
            params.insert(QStringLiteral("logo"), TParametre::PictureToBlob(logo));
            params.insert(QStringLiteral("signature_responsable"), TParametre::PictureToBlob(signature));
            // The row is created when the table has none, so that nothing typed is lost; it is
            // locked before it changes.
            TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                                     QStringLiteral("SELECT COUNT(*) AS n FROM configuration FOR UPDATE"));
            const int n = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("n")).AsInteger();
            dm->ClientDataSetDonnees1->Close();
            if (n == 0) {
                TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO configuration() VALUES()"));
                AlignerConfigurationSurParametres(annee);  // the report-card settings of the year
            }
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("UPDATE configuration SET ") + colonnes.join(QStringLiteral(",\n")),
                                params);
            // The banner, the cards, the certificate and the ID cards read the school parameters:
            // they take the same values in the same write.
            QList<QPair<QString, QVariant>> tout = valeurs;
            tout.append({QStringLiteral("logo"), logo});
            tout.append({QStringLiteral("signature_responsable"), signature});
            EcrireParametresEtablissement(annee, tout);
        },
        {Session().Login, QStringLiteral("Modification des paramètres de l'établissement (année scolaire %1)").arg(annee),
         QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
}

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
    r.Existe = !d->IsEmpty();
    if (r.Existe) {
        auto texte = [d](const char* colonne) { return d->FieldByName(QString::fromLatin1(colonne)).AsString(); };
        TIdentiteEtablissement& s = r.Identite;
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
        s.Logo = TParametre::BlobToPicture(d->FieldByName(QStringLiteral("logo")).AsBytes());
        s.Signature = TParametre::BlobToPicture(d->FieldByName(QStringLiteral("signature_responsable")).AsBytes());
        const TField ageMin = d->FieldByName(QStringLiteral("age_min"));
        const TField ageMax = d->FieldByName(QStringLiteral("age_max"));
        if (!ageMin.IsNull()) r.AgeMin = ageMin.AsInteger();
        if (!ageMax.IsNull()) r.AgeMax = ageMax.AsInteger();
    }
    d->Close();
    // The form shows what the printouts print: a school parameter that holds a value wins over its
    // column (a year whose two stores were written apart before they were kept equal; the next
    // save makes them equal again).
    TIdentiteEtablissement& s = r.Identite;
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
    const QMap<QString, QImage*> images{{QStringLiteral("logo"), &s.Logo},
                                        {QStringLiteral("signature_responsable"), &s.Signature}};
    const QString annee = Session().Annee;
    if (annee.trimmed().isEmpty()) return r;
    TParametre::TCache memoire;  // the year's parameters in one statement
    TParametre::TCache::Precharger(annee);
    for (const TColonneEtablissement& c : ColonnesEtablissement()) {
        const QString colonne = QLatin1String(c.Colonne);
        if (c.Image) {
            const QImage image = TParametre::GetParamValueBlob(annee, QLatin1String(c.Parametre));
            if (!image.isNull() && images.contains(colonne)) *images.value(colonne) = image;
        } else {
            const QString texte = TParametre::GetParamValueText(annee, QLatin1String(c.Parametre), QString());
            if (!texte.trimmed().isEmpty() && textes.contains(colonne)) *textes.value(colonne) = texte;
        }
    }
    return r;
}
