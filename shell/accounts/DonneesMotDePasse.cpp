/*
 * Checks a typed password against the stored hash, and stores a new one. Both go through the same
 * server expression, SHA1 over the latin1 bytes, and must keep it alike: "é" is one byte in latin1
 * and two in UTF-8, so a change on one side alone would make stored passwords fail.
 */
#include "DonneesMotDePasse.h"

#include "AnneeModifiable.h"
#include "Database.h"
#include "DonneesUtilisateurs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <optional>

namespace DonneesMotDePasse {

bool EstLeMotDePasse(const QString& login, const QString& motDePasse)
{
    TTQDataModule* dm = TQDataModule;
    // The server hashes the typed password in the same row as the stored one, so one read brings
    // both. Without a row the emptiness test ends the comparison before any field is read.
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT pass, SHA1(CONVERT(:ancien USING latin1)) AS apass "
                                            "FROM UTILISATEUR WHERE login = :login"),
                             {{QStringLiteral("ancien"), motDePasse}, {QStringLiteral("login"), login}});
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    const bool juste = !d->IsEmpty()
                       && d->FieldByName(QStringLiteral("pass")).AsString() == d->FieldByName(QStringLiteral("apass")).AsString();
    dm->CloseAllDataSet();
    return juste;
}

bool EstLeCompteConnecte(const QString& login)
{
    // Drops trailing blanks only: "Admin  " and "admin" name the same account, " admin" does not.
    auto normal = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };
    const QString connecte = normal(Session().Login);
    // Without the emptiness test, a blank login would match when nobody is logged in.
    return !connecte.isEmpty() && normal(login).compare(connecte, Qt::CaseInsensitive) == 0;
}

bool Enregistrer(const QString& login, const QString& motDePasse, const QString& libelle)
{
    // Only the user's own password goes past the check of the year.
    std::optional<TEcritureHorsAnneeModifiable> sien;
    // `sien` is declared outside the transaction's call so that it lives until the function
    // returns and covers the whole write. For another user's account it stays empty.
    if (EstLeCompteConnecte(login)) sien.emplace();
    return EcrireEnTransaction(
        [&] {
            // Under the guard row of the account, which its other writes take (its closing among
            // them): an account gone or deactivated meanwhile gets no password.
            ExigerReference(TReference::Utilisateur, login);
            // Read after the guard row is taken, so that a deactivation by another write that
            // takes this guard cannot slip in between this test and the update.
            TEntityQuery q(QStringLiteral("ProviderDonneeEtatCompte"), true);
            TClientDataSet& etat =
                q.Open({QStringLiteral("SELECT IFNULL(etat, '1') AS etat FROM utilisateur WHERE login = :login")}, {{QStringLiteral("login"), login}});
            if (!etat.IsEmpty() && etat.FieldByName(QStringLiteral("etat")).AsString() == QLatin1String("0"))
                throw ERefus(QStringLiteral("Le compte « %1 » a été désactivé, sur ce poste ou sur un autre : son mot de passe n'est pas "
                                            "enregistré. Rien n'a été enregistré.")
                                 .arg(login));
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE utilisateur SET pass = SHA1(CONVERT(:pas USING latin1)) "
                                               "WHERE login = :login"),
                                {{QStringLiteral("pas"), motDePasse}, {QStringLiteral("login"), login}});
        },
        {Session().Login, libelle, QStringLiteral("Modification"), DomaineAdministration}, true);
}

} // namespace DonneesMotDePasse
