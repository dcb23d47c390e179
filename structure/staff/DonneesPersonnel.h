#pragma once
// The staff members as the staff browser and the teachers' list read them, the checks before one
// is deleted and his deletion.

#include <QImage>
#include <QString>

#include <memory>

class TClientDataSet;

// Deletes a staff member with his staff, photo and person rows in one transaction, once his guard
// row is taken (the writes that name a staff member take it too) and the rules of
// RefusSuppressionPersonnel, read after it, find nothing against it; his teacher's account (the
// account whose login is his matricule, made for a teacher) is closed in the same write (disabled:
// it can no longer log in, and what names it stays sound), with its journal row. Nom: the staff
// member as the user saw him, for the refusal when he is gone. CompteFerme, when given, receives
// the login of the account closed (empty when none was active). False (message shown) on a
// refusal, a failure or for a user without "Gestion du personnel".
bool SupprimerPersonnel(const QString& Matricule, const QString& Nom = QString(), QString* CompteFerme = nullptr);
// What the box after the deletion says: the staff member, and the account closed with him.
QString MessagePersonnelSupprime(const QString& Matricule, const QString& Nom, const QString& CompteFerme);

// Why the staff member cannot be deleted, empty when he can: a lesson of the timetable, then a
// class's subject (naming the classes and subjects), then a class of which he is the head teacher,
// then a department he leads (naming them).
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
