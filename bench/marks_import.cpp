// The marks import of a whole school: the sheets of every class and subject (one workbook each,
// 50 students by default, one assignment per subject in sequence 1) imported through one workbook
// session, as the import form stores them (locks, marks, journal rows; the sequence marks are left
// to their computation), then the server's statistics refreshed; beside the floor: the same rows
// sent as the import groups them, one multi-row INSERT per class, each in its own transaction. R
// runs: best and median of each, with the round trips of one run, and the time of the import's
// first step alone (reading and checking every workbook).
//
//   bench_marks_import [--students N] [--classes N] [--subjects N] [--port P]   (R = 3)

#include "SchoolGenerator.h"

#include "DonneesImportationNotes.h"
#include "EcritureEnTransaction.h"
#include "RoundTrips.h"
#include "UniteCDevoir.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 3;

struct Feuille {
    QString classe, matiere, fichier;
    int devoir = 0;
    QStringList lignes;  // "('mat', note, devoir, 100)" for the floor
};

double Secondes(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

void Vider(TSQLConnection& c)
{
    c.Execute(QStringLiteral("DELETE N FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                             "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE C.`sequence` = '1'"));
    c.Execute(QStringLiteral("DELETE FROM journal"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_import");
    o.size.assignments = 1;
    try {
        TSQLConnection server(nullptr, QStringLiteral("Bench"));
        SchoolGenerator::CreateSchool(o, server);
        server.Execute(QStringLiteral("USE `") + YearDatabaseName(o.year) + QStringLiteral("`"));

        // The sheets, as teachers fill them in: one workbook per class and subject.
        QTemporaryDir dir;
        QList<Feuille> feuilles;
        QRandomGenerator rnd(7);
        for (int k = 0; k < o.size.classes; ++k)
            for (int m = 0; m < o.size.subjects; ++m) {
                Feuille f{SchoolGenerator::ClassCode(k), SchoolGenerator::SubjectCode(m), QString(), 0, {}};
                f.devoir = 1 + (k * o.size.subjects + m) * o.size.sequences;  // sequence 1's assignment
                TWorkbook book;
                TWorksheet& s = book.AddWorksheet(QStringLiteral("Notes"));
                int r = 0;
                for (int e = k; e < o.size.students; e += o.size.classes) {
                    const QString mat = SchoolGenerator::StudentCode(e);
                    const double note = rnd.bounded(2001) / 100.0;
                    ++r;
                    s.SetValue(r, 1, mat);
                    s.SetValue(r, 2, QStringLiteral("Nom%1").arg(e + 1));
                    s.SetValue(r, 3, QStringLiteral("Prenom%1").arg(e + 1));
                    s.SetValue(r, 4, note);
                    f.lignes << QStringLiteral("('%1', %2, %3, 100)").arg(mat, FloatToSql(note)).arg(f.devoir);
                }
                f.fichier = QDir(dir.path()).filePath(QStringLiteral("%1_%2.xlsx").arg(f.classe, f.matiere));
                book.SaveAs(f.fichier);
                feuilles << f;
            }

        // The floor's statements: the rows of a class's sheets together, as the import writes them.
        QStringList plancherParClasse;
        for (int k = 0; k < o.size.classes; ++k) {
            QStringList lignes;
            for (const Feuille& f : feuilles)
                if (f.classe == SchoolGenerator::ClassCode(k)) lignes << f.lignes;
            if (!lignes.isEmpty())
                plancherParClasse << QStringLiteral("INSERT INTO note (eleve, note, id_proportion, proportion) VALUES ") +
                                         lignes.join(QLatin1Char(','));
        }

        std::vector<double> imports, planchers, lectures;
        qint64 tripsImport = 0, tripsPlancher = 0;
        int ajoutees = 0;
        for (int run = 0; run < Runs; ++run) {
            Vider(server);
            std::vector<std::unique_ptr<TCDevoir>> devoirs;
            QList<TParamsImportNotes> params;
            for (const Feuille& f : feuilles) {
                devoirs.push_back(std::make_unique<TCDevoir>(f.devoir, QStringLiteral("Devoir 1"), 100));
                const TCDevoir& devoir = *devoirs.back();
                TParamsImportNotes p;
                p.Classe = f.classe;
                p.Matiere = f.matiere;
                p.LibelleMatiere = f.matiere;
                p.Sequence = QStringLiteral("1");
                p.Devoir = &devoir;
                p.Devoirs = {&devoir};
                p.Fichier = f.fichier;
                params << p;
            }
            lectures.push_back(Secondes([&] { LireFichiersNotes(params); }));
            qint64 avant = RoundTrips();
            imports.push_back(Secondes([&] {
                ajoutees = 0;
                for (const TBilanImportNotes& b : ImporterNotesFichiers(params)) ajoutees += b.Ajoutees;
            }));
            tripsImport = RoundTrips() - avant;
            Vider(server);
            avant = RoundTrips();
            planchers.push_back(Secondes([&] {
                for (const QString& insert : plancherParClasse)
                    ExecuterEnTransaction([&] { TTQDataModule::Exec(TQDataModule->SQLQuery1, insert); });
            }));
            tripsPlancher = RoundTrips() - avant;
        }
        auto mediane = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double import = *std::min_element(imports.begin(), imports.end());
        const double plancher = *std::min_element(planchers.begin(), planchers.end());
        const double importMediane = mediane(imports), plancherMediane = mediane(planchers);
        const double lecture = *std::min_element(lectures.begin(), lectures.end());
        std::printf("Marks import of a school: %d classes x %d subjects = %d workbooks, %d marks\n", o.size.classes, o.size.subjects,
                    int(feuilles.size()), ajoutees);
        std::printf("  import (read, check, lock, store, journal): best %.2f s, median %.2f s, %lld round trips\n",
                    import, importMediane, static_cast<long long>(tripsImport));
        std::printf("  of which reading and checking the workbooks alone: best %.2f s, median %.2f s\n", lecture, mediane(lectures));
        std::printf("  floor (the same rows, one multi-row INSERT per class, one transaction each): best %.2f s, median %.2f s, "
                    "%lld round trips\n",
                    plancher, plancherMediane, static_cast<long long>(tripsPlancher));
        std::printf("  ratio best %.2f, median %.2f (limit 3), total %s 30 s\n", import / plancher, importMediane / plancherMediane,
                    import < 30 ? "under" : "OVER");
        return import < 30 && import <= 3 * plancher ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
}
