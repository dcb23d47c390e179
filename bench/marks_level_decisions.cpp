// Times the end-of-year decisions of every level of a generated school at 2,000 and 8,000 students
// (50 a class, nine in ten with an annual average), as the level picker stores them: run again over
// the decisions already stored, and run on a school without any. Beside each, from the same run,
// its floor: per level, in one transaction, one hand-written statement deleting the level's
// decisions and one storing the decision of each student from his average and his level's
// thresholds (the rules that apply to this school: no conduct, age or exam), checked to store the
// same rows as the program. Prints both times, their ratio and the statements the program sent;
// then the deletions alone of every class's decisions, as the program makes them (its students by
// their class, their decisions by key) and as they were made before (IN (SELECT ...)).
//
//   bench_marks_level_decisions [--students N] [--classes N] [--port P]

#include "BenchSupport.h"

#include "UniteFonctionReport.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

using BenchSupport::Exec;
using BenchSupport::MaxRuns;
using BenchSupport::Measure;
using BenchSupport::Measured;
using BenchSupport::Runs;

// The fastest of the runs (as BenchSupport::BestOf), each run after Before (not measured).
Measure BestAfter(const std::function<void()>& Before, const std::function<void()>& work)
{
    Measure best;
    double spent = 0;
    for (int i = 0; i < MaxRuns && (i < Runs || spent < 0.5); ++i) {
        Before();
        const Measure m = Measured(work);
        spent += m.seconds;
        if (i == 0 || m.seconds < best.seconds) best = m;
    }
    return best;
}

// The thresholds of every level, and an annual average for nine students in ten, spread from 4 to
// 17 with two decimals.
void Prepare()
{
    Exec(QStringLiteral("UPDATE niveau SET moyenne_min = 8, moyenne_min_admi = 10"));
    Exec(QStringLiteral("INSERT INTO moyenne_an (eleve, moyenne, classe) SELECT mat, 4 + (CRC32(mat) % 1300) / 100, '1' "
                        "FROM eleve WHERE RIGHT(mat, 1) <> '7'"));
    Exec(QStringLiteral("ANALYZE TABLE eleve, classe, niveau, moyenne_an, decision"));
}

QStringList Levels()
{
    QStringList niveaux;
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT code FROM niveau ORDER BY code");
    q.Open();
    for (const QVariantList& r : q.Rows()) niveaux << r.value(0).toString();
    return niveaux;
}

// The program: the decisions of every level, as the level picker computes and stores them.
void Program(const QStringList& niveaux)
{
    for (const QString& n : niveaux) CalculDecisionsNiveau(n, Session().Annee);
}

// The floor: per level, in one transaction, the level's decisions deleted and the new ones stored.
void Floor(const QStringList& niveaux)
{
    for (const QString& n : niveaux) {
        TQDataModule->StartTransaction();
        Exec(QStringLiteral("DELETE D FROM classe C STRAIGHT_JOIN eleve E ON E.idclasse = C.code STRAIGHT_JOIN decision D "
                            "ON D.mat = E.mat WHERE C.niv = '%1'")
                 .arg(n));
        Exec(QStringLiteral("INSERT INTO decision (mat, decision, motif, moyenne) SELECT E.mat, "
                            "CASE WHEN M.moyenne < N.moyenne_min THEN IF(L.code = 'EN', 'Excluded for : Poor performance', "
                            "'Exclu(e) pour : Mauvais travail') WHEN M.moyenne >= N.moyenne_min_admi THEN IF(L.code = 'EN', "
                            "'Promoted to upper class', 'Promu(e) en classe supérieure') ELSE IF(L.code = 'EN', 'To repeat', 'Redouble') END, "
                            "IF(M.moyenne < N.moyenne_min, IF(L.code = 'EN', 'Poor performance', 'Mauvais travail'), ''), M.moyenne "
                            "FROM classe C INNER JOIN niveau N ON N.code = C.niv INNER JOIN langue L ON L.id = C.id_langue "
                            "INNER JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0' INNER JOIN moyenne_an M ON M.eleve = E.mat "
                            "WHERE C.niv = '%1'")
                 .arg(n));
        TQDataModule->CommitTransaction();
    }
}

// What is stored: the number of decisions and a checksum of their rows.
QString Stored()
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT COUNT(*), SUM(CRC32(CONCAT_WS('|', mat, decision, motif, moyenne))) FROM decision");
    q.Open();
    const QVariantList r = q.Rows().value(0);
    return r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
}

// The deletions alone of every class's decisions, in one transaction rolled back afterwards (the
// rollback not measured): the best of Runs runs.
double Deletions(const QStringList& classes, const QString& statement)
{
    double best = 0;
    for (int i = 0; i < Runs; ++i) {
        TQDataModule->StartTransaction();
        const Measure m = Measured([&] {
            for (const QString& c : classes) Exec(statement.arg(c));
        });
        TQDataModule->RollbackTransaction();
        if (i == 0 || m.seconds < best) best = m.seconds;
    }
    return best;
}

void RunSize(const SchoolGenerator::Options& o)
{
    const BenchSupport::School ecole(o);
    Prepare();
    const QStringList niveaux = Levels();
    QStringList classes;
    for (int k = 0; k < o.size.classes; ++k) classes << SchoolGenerator::ClassCode(k);
    const int students = o.size.students;

    Program(niveaux);
    const QString programme = Stored();
    Floor(niveaux);
    const QString plancher = Stored();

    struct Line {
        const char* what;
        std::function<void()> before;
    };
    const Line lignes[] = {
        {"every level run again, decisions stored", [] {}},
        {"every level, no decision stored", [] { Exec(QStringLiteral("DELETE FROM decision")); }},
    };
    for (const Line& l : lignes) {
        Program(niveaux);  // the decisions as the line starts from
        const Measure m = BestAfter(l.before, [&] { Program(niveaux); });
        const Measure f = BestAfter(l.before, [&] { Floor(niveaux); });
        std::printf("%-44s %8d %9.4f %9.4f %6.2f %6lld\n", l.what, students, m.seconds, f.seconds, m.seconds / f.seconds,
                    (long long)m.count);
        std::fflush(stdout);
    }
    std::printf("  %d decisions stored; the floor stores the same rows: %s\n", programme.section(QLatin1Char('/'), 0, 0).toInt(),
                programme == plancher ? "yes" : "NO");

    Program(niveaux);
    const double jointure = Deletions(classes, QStringLiteral("DELETE D FROM eleve E STRAIGHT_JOIN decision D ON D.mat = E.mat "
                                                              "WHERE E.idclasse = '%1'"));
    const double avant = Deletions(classes, QStringLiteral("DELETE FROM decision WHERE mat IN (SELECT mat FROM eleve WHERE idclasse = '%1')"));
    std::printf("  deletions alone of the %lld classes' decisions: %.4f s (students by class, decisions by key), "
                "%.4f s as before (IN (SELECT ...)), %.1fx\n",
                (long long)classes.size(), jointure, avant, avant / jointure);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_level_decisions");
    return BenchSupport::Run([&] {
        std::printf("program: the decisions of every level as the level picker stores them, class by class; floor: per level, one\n"
                    "statement deleting the level's decisions and one storing the new ones, in one transaction. Times: best of %d\n"
                    "runs or more, up to %d for a short one; stmts: statements the program sent.\n",
                    Runs, MaxRuns);
        std::printf("%-44s %8s %9s %9s %6s %6s\n", "end-of-year decisions", "students", "program", "floor", "ratio", "stmts");
        for (const SchoolGenerator::Options& s : BenchSupport::Sizes(o, argc, argv, {2000, 8000})) RunSize(s);
    });
}
