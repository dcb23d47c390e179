#pragma once
// The password of an account: the check of the one typed against the stored hash, and the store
// of a new one. The password is kept as the server's SHA-1 of its 8-bit bytes.

#include <QString>

namespace DonneesMotDePasse {

// Whether `motDePasse` is the account's password (false when no account holds the login). The data
// module's datasets are closed after the read. Raises on a database error.
bool EstLeMotDePasse(const QString& login, const QString& motDePasse);

// Stores the password for the account, on the data module's SQLQuery1, with its journal row written
// under the logged-in user's login. A password is the account's, not the year's data: it changes
// whatever the year of the login. False (failure sound and message shown) on an error.
bool Enregistrer(const QString& login, const QString& motDePasse, const QString& libelle);

} // namespace DonneesMotDePasse
