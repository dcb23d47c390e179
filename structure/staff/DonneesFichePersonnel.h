#pragma once
// A staff member's record as the staff entry form (enregpersU) saves it.

#include <QDate>
#include <QImage>
#include <QString>
#include <QVariant>

// What the form saves.
struct TSaisiePersonnel {
    QString Matricule, Civilite, Nom, Prenom, Nationalite, Cni, Telephone, Adresse;
    QString Diplome, Statut, Specialite, MatriculeProfessionnel, SituationMatrimoniale;
    QDate DateNaissance;        // null: not given (stored NULL)
    QDate DateEntreeAdministration, DateNomination, DatePriseService;
    int Departement = -1;       // departement.num
    QVariant IdFonction;        // null: none
    QVariant IdGrade;           // null: none
    bool PhotoValide = false;   // false: the stored photo becomes NULL
    QImage Photo;
    // The department, function and grade as the form showed them, for a refusal that names one.
    QString NomDepartement, NomFonction, NomGrade;
};

// Writes the staff member in one transaction: on an addition inserts `personne` (typ "personnel")
// and `personnel`; on a modification updates both rows of the matricule (the matricule and the kind
// of person unchanged); then sets the photo of the `photos` row, creating it when missing. Inside
// it, under the staff member's guard row (which his deletion takes) and the guard rows of his
// department, grade and function (which their deletions take): a modification of a staff member
// deleted meanwhile, an addition under a matricule another person took meanwhile, or a department,
// grade or function deleted meanwhile is refused in French naming it, and nothing is written. On
// an error rolls everything back, shows "Une erreur est survenue. Opération annulée." with the
// error text (a refusal alone) and returns false.
bool EnregistrerPersonnel(const TSaisiePersonnel& s, bool Modification);
// What the box after a save says: the staff member by matricule, civility and names, his
// department (Departement: its name) and whether a photo was stored.
QString MessagePersonnelEnregistre(const TSaisiePersonnel& s, bool Modification, const QString& Departement);

// True when a person (staff member or student) already holds the matricule.
bool MatriculePersonnelPris(const QString& Matricule);
