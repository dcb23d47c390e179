#pragma once
// A staff member, teacher or not (tables personnel and personne), with his department, grade and
// function, which he owns.

#include "UniteCDepartement.h"
#include "UniteCFonctionPersonnel.h"
#include "UniteCGrade.h"
#include "UniteCPersonne.h"

#include <QComboBox>
#include <QString>
#include <memory>

class TCEnseignant : public TCPersonne {
public:
    // Copies the person fields; takes the grade as its own; no department, no function.
    TCEnseignant(const TCPersonne* CPersonne, const QString& Statut, const QString& Niveau, const QString& Specialite,
                 const QString& Cni, TCGrade* Grade, const QString& Civilite);
    // Every field; the grade, department and function become its own.
    TCEnseignant(const QString& Matricule, const QString& Nom, const QString& Prenom, const QString& Nationalite,
                 const QString& Telephone, const QString& Adresse, const QString& Statut, const QString& Niveau,
                 const QString& Specialite, const QString& Cni, TCGrade* Grade, TCDepartement* Departement,
                 TCFonctionPersonnel* Fonction, const QString& Civilite);
    // Copy, with new copies of the grade, department and function the source has.
    explicit TCEnseignant(const TCEnseignant* Enseignant);

    QString GetStatut() const { return Statut; }
    void SetStatut(const QString& v) { Statut = v; }
    QString GetNiveau() const { return Niveau; }
    void SetNiveau(const QString& v) { Niveau = v; }
    QString GetSpecialite() const { return Specialite; }
    void SetSpecialite(const QString& v) { Specialite = v; }
    QString GetCni() const { return Cni; }
    void SetCni(const QString& v) { Cni = v; }
    TCGrade* GetGrade() const { return Grade.get(); }
    // Takes the grade as its own; the one it replaces is freed.
    void SetGrade(TCGrade* v) { if (v != Grade.get()) Grade.reset(v); }
    QString GetCivilite() const { return Civilite; }
    void SetCivilite(const QString& v) { Civilite = v; }
    TCDepartement* GetDepartement() const { return Departement.get(); }
    TCFonctionPersonnel* GetFonction() const { return Fonction.get(); }

    // The staff member of that matricule with his grade, function and department; nullptr when
    // none or several rows match (a staff member without grade or function row is not found).
    // Without a year: the year of the school-year connection.
    static TCEnseignant* findByMatricule(const QString& Matricule, const QString& Annee = QString());
    // Appends the staff by name (after "Tous les enseignants" when asked) on read chain 1, which
    // stays open on the staff rows; the first item is selected.
    static void LoadComboBox(QComboBox* ComboBox, bool WithAllOption, const QString& Annee = QString());

private:
    QString Statut;
    QString Niveau;
    QString Specialite;
    QString Cni;
    std::unique_ptr<TCDepartement> Departement;
    std::unique_ptr<TCGrade> Grade;
    std::unique_ptr<TCFonctionPersonnel> Fonction;
    QString Civilite;
};
