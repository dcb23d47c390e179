#pragma once
// The user accounts of staff members (table utilisateur): who has none yet, and the creation of
// theirs. The login and the initial password are both the staff matricule, the account is enabled
// and marked as a teacher's, with no rights.

#include <QList>
#include <QString>

class TCUtilisateur;

// A staff member without an account.
struct TEnseignantSansCompte {
    QString Matricule, Nom, Prenom, Civilite;
};
// Every staff member whose matricule is no login, by name then first name.
QList<TEnseignantSansCompte> LireEnseignantsSansCompte();

// Inserts the accounts in one statement with one journal row ("Ajout des enseignant [logins]
// comme utilisateur"), in one transaction; on an error nothing remains, the message is shown and
// false returned. Inside the write, under the guard rows of the staff members and of the logins, a
// staff member deleted meanwhile, or given an account meanwhile, refuses the whole batch naming
// him. Nothing is done for an empty list. A matricule holding a character a password
// cannot hold (RefusCaracteresMotDePasse) creates no account at all, with a warning naming it.
bool CreerComptesEnseignants(const QList<const TCUtilisateur*>& Comptes);
