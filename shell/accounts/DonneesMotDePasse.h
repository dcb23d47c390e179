#pragma once
// The password of an account: the check of the one typed against the stored hash, and the store
// of a new one. The password is kept as the server's SHA-1 of its 8-bit bytes.

#include <QString>

namespace DonneesMotDePasse {

// Whether `motDePasse` is the account's password (false when no account holds the login). The data
// module's datasets are closed after the read. Raises on a database error.
bool EstLeMotDePasse(const QString& login, const QString& motDePasse);

// Whether the login names the account the user logged in with, as the server compares logins
// (letter case and trailing blanks ignored). False when nobody is logged in.
bool EstLeCompteConnecte(const QString& login);

// Stores the password for the account, on the data module's SQLQuery1, with its journal row written
// under the logged-in user's login. The user's own password (changed by him, or chosen at his first
// login) is stored whatever the year of the login. Another user's password is an account of the
// year like the others: in a year that is not the active one it is set only by a user holding
// "Modifier les Archives" (else a user who manages the accounts would set the password of one who
// holds that right, and write the year in his name). False (failure sound and message shown, a
// refusal alone as a warning) on an error or a refusal: an account gone or deactivated meanwhile
// (checked under the account's guard row, which its other writes take) is refused.
bool Enregistrer(const QString& login, const QString& motDePasse, const QString& libelle);

} // namespace DonneesMotDePasse
