#pragma once
// The settings of one class (table classe): its minimum dispensed coefficient and its head
// teacher.

#include <QString>

// The stored settings of a class; Trouvee false when the class does not exist.
struct TParametresClasse {
    bool Trouvee = false;
    double MinCoefficient = 5;   // the default when none is stored
    QString Matricule;           // head teacher, empty for none
    QString TexteEnseignant;     // "matricule -- nom pnom", empty for none
};
TParametresClasse LireParametresClasse(const QString& CodeClasse);
// Stores the settings with one journal row, in one transaction; false (message shown) on failure.
// Refused, with nothing written, when the minimum is not above 0, the class was deleted meanwhile,
// or the head teacher (Matricule, TexteEnseignant as the form shows him) no longer exists.
bool EnregistrerParametresClasse(const QString& CodeClasse, double MinCoefficient, const QString& Matricule,
                                 const QString& TexteEnseignant);
