#pragma once
// What the login form reads: the school years of the central database, whether the year's
// database holds its configuration, the account a login and password open, its rights and the
// school's name.

#include <QString>
#include <QList>
#include <QStringList>

#include <optional>

namespace DonneesConnexion {

// A school year of the central database.
struct TAnnee {
    QString Code;
    bool Active = false;
};

// The number of school years, and of those marked active (central database).
int NombreAnnees();
int NombreAnneesActives();
// The year marked active (the caller checked that there is one).
TAnnee AnneeActive();
// The codes of every school year, the active one first.
QStringList CodesAnnees();
// Every school year with its flag, the active one first.
QList<TAnnee> Annees();
// The year of that code; none unless exactly one row holds it.
std::optional<TAnnee> Annee(const QString& code);

// Whether the school-year database holds its configuration row (the data module's datasets are
// closed after the read).
bool AnneeConfiguree();

// The account whose login and password match (the server compares the SHA-1 of the password's
// 8-bit bytes; both are bound values); none when no account matches.
struct TCompte {
    QString Nom;
    QString Login;       // as stored
    QString Etat;        // "0": deactivated
    bool Enseignant = false;
    bool Personnel = false;  // a staff member holds the login as his matricule
};
std::optional<TCompte> Compte(const QString& login, const QString& motDePasse);
// The right codes of the account.
QStringList Droits(const QString& login);
// The school's French name ("" when no configuration row).
QString NomEtablissement();

} // namespace DonneesConnexion
