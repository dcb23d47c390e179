// Times the sequence marks and the sequence, term and annual averages of one class and of the
// whole school on a generated school, each beside the time of one set-based SQL pass over the
// same marks (the floor).

#include "SchoolGenerator.h"
#include "UniteFonctionReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace {

using SchoolGenerator::ClassCode;

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

// One set-based read of the school-year connection (the rows are fetched, then dropped).
void Floor(const QString& sql)
{
    TEntityQuery q;
    q.Open({sql});
}

void SetParam(const QString& nom, const QString& valeur)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("UPDATE parametres SET valeur_text = :v WHERE nom = :n");
    q.Bind(QStringLiteral("v"), valeur).Bind(QStringLiteral("n"), nom);
    q.ExecSQL();
}

// The averages of a class for a period, in one transaction as the averages form runs them.
void Averages(int type, int periode, const QString& classe)
{
    QString message;
    TQDataModule->StartTransaction();
    const bool ok = CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, classe, false, message);
    TQDataModule->CommitTransaction();
    if (!ok) throw Exception(QStringLiteral("Moyennes de %1 : %2").arg(classe, message.left(300)));
}

void SequenceMarks(const QString& sequence, const QString& classe)
{
    if (!CalculNotesSequentiellesClasse(sequence, classe, 1)) throw Exception(QStringLiteral("Notes séquentielles de ") + classe);
}

struct Line {
    QString what;
    std::function<void(const QString& classe)> run;   // the computation of one class
    std::function<QString(const QString& filter)> floor;  // the statement of the floor; filter: class condition on E
};

