#pragma once
// A section of the school (table section), taught in one language.

#include "ObjectLists.h"
#include "UniteCLangue.h"

#include <QComboBox>
#include <QString>
#include <memory>

class TCSection : public TObject {
public:
    // The section owns its language (nullptr for none).
    TCSection(int Id, const QString& Code, const QString& Libelle, TCLangue* Langue);
    TCSection(const QString& Code, const QString& Libelle, TCLangue* Langue);
    explicit TCSection(const TCSection* Section);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& v) { Libelle = v; }
    TCLangue* GetLangue() const { return Langue.get(); }
    // Takes the language as its own; the one it replaces is freed.
    void SetLangue(TCLangue* v) { if (v != Langue.get()) Langue.reset(v); }

    static void LoadCombobox(QComboBox* Combobox, const QString& Annee, bool WithAllOption);
    static void FreeCombobox(QComboBox* Combobox);
    static TCSection* FindById(int Id, const QString& Annee);
    static TCSection* FindByCode(const QString& Code, const QString& Annee);
    static TCSection* FindByLibelle(const QString& Libelle, const QString& Annee);
    static TCSection* FindByLangue(int IdLangue, const QString& Annee);

private:
    int Id = 0;
    QString Code;
    QString Libelle;
    std::unique_ptr<TCLangue> Langue;
};
