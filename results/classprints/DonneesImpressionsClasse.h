#pragma once
// What the class printouts of the class picker read, one statement each: the absences summary of a
// class and the subjects taught in it.

#include <QString>
#include <QVector>

#include <array>
#include <optional>

// A student of the class who has at least one absence row, with his hours per sequence.
struct TAbsencesEleve {
    QString Matricule, Nom, Prenom;
    int Justifiees = 0, NonJustifiees = 0;  // over all his rows
    // Sequences 1 to 6: justified and unjustified hours of his row, nothing without a row.
    std::array<std::optional<int>, 6> J, NJ;
};
// Ordered by name, first name and matricule; excluded students included.
QVector<TAbsencesEleve> LireResumeAbsences(const QString& CodeClasse);

// A subject of the class whose teacher is on the staff.
struct TMatiereEnseignee {
    QString Matiere;      // label
    double Coefficient = 0;
    int Groupe = 0;
    QString Enseignant;   // civility, name and first name
};
// Ordered by subject label; a subject without teacher is left out.
QVector<TMatiereEnseignee> LireMatieresEnseignees(const QString& CodeClasse);
