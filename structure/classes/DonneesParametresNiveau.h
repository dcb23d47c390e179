#pragma once
// The end-of-year rules of a level as the level-settings wizard (ParametresNiveauU) reads and saves
// them, and the lists it offers: the levels and the exams of the school.

#include <QString>
#include <QStringList>
#include <QVariant>

struct TParametresDuNiveau {
    QString NomExamen;  // empty: no exam ("Aucun")
    bool ExamenRequis = false;
    int AvertissementMax = 0;
    int RetardMax = 0;
    int AbsenceMax = 0;
    int BlameMax = 0;
    int ConsigneMax = 0;
    int ExclusionTempMax = 0;
    int RetenueMax = 0;
    int AgeMax = 0;
    double MoyenneMin = 0;
    double MoyenneMinAdmi = 0;
    double VersementMin = 0;
};

// The values of the level of that name (a column without value reads 0, an exam number that
// matches no exam reads as no exam); false, with every value at 0 and no exam, when no level
// has that name.
bool LireParametresNiveau(const QString& NomNiveau, TParametresDuNiveau& p);
// Why the values cannot be saved onto the level of that name, empty when they can: no level has
// that name, two levels have it (a year made before names were held unique), or the exam named
// is no longer an exam of the school (deleted or renamed since the list showed it: named). A level
// whose name is the text to the letter is chosen over those the server's comparison finds (letter
// case, accents).
QString RefusParametresNiveau(const QString& NomNiveau, const TParametresDuNiveau& p);
// Saves the values onto the level of that name (one level, by its code) with its journal row, in
// one transaction; false (message shown) on an error, a level of that name that has disappeared
// or that another level has come to share included, and an exam deleted since it was listed.
bool EnregistrerParametresNiveau(const QString& NomNiveau, const TParametresDuNiveau& p);

// The names of the levels, in their order, then by name.
QStringList LireNomsNiveaux();
// The names of the exams, by name.
QStringList LireNomsExamens();
