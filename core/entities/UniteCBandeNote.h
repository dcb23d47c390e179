#pragma once
// What the two grading scales share (tables appreciations and cotes): a band of one language that
// holds the marks out of 20 in [Inf, Sup] (Sup included when IncSup) or [Inf, Sup[, and the
// finders of a band by key, by identifier and by mark.

#include "ObjectLists.h"
#include "UniteCLangue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;

class TCBandeNote : public TObject {
public:
    int GetId() const { return Id; }
    void SetId(int v) { Id = v; }
    TCLangue* GetLangue() const { return Langue.get(); }
    void SetLangue(TCLangue* v) { if (v != Langue.get()) Langue.reset(v); }
    double GetInf() const { return Inf; }
    void SetInf(double v) { Inf = v; }
    double GetSup() const { return Sup; }
    void SetSup(double v) { Sup = v; }
    bool GetIncSup() const { return IncSup; }
    void SetIncSup(bool v) { IncSup = v; }

    // One scale: its table, its alias in the statements, its key column and its own text columns
    // (in select order), and the new band of a row made from those texts alone.
    struct TBareme {
        QString Table;
        QString Alias;
        QString Cle;
        QStringList Textes;
        std::function<TCBandeNote*(TDataSet& row)> Creer;
    };

    // The rules that keep the bands of one language a single scale from 0 to 20, shared by the
    // editors of both scales. Table is "cotes" or "appreciations", read on the school-year
    // connection (in the caller's transaction when one is open).
    //
    // The top band of a language (highest sup): the lower bound of its next band and whether the
    // scale is closed (top band ends at 20 with 20 included), in which case no band can be added.
    struct TSommet {
        double BorneInferieure = 0;  // sup of the top band, 0 for an empty scale
        bool Complet = false;
    };
    static TSommet SommetBareme(const QString& Table, int IdLangue);
    // The message of the first rule a new band [Inf, Sup] of the language breaks, empty when it fits:
    // both bounds within 0..20, Inf the sup of the top band, Sup above Inf (both may be 20), a scale
    // not yet closed. Bounds are compared to the hundredth.
    static QString ControleNouvelleBande(const QString& Table, int IdLangue, double Inf, double Sup);
    // Whether a band of that upper bound includes it: forced for the band from 20 to 20, allowed
    // only when the band ends at 20.
    static bool IncSupPermise(double Sup) { return MemeBorne(Sup, 20); }
    static bool IncSupForcee(double Inf, double Sup) { return MemeBorne(Inf, 20) && MemeBorne(Sup, 20); }
    // Only the band of the highest lower bound of its language may be deleted, so that the scale
    // keeps starting at 0 without a gap; the message of the refusal, empty when allowed.
    static QString ControleSuppression(const QString& Table, int Id);
    static bool MemeBorne(double a, double b);

protected:
    // The band owns its language.
    TCBandeNote(int Id, TCLangue* Langue, double Inf, double Sup, bool IncSup);

    // Nothing when no band matches; raise "Impossible de retourner un élément unique." when
    // several do, and their check messages before any query runs.
    // The band of that key in the language.
    static TCBandeNote* FindByCle(const TBareme& Bareme, const QString& Cle, const QString& CodeLangue, const QString& Annee);
    static TCBandeNote* FindById(const TBareme& Bareme, int Id, const QString& Annee);
    // The band of the language that contains the mark (0 or more).
    static TCBandeNote* FindByNote(const TBareme& Bareme, double Note, const QString& CodeLangue, const QString& Annee);

private:
    static TCBandeNote* Find(const TBareme& Bareme, const QString& Annee, const QStringList& Condition,
                             const QMap<QString, QVariant>& Params, bool CleanLeftover = false);

    int Id = 0;
    std::unique_ptr<TCLangue> Langue;
    double Inf = 0;
    double Sup = 0;
    bool IncSup = false;
};
