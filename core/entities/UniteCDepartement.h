#pragma once
// A teaching department (table departement).

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCDepartement : public TObject {
public:
    TCDepartement(int Num, const QString& Nom) : Num(Num), Nom(Nom) {}
    explicit TCDepartement(const QString& Nom) : Nom(Nom) {}
    explicit TCDepartement(const TCDepartement* Departement) : Num(Departement->Num), Nom(Departement->Nom) {}

    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    int GetNum() const { return Num; }

    static TCDepartement* FindByNom(const QString& Annee, const QString& Nom);
    // Departments by name, after "Tous les départements" (number -1) when asked; first item selected.
    static void LoadCombobox(QComboBox* ComboBox, const QString& Annee, bool WithAllOption);
    static void FreeCombobox(QComboBox* ComboBox);

private:
    int Num = 0;
    QString Nom;
};
