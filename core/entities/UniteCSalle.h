#pragma once
// A classroom with its number of seats (table salle).

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCSalle : public TObject {
public:
    TCSalle(const QString& Nom, const QString& Description, int NombreDePlace)
        : Nom(Nom), Description(Description), NombreDePlace(NombreDePlace) {}
    TCSalle(int Id, const QString& Nom, const QString& Description, int NombreDePlace)
        : Id(Id), Nom(Nom), Description(Description), NombreDePlace(NombreDePlace) {}
    explicit TCSalle(const TCSalle* Salle)
        : Id(Salle->Id), Nom(Salle->Nom), Description(Salle->Description), NombreDePlace(Salle->NombreDePlace) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    QString GetDescription() const { return Description; }
    void SetDescription(const QString& v) { Description = v; }
    int GetNombreDePlace() const { return NombreDePlace; }
    void SetNombreDePlace(int v) { NombreDePlace = v; }

    // Rooms by name, after "(Toutes les salles)" when asked; the first item is selected. Lists are
    // freed with FreeComboboxObjects.
    static void LoadComboboxSalle(QComboBox* Combobox, const QString& Annee, bool WithAllOption);

private:
    int Id = 0;
    QString Nom;
    QString Description;
    int NombreDePlace = 0;
};
