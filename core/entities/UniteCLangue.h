#pragma once
// A teaching language (table langue): the language in which a class's documents are printed.

#include "ObjectLists.h"

#include <QComboBox>
#include <QString>

class TCLangue : public TObject {
public:
    TCLangue(const QString& Code, const QString& Libelle);
    TCLangue(int Id, const QString& Code, const QString& Libelle);
    explicit TCLangue(const TCLangue* Langue);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& v) { Libelle = v; }

    // Finders: a new object owned by the caller, or nullptr.
    static TCLangue* FindByCode(const QString& Code, const QString& Annee);
    static TCLangue* FindByLibelle(const QString& Libelle, const QString& Annee);
    static TCLangue* FindById(const QString& Annee, int Id);
    static void LoadComboboxLangue(QComboBox* Combobox, const QString& Annee);
    static void FreeComboboxLangue(QComboBox* Combobox);

private:
    int Id = 0;
    QString Code;
    QString Libelle;
};
