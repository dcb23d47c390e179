// Times the work tables of the scholarship proposals and of the school's best students for a whole
// generated school at 2,000 and 8,000 students (50 a class), each beside its floor: the same
// candidate rows written into a table of the same shape by one INSERT ... SELECT per table (no
// end-of-year decision: the floor writes the candidates before the decisions leave some out, so it
// holds the program's rows and the few the decisions exclude). Prints the statements sent and the
// rows written.
//
//   bench_scholarship_worktables [--students N] [--port P]

#include "BenchSupport.h"

#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

using BenchSupport::BestOf;
using BenchSupport::Exec;
using BenchSupport::Measure;
using BenchSupport::MaxRuns;
using BenchSupport::Runs;

// Counts through the data module's connection because the floor tables are temporary, and a
// temporary table is visible just to the session that created it. COUNT(*) returns a row even for
// an empty table, so the first cell can be read without a check.
qint64 Rows(const QString& table)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(table);
    q.Open();
    return q.Rows().first().first().toLongLong();
}

// The inner joins drop a student who lacks a personne row, an average, a class or a level. The
// floor of the subject cuts this text at " WHERE " to slip one more join in front of the
// conditions, so the word must keep its spaces and come once.
const QString Candidats = QStringLiteral(
    "FROM eleve E INNER JOIN personne P ON E.mat = P.mat INNER JOIN moyenne_an M ON M.eleve = P.mat "
    "INNER JOIN classe C ON C.code = E.idclasse INNER JOIN niveau N ON N.code = C.niv WHERE E.exclu = '0' AND M.classe = '1'");

// One printed row. floorTables and floorCreate are read with the same index, so they need the same
// length; the statements of floorFill run in list order, and the last table named is the one whose
// rows are counted.
struct Line {
    QString what, table;
    std::function<void()> run;
    QStringList floorTables;   // created by floorCreate, filled by floorFill
    QStringList floorCreate;
    QStringList floorFill;
};

