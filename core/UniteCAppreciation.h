#pragma once
// A band of the appreciation scale of one language (table appreciations): the word printed beside
// a mark out of 20 that lies in [Inf, Sup] (Sup included when IncSup) or [Inf, Sup[.

#include "ObjectLists.h"
#include "UniteCLangue.h"

#include <QString>
#include <memory>

class TCAppreciation : public TObject {
public:
    // The band owns its language.
    TCAppreciation(const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup, bool IncSup);
    TCAppreciation(int Id, const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup, bool IncSup);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& v) { Libelle = v; }
    TCLangue* GetLangue() const { return Langue.get(); }
    void SetLangue(TCLangue* v) { if (v != Langue.get()) Langue.reset(v); }
    double GetInf() const { return Inf; }
    void SetInf(double v) { Inf = v; }
    double GetSup() const { return Sup; }
    void SetSup(double v) { Sup = v; }
    bool GetIncSup() const { return IncSup; }
    void SetIncSup(bool v) { IncSup = v; }

    // Nothing when no band matches; raises "Impossible de retourner un élément unique." when several do.
    static TCAppreciation* FindByCodeAndLangue(const QString& Code, const QString& CodeLangue, const QString& Annee);
    static TCAppreciation* FindById(int Id, const QString& Annee);
    // The band of the language that contains the mark (0 or more).
    static TCAppreciation* GetAppreciation(double Note, const QString& CodeLangue, const QString& Annee);

private:
    int Id = 0;
    QString Code;
    QString Libelle;
    std::unique_ptr<TCLangue> Langue;
    double Inf = 0;
    double Sup = 0;
    bool IncSup = false;
};
