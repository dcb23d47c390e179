#include "DonneesAssistantConfig.h"

#include "Database.h"
#include "DroitsCatalogue.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <utility>

namespace {
// The school parameters the main screen and the document headers read, filled with what the wizard
// asked for (the French name is read from `configuration`). A key the year does not hold yet is added.
void EcrireParametresEtablissement(const QString& annee, const QList<std::pair<const char*, QString>>& valeurs)
{
    for (const auto& [cle, valeur] : valeurs) {
        const QString nom = QString::fromLatin1(cle);
        const auto existant = TParametre::GetByNom(annee, nom);
        TParametre::UpdateDansTransaction(annee, nom, valeur, existant ? existant->GetDescription() : QString(),
                           existant ? existant->GetTypeParam() : QStringLiteral("CH"), QImage());
    }
}
} // namespace

bool ConfigurationVide()
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1, QStringLiteral("SELECT nom_fr FROM configuration"));
    const bool vide = dm->ClientDataSetDonnees1->IsEmpty();
    dm->ClientDataSetDonnees1->Close();
    return vide;
}

bool AnneeEnregistreeAuCentral(const QString& Annee)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee,
                             QStringLiteral("SELECT code, active, date_debut, date_fin FROM annee_scolaire "
                                            "WHERE code = :code"),
                             {{QStringLiteral("code"), Annee}});
    const bool connue = !dm->TarquelinClientDataSetDonnee->IsEmpty();
    dm->CloseTarquelinConnection();
    return connue;
}

const QString MessageNomEtablissementRequis = QStringLiteral("Veuillez entrer le nom de l'établissement scolaire.");

void EcrireConfigurationInitiale(const QString& Annee, const TConfigurationInitiale& c)
{
    if (c.NomEtablissement.trimmed().isEmpty()) throw Exception(MessageNomEtablissementRequis);
    TTQDataModule* dm = TQDataModule;
    dm->StartTransaction();
    TTQDataModule::Exec(dm->SQLQuery1,
                        // The town and the post-office box go where the settings form and
                        // every document header read them.
                        QStringLiteral("INSERT INTO CONFIGURATION(nom_fr, devise_fr, ville, telephone, fax, boite_postale)\n"
                                       "VALUES(:nom, :devise, :ville, :telephone, :fax, :boite_postale)"),
                        {{QStringLiteral("nom"), c.NomEtablissement},
                         {QStringLiteral("devise"), c.Devise},
                         {QStringLiteral("ville"), c.Ville},
                         {QStringLiteral("telephone"), c.Telephone},
                         {QStringLiteral("fax"), c.Fax},
                         {QStringLiteral("boite_postale"), c.BoitePostale}});
    EcrireParametresEtablissement(Annee, {{"TALVEN_SCHOOL_DEVISE_FR", c.Devise},
                                          {"TALVEN_SCHOOL_POBOX", c.BoitePostale},
                                          {"TALVEN_SCHOOL_PHONE_NUMBER", c.Telephone},
                                          {"TALVEN_SCHOOL_CITY", c.Ville},
                                          {"TALVEN_SCHOOL_LOCATION", c.Ville}});
    TTQDataModule::Exec(dm->SQLQuery1,
                        QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom)\n"
                                       "VALUES(:login, SHA1(CONVERT(:pass USING latin1)), :etat, :nom)"),
                        {{QStringLiteral("login"), c.Login},
                         {QStringLiteral("pass"), c.MotDePasse},
                         {QStringLiteral("etat"), QStringLiteral("1")},
                         {QStringLiteral("nom"), c.NomUtilisateur}});
    const QStringList& codes = DroitsAdministrateurInitial();
    QStringList lignes{QStringLiteral("INSERT INTO droits(utilisateur, droit)")};
    QMap<QString, QVariant> params{{QStringLiteral("l"), c.Login}};
    for (int i = 0; i < codes.size(); ++i) {
        const QString p = QStringLiteral(":c%1").arg(i + 1);
        lignes << (i == 0 ? QStringLiteral("VALUES (") : QStringLiteral("(")) + QStringLiteral(":l, ") + p
                      + (i + 1 < codes.size() ? QStringLiteral("),") : QStringLiteral(")"));
        params.insert(p.mid(1), codes[i]);
    }
    TTQDataModule::Exec(dm->SQLQuery1, lignes.join(QLatin1Char('\n')), params);
    dm->CommitTransaction();
}

QString NomEtablissementEnregistre()
{
    TTQDataModule* dm = TQDataModule;
    QString nom;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT nom_fr FROM configuration LIMIT 1"));
    if (!dm->ClientDataSetDonnees1->IsEmpty())
        nom = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("nom_fr")).AsString().trimmed();
    dm->ClientDataSetDonnees1->Close();
    return nom;
}

void EnregistrerAnneeActive(const QString& Annee, const QString& Aujourdhui, const QString& NomEtablissement)
{
    TTQDataModule* dm = TQDataModule;
    dm->TQTarquelinSQLConnection->StartTransaction();
    TTQDataModule::Exec(dm->TarquelinSQLQuery,
                        QStringLiteral("UPDATE annee_scolaire SET active = '0', date_fin = :date_fin WHERE active = '1'"),
                        {{QStringLiteral("date_fin"), Aujourdhui}});
    TTQDataModule::Exec(dm->TarquelinSQLQuery,
                        QStringLiteral("INSERT INTO annee_scolaire(code, active, date_debut, nom_etablissement)\n"
                                       "VALUES(:code, :active, :date_debut, :nom_etablissement)"),
                        {{QStringLiteral("code"), Annee.trimmed()},
                         {QStringLiteral("active"), QStringLiteral("1")},
                         {QStringLiteral("date_debut"), Aujourdhui},
                         {QStringLiteral("nom_etablissement"), NomEtablissement}});
    dm->TQTarquelinSQLConnection->Commit();
}
