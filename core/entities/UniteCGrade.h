/*
 * Holds the values of one grade in memory; nothing here reads or writes the database. Changes made
 * through the setters stay in the object, and the texts are stored as given, without any check.
 */
#pragma once
// A staff grade with its weekly teaching hours (table grade). Its list is loaded by
// LoadComboboxGrade (TALVENFonctionsU).

#include "ObjectLists.h"

#include <QString>

class TCGrade : public TObject {
public:
    // Leaves Id at 0, its default, for a grade whose identifier is not known.
    TCGrade(const QString& Code, const QString& Intitule, int VolumeHoraireHebdomadaire)
        : Code(Code), Intitule(Intitule), VolumeHoraireHebdomadaire(VolumeHoraireHebdomadaire) {}
    TCGrade(int Id, const QString& Code, const QString& Intitule, int VolumeHoraireHebdomadaire)
        : Id(Id), Code(Code), Intitule(Intitule), VolumeHoraireHebdomadaire(VolumeHoraireHebdomadaire) {}
    // The source must not be null; TCEnseignant tests its grade before copying it. The identifier
    // is copied too.
    explicit TCGrade(const TCGrade* Grade)
        : TCGrade(Grade->Id, Grade->Code, Grade->Intitule, Grade->VolumeHoraireHebdomadaire) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetIntitule() const { return Intitule; }
    void SetIntitule(const QString& v) { Intitule = v; }
    int GetVolumeHoraireHebdomadaire() const { return VolumeHoraireHebdomadaire; }
    void SetVolumeHoraireHebdomadaire(int v) { VolumeHoraireHebdomadaire = v; }

private:
    int Id = 0;
    QString Code;
    QString Intitule;
    int VolumeHoraireHebdomadaire = 0;
};
