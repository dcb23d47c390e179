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

    // While an instance lives on a thread, the finders by mark of that thread read each scale of a
    // year once (every band of every language) and answer from memory by the server's rule (a
    // batch of report cards looks up a band for every subject line). Instances nest; each thread
    // has its own scope and memory.
    class TCache {
    public:
        TCache();
        ~TCache();
        TCache(const TCache&) = delete;
        TCache& operator=(const TCache&) = delete;
    };

protected:
    // The band owns its language.
    TCBandeNote(int Id, TCLangue* Langue, double Inf, double Sup, bool IncSup);

    // Nothing when no band matches; raise "Impossible de retourner un élément unique." when
    // several do, and their check messages before any query runs.
    // The band of that key in the language.
    static TCBandeNote* FindByCle(const TBareme& Bareme, const QString& Cle, const QString& CodeLangue, const QString& Annee);
    static TCBandeNote* FindById(const TBareme& Bareme, int Id, const QString& Annee);
    // The band of the language that contains the mark (0 or more) as it prints, to the hundredth.
    static TCBandeNote* FindByNote(const TBareme& Bareme, double Note, const QString& CodeLangue, const QString& Annee);

private:
    static TCBandeNote* Find(const TBareme& Bareme, const QString& Annee, const QStringList& Condition,
                             const QMap<QString, QVariant>& Params, bool CleanLeftover = false);
    // The band of the current row of a dataset of the scale's select.
    static TCBandeNote* Construire(const TBareme& Bareme, TDataSet& Row);
    // FindByNote answered from the thread's memory of the scale.
    static TCBandeNote* FindByNoteEnMemoire(const TBareme& Bareme, double Note, const QString& CodeLangue, const QString& Annee);

    int Id = 0;
    std::unique_ptr<TCLangue> Langue;
    double Inf = 0;
    double Sup = 0;
    bool IncSup = false;
};
