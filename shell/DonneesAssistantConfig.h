#pragma once
// What the first-run wizard reads and writes: whether the year database already holds the school,
// whether the central database knows the year, and the two halves of the finish (the school and its
// administrator in the year database, then the year recorded as the active one).

#include <QString>

// True when the year database holds no school yet (the data module's connection is on it).
bool ConfigurationVide();

// True when the central database records the year; the central connection is closed after.
bool AnneeEnregistreeAuCentral(const QString& Annee);

// The school, its first administrator and his rights, as typed in the wizard.
struct TConfigurationInitiale {
    QString NomEtablissement, Devise, Ville, Telephone, Fax, BoitePostale;
    QString Login, MotDePasse, NomUtilisateur;
};

// Told when the school's name is empty or made of blanks.
extern const QString MessageNomEtablissementRequis;

// In one transaction of the year database: the school, its parameters, the administrator and his
// initial rights. A school name of blanks is refused (MessageNomEtablissementRequis) before anything
// is written. Throws on an error, the transaction left to the caller to roll back.
void EcrireConfigurationInitiale(const QString& Annee, const TConfigurationInitiale& c);

// The school's name as the year database records it, empty when none.
QString NomEtablissementEnregistre();

// In one transaction of the central database: the active year closed on Aujourdhui and Annee
// recorded as the active one. Throws on an error, the transaction left to the caller to roll back.
void EnregistrerAnneeActive(const QString& Annee, const QString& Aujourdhui, const QString& NomEtablissement);