QString ClassFilter(const QString& classe) { return QStringLiteral(" AND E.idclasse = ") + QuotedStr(classe); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_averages");
    try {
        TSQLConnection server(nullptr, QStringLiteral("Bench"));
        const double gen = Seconds([&] { SchoolGenerator::CreateSchool(o, server); });
        const QString one = ClassCode(0);
        const int inClass = (o.size.students + o.size.classes - 1) / o.size.classes;
        std::printf("School: %d students in %d classes, %d subjects, %d assignments per subject and sequence "
                    "(generated in %.1f s). One class: %s, %d students.\n\n",
                    o.size.students, o.size.classes, o.size.subjects, o.size.assignments, gen, qPrintable(one), inClass);

        auto school = [&](const std::function<void(const QString&)>& f) {
            for (int k = 0; k < o.size.classes; ++k) f(ClassCode(k));
        };
        const QString seqFloor = QStringLiteral(
            "SELECT N.eleve, C.matiere, SUM(IF(N.note >= 0 AND N.proportion > 0, N.note * N.proportion, NULL)) "
            "/ SUM(IF(N.note >= 0 AND N.proportion > 0, N.proportion, NULL)) AS note "
            "FROM note N INNER JOIN eleve E ON E.mat = N.eleve INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
            "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE C.classe = E.idclasse AND C.`sequence` = '%1' "
            "AND E.exclu = '0'%2 GROUP BY N.eleve, C.matiere");
        const QString avgFloor = QStringLiteral(
            "SELECT NS.eleve, SUM(NS.note * CM.coefficient) / SUM(CM.coefficient) FROM notes_sequentielles NS "
            "INNER JOIN eleve E ON E.mat = NS.eleve INNER JOIN classe_matiere CM ON CM.classe = E.idclasse AND CM.matiere = NS.matiere "
            "WHERE NS.`sequence` = '%1' AND NS.valide = '1' AND NS.dispense = '0' AND E.exclu = '0'%2 GROUP BY NS.eleve");
        const QString periodFloor = QStringLiteral(
            "SELECT M.eleve, AVG(M.moyenne) FROM %1 M INNER JOIN eleve E ON E.mat = M.eleve "
            "WHERE M.classe = '1' AND E.exclu = '0'%2 GROUP BY M.eleve");

        // Unmeasured preparation of the inputs each line needs is done by the line before it.
        std::vector<Line> lines = {
            {"Sequence marks, sequence 1", [](const QString& c) { SequenceMarks("1", c); },
             [&](const QString& f) { return seqFloor.arg(1).arg(f); }},
            {"Sequence averages, sequence 1", [](const QString& c) { Averages(MOYENNE_SEQUENTIELLE, 1, c); },
             [&](const QString& f) { return avgFloor.arg(1).arg(f); }},
            {"Term averages, term 1, by sequence averages", [](const QString& c) { Averages(MOYENNE_TRIMESTRIELLE, 1, c); },
             [&](const QString& f) { return periodFloor.arg(QStringLiteral("moyenne_seq")).arg(QStringLiteral(" AND M.`sequence` IN ('1','2')") + f); }},
            {"Term averages, term 1, term marks MOY_SEQU", [](const QString& c) { Averages(MOYENNE_TRIMESTRIELLE, 1, c); },
             [&](const QString& f) {
                 return QStringLiteral("SELECT V.eleve, SUM(V.note * V.coefficient) / SUM(V.coefficient) FROM (%1) V "
                                       "INNER JOIN eleve E ON E.mat = V.eleve WHERE V.valide = '1' AND V.dispense = '0'%2 GROUP BY V.eleve")
                     .arg(SelectNotesTrimestrielles(Session().Annee, "0", f.isEmpty() ? QString() : one, "", ""), f);
             }},
            {"Term averages, term 1, term marks MOY_EVAL", [](const QString& c) { Averages(MOYENNE_TRIMESTRIELLE, 1, c); },
             [&](const QString& f) {
                 return QStringLiteral("SELECT V.eleve, SUM(V.note * V.coefficient) / SUM(V.coefficient) FROM (%1) V "
                                       "INNER JOIN eleve E ON E.mat = V.eleve WHERE V.valide = '1' AND V.dispense = '0'%2 GROUP BY V.eleve")
                     .arg(SelectNotesTrimestrielles(Session().Annee, "0", f.isEmpty() ? QString() : one, "", ""), f);
             }},
            {"Annual averages, by sequence averages", [](const QString& c) { Averages(MOYENNE_ANNUELLE, -1, c); },
             [&](const QString& f) { return periodFloor.arg(QStringLiteral("moyenne_seq")).arg(QStringLiteral(" AND M.`sequence` <> '7'") + f); }},
            {"Annual averages, by term averages", [](const QString& c) { Averages(MOYENNE_ANNUELLE, -1, c); },
             [&](const QString& f) { return periodFloor.arg(QStringLiteral("moyenne_trim")).arg(f); }},
            {"Annual averages, by annual marks", [](const QString& c) { Averages(MOYENNE_ANNUELLE, -1, c); },
             [&](const QString& f) {
                 return QStringLiteral("SELECT A.eleve, SUM(A.note * A.coefficient) / SUM(A.coefficient) FROM notes_annuelles A "
                                       "INNER JOIN eleve E ON E.mat = A.eleve WHERE A.valide = '1' AND A.dispense = '0'%1 GROUP BY A.eleve")
                     .arg(f);
             }},
        };
        // Settings and inputs of each line, applied before it is measured.
        const std::vector<std::function<void()>> before = {
            [] {},
            [&] { for (int s = 2; s <= o.size.sequences; ++s) school([&](const QString& c) { SequenceMarks(QString::number(s), c); }); },
            [&] {
                for (int s = 2; s <= o.size.sequences; ++s) school([&](const QString& c) { Averages(MOYENNE_SEQUENTIELLE, s, c); });
                SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_PAR_PERIODE);
            },
            [] {
                SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", METHODE_NOTE_TRIM_COEF);
                SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", METHODE_NOTE_TRIM_SEQUENCES);
            },
            [] { SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", METHODE_NOTE_TRIM_EVALUATIONS); },
            [&] {
                SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_PAR_PERIODE);
                for (int t = 2; t <= 3; ++t) school([&](const QString& c) { Averages(MOYENNE_TRIMESTRIELLE, t, c); });
                school([&](const QString& c) { Averages(MOYENNE_TRIMESTRIELLE, 1, c); });
                SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_PAR_PERIODE);
            },
            [] { SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_TRIM); },
            [] { SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_NOTE_ANN_COEF); },
        };

        // The longest single statement of the computations themselves (the floors and the generation
        // are not the program's): the read delay of the connections must stay far above it.
        qint64 longestMs = 0;
        QString longest;
        std::printf("%-46s %12s %12s %14s %12s\n", "computation", "one class", "floor", "whole school", "floor");
        for (size_t i = 0; i < lines.size(); ++i) {
            before[i]();
            // Fresh index statistics, as a server has them in steady use (bulk-loaded tables have none yet).
            TSQLQuery analyze(nullptr, TQDataModule->TQSQLConnection);
            analyze.SQL << QStringLiteral("ANALYZE TABLE note, proportion_devoirs, config_nb_devoir_seq, notes_sequentielles, "
                                          "moyenne_seq, moyenne_trim, moyenne_an, eleve, classe_matiere");
            analyze.Open();
            const Line& l = lines[i];
            TSQLConnection::ResetLongestStatement();
            // The class computation twice: the first run creates the rows, the second updates them.
            const double first = Seconds([&] { l.run(one); });
            const double cls = Seconds([&] { l.run(one); });
            const double all = Seconds([&] { school(l.run); });
            if (TSQLConnection::LongestStatementMs() > longestMs) {
                longestMs = TSQLConnection::LongestStatementMs();
                longest = TSQLConnection::LongestStatement();
            }
            const double clsFloor = Seconds([&] { Floor(l.floor(ClassFilter(one))); });
            const double allFloor = Seconds([&] { Floor(l.floor(QString())); });
            std::printf("%-46s %9.3f s  %9.3f s  %11.3f s  %9.3f s   (first run of the class %.3f s)\n", qPrintable(l.what), cls,
                        clsFloor, all, allFloor, first);
        }
        std::printf("\nLongest statement of the computations: %.3f s (read delay of the connections: %d s)\n  %s\n",
                    longestMs / 1000.0, TSQLConnection::DefaultReadTimeoutSeconds, qPrintable(longest.left(200)));
        delete TQDataModule;
        TQDataModule = nullptr;
        Installer::DropDatabase(server, YearDatabaseName(o.year));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
