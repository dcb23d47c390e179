#pragma once
// The write of a new student: the person, the student, his photo row, the class head count, his
// compulsory fee instalments, the empty marks and averages his classmates already have, and one
// journal row, in one transaction.

#include <QDate>
#include <QImage>
#include <QString>

// What one save stores of a new student.
struct TNouvelEleve {
    QString Matricule, Nom, Prenom, Nationalite, Telephone, Adresse, Sexe, Pere, Mere, Tuteur, LieuNaissance, Classe,
        MatNational;
    QDate DateNaissance;
    bool Redoublant = false;
    QImage Photo;  // null: the photo row is written with no picture
};

// Writes a new student in one transaction (see above). When the matricule was taken meanwhile (by
// another workstation), a new one of the class is generated and used; Matricule then holds the one
// stored. Both are read under the guard of the class's matricule format's scope: two students saved
// at once in two classes of one scope get two matricules. False after the error message when
// anything failed: nothing is left in the database.
bool EcrireNouvelEleve(TNouvelEleve& Eleve, const QString& Login, const QString& Annee);
