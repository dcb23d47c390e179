#pragma once
// A band of the grade-letter scale of one language (table cotes): the letter of a mark out of 20
// that lies in [Inf, Sup] (Sup included when IncSup) or [Inf, Sup[.

#include "UniteCBandeNote.h"

class TCCote : public TCBandeNote {
public:
    // The band owns its language.
    TCCote(const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup);
    TCCote(int Id, const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup);

    QString GetCote() const { return cote; }
    void SetCote(const QString& v) { cote = v; }

    // Nothing when no band matches; raises "Impossible de retourner un élément unique." when several do.
    static TCCote* FindByCoteAndLangue(const QString& cote, const QString& CodeLangue, const QString& Annee);
    static TCCote* FindById(int Id, const QString& Annee);
    // The band of the language that contains the mark (0 or more).
    static TCCote* GetCCote(double Note, const QString& CodeLangue, const QString& Annee);

private:
    QString cote;
};