void RunSize(SchoolGenerator::Options o)
{
    const BenchSupport::School ecole(o);
    // Annual averages (2 % not ranked), the six sequence marks of MAT01, 1 % of the students
    // excluded, 2 % with absences past the level's threshold (excluded by their decision).
    Exec(QStringLiteral("UPDATE niveau SET absence_max = 30, moyenne_min = 5, moyenne_min_admi = 10"));
    // CRC32 of the student's key gives the same draw at every run. A remainder of 1450 becomes
    // 14.50, so averages go from 0 to 20 in hundredths; a checksum divisible by 50 gives -1 and
    // classe '0', which Candidats leaves out.
    Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT mat, IF(CRC32(mat) % 50 = 0, -1, (CRC32(mat) % 2001) / 100), "
                        "IF(CRC32(mat) % 50 = 0, '0', '1') FROM eleve"));
    // The cross join makes six rows a student, 12,000 for 2,000 students. Hashing the sequence
    // along with the key lets the marks of one student differ.
    Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                        "SELECT E.mat, 'MAT01', S.s, (CRC32(CONCAT(E.mat, S.s)) % 2001) / 100, '0', '1' FROM eleve E "
                        "CROSS JOIN (SELECT '1' AS s UNION SELECT '2' UNION SELECT '3' UNION SELECT '4' UNION SELECT '5' UNION SELECT '6') S"));
    // The 'x' prefix makes this a separate draw. Without it, a checksum divisible by 100 would
    // also be divisible by 50, and the excluded students would all be among the unranked ones
    // already.
    Exec(QStringLiteral("UPDATE eleve SET exclu = '1' WHERE CRC32(CONCAT('x', mat)) % 100 = 0"));
    // The 40 hours exceed the absence_max of 30 set above. Without the 'a' prefix, % 50 would pick
    // exactly the unranked students, who are no candidates anyway.
    Exec(QStringLiteral("INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) SELECT mat, '2', 40, 0 FROM eleve "
                        "WHERE CRC32(CONCAT('a', mat)) % 50 = 0"));
    // Refreshes the index statistics after the bulk inserts, so the query plans of both sides rest
    // on the real table sizes.
    Exec(QStringLiteral("ANALYZE TABLE eleve, personne, moyenne_an, notes_sequentielles, classe, niveau, absenceelv, sanction"));
    std::printf("\n== %d students, %d classes (generated in %.1f s)\n", o.size.students, o.size.classes, ecole.Seconds());

    const QString general = QStringLiteral(
        "MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), MOYENNE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), "
        "DNAIS DATE, LNAIS VARCHAR(60), NIVEAU VARCHAR(40)");
    const QString parMatiere = QStringLiteral("MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), NOTE DECIMAL(4,2), CLASSE VARCHAR(15), "
                                              "SEXE VARCHAR(2), DNAIS DATE, LNAIS VARCHAR(60)");
    const QString notesAn = QStringLiteral("dispense VARCHAR(2), note DECIMAL(4,2), valide VARCHAR(2), matiere VARCHAR(40), eleve VARCHAR(30)");
    const QString premiers =
        QStringLiteral("MAT VARCHAR(30), NOM VARCHAR(60), PNOM VARCHAR(60), MOYENNE DECIMAL(4,2), CLASSE VARCHAR(15), SEXE VARCHAR(2), DNAIS DATE");
    // The floor of the subject takes two steps, as floor_bm joins the marks just put in floor_na.
    // Sorting by mat after the mark settles ties, so LIMIT 50 keeps the same students at each run.
    const std::vector<Line> lines = {
        {"General average from 14 (Bourse_Generale)", NomTableBourseGenerale(), [] { CreateTableBourseGenerale(14); }, {"floor_bg"},
         {general},
         {"INSERT INTO floor_bg (MAT, NOM, PNOM, MOYENNE, CLASSE, SEXE, DNAIS, LNAIS, NIVEAU) SELECT P.mat, P.nom, P.pnom, M.moyenne, "
          "C.code, E.sexe, E.dnais, E.lnais, N.code " + Candidats + " AND M.moyenne >= 14 ORDER BY M.moyenne DESC, P.mat"}},
        {"50 best marks of a subject (Notes_An, Bourse_Par_Matiere)", NomTableBourseParMatiere(),
         [] { CreateTableBourseParMatiere(QStringLiteral("MAT01"), 50); }, {"floor_na", "floor_bm"}, {notesAn, parMatiere},
         {"INSERT INTO floor_na (dispense, note, matiere, eleve, valide) SELECT N.dispense, ROUND(N.note, 2), N.matiere, N.eleve, N.valide "
          "FROM notes_annuelles N WHERE N.matiere = 'MAT01'",
          "INSERT INTO floor_bm (MAT, NOM, PNOM, NOTE, CLASSE, SEXE, DNAIS, LNAIS) SELECT P.mat, P.nom, P.pnom, T.note, C.code, E.sexe, "
          "E.dnais, E.lnais " + Candidats.section(QStringLiteral(" WHERE "), 0, 0) +
              " INNER JOIN floor_na T ON T.eleve = P.mat WHERE " + Candidats.section(QStringLiteral(" WHERE "), 1) +
              " AND T.dispense = '0' AND T.valide = '1' ORDER BY T.note DESC, P.mat LIMIT 50"}},
        {"50 best students of the school (Les_Premiers)", NomTableLesPremiers(), [] { CreateTableLesPremiers(50); }, {"floor_lp"},
         {premiers},
         {"INSERT INTO floor_lp (MAT, NOM, PNOM, MOYENNE, CLASSE, SEXE, DNAIS) SELECT P.mat, P.nom, P.pnom, M.moyenne, C.code, E.sexe, "
          "E.dnais " + Candidats + " ORDER BY M.moyenne DESC, P.mat LIMIT 50"}},
    };
    std::printf("%-58s %9s %6s %7s %9s %6s %7s %6s\n", "work table", "time", "stmts", "rows", "floor", "stmts", "rows", "ratio");
    for (const Line& l : lines) {
        // Runs once untimed, so that the timed runs do not carry the cost of a cold start.
        l.run();
        const Measure now = BestOf(l.run);
        const qint64 rows = Rows(l.table);
        // Dropping and creating the tables inside the work keeps a repeated run from adding to the
        // rows of the one before; the floor's time includes it.
        const auto floor = [&l] {
            for (int i = 0; i < l.floorTables.size(); ++i) {
                Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + l.floorTables[i]);
                Exec(QStringLiteral("CREATE TEMPORARY TABLE ") + l.floorTables[i] + QStringLiteral(" (") + l.floorCreate[i] + QLatin1Char(')'));
            }
            TQDataModule->StartTransaction();
            for (const QString& s : l.floorFill) Exec(s);
            TQDataModule->CommitTransaction();
        };
        const Measure base = BestOf(floor);
        // For the subject this counts floor_bm, the result, and not the intermediate floor_na.
        const qint64 floorRows = Rows(l.floorTables.last());
        std::printf("%-58s %7.3f s %6lld %7lld %7.3f s %6lld %7lld %5.2fx\n", qPrintable(l.what), now.seconds, (long long)now.count,
                    (long long)rows, base.seconds, (long long)base.count, (long long)floorRows, now.seconds / base.seconds);
        std::fflush(stdout);
        DropTableDeTravail(l.table);
        for (const QString& t : l.floorTables) Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + t);
    }
    // No line names this table as its own, so the loop above does not drop it.
    DropTableDeTravail(NomTableNotesAn());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_scholarship_worktables");
    return BenchSupport::Run([&] {
        std::printf("time: the program's building of the work table (decisions included), best of %d runs or more (up to %d for a\n"
                    "short one); floor: the same candidates written by one INSERT ... SELECT per table, same tables, same\n"
                    "transaction; stmts: statements sent; rows: rows written (the floor's include the students the decisions exclude).\n",
                    Runs, MaxRuns);
        for (SchoolGenerator::Options s : BenchSupport::Sizes(o, argc, argv, {2000, 8000})) {
            // One subject is enough: the marks inserted and the table by subject both use MAT01
            // alone.
            s.size.subjects = 1;
            s.size.assignments = 1;
            RunSize(s);
        }
    });
}
