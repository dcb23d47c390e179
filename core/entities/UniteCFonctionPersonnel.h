#pragma once
// A staff function (table fonction). Its loader and finders run on read chain 1 of the data module
// (SQLQueryDonnees1 / ClientDataSetDonnees1): a caller must not be reading that chain meanwhile.
// Without a year they read the year of the school-year connection.

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCFonctionPersonnel : public TObject {
public:
    TCFonctionPersonnel(int Id, const QString& Code, const QString& Nom, const QString& Description)
        : Id(Id), Code(Code), Nom(Nom), Description(Description) {}
    TCFonctionPersonnel(int Id, const QString& Code, const QString& Nom) : Id(Id), Code(Code), Nom(Nom) {}
    TCFonctionPersonnel(const QString& Code, const QString& Nom, const QString& Description)
        : Code(Code), Nom(Nom), Description(Description) {}
    TCFonctionPersonnel(const QString& Code, const QString& Nom) : Code(Code), Nom(Nom) {}
    explicit TCFonctionPersonnel(const TCFonctionPersonnel* Fonction)
        : Id(Fonction->Id), Code(Fonction->Code), Nom(Fonction->Nom), Description(Fonction->Description) {}

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetNom() const { return Nom; }
    void SetNom(const QString& v) { Nom = v; }
    QString GetDescription() const { return Description; }
    void SetDescription(const QString& v) { Description = v; }

    // Functions by name then code, after "Tout" (WithAllOption) or else an empty entry
    // (WithEmptyOption), both with id -1; the selection is left as the emptied list has it.
    static void LoadComboboxFonctionPersonnel(QComboBox* Combobox, bool WithAllOption, bool WithEmptyOption,
                                              const QString& Annee = QString());
    static void FreeComboboxFonctionPersonnel(QComboBox* Combobox);
    // Exactly one matching row gives the function; none or several give nullptr.
    static TCFonctionPersonnel* FindById(int Id, const QString& Annee = QString());
    static TCFonctionPersonnel* FindByCode(const QString& Code, const QString& Annee = QString());
    static TCFonctionPersonnel* FindByNom(const QString& Nom, const QString& Annee = QString());

private:
    int Id = 0;
    QString Code;
    QString Nom;
    QString Description;
};
