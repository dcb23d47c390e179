/*
 * Lists the staff members whose matricule is not yet a login and turns a selection of them into
 * accounts with a single multi-row INSERT. Creation runs in three stages: the initial passwords
 * are tested, the value rows and their numbered parameters are built in memory, then a transaction
 * locks, reads again and inserts. The second reading decides, since the list the user chose from
 * may be out of date by then. A refusal at that point is thrown as ERefus, so the batch is created
 * whole or not at all.
 */
#include "DonneesComptesEnseignants.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCUtilisateur.h"
#include "VerrouLignes.h"

// The columns are read by position, so the SELECT must keep the order of the TEnseignantSansCompte
// fields. NOT IN returns no row at all once its subquery yields a NULL, so the list relies on each
// account having a login.
QList<TEnseignantSansCompte> LireEnseignantsSansCompte()
{
    QList<TEnseignantSansCompte> out;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.civilite\n"
                                                           "FROM personne P INNER JOIN personnel E ON E.mat = P.mat\n"
                                                           "WHERE P.mat NOT IN (SELECT login FROM utilisateur)\n"
                                                           "ORDER BY P.nom ASC, P.pnom ASC")))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    return out;
}

bool CreerComptesEnseignants(const QList<const TCUtilisateur*>& Comptes)
{
    // An empty batch would leave the INSERT with nothing after VALUES, which is not valid SQL.
    if (Comptes.isEmpty()) return true;
    // The initial password is the matricule: one the stored hash cannot tell apart is refused.
    QStringList refuses;
    QString refus;
    // Goes through the whole batch instead of stopping at the first refusal, so that the message
    // can name each matricule concerned. Only the reason of the first one is kept, in refus.
    for (const TCUtilisateur* u : Comptes) {
        const QString r = RefusCaracteresMotDePasse(u->GetMotDePasse());
        if (r.isEmpty()) continue;
        if (refus.isEmpty()) refus = r;
        refuses << u->GetLogin();
    }
    if (!refuses.isEmpty()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Aucun compte n'a été créé : le mot de passe initial d'un enseignant est son matricule, "
                                  "et celui de %1 ne peut pas servir de mot de passe.\r\n")
                           .arg(refuses.join(QStringLiteral(", ")))
                       + refus,
                   TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    QStringList lignes, logins;
    QMap<QString, QVariant> params;
    for (const TCUtilisateur* u : Comptes) {
        // The number of rows already built makes the parameter names distinct: the first account
        // gets :l0, :p0, :e0, :n0 and :t0, the second :l1, :p1 and so on. The single arg call
        // replaces each %1 of the pattern, and the names inserted into params below must match the
        // result.
        const QString n = QString::number(lignes.size());
        // The password is hashed by the server, from the same bytes as the login form hashes.
        lignes << QStringLiteral("(:l%1, SHA1(CONVERT(:p%1 USING latin1)), :e%1, :n%1, :t%1)").arg(n);
        params.insert(QStringLiteral("l") + n, u->GetLogin());
        params.insert(QStringLiteral("p") + n, u->GetMotDePasse());
        params.insert(QStringLiteral("e") + n, u->GetEtat());
        params.insert(QStringLiteral("n") + n, u->GetNom());
        params.insert(QStringLiteral("t") + n, u->GetIsEnseignant());
        logins << u->GetLogin();
    }
    return EcrireEnTransaction(
        [&] {
            // Under the guard rows of the staff members (which their deletion takes) and of the logins
            // (which every other write of an account takes): what those writes left is read here.
            VerrouillerLignes(QStringLiteral("personnel"), logins);
            // Staff guards come before login guards, the order SupprimerPersonnel follows too.
            // Opposite orders could leave the two transactions waiting for each other.
            VerrouillerLignes(QStringLiteral("utilisateur"), logins);
            QMap<QString, QVariant> cles;
            const QString liste = InListe(logins, cles, QStringLiteral("m"));
            QStringList presents, pris;
            for (const QVariantList& r : LireLignes(QStringLiteral("SELECT mat FROM personnel WHERE mat IN (%1)").arg(liste), cles))
                presents << r.value(0).toString();
            for (const QVariantList& r : LireLignes(QStringLiteral("SELECT login FROM utilisateur WHERE login IN (%1)").arg(liste), cles))
                pris << r.value(0).toString();
            QStringList partis, comptes;
            // Puts each account in one list at most: a missing staff member counts as gone even if
            // his login exists. Letter case is ignored, so a matricule read as "ab12" still
            // matches the login "AB12".
            for (const TCUtilisateur* u : Comptes) {
                const QString qui = QStringLiteral("« %1 -- %2 »").arg(u->GetLogin(), u->GetNom().trimmed());
                if (!presents.contains(u->GetLogin(), Qt::CaseInsensitive)) partis << qui;
                else if (pris.contains(u->GetLogin(), Qt::CaseInsensitive)) comptes << qui;
            }
            // Only one of the two refusals can be thrown, and deleted members come first.
            if (!partis.isEmpty())
                throw ERefus((partis.size() == 1 ? QStringLiteral("Le membre du personnel %1 n'existe plus : il a été supprimé")
                                                 : QStringLiteral("Les membres du personnel %1 n'existent plus : ils ont été supprimés"))
                                 .arg(partis.join(QStringLiteral(", ")))
                             + QStringLiteral(", sur ce poste ou sur un autre. Aucun compte n'a été créé."));
            if (!comptes.isEmpty())
                throw ERefus((comptes.size() == 1 ? QStringLiteral("Le membre du personnel %1 a déjà un compte")
                                                  : QStringLiteral("Les membres du personnel %1 ont déjà un compte"))
                                 .arg(comptes.join(QStringLiteral(", ")))
                             + QStringLiteral(", créé sur ce poste ou sur un autre. Aucun compte n'a été créé."));
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, is_enseignant) VALUES ") +
                                    lignes.join(QStringLiteral(", ")),
                                params);
        },
        {Session().Login, QStringLiteral("Ajout des enseignant [") + logins.join(QLatin1Char(',')) + QStringLiteral("] comme utilisateur"),
         QStringLiteral("Ajout"), QStringLiteral("Administration de la Base de donnees")},
        false, QStringLiteral("Une erreur est survenue : \r\n"));
}
