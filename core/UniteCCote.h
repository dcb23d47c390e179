#pragma once
// A band of the grade-letter scale of one language (table cotes): the letter of a mark out of 20
// that lies in [Inf, Sup] (Sup included when IncSup) or [Inf, Sup[.

#include "ObjectLists.h"
#include "UniteCLangue.h"

#include <QString>
#include <memory>

class TCCote : public TObject {
public:
    // The band owns its language.
    TCCote(const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup);
    TCCote(int Id, const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup);

    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    QString GetCote() const { return cote; }
    void SetCote(const QString& v) { cote = v; }
    TCLangue* GetLangue() const { return Langue.get(); }
    void SetLangue(TCLangue* v) { if (v != Langue.get()) Langue.reset(v); }
    double GetInf() const { return Inf; }
    void SetInf(double v) { Inf = v; }
    double GetSup() const { return Sup; }
    void SetSup(double v) { Sup = v; }
    bool GetIncSup() const { return IncSup; }
    void SetIncSup(bool v) { IncSup = v; }

    // Nothing when no band matches; raises "Impossible de retourner un élément unique." when several do.
    static TCCote* FindByCoteAndLangue(const QString& cote, const QString& CodeLangue, const QString& Annee);
    static TCCote* FindById(int Id, const QString& Annee);
    // The band of the language that contains the mark (0 or more).
    static TCCote* GetCCote(double Note, const QString& CodeLangue, const QString& Annee);

private:
    int Id = 0;
    QString cote;
    std::unique_ptr<TCLangue> Langue;
    double Inf = 0;
    double Sup = 0;
    bool IncSup = false;
};
