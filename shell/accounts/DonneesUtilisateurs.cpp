#include "DonneesUtilisateurs.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <functional>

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

bool Ecrire(const std::function<void()>& ecriture, const QString& libelle, const QString& operation)
{
    return EcrireEnTransaction(ecriture, {Session().Login, libelle, operation, DomaineAdministration}, true);
}

// The account of the login, as stored: login, nom, etat, is_enseignant; empty when none.
QVariantList LireCompte(const QString& login)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeCompte"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT login, nom, etat, is_enseignant FROM utilisateur WHERE login = :login")},
                               {{QStringLiteral("login"), login}});
    if (d.IsEmpty()) return {};
    d.First();
    return {d.Fields(0).Value(), d.Fields(1).Value(), d.Fields(2).Value(), d.Fields(3).Value()};
}

// The refusal of a new account whose login an account holds, naming it; empty when none does.
QString RefusLoginPris(const QString& login)
{
    const QVariantList compte = LireCompte(login);
    if (compte.isEmpty()) return QString();
    return QStringLiteral("Le login « %1 » est déjà celui du compte de %2, enregistré sur ce poste ou sur un autre. Rien n'a été "
                          "enregistré.")
        .arg(compte.value(0).toString(), compte.value(1).toString().trimmed().isEmpty()
                                             ? QStringLiteral("« %1 »").arg(compte.value(0).toString())
                                             : compte.value(1).toString().trimmed());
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
    const QMap<QString, QVariant> p{{QStringLiteral("login"), login},
                                    {QStringLiteral("nom"), nom},
                                    {QStringLiteral("pass"), motDePasse},
                                    {QStringLiteral("etat"), QStringLiteral("1")},
                                    {QStringLiteral("IS_ENSEIGNANT"), enseignant ? QStringLiteral("1") : QStringLiteral("0")}};
    return Ecrire(
        [&] {
            // Under the guard rows of the staff member (which his deletion takes) and of the login
            // (which every write of an account takes): what those writes left is read here.
            if (enseignant && !GarderReference(TReference::Personnel, login))
                throw ERefus(QStringLiteral("Si cet utilisateur est un enseignant, son login doit correspondre à son matricule : "
                                            "aucun membre du personnel n'a le matricule « %1 » (il a pu être supprimé, sur ce poste "
                                            "ou sur un autre). Rien n'a été enregistré.")
                                 .arg(login));
            GarderReference(TReference::Utilisateur, login);
            if (const QString refus = RefusLoginPris(login); !refus.isEmpty()) throw ERefus(refus);
            try {
                TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                    QStringLiteral("INSERT INTO UTILISATEUR(login, pass, etat, nom, IS_ENSEIGNANT)\n"
                                                   "VALUES(:login, SHA1(CONVERT(:pass USING latin1)), :etat, :nom, :IS_ENSEIGNANT)"),
                                    p);
            } catch (const EDatabaseError& e) {
                // Another program's account, which takes no guard, took the login at that moment.
                if (e.Code != 1062) throw;
                if (const QString refus = RefusLoginPris(login); !refus.isEmpty()) throw ERefus(refus);
                throw;
            }
        },
        QStringLiteral("Ajout de l'utilisateur: ") + login, QStringLiteral("Ajout"));
}

bool Renommer(const QString& login, const QString& nom)
{
    return Ecrire(
        [&] {
            // An account gone meanwhile is not told renamed.
            ExigerReference(TReference::Utilisateur, login);
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE utilisateur\nSET nom = :nom\nWHERE login = :login"),
                                {{QStringLiteral("login"), login}, {QStringLiteral("nom"), nom}});
        },
        QStringLiteral("Modification de l'utilisateur: ") + login, QStringLiteral("Modification"));
}

bool ChangerEtat(const QString& login, bool desactiver)
{
    const QString statement = desactiver ? QStringLiteral("UPDATE utilisateur SET etat = '0' WHERE login = :login")
                                         : QStringLiteral("UPDATE utilisateur SET etat = '1' WHERE login = :login");
    return EcrireEnTransaction(
        [&] {
            // A teacher's account opens only while his staff record exists: its activation takes the
            // guard row that the record's deletion takes (before the account's, as the deletion does).
            // The teacher flag of an account never changes.
            const bool enseignant = !desactiver && LireCompte(login).value(3).toString() == QLatin1String("1");
            if (enseignant && !GarderReference(TReference::Personnel, login))
                throw ERefus(QStringLiteral("Le compte « %1 » est celui d'un enseignant qui ne fait plus partie du personnel (sa fiche a "
                                            "été supprimée, sur ce poste ou sur un autre) : il ne peut pas être activé. Rien n'a été "
                                            "enregistré.")
                                 .arg(login));
            ExigerReference(TReference::Utilisateur, login);
            TTQDataModule::Exec(TQDataModule->SQLQuery1, statement, {{QStringLiteral("login"), login}});
        },
        {Session().Login,
         (desactiver ? QStringLiteral("Désactivation de l'utilisateur ") : QStringLiteral("Activation de l'utilisateur "))
             + login,
         QStringLiteral("Modification"), DomaineAdministration},
        true, QStringLiteral("Une erreur est survenue. Opération annulée.\r"), true);
}

} // namespace DonneesUtilisateurs
