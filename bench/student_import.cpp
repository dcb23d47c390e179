// The import of a class list of 2,000 students from a workbook (with their matricules): the
// program's whole import (reading the .xlsx, checking every row, writing persons, photos, students,
// head count and fee instalments in one transaction), beside the floor: the same persons, photos
// and students sent as three multi-row statements in one transaction. Also the statements each
// sends. Each figure is the best of R runs; the rows are removed between runs.
//
//   bench_student_import [--port P] [--students N] ... (SchoolGenerator's options; default: a
//   school of 500 students, the import of 2,000 more)

#include "DonneesClasseurEleves.h"
#include "RoundTrips.h"
#include "SchoolGenerator.h"
#include "TQDataModuleU.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Builds a workbook of made-up students for the first class of a freshly generated school, then
// times the import's three calls (read, check, write) against INSERT texts built by hand from the
// rows just read. Each run clears the IMP matricules before the import and again before the floor,
// since both sides write the same ones. Statement and round-trip counts are differences of
// counters read around each timed part. The generated database is dropped at the end through a
// separate server connection.
constexpr int Imported = 2000, Runs = 3;

// The server counts this query too, so the difference between two readings holds one statement too
// many. If the first reading is 100 and five statements follow, the second is 106, and the callers
// take 106 - 100 - 1 = 5. SESSION keeps the statements of other connections out of the figure.
qint64 Statements(TSQLConnection* c)
{
    TSQLQuery q(nullptr, c);
    q.SQL << QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'");
    q.Open();
    q.First();
    // A row of SHOW STATUS is a name and its value, so the count is in the second field.
    return q.Fields(1).AsLargeInt();
}

