#pragma once
// The school block of a printout filled from the configuration row (logo, names and mottos in
// French and English, postal lines, school-year lines), as the marks and results printouts fill
// it; without a configuration row the block keeps what it has. The national lines keep their
// fixed captions.

#include "EnteteListe.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The school block of the configuration row (its first row); nothing without a row.
struct TEnteteConfiguration {
    QByteArray Logo;  // the picture file, empty when none
    QString NomFr, NomEn, DeviseFr, DeviseEn, BoitePostaleFr, BoitePostaleEn;
};
std::optional<TEnteteConfiguration> LireEnteteConfiguration();

// "Année scolaire: " + the year at the left, PrefixeAnglais + the year at the right.
void RemplirEnteteDepuisConfiguration(const TBlocEcole& Entete, const QString& Annee,
                                      const QString& PrefixeAnglais = QStringLiteral("Academic year: "));
