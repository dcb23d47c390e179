/*
 * Reads and writes the data of the first-run set-up, on two connections of the shared data module:
 * the year database and the central one. The yes/no reads copy their answer out before they close
 * the dataset. The finish comes in two halves, EcrireConfigurationInitiale for the year database
 * and EnregistrerAnneeActive for the central one, each with its own transaction and commit, so
 * that neither undoes the other. An exception in either half leaves its transaction open, and the
 * caller has to roll it back.
 */
#include "DonneesAssistantConfig.h"

#include "ColonnesBulletin.h"
#include "ColonnesEtablissement.h"
#include "Database.h"
#include "DroitsCatalogue.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <utility>

bool ConfigurationVide()
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1, QStringLiteral("SELECT nom_fr FROM configuration"));
    // The answer is taken while the dataset is open; the rows themselves are not used, just
    // whether there is one.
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
    // Kept in a local because the central connection is closed on the next line, before the
    // function returns.
    const bool connue = !dm->TarquelinClientDataSetDonnee->IsEmpty();
    dm->CloseTarquelinConnection();
    return connue;
}

const QString MessageNomEtablissementRequis = QStringLiteral("Veuillez entrer le nom de l'établissement scolaire.");

void EcrireConfigurationInitiale(const QString& Annee, const TConfigurationInitiale& c)
{
    // The test comes before StartTransaction, so this refusal leaves nothing to roll back. A name
    // such as "   " trims to nothing and is refused; an accepted name is stored as typed, with its
    // outer blanks.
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
    // The school parameters the main screen and the document headers read take the same values
    // (the French name is read from `configuration`).
    EcrireParametresEtablissement(Annee, {{QStringLiteral("devise_fr"), c.Devise},
                                          {QStringLiteral("boite_postale"), c.BoitePostale},
                                          {QStringLiteral("telephone"), c.Telephone},
                                          {QStringLiteral("ville"), c.Ville}});
    // The place where documents are signed starts as the town (a parameter of its own, changed in
    // the parameter list).
    const auto lieu = TParametre::GetByNom(Annee, QStringLiteral("TALVEN_SCHOOL_LOCATION"));
    // An existing parameter keeps its description and type and changes only its value; a null lieu
    // means that the year has no such parameter yet, and the defaults given here are used.
    TParametre::UpdateDansTransaction(Annee, QStringLiteral("TALVEN_SCHOOL_LOCATION"), c.Ville,
                                      lieu ? lieu->GetDescription() : QStringLiteral("Lieu de signature des documents"),
                                      lieu ? lieu->GetTypeParam() : QStringLiteral("CH"), QImage());
    // The other columns the parameters mirror (the head's article and title, the report-card
    // settings...) take the year's values: the lists and the cards print the same head.
    AlignerConfigurationSurParametres(Annee);
    // The hash expression must stay the same as the one in DonneesConnexion::Compte, or the new
    // administrator could not log in. The conversion matters for accented letters: "é" is one byte
    // in latin1 and two in UTF-8, which gives another SHA-1.
    TTQDataModule::Exec(dm->SQLQuery1,
                        QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom)\n"
                                       "VALUES(:login, SHA1(CONVERT(:pass USING latin1)), :etat, :nom)"),
                        {{QStringLiteral("login"), c.Login},
                         {QStringLiteral("pass"), c.MotDePasse},
                         {QStringLiteral("etat"), QStringLiteral("1")},
                         {QStringLiteral("nom"), c.NomUtilisateur}});
    // All the rights go in with one INSERT of several rows. With three codes the lines are "VALUES
    // (:l, :c1),", "(:l, :c2)," and "(:l, :c3)"; the login is bound once as l and shared by the
    // rows. The list must hold at least one code, since without any the statement would have no
    // VALUES part.
    const QStringList& codes = DroitsAdministrateurInitial();
    QStringList lignes{QStringLiteral("INSERT INTO droits(utilisateur, droit)")};
    QMap<QString, QVariant> params{{QStringLiteral("l"), c.Login}};
    for (int i = 0; i < codes.size(); ++i) {
        const QString p = QStringLiteral(":c%1").arg(i + 1);
        lignes << (i == 0 ? QStringLiteral("VALUES (") : QStringLiteral("(")) + QStringLiteral(":l, ") + p
                      + (i + 1 < codes.size() ? QStringLiteral("),") : QStringLiteral(")"));
        // The parameter map takes names without the colon, so ":c1" in the text is bound under
        // "c1".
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

// The old active year is closed before the new one is inserted. In the other order the UPDATE,
// which picks its rows by active = '1', would also close the year just added. On a first run no
// row is active and the UPDATE changes nothing.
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