// Finds the rows by the IMP prefix given to the matricules in main, so the two must change
// together. Persons go last, the reverse of the floor's insertions, which write them first.
void Remove(TSQLConnection* c)
{
    for (const char* sql : {"DELETE FROM tranche_eleve WHERE mat_eleve LIKE 'IMP%'", "DELETE FROM eleve WHERE mat LIKE 'IMP%'",
                            "DELETE FROM photos WHERE matricule LIKE 'IMP%'", "DELETE FROM personne WHERE mat LIKE 'IMP%'"})
        c->Execute(QString::fromLatin1(sql));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_student_import");
    bool sized = false;
    // Only the exact word --students counts as a size given by the user.
    for (int i = 1; i < argc; ++i) sized = sized || QByteArray(argv[i]) == "--students";
    // The smaller default replaces whatever the parser left in both fields: 500 students in 10
    // classes, or 50 to a class.
    if (!sized) {
        o.size.students = 500;
        o.size.classes = 10;
    }
    try {
        TSQLConnection server(nullptr, QStringLiteral("Bench"));
        SchoolGenerator::CreateSchool(o, server);
        const QString classe = SchoolGenerator::ClassCode(0);
        // The statement counts are per session, so they must be read on the connection that the
        // import itself uses.
        TSQLConnection* c = TQDataModule->TQSQLConnection;

        // The workbook: 2,000 students of the with-matricule layout, every column filled.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        {
            TWorkbook book;
            TWorksheet& s = book.AddWorksheet(classe);
            for (int i = 0; i < Imported; ++i) {
                // There is no heading row: student 0 is on row 1. Day and month stay within 1-28
                // and 1-12, so the text is a real date: i = 27 gives IMP00027, M, 28/04/2010, N.
                // The columns must keep the order of the AvecMatricule layout, which the calls
                // below name.
                const QStringList row{QStringLiteral("IMP%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Nom%1").arg(i),
                                      QStringLiteral("Prénom Second"), i % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                                      QStringLiteral("%1/%2/2010").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Douala"), i % 5 ? QStringLiteral("N") : QStringLiteral("O"), QStringLiteral("699000000"),
                                      QStringLiteral("BP 12 Yaoundé"), QStringLiteral("Père"), QStringLiteral("Mère"), QStringLiteral("Tuteur"),
                                      QStringLiteral("Camerounaise")};
                for (int k = 0; k < row.size(); ++k) s.SetValue(i + 1, k + 1, row[k]);
            }
            book.SaveAs(path);
        }

        // Starting from the largest double lets the first run replace every best time.
        double importBest = std::numeric_limits<double>::max(), floorBest = importBest, readBest = importBest, checkBest = importBest,
               writeBest = importBest;
        qint64 importStatements = 0, floorStatements = 0, importTrips = 0, floorTrips = 0;
        for (int run = 0; run < Runs; ++run) {
            Remove(c);
            qint64 before = Statements(c);
            // Taken after Statements() here, and read again before it at the end of the timed
            // part, so the status queries are not counted as round trips.
            qint64 trips = RoundTrips();
            QElapsedTimer t;
            t.start();
            QList<TLigneListeEleves> rows = LireClasseurEleves(path, TDispositionListe::AvecMatricule);
            // The timer is not restarted between phases, so the marks are cumulative. With marks
            // at 0.4, 0.5 and 2.0 s, reading took 0.4 s, checking 0.1 s and writing 1.5 s.
            const qint64 read = t.nsecsElapsed();
            VerifierListeEleves(rows, TDispositionListe::AvecMatricule, classe, TLimitesAge::Lire());
            const qint64 checked = t.nsecsElapsed();
            const QStringList written = ImporterEleves(rows, TDispositionListe::AvecMatricule, classe, o.year, QStringLiteral("bench"));
            const qint64 all = t.nsecsElapsed();
            importBest = std::min(importBest, all / 1e9);
            readBest = std::min(readBest, read / 1e9);
            checkBest = std::min(checkBest, (checked - read) / 1e9);
            writeBest = std::min(writeBest, (all - checked) / 1e9);
            // The counts are overwritten by each run, so those printed are the last run's, while
            // the times are the best of all runs.
            importTrips = RoundTrips() - trips;
            importStatements = Statements(c) - before - 1;
            // An import that wrote fewer rows would look faster than it is, so the bench stops
            // instead of printing a time for it.
            if (written.size() != Imported) throw Exception(QStringLiteral("import incomplet"));

            // The floor: the same rows in three statements, values written in the text.
            Remove(c);
            before = Statements(c);
            trips = RoundTrips();
            // Restarted before the texts are built, so the floor's time includes composing the SQL
            // as well as sending it.
            t.restart();
            QStringList p, f, e;
            for (const TLigneListeEleves& l : rows) {
                const QString m = QuotedStr(l.Matricule);
                // The values go into one arg() call, which fills the markers in a single pass, so
                // a percent sign inside a name is not taken for a marker.
                p << QStringLiteral("(%1, %2, %3, %4, %5, %6, 'élève')")
                         .arg(m, QuotedStr(l.Nom), QStringLiteral("'Prénom Second'"), QStringLiteral("'Camerounaise'"), QStringLiteral("'699000000'"),
                              QStringLiteral("'BP 12 Yaoundé'"));
                f << QStringLiteral("(%1, NULL)").arg(m);
                e << QStringLiteral("(%1, %2, 'Père', 'Mère', 'Tuteur', '%3', 'Douala', %4, 'bench', '0', '0', 0)")
                         .arg(m, QuotedStr(l.Sexe.toUpper()), l.Naissance.toString(QStringLiteral("yyyy-MM-dd")), QuotedStr(classe));
            }
            // One explicit transaction gives the floor a single commit. The floor's statement
            // count includes this line and the COMMIT beside the three INSERTs.
            c->Execute(QStringLiteral("START TRANSACTION"));
            c->Execute(QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES ") + p.join(QLatin1Char(',')));
            c->Execute(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES ") + f.join(QLatin1Char(',')));
            c->Execute(QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idclasse, enregistre_par, redoublant, "
                                      "en_regle, montant_verse) VALUES ")
                       + e.join(QLatin1Char(',')));
            c->Execute(QStringLiteral("COMMIT"));
            floorBest = std::min(floorBest, t.nsecsElapsed() / 1e9);
            floorTrips = RoundTrips() - trips;
            floorStatements = Statements(c) - before - 1;
        }
        Remove(c);
        std::printf("import of %d students (with matricules, .xlsx): %.3f s, %lld statements, %lld round trips\n", Imported, importBest,
                    static_cast<long long>(importStatements), static_cast<long long>(importTrips));
        // The best of each phase may come from different runs, so the phases can add up to less
        // than the best whole import.
        std::printf("  its phases (each the best of its runs): reading the workbook %.3f s, checking the rows %.3f s, writing %.3f s; "
                    "without the reading: %.3f s (ratio %.2f)\n",
                    readBest, checkBest, writeBest, checkBest + writeBest, (checkBest + writeBest) / floorBest);
        std::printf("floor (the same rows, three multi-row statements): %.3f s, %lld statements, %lld round trips\n", floorBest,
                    static_cast<long long>(floorStatements), static_cast<long long>(floorTrips));
        // The limits are only printed: exceeding them leaves the exit code at 0.
        std::printf("ratio: %.2f (limit 3), import under 10 s: %s\n", importBest / floorBest, importBest < 10 ? "yes" : "no");
        // The module is deleted before its database is dropped, and c must not be used from here
        // on.
        delete TQDataModule;
        TQDataModule = nullptr;
        Installer::DropDatabase(server, YearDatabaseName(o.year));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
