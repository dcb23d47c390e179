#include "ColonnesEtablissement.h"

#include "Database.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

const QList<TColonneEtablissement>& ColonnesEtablissement()
{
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

void EcrireParametresEtablissement(const QString& Annee, const QList<QPair<QString, QVariant>>& ValeursParColonne)
{
    for (const auto& [colonne, valeur] : ValeursParColonne) {
        const TColonneEtablissement* c = ColonneEtablissement(colonne);
        if (!c) continue;
        const QString nom = QLatin1String(c->Parametre);
        // A key the year holds keeps its description; its type is the one its readers expect.
        const auto existant = TParametre::GetByNom(Annee, nom);
        const QString description = existant && !existant->GetDescription().isEmpty() ? existant->GetDescription()
                                                                                       : QString::fromUtf8(c->Description);
        if (c->Image)
            TParametre::UpdateDansTransaction(Annee, nom, QString(), description, QStringLiteral("IM"), valeur.value<QImage>());
        else
            TParametre::UpdateDansTransaction(Annee, nom, valeur.toString(), description, QStringLiteral("CH"), QImage());
    }
}

void EcrireColonneDuParametre(const QString& Annee, const QString& Nom, const QString& ValeurText, const QImage& ValeurBlob)
{
    const TColonneEtablissement* c = ParametreEtablissement(Nom);
    if (!c) return;
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    // The column name comes from the table above, never from a user.
    query.SQL << QStringLiteral("UPDATE ") + QuoteIdentifier(YearDatabaseName(Annee.trimmed()))
                     + QStringLiteral(".`configuration` SET `") + QLatin1String(c->Colonne) + QStringLiteral("` = :valeur");
    if (c->Image) {
        const QByteArray blob = TParametre::PictureToBlob(ValeurBlob);
        query.Bind(QStringLiteral("valeur"), blob.isEmpty() ? QVariant() : QVariant(blob));
    } else {
        query.Bind(QStringLiteral("valeur"), ValeurText);
    }
    query.ExecSQL();
}
