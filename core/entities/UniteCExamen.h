#pragma once
// An official exam (table examens).

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCExamen : public TObject {
public:
    TCExamen(int Id, const QString& Nom) : Id(Id), Nom(Nom) {}
    explicit TCExamen(const TCExamen* Examen) : Id(Examen->Id), Nom(Examen->Nom) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }

    static TCExamen* FindByNom(const QString& Nom, const QString& Annee);
    // The exam of that number, nullptr for an unknown number (0 included).
    static TCExamen* FindByID(int Id, const QString& Annee);
    // Lists are freed with FreeComboboxObjects.
    static void LoadComboboxExamen(QComboBox* Combobox, const QString& Annee);

    int Id = 0;
    QString Nom;
};
