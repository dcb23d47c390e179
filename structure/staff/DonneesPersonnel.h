#pragma once
// The staff members as the staff browser and the teachers' list read them, the checks before one
// is deleted and his deletion.

#include <QImage>
#include <QString>

#include <memory>

class TClientDataSet;

// Deletes a staff member with his lessons, staff, photo and person rows in one transaction; false
// (message shown) on failure or for a user without "Gestion du personnel". His user account is
// left as it is.
bool SupprimerPersonnel(const QString& Matricule);

// Why the staff member cannot be deleted (a lesson, then a class's subject names him), empty when
// he can.
QString RefusSuppressionPersonnel(const QString& Matricule);

// The staff members with their record (matricule, nom, prenom, adresse, department, grade,
// civilite, telephone, nationality, status, speciality, cni, dates, diploma, function) whose
// matricule (ParMatricule) or name followed by first name begins with the upper-case Recherche
// (empty: every one). Tri: a column of the browser's grid, by name when empty; Decroissant: in
// descending order.
std::unique_ptr<TClientDataSet> LireFichesPersonnel(const QString& Recherche, bool ParMatricule, const QString& Tri, bool Decroissant);

// The stored photo of a staff member; null when none.
QImage LirePhotoPersonnel(const QString& Matricule);

struct TFiltreListePersonnel {
    QString Recherche;             // empty: no search
    bool ParMatricule = false;     // on the matricule, else on the family name
    bool Egal = false;             // the search text is the whole value, else its beginning
    bool ParDepartement = false;   // narrowed to Departement
    QString Departement;
    QString Trich;                 // "mat", "pnom", "dept", else by name
    bool Decroissant = false;
};

// The staff members of a department (mat, nom, pnom, dept) the filter keeps, in its order.
std::unique_ptr<TClientDataSet> LireListePersonnel(const TFiltreListePersonnel& Filtre);
