// Times the save of a marks-entry grid with the repair of its students' weights, on a generated
// school at 50 and 80 students a class (2,000 and 3,200 students, 40 classes): the grid of the
// first class entering the last assignment of a subject, which makes every student complete, once
// for a subject of two assignments whose weights were changed (each student repaired), once for a
// subject of three (the students dispensed from one are asked about, the answer given). Each save
// runs in a transaction rolled back, so that every run finds the same marks. Three lines each:
// the weights repaired as they were before (the grid's marks read to find who is complete, then
// read again by the repair: MarksOldPath.h), as the program repairs them now (read once), and the
// floor: the same save without the repair (locks, writes, sequence marks). Prints the time of a
// save, the floor, their ratio, the statements and the rows read back, and the repair's own share
// (the save less the floor) in milliseconds and rows.
//
//   bench_marks_entry_save [--students N] [--classes N] [--subjects N] [--port P]

#include "BenchSupport.h"
#include "MarksOldPath.h"

#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using BenchSupport::BestOf;
using BenchSupport::Lignes;
using BenchSupport::Measure;

// One grid of the bench: its save, its assignments and the answer of its question.
struct Grille {
    QString what;
    TSaisieNotesDevoir saisie;
    std::vector<std::unique_ptr<TCDevoir>> objets;
    QList<const TCDevoir*> devoirs;
    TPartageProportions partage;
};

// The subject's assignments in sequence 1 for the class, weighted as given (one added when the
// weights are more than the assignments), and the marks of the last one deleted: the grid enters it.
void Preparer(Grille& g, const QString& classe, const QString& matiere, const QList<double>& poids)
{
    const QString config = BenchSupport::SetUpSequence1(classe, matiere);
    QList<QVariantList> ids = Lignes(QStringLiteral("SELECT id FROM proportion_devoirs WHERE idconfig = %1 ORDER BY id").arg(config));
    if (ids.size() < poids.size()) {
        const int nouveau = Lignes(QStringLiteral("SELECT MAX(id) + 1 FROM proportion_devoirs")).first().first().toInt();
        BenchSupport::Exec(QStringLiteral("INSERT INTO proportion_devoirs (id, intitule, proportion, idconfig) VALUES (%1, 'Devoir %2', 0, %3)")
                               .arg(nouveau)
                               .arg(poids.size())
                               .arg(config));
        BenchSupport::Exec(QStringLiteral("UPDATE config_nb_devoir_seq SET nb_devoirs = %1 WHERE id = %2").arg(poids.size()).arg(config));
        ids << QVariantList{nouveau};
    }
    for (int i = 0; i < poids.size(); ++i) {
        const int id = ids[i].first().toInt();
        BenchSupport::Exec(QStringLiteral("UPDATE proportion_devoirs SET proportion = %1 WHERE id = %2").arg(FloatToSql(poids[i])).arg(id));
        g.objets.push_back(std::make_unique<TCDevoir>(id, QStringLiteral("Devoir %1").arg(i + 1), poids[i]));
        g.devoirs << g.objets.back().get();
    }
    const int dernier = ids[poids.size() - 1].first().toInt();
    BenchSupport::Exec(QStringLiteral("DELETE FROM note WHERE id_proportion = %1").arg(dernier));

    g.saisie.IdDevoir = dernier;
    g.saisie.Poids = poids.last();
    g.saisie.Sequence = QStringLiteral("1");
    g.saisie.Classe = classe;
    g.saisie.Matiere = matiere;
    g.saisie.Insertion = true;
    QRandomGenerator rnd(11);
    int rang = 0;
    for (const QVariantList& e : Lignes(QStringLiteral("SELECT E.mat, CONCAT(P.nom, ' ', P.pnom) FROM eleve E INNER JOIN personne P "
                                                       "ON P.mat = E.mat WHERE E.idclasse = '%1' ORDER BY P.nom, E.mat")
                                            .arg(classe))) {
        TNoteGrille n;
        n.Matricule = e[0].toString();
        n.Nom = e[1].toString();
        n.Valeur = ++rang % 25 == 0 ? -1 : rnd.bounded(2001) / 100.0;
        g.saisie.Notes << n;
    }
}

