#pragma once
// What the benches of the modification save share: the statements sent and the round trips of a
// piece of work with its time, the grid of the modification of one assignment's marks as the
// consultation loads it, and the save as the grid runs it, in a transaction rolled back so that
// every run changes the same marks.

#include "BenchSupport.h"

#include "TQDataModuleU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

namespace ModificationBench {

// The statements sent and the round trips of a piece of work, with its time.
struct Trips {
    double seconds = 0;
    qint64 statements = 0;
    qint64 trips = 0;
};

inline Trips Measured(const std::function<void()>& work)
{
    const qint64 s = StatementsRun(), t = RoundTrips();
    QElapsedTimer timer;
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e9, StatementsRun() - s, RoundTrips() - t};
}

// The fastest of a few runs; with Preparer, after one that prepares the link.
inline Trips BestOf(const std::function<void()>& work, bool Preparer = false)
{
    if (Preparer) work();
    Trips best = Measured(work);
    for (int i = 1; i < BenchSupport::Runs; ++i) {
        const Trips m = Measured(work);
        if (m.seconds < best.seconds) best = m;
    }
    return best;
}

// The grid of the modification of the first assignment of a subject of the class in sequence 1:
// every stored mark changed by a quarter of a point, a dispensed one given 10.
struct Modification {
    TSaisieNotesDevoir saisie;
    std::vector<std::unique_ptr<TCDevoir>> objets;
    QList<const TCDevoir*> devoirs;
    TPartageProportions partage;
};

inline void Preparer(Modification& m, const QString& classe, const QString& matiere)
{
    using BenchSupport::Lignes;
    const QString config = BenchSupport::SetUpSequence1(classe, matiere);
    for (const QVariantList& d : Lignes(QStringLiteral("SELECT id, intitule, proportion FROM proportion_devoirs WHERE idconfig = :config ORDER BY id"),
                                        {{QStringLiteral("config"), config}})) {
        m.objets.push_back(std::make_unique<TCDevoir>(d[0].toInt(), d[1].toString(), d[2].toDouble()));
        m.devoirs << m.objets.back().get();
    }
    const TCDevoir* d = m.devoirs.first();
    m.saisie.IdDevoir = d->GetId();
    m.saisie.Poids = d->GetProportion();
    m.saisie.Sequence = QStringLiteral("1");
    m.saisie.Classe = classe;
    m.saisie.Matiere = matiere;
    m.saisie.Insertion = false;
    m.saisie.Intitule = d->GetIntitule();
    // The marks as the grid shows them: a mark of weight 0 is a dispensed one.
    for (const QVariantList& n : Lignes(QStringLiteral("SELECT N.eleve, CONCAT(P.nom, ' ', P.pnom), IF(N.proportion = 0, -1, N.note), N.id "
                                                       "FROM note N INNER JOIN eleve E ON E.mat = N.eleve INNER JOIN personne P ON P.mat = E.mat "
                                                       "WHERE N.id_proportion = :devoir AND E.idclasse = :classe ORDER BY P.nom, E.mat"),
                                        {{QStringLiteral("devoir"), d->GetId()}, {QStringLiteral("classe"), classe}})) {
        TNoteGrille g;
        g.Matricule = n[0].toString();
        g.Nom = n[1].toString();
        g.Ancienne = n[2].toDouble();
        g.IdNote = n[3].toInt();
        g.Valeur = g.Ancienne < 0 ? 10 : (g.Ancienne >= 19.75 ? g.Ancienne - 0.25 : g.Ancienne + 0.25);
        m.saisie.Notes << g;
    }
    m.partage = PrevoirPartageSaisie(m.saisie, int(m.devoirs.size()));
}

// A piece of work in a transaction rolled back.
inline void Annulee(const std::function<void()>& work)
{
    TQDataModule->StartTransaction();
    try {
        work();
    } catch (...) {
        TQDataModule->RollbackTransaction();
        throw;
    }
    TQDataModule->RollbackTransaction();
}

// The save as the grid runs it, rolled back.
inline void Enregistrer(const Modification& m)
{
    Annulee([&] {
        EnregistrerNotesDevoir(m.saisie, [&] { CorrigerProportionsSaisie(m.saisie, int(m.devoirs.size()), m.devoirs, m.partage); });
    });
}

} // namespace ModificationBench
