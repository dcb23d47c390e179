#pragma once
// The school's identity as table configuration holds it (one row) and the school parameters that
// the banner and the documents read (ColonnesEtablissement.h): its reading and its writing.

#include <QImage>
#include <QString>

#include <optional>

// The blank picture shown for a missing logo or signature (images/logo_blanc.bmp of the program's
// folder, a small white picture when that file is missing).
QImage ImageBlanche();

// The settings typed in the form (texts as typed: the routines trim them).
struct TIdentiteEtablissement {
    QString NomEn, DeviseFr, DeviseEn, BoitePostale, Telephone, Fax, Adresse, Localisation, Ville;
    QString PrefixeRegion, Region, RegionEn, PrefixeDepartement, Departement, DepartementEn;
    QString CiviliteResponsable, NomResponsable, PrefixeQualiteResponsable, QualiteResponsable;
    QString CodeEtablissement, CodeCentre;
    int AgeMin = 0, AgeMax = 0;
    QString Session;  // school-year code shown, not stored
    QImage Logo, Signature;
};

// Writes the settings into the row of configuration, creating the row when the table has none, and
// the same values into the school parameters of the login's year, in one write with its journal
// row (EcrireEnTransaction: a failure is reported and returns false).
bool EnregistrerIdentite(const TIdentiteEtablissement& s);

// The stored row, the first by id; a school parameter of the login's year that holds a value gives
// its field instead of the column (what the printouts print).
struct TIdentiteEnregistree {
    bool Existe = false;  // the table holds a row; else every field is empty
    QString NomFr;
    TIdentiteEtablissement Identite;     // Logo and Signature null when none is stored or readable
    std::optional<int> AgeMin, AgeMax;   // none when not stored
};
TIdentiteEnregistree LireIdentite();
