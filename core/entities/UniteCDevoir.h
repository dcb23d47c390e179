#pragma once
// An assignment of a subject of a class in a sequence, with its weight (table proportion_devoirs).

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

class TCDevoir : public TObject {
public:
    TCDevoir(int Id, const QString& Intitule, double Proportion) : Id(Id), Intitule(Intitule), Proportion(Proportion) {}
    TCDevoir(const QString& Intitule, double Proportion) : Intitule(Intitule), Proportion(Proportion) {}

    int GetId() const { return Id; }
    QString GetIntitule() const { return Intitule; }
    double GetProportion() const { return Proportion; }

    // The assignments of a subject of a class in a sequence, by id; the first item is selected.
    static void LoadComboboxDevoir(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                   const QString& CodeMatiere, const QString& Sequence);
    // The distinct title and weight pairs of every subject of the class in the sequence (Id -1).
    static void LoadComboboxDevoirByCLasseSequence(QComboBox* Combobox, const QString& Annee, const QString& CodeClasse,
                                                   const QString& Sequence);
    // Appends the distinct titles of the class in the sequence to the list (which is not emptied).
    static void LoadLisDevoirByCLasseSequence(QStringList* List, const QString& Annee, const QString& CodeClasse,
                                              const QString& Sequence);
    static void FreeComboboxDevoir(QComboBox* Combobox);

private:
    int Id = 0;
    QString Intitule;
    double Proportion = 0;
};
