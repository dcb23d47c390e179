#include "DonneesUtilisateurs.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "TQDataModuleU.h"

const QString DomaineAdministration = QStringLiteral("Administration de la Base de donnees");

namespace DonneesUtilisateurs {

namespace {
// A search text as the prefix pattern of LIKE: the text is matched letter for letter ("%", "_"
// and "\" included), whatever follows it.
QString Prefixe(const QString& texte)
{
    QString p = texte;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}

// Whether the statement finds a row for the login; the datasets are closed after it.
bool Trouve(const QString& statement, const QString& login)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1, statement,
                             {{QStringLiteral("login"), login}});
    const bool trouve = !dm->ClientDataSetDonnees1->IsEmpty();
    dm->CloseAllDataSet();
    return trouve;
}

bool Ecrire(const QString& statement, const QMap<QString, QVariant>& params, const QString& libelle,
            const QString& operation)
{
    return EcrireEnTransaction([&] { TTQDataModule::Exec(TQDataModule->SQLQuery1, statement, params); },
                               {Session().Login, libelle, operation, DomaineAdministration}, true);
}
} // namespace

TClientDataSet* CreerLecture(QObject* owner, TDataSetProvider*& provider)
{
    return CreerLectureGrille(owner, provider);
}

void Lire(TClientDataSet* data, const QString& texte, bool parLogin, bool actifs)
{
    TSQLQuery* query = data->Provider->DataSet;
    query->SQLConnection = TQDataModule->TQSQLConnection;
    TTQDataModule::OpenChain(query, data,
                             QStringLiteral("SELECT login, nom, IF(etat = '0', 'Non', 'Oui') AS etat,\n"
                                            "IF(IS_ENSEIGNANT='0', 'Non', 'Oui') AS ENSEIGNANT\n"
                                            "FROM utilisateur\n"
                                            "WHERE login LIKE :login AND nom LIKE :nom AND etat = :etat\n"
                                            "ORDER BY login ASC, nom ASC, etat ASC"),
                             {{QStringLiteral("login"), parLogin ? Prefixe(texte) : QStringLiteral("%")},
                              {QStringLiteral("nom"), parLogin ? QStringLiteral("%") : Prefixe(texte)},
                              {QStringLiteral("etat"), actifs ? QStringLiteral("1") : QStringLiteral("0")}});
}

bool EstMatriculePersonnel(const QString& login)
{
    return Trouve(QStringLiteral("SELECT mat FROM PERSONNEL WHERE mat = :login"), login);
}

bool LoginExiste(const QString& login)
{
    return Trouve(QStringLiteral("SELECT login FROM UTILISATEUR WHERE login = :login"), login);
}

bool CreerCompte(const QString& login, const QString& nom, const QString& motDePasse, bool enseignant)
{
    return Ecrire(QStringLiteral("INSERT INTO UTILISATEUR(login, pass, etat, nom, IS_ENSEIGNANT)\n"
                                 "VALUES(:login, SHA1(CONVERT(:pass USING latin1)), :etat, :nom, :IS_ENSEIGNANT)"),
                  {{QStringLiteral("login"), login},
                   {QStringLiteral("nom"), nom},
                   {QStringLiteral("pass"), motDePasse},
                   {QStringLiteral("etat"), QStringLiteral("1")},
                   {QStringLiteral("IS_ENSEIGNANT"), enseignant ? QStringLiteral("1") : QStringLiteral("0")}},
                  QStringLiteral("Ajout de l'utilisateur: ") + login, QStringLiteral("Ajout"));
}

bool Renommer(const QString& login, const QString& nom)
{
    return Ecrire(QStringLiteral("UPDATE utilisateur\nSET nom = :nom\nWHERE login = :login"),
                  {{QStringLiteral("login"), login}, {QStringLiteral("nom"), nom}},
                  QStringLiteral("Modification de l'utilisateur: ") + login, QStringLiteral("Modification"));
}

bool ChangerEtat(const QString& login, bool desactiver)
{
    const QString statement = desactiver ? QStringLiteral("UPDATE utilisateur SET etat = '0' WHERE login = :login")
                                         : QStringLiteral("UPDATE utilisateur SET etat = '1' WHERE login = :login");
    return EcrireEnTransaction(
        [&] { TTQDataModule::Exec(TQDataModule->SQLQuery1, statement, {{QStringLiteral("login"), login}}); },
        {Session().Login,
         (desactiver ? QStringLiteral("Désactivation de l'utilisateur ") : QStringLiteral("Activation de l'utilisateur "))
             + login,
         QStringLiteral("Modification"), DomaineAdministration},
        true, QStringLiteral("Une erreur est survenue. Opération annulée.\r"), true);
}

} // namespace DonneesUtilisateurs