// The question of three assignments, asked before the save as the grid asks it, answered: each
// student's counted marks share the weights equally.
void Repondre(Grille& g)
{
    g.partage = PrevoirPartageSaisie(g.saisie, int(g.devoirs.size()));
    for (const TElevePartage& e : g.partage.Eleves) {
        QList<int> comptes;
        for (const TElement& x : e.Elements)
            if (x.GetIdNote() != 0 && x.IsModifiable()) comptes << x.GetIdProportion();
        QMap<int, double>& poids = g.partage.Poids[e.Matricule.toUpper()];
        for (int i = 0; i < comptes.size(); ++i)
            poids.insert(comptes[i], i + 1 < comptes.size() ? 100 / comptes.size() : 100 - (100 / comptes.size()) * (comptes.size() - 1));
    }
}

// The save in a transaction rolled back, with the weight correction given (none for the floor).
void Enregistrer(const Grille& g, const std::function<void()>& correction)
{
    TQDataModule->StartTransaction();
    try {
        EnregistrerNotesDevoir(g.saisie, correction);
    } catch (...) {
        TQDataModule->RollbackTransaction();
        throw;
    }
    TQDataModule->RollbackTransaction();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_entry_save");
    QList<SchoolGenerator::Options> tailles{o};
    bool donnee = false;
    for (int i = 1; i < argc; ++i) donnee = donnee || QByteArray(argv[i]) == "--students";
    if (!donnee) {
        tailles.clear();
        for (const int parClasse : {50, 80}) {
            SchoolGenerator::Options t = o;
            t.size.classes = 40;
            t.size.students = 40 * parClasse;
            tailles << t;
        }
    }
    return BenchSupport::Run([&] {
        std::printf("%-44s %5s %9s %9s %6s %6s %6s %10s %8s\n", "entry grid save with its weights repair", "grid", "program",
                    "floor", "ratio", "stmts", "rows", "repair ms", "rep.rows");
        for (const SchoolGenerator::Options& taille : tailles) {
            const BenchSupport::School ecole(taille);
            const QString classe = SchoolGenerator::ClassCode(0);
            Grille deux, trois;
            deux.what = QStringLiteral("2 assignments, every student repaired");
            trois.what = QStringLiteral("3 assignments, the dispensed asked about");
            Preparer(deux, classe, SchoolGenerator::SubjectCode(0), {40, 60});
            Preparer(trois, classe, SchoolGenerator::SubjectCode(1), {30, 30, 40});
            BenchSupport::Exec(QStringLiteral("ANALYZE TABLE eleve, personne, config_nb_devoir_seq, proportion_devoirs, note"));
            Repondre(trois);
            for (Grille* g : {&deux, &trois}) {
                const int nombre = int(g->devoirs.size());
                const Measure plancher = BestOf([&] { Enregistrer(*g, {}); });
                const Measure avant = BestOf([&] {
                    Enregistrer(*g, [&] { MarksOldPath::CorrigerProportionsSaisie(g->saisie, nombre, g->devoirs, g->partage); });
                });
                const Measure maintenant =
                    BestOf([&] { Enregistrer(*g, [&] { CorrigerProportionsSaisie(g->saisie, nombre, g->devoirs, g->partage); }); });
                std::printf("%s (%d asked about)\n", qPrintable(g->what), int(g->partage.Eleves.size()));
                const QList<QPair<const char*, Measure>> lignes{{"  former: the marks read twice", avant},
                                                                 {"  now: the marks read once", maintenant}};
                for (const auto& [quoi, m] : lignes)
                    std::printf("%-44s %5d %9.4f %9.4f %6.2f %6lld %6lld %10.2f %8lld\n", quoi, int(g->saisie.Notes.size()), m.seconds,
                                plancher.seconds, m.seconds / plancher.seconds, (long long)m.count, (long long)m.rows,
                                (m.seconds - plancher.seconds) * 1000, (long long)(m.rows - plancher.rows));
                std::printf("%-44s %5d %9.4f %9s %6s %6lld %6lld\n", "  floor: the save without the repair", int(g->saisie.Notes.size()),
                            plancher.seconds, "", "", (long long)plancher.count, (long long)plancher.rows);
                std::printf("  now against former: %.2f ms less a save, rows of the save %.2fx fewer, of the repair %.2fx fewer\n",
                            (avant.seconds - maintenant.seconds) * 1000, double(avant.rows) / double(maintenant.rows),
                            double(avant.rows - plancher.rows) / double(maintenant.rows - plancher.rows));
                std::fflush(stdout);
            }
        }
    });
}
