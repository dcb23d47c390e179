#pragma once
// The orientation of students to a series (column orientation_serie of eleve): the attending
// students of a level or of one of its classes with the series each is oriented to, and the save
// that orients the checked ones and takes the series from the unchecked ones who had it.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TFiltreOrientation {
    QString CodeNiveau;
    QString CodeClasse;     // empty: every class of the level
    bool EnRegle = false;   // students in good standing only
};

struct TEleveOrientation {
    QString IdUnique, Matricule, Nom, Prenom, Redoublant, EnRegle, Sexe, LieuNaissance;
    QDate DateNaissance;    // invalid when not recorded
    QVariant Serie;         // number of the series he is oriented to, null for none
};

// The attending students the filter keeps, by name then first name.
QList<TEleveOrientation> LireElevesOrientation(const TFiltreOrientation& Filtre);

struct TOrientation {
    int NumSerie = 0;
    QString NomSerie;
    QStringList Coches;     // matricules oriented to the series
    QStringList Decoches;   // matricules that lose it if they had it
    QString Login;
};

// Writes the orientation and its two journal rows in one transaction, for recorded students and a
// series that still exists (checked under the series' guard, which its deletion takes); reports
// an error as the form's save does ("Une erreur est survenue : ", a refusal alone) and returns
// false. Retires, when given, receives
// the unchecked matricules that were oriented to the series and lost it.
bool EnregistrerOrientation(const TOrientation& O, QStringList* Retires = nullptr);
// What the box after the save says: the series, the students oriented to it and those who lost it
// (one line each, "matricule - names"; a screenful, then how many more).
QString MessageOrientation(const QString& Serie, const QStringList& Orientes, const QStringList& Retires);
