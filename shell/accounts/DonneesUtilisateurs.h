#pragma once
// The accounts of the school year (table utilisateur): the list by login or name prefix, the
// checks before an account is created, its creation, its new name, its activation and
// deactivation. Each write runs in one transaction with its journal row, reported by
// EcrireEnTransaction (message and sound; false on a failure).

#include <QString>

class QObject;
class TClientDataSet;
class TDataSetProvider;

// The journal domain of every write on accounts and rights.
extern const QString DomaineAdministration;

namespace DonneesUtilisateurs {

// Builds the account list's own read chain, owned by `owner`: the query SQLQuery1, the provider
// DataSetProvider1 (returned in `provider`) and the dataset ClientDataSet1 (returned).
TClientDataSet* CreerLecture(QObject* owner, TDataSetProvider*& provider);
// Reads the active (or the inactive) accounts whose login (parLogin) or name starts with `texte`,
// letter for letter, into a dataset made by CreerLecture: login, nom, etat and enseignant ("Oui"
// or "Non"), by login. Raises on a database error.
void Lire(TClientDataSet* data, const QString& texte, bool parLogin, bool actifs);

// Whether a member of staff holds that matricule, and whether an account holds that login. The
// data module's datasets are closed after the read. Raise on a database error.
bool EstMatriculePersonnel(const QString& login);
bool LoginExiste(const QString& login);

// A new active account: the login and name as typed, the server's SHA-1 of the password's 8-bit
// bytes, a teacher or not. The failure sound goes with its message. Inside the write, under the
// guard rows of the login and (for a teacher) of the staff member his login names: a login another
// account holds (created meanwhile) is refused naming that account, and a teacher's login that no
// staff member holds (deleted meanwhile) is refused.
bool CreerCompte(const QString& login, const QString& nom, const QString& motDePasse, bool enseignant);
// The account's new name (never its teacher flag, state or password); an account gone meanwhile is
// refused naming it. The failure sound goes with its message.
bool Renommer(const QString& login, const QString& nom);
// Deactivates (or activates) the account; a failure is told by a plain message after the failure
// sound, a refusal by its own warning: an account gone meanwhile, or the activation of a teacher's
// account whose staff record is deleted (checked under that record's guard row).
bool ChangerEtat(const QString& login, bool desactiver);

} // namespace DonneesUtilisateurs
