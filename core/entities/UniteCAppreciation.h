#pragma once
// A band of the appreciation scale of one language (table appreciations): the word printed beside
// a mark out of 20 that lies in [Inf, Sup] (Sup included when IncSup) or [Inf, Sup[.

#include "UniteCBandeNote.h"

class TCAppreciation : public TCBandeNote {
public:
    // The band owns its language.
    TCAppreciation(const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup, bool IncSup);
    TCAppreciation(int Id, const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup, bool IncSup);

    QString GetCode() const { return Code; }
    void SetCode(const QString& v) { Code = v; }
    QString GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& v) { Libelle = v; }

    // Nothing when no band matches; raises "Impossible de retourner un élément unique." when several do.
    static TCAppreciation* FindByCodeAndLangue(const QString& Code, const QString& CodeLangue, const QString& Annee);
    static TCAppreciation* FindById(int Id, const QString& Annee);
    // The band of the language that contains the mark (0 or more).
    static TCAppreciation* GetAppreciation(double Note, const QString& CodeLangue, const QString& Annee);

private:
    QString Code;
    QString Libelle;
};
