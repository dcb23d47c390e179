/*
 * Answers the login form's questions with short reads on two shared dataset chains, one for the
 * central database and one for the year database. The reads of the central database go through
 * LireCentrale, and the values are copied into plain structures or lists before they are returned.
 * Since a chain is reused by the next read, no result here depends on a dataset staying open.
 */
#include "DonneesConnexion.h"

#include "Database.h"
#include "TQDataModuleU.h"

namespace DonneesConnexion {

namespace {
// Reads on the central database's chain.
TClientDataSet* LireCentrale(const QString& statement, const QMap<QString, QVariant>& params = {})
{
    // The dataset returned is the data module's own, not a copy: the next central read replaces
    // its rows, so callers take what they need from it at once.
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->TarquelinSQLQueryDonnee, dm->TarquelinClientDataSetDonnee, statement, params);
    return dm->TarquelinClientDataSetDonnee;
}

// Reads the current row without moving, so the statement must select both code and active. The
// flag is compared as text: "1" is active, and another value or an empty one is not.
TAnnee AnneeCourante(TClientDataSet* d)
{
    TAnnee a;
    a.Active = d->FieldByName(QStringLiteral("active")).AsString() == QLatin1String("1");
    a.Code = d->FieldByName(QStringLiteral("code")).AsString();
    return a;
}
} // namespace

// A COUNT without grouping gives one row even on an empty table, so the field can be read without
// testing for an empty result.
int NombreAnnees()
{
    return LireCentrale(QStringLiteral("SELECT COUNT(*) AS annees FROM annee_scolaire"))
        ->FieldByName(QStringLiteral("annees"))
        .AsInteger();
}

int NombreAnneesActives()
{
    return LireCentrale(QStringLiteral("SELECT COUNT(*) AS actives FROM annee_scolaire WHERE active = '1' "))
        ->FieldByName(QStringLiteral("actives"))
        .AsInteger();
}

TAnnee AnneeActive()
{
    return AnneeCourante(LireCentrale(QStringLiteral("SELECT code, active FROM annee_scolaire WHERE active = '1'")));
}

QStringList CodesAnnees()
{
    QStringList codes;
    for (const TAnnee& a : Annees()) codes << a.Code;
    return codes;
}

QList<TAnnee> Annees()
{
    QList<TAnnee> annees;
    // Descending order on the flag puts "1" before "0". The inactive years have no further sort
    // key, so their order among themselves is up to the server.
    for (TClientDataSet* d = LireCentrale(QStringLiteral("SELECT code, active FROM annee_scolaire ORDER BY active DESC"));
         !d->Eof(); d->Next())
        annees << AnneeCourante(d);
    return annees;
}

std::optional<TAnnee> Annee(const QString& code)
{
    TClientDataSet* d = LireCentrale(QStringLiteral("SELECT code, active FROM annee_scolaire WHERE code = :code"),
                                     {{QStringLiteral("code"), code}});
    // A code held by two rows is treated like an unknown one, rather than picking one of them.
    if (d->RecordCount() != 1) return std::nullopt;
    return AnneeCourante(d);
}

bool AnneeConfiguree()
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT COUNT(*) AS lignes FROM configuration"));
    // The count is read before CloseAllDataSet, which closes the dataset it comes from.
    const bool configuree = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("lignes")).AsInteger() > 0;
    dm->CloseAllDataSet();
    return configuree;
}

// An unknown login and a wrong password give the same empty result, so the caller cannot tell them
// apart. A deactivated account is still returned, with its Etat, and it is for the caller to act
// on it.
std::optional<TCompte> Compte(const QString& login, const QString& motDePasse)
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* rows = dm->ClientDataSetDonnees1;
    // Login and password are both bound values; the server hashes the password's 8-bit bytes.
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, rows,
                             QStringLiteral("SELECT nom, login, etat, IS_ENSEIGNANT, "
                                            "EXISTS(SELECT 1 FROM personnel P WHERE P.mat = U.login) AS personnel FROM utilisateur U "
                                            "WHERE login = :login AND pass = SHA1(CONVERT(:pas USING latin1))"),
                             {{QStringLiteral("login"), login}, {QStringLiteral("pas"), motDePasse}});
    if (rows->IsEmpty()) return std::nullopt;
    TCompte c;
    c.Nom = rows->FieldByName(QStringLiteral("nom")).AsString();
    c.Login = rows->FieldByName(QStringLiteral("login")).AsString();
    c.Etat = rows->FieldByName(QStringLiteral("etat")).AsString();
    c.Enseignant = rows->FieldByName(QStringLiteral("IS_ENSEIGNANT")).AsString() == QLatin1String("1");
    // EXISTS yields 1 or 0, so the staff lookup adds a column to the account's row and never an
    // extra row.
    c.Personnel = rows->FieldByName(QStringLiteral("personnel")).AsInteger() != 0;
    return c;
}

QStringList Droits(const QString& login)
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* rows = dm->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, rows, QStringLiteral("SELECT droit from droits WHERE utilisateur = :login"),
                             {{QStringLiteral("login"), login}});
    QStringList droits;
    // An account without rights gives an empty list, not an error.
    for (rows->First(); !rows->Eof(); rows->Next()) droits << rows->FieldByName(QStringLiteral("droit")).AsString();
    rows->Close();
    dm->SQLQueryDonnees1->Close();
    return droits;
}

QString NomEtablissement()
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* rows = dm->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, rows, QStringLiteral("SELECT nom_fr FROM configuration"));
    // A missing row gives an empty name, and reading the field is avoided in that case.
    const QString nomFr = rows->IsEmpty() ? QString() : rows->FieldByName(QStringLiteral("nom_fr")).AsString();
    rows->Close();
    dm->SQLQueryDonnees1->Close();
    return nomFr;
}

} // namespace DonneesConnexion
