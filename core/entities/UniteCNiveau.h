#pragma once
// A level within a section (table niveau), possibly ending with an official exam.

#include "ObjectLists.h"
#include "UniteCExamen.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QString>
#include <memory>

class TCNiveau : public TObject {
public:
    // The level owns its section and exam (nullptr for none).
    TCNiveau(const QString& Code, const QString& Nom, int Ordre);
    TCNiveau(const QString& Code, const QString& Nom, int Ordre, TCSection* Section);
    // Copy of order, code, name and (a copy of) the section; the copy has no exam.
    explicit TCNiveau(const TCNiveau* Niveau);

    int GetOrdre() const { return Ordre; }
    void SetOrdre(int v) { Ordre = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    TCSection* GetSection() const { return Section.get(); }
    void SetSection(TCSection* v) { if (v != Section.get()) Section.reset(v); }
    TCExamen* GetExamen() const { return Examen.get(); }
    void SetExamen(TCExamen* v) { if (v != Examen.get()) Examen.reset(v); }

    static TCNiveau* FindByCode(const QString& Code, const QString& Annee);
    // The level of the same section whose order is one more; nullptr at the top of a section.
    static TCNiveau* FindNiveauSuperieur(const TCNiveau* NiveauCourant, const QString& Annee);
    static TCNiveau* FindByChamp(const QString& NomChamp, const QString& ValeurChamp, const QString& Annee);
    static int CountByChamp(const QString& NomChamp, const QString& ValeurChamp, const QString& Annee);
    // IdSection -1: the levels of every section.
    static void LoadComboboxNiveau(QComboBox* Combobox, const QString& Annee, int IdSection, bool WithAllOption);
    static void LoadComboNiveauBySection(QComboBox* Combobox, const QString& Annee, int IdSection);
    static bool ExamenRequisPourPrommotion(const QString& Code, const QString& Annee);
    static void FreeComboboxNiveau(QComboBox* Combobox);

private:
    int Ordre = 0;
    QString Code;
    QString Nom;
    std::unique_ptr<TCSection> Section;
    std::unique_ptr<TCExamen> Examen;
};
