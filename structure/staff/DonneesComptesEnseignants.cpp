#include "DonneesComptesEnseignants.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCUtilisateur.h"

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
    if (Comptes.isEmpty()) return true;
    // The initial password is the matricule: one the stored hash cannot tell apart is refused.
    QStringList refuses;
    QString refus;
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
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, is_enseignant) VALUES ") +
                                    lignes.join(QStringLiteral(", ")),
                                params);
        },
        {Session().Login, QStringLiteral("Ajout des enseignant [") + logins.join(QLatin1Char(',')) + QStringLiteral("] comme utilisateur"),
         QStringLiteral("Ajout"), QStringLiteral("Administration de la Base de donnees")},
        false, QStringLiteral("Une erreur est survenue : \r\n"));
}
