// Times the sequence marks and the sequence, term and annual averages of a whole generated school
// at 500, 2,000 and 8,000 students (50 a class), class by class and all classes in one call, each
// beside its floor: the one or two set-based statements that store the same rows for the whole school (kept below, and checked to store the
// same rows). Prints the round trips to the server per school and per class (the data layer's
// counter: one per statement, bound values included) and the time the same run would take over a
// 1 ms round trip (time + round trips x 1 ms), the ratio of all classes at once to class by class, and, for
// reference, the same figures of the former per-student computation, whose stored rows are
// compared with the program's; and the class-by-class computation with the guard rows of its
// students written, as on a node of a cluster.

#include "BenchSupport.h"
#include "MarksComparison.h"
#include "RoundTrips.h"
#include "VerrouLignes.h"

#include <QCoreApplication>

#include <functional>

namespace {

using namespace MarksComparison;

using BenchSupport::MaxRuns;
using BenchSupport::Measure;
using BenchSupport::Runs;

// The figures count round trips.
Measure Measured(const std::function<void()>& work) { return BenchSupport::Measured(work, RoundTrips); }
// Measure.count holds round trips only because both wrappers pass RoundTrips, and OverNetwork
// depends on it: a run of 0.4 s with 600 trips gives 0.4 + 600 x 0.001 = 1.0 s. Another counter
// here would make the @1ms columns meaningless.
Measure BestOf(const std::function<void()>& work) { return BenchSupport::BestOf(work, RoundTrips); }
// The time the same run would take over a 1 ms round trip.
double OverNetwork(const Measure& m) { return m.seconds + m.count * 0.001; }

// The floor's statements, in one transaction.
void Floor(const QStringList& statements)
{
    // One transaction covers the whole school, so the floor pays for a single commit where the
    // class-by-class figure holds one per class.
    TQDataModule->StartTransaction();
    for (const QString& s : statements) MarksSql::Exec(s);
    TQDataModule->CommitTransaction();
}

// Floors: the same rows for the whole school, stored by one or two statements.
QStringList SequenceMarksFloor(const QString& s)
{
    // A mark counts when it is not negative and has a weight. The generator stores a dispensed
    // mark as -1 with weight 0, which fails both tests. The two statements below share this
    // condition, so that the stored mark and its validity rest on the same marks.
    const QString compte = QStringLiteral("N.note >= 0 AND N.proportion > 0");
    // The mark is the weighted mean of the counting marks: 12 and 16 at weight 50 give (600 + 800)
    // / 100 = 14, and 12 beside a dispensed mark gives 600 / 50 = 12. With no counting mark the
    // SUM is NULL, the test fails, and the row gets -1 and dispense '1'. The UPDATE must come
    // second, since it corrects valide on the rows stored here: '1' if at least one student of the
    // class who is not excluded has a counting mark in that subject, otherwise '0'.
    return {QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) "
                           "SELECT C.matiere, E.mat, '%1', IF(SUM(IF(%2, N.proportion, NULL)) > 0, "
                           "SUM(IF(%2, N.note * N.proportion, NULL)) / SUM(IF(%2, N.proportion, NULL)), -1), "
                           "IF(SUM(IF(%2, N.proportion, NULL)) > 0, '0', '1'), '1' "
                           "FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                           "INNER JOIN note N ON N.id_proportion = P.id INNER JOIN eleve E ON E.mat = N.eleve AND E.idclasse = C.classe "
                           "WHERE C.`sequence` = '%1' AND E.exclu = '0' GROUP BY C.classe, C.matiere, E.mat "
                           "ON DUPLICATE KEY UPDATE note = VALUES(note), dispense = VALUES(dispense)")
                .arg(s, compte),
            QStringLiteral("UPDATE notes_sequentielles NS INNER JOIN eleve E ON E.mat = NS.eleve INNER JOIN config_nb_devoir_seq C "
                           "ON C.classe = E.idclasse AND C.matiere = NS.matiere AND C.`sequence` = NS.`sequence` "
                           "SET NS.valide = IF(EXISTS(SELECT 1 FROM config_nb_devoir_seq C2 INNER JOIN proportion_devoirs P ON P.idconfig = C2.id "
                           "INNER JOIN note N ON N.id_proportion = P.id INNER JOIN eleve X ON X.mat = N.eleve "
                           "WHERE C2.classe = C.classe AND C2.matiere = C.matiere AND C2.`sequence` = C.`sequence` AND X.idclasse = C.classe "
                           "AND X.exclu = '0' AND %2), '1', '0') WHERE NS.`sequence` = '%1'")
                .arg(s, compte)};
}

// Averages over subject rows V (note, coefficient, dispense, valide) joined to the student E and
// his class K; D: whether a derogation counts; checkInvalid: every row invalid gives -1.
QString WeightedAverage(bool checkInvalid, const QString& derogation)
{
    // A subject enters the average only when it is valid and not dispensed; the same test guards
    // the numerator and the divisor, so a subject left out weighs on neither.
    const QString retenu = QStringLiteral("V.valide = '1' AND V.dispense <> '1'");
    // The first CASE branch that matches wins, so the order is part of the rule: all subjects
    // invalid, then too many dispensed coefficients, then the weighted mean. Marks 12 (coefficient
    // 2) and 9 (coefficient 1) with a dispensed subject of coefficient 3 and a minimum of 4 give
    // 33 / 3 = 11, because 3 stays under 4; a dispensed coefficient of 4 would give -1.
    QString sql = QStringLiteral("CASE ");
    if (checkInvalid) sql += QStringLiteral("WHEN SUM(IF(V.valide <> '1', 1, 0)) = COUNT(*) THEN -1 ");
    // The query groups by student and a student has one class, so MAX only picks that class's
    // minimum; a minimum of 0 or NULL turns the branch off. The derogation text lands inside the
    // WHEN condition, and an empty one leaves the condition as it is. When no subject is retained
    // the result is 0, not -1.
    sql += QStringLiteral("WHEN COALESCE(MAX(K.min_coefficient), 0) > 0 AND COALESCE(SUM(IF(V.valide = '1' AND V.dispense = '1', "
                          "V.coefficient, NULL)), 0) >= MAX(K.min_coefficient) %1 THEN -1 "
                          "ELSE IF(SUM(IF(%2, V.coefficient, NULL)) > 0, SUM(IF(%2, V.note * V.coefficient, NULL)) "
                          "/ SUM(IF(%2, V.coefficient, NULL)), 0) END")
               .arg(derogation, retenu);
    return sql;
}

// Gives a clause that starts with AND, to be appended to a condition, and that refers to E.mat, so
// the query around it must name the student table E. A matching derogation makes the clause false,
// which skips the -1 branch and lets the mean be computed.
QString Derogation(const QString& type, const QString& session)
{
    return QStringLiteral("AND NOT EXISTS(SELECT 1 FROM derogation D WHERE D.eleve = E.mat AND D.type = '%1' AND D.session = '%2')")
        .arg(type, session);
}

// Wraps a SELECT that must return the columns mat and m, and stores m as the average. A value of 0
// or more is marked ranked (classe '1'), and the -1 of the average expressions is marked unranked
// ('0').
QString Upsert(const QString& table, const QString& periodColumn, const QString& period, const QString& select)
{
    // An empty periodColumn is for the annual table, which has one row per student and no period;
    // the column list and the value list must then drop the period together.
    const QString columns = periodColumn.isEmpty() ? QStringLiteral("eleve, moyenne, classe")
                                                   : QStringLiteral("eleve, `%1`, moyenne, classe").arg(periodColumn);
    const QString values = periodColumn.isEmpty() ? QStringLiteral("X.mat, X.m, IF(X.m >= 0, '1', '0')")
                                                  : QStringLiteral("X.mat, '%1', X.m, IF(X.m >= 0, '1', '0')").arg(period);
    // The four texts go in through one arg call, which replaces all the markers in a single pass;
    // chained calls would also replace any marker found inside the SELECT already inserted.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) X ON DUPLICATE KEY UPDATE moyenne = VALUES(moyenne), classe = VALUES(classe)")
        .arg(table, columns, values, select);
}

// rows is a table expression that must end with the alias V and offer eleve, note, coefficient,
// dispense and valide: a subquery in parentheses or a plain table name both fit.
QString SubjectRowsAverage(const QString& rows, bool checkInvalid, const QString& derogation)
{
    // The inner joins mean that a student without any subject row gets no average at all, rather
    // than a 0 or a -1.
    return QStringLiteral("SELECT E.mat, %1 AS m FROM %2 INNER JOIN eleve E ON E.mat = V.eleve "
                          "INNER JOIN classe K ON K.code = E.idclasse WHERE E.exclu = '0' GROUP BY E.mat")
        .arg(WeightedAverage(checkInvalid, derogation), rows);
}

// Averages of the ranked period averages of M; count: the periods needed; minimum: the ranked ones
// needed (0: any), with the annual derogation.
QString PeriodAverage(const QString& table, const QString& periods, int count, int minimum)
{
    // The number of ranked periods serves both as the divisor of the mean and as the figure
    // compared with the minimum.
    const QString classees = QStringLiteral("SUM(IF(M.classe = '1', 1, 0))");
    // An unranked period adds nothing to the sum or to the divisor: 12 and 14 ranked beside an
    // unranked third give 26 / 2 = 13. The outer test avoids a division by zero.
    const QString moyenne = QStringLiteral("IF(%1 > 0, SUM(IF(M.classe = '1', M.moyenne, 0)) / %1, 0)").arg(classees);
    // Without a minimum, -1 is given only when no period is ranked. With one, fewer ranked periods
    // also give -1 unless the student has the annual derogation; a student with the derogation and
    // no ranked period gets 0, from the mean's own fallback.
    const QString value = minimum == 0
        ? QStringLiteral("IF(%1 = 0, -1, %2)").arg(classees, moyenne)
        : QStringLiteral("IF(%1 >= %2 OR EXISTS(SELECT 1 FROM derogation D WHERE D.eleve = E.mat AND D.type = '%4' AND D.session = '7'), %3, -1)")
              .arg(classees).arg(minimum).arg(moyenne, DEROGATION_CLASSEMENT_ANNUEL);
    // HAVING asks for a stored row for each of the count periods, ranked or not; a student lacking
    // one gets no row. This differs from the minimum, which looks only at the ranked ones.
    return QStringLiteral("SELECT E.mat, %1 AS m FROM eleve E INNER JOIN %2 M ON M.eleve = E.mat AND %3 "
                          "WHERE E.exclu = '0' GROUP BY E.mat HAVING COUNT(*) = %4")
        .arg(value, table, periods)
        .arg(count);
}

// One computation to compare along its paths. The floor is a function and not a ready list so that
// its SQL is built after before has set the parameters of this line.
struct Line {
    QString what;
    QString table;                         // the result table
    std::function<void()> before;          // settings and inputs, not measured
    std::function<void(const Path&)> run;  // the computation of the whole school, class by class
    std::function<QStringList()> floor;
};

// Refreshes the optimizer's statistics after the inputs of a line have been written in bulk, so
// that the measured plans suit the current size of the tables.
void Analyze()
{
    MarksSql::Exec(QStringLiteral("ANALYZE TABLE note, proportion_devoirs, config_nb_devoir_seq, notes_sequentielles, "
                                  "moyenne_seq, moyenne_trim, moyenne_an, eleve, classe_matiere"));
}

int RunSize(SchoolGenerator::Options o)
{
    const BenchSupport::School ecole(o);
    QStringList classes;
    for (int k = 0; k < o.size.classes; ++k) classes << SchoolGenerator::ClassCode(k);
    std::printf("\n== %d students, %d classes, %d subjects, %d assignments per subject and sequence (generated in %.1f s)\n",
                o.size.students, o.size.classes, o.size.subjects, o.size.assignments, ecole.Seconds());
    // Serves as the number of ranked sequences an annual average needs. The floor by term averages
    // halves it and rounds up: 4 sequences become 2 terms, 5 become 3.
    const int nbMin = NbMinSessions(Session().Annee);
    QStringList log;
    auto school = [&](const std::function<void(const QString&)>& f) {
        for (const QString& c : classes) f(c);
    };
    // A path that has sequenceTogether handles all the classes in one call; the others go class by
    // class. A false result becomes an exception, so that an incomplete computation is never timed
    // as if it had succeeded.
    auto sequenceMarks = [&](const Path& p, const QString& s) {
        if (p.sequenceTogether) {
            if (!p.sequenceTogether(s, classes, nullptr)) throw Exception(QStringLiteral("Notes séquentielles de l'école"));
            return;
        }
        school([&](const QString& c) {
            if (!p.sequenceMarks(s, c, nullptr)) throw Exception(QStringLiteral("Notes séquentielles de ") + c);
        });
    };
    auto averages = [&](const Path& p, int type, int periode) { AveragesOfSchool(p, type, periode, classes, false, log); };
    const QString termRows = QStringLiteral("(%1) V").arg(SelectNotesTrimestrielles(Session().Annee, "0", "", "", ""));

    // The order of the lines matters: each one starts from the rows and parameters left by those
    // before it. The sequence averages need the marks of sequence 1 from the first line, for
    // example, and the term averages need the averages of sequence 1 from the second.
    std::vector<Line> lines = {
        {"Sequence marks, sequence 1", "notes_sequentielles", [] {}, [&](const Path& p) { sequenceMarks(p, "1"); },
         [] { return SequenceMarksFloor("1"); }},
        {"Sequence averages, sequence 1", "moyenne_seq",
         [&] { for (int s = 2; s <= 6; ++s) sequenceMarks(NewPath(), QString::number(s)); },
         [&](const Path& p) { averages(p, MOYENNE_SEQUENTIELLE, 1); },
         [] {
             // The coefficient is that of the subject in the student's class, hence the join
             // through eleve. This average also asks for the invalid check, which the term and
             // annual floors leave out.
             return QStringList{Upsert("moyenne_seq", "sequence", "1",
                                       SubjectRowsAverage("(SELECT NS.eleve, NS.note, NS.dispense, NS.valide, CM.coefficient FROM "
                                                          "notes_sequentielles NS INNER JOIN eleve S ON S.mat = NS.eleve INNER JOIN "
                                                          "classe_matiere CM ON CM.classe = S.idclasse AND CM.matiere = NS.matiere "
                                                          "WHERE NS.`sequence` = '1') V",
                                                          true, Derogation(DEROGATION_CLASSEMENT_SEQUENTIEL, "1")))};
         }},
        {"Term averages, term 1, by sequence averages", "moyenne_trim",
         [&] {
             // Sequence 1 was stored by the line before, so this completes the six sequences. Term
             // 1 needs only two of them, but the annual line by sequence averages reads all six.
             for (int s = 2; s <= 6; ++s) averages(NewPath(), MOYENNE_SEQUENTIELLE, s);
             SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_PAR_PERIODE);
         },
         [&](const Path& p) { averages(p, MOYENNE_TRIMESTRIELLE, 1); },
         [] { return QStringList{Upsert("moyenne_trim", "trimestre", "1", PeriodAverage("moyenne_seq", "M.`sequence` IN ('1', '2')", 2, 0))}; }},
        {"Term averages, term 1, term marks MOY_SEQU", "moyenne_trim",
         [] {
             // Leaves the period averages for the term marks; the next line changes only the mark
             // method and relies on this average method staying set.
             SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", METHODE_NOTE_TRIM_COEF);
             SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", METHODE_NOTE_TRIM_SEQUENCES);
         },
         [&](const Path& p) { averages(p, MOYENNE_TRIMESTRIELLE, 1); },
         [&] {
             return QStringList{Upsert("moyenne_trim", "trimestre", "1",
                                       SubjectRowsAverage(QStringLiteral("(%1) V").arg(SelectNotesTrimestrielles(Session().Annee, "0", "", "", "")),
                                                          false, QString()))};
         }},
        {"Term averages, term 1, term marks MOY_EVAL", "moyenne_trim",
         [] { SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", METHODE_NOTE_TRIM_EVALUATIONS); },
         [&](const Path& p) { averages(p, MOYENNE_TRIMESTRIELLE, 1); },
         [&] {
             return QStringList{Upsert("moyenne_trim", "trimestre", "1",
                                       SubjectRowsAverage(QStringLiteral("(%1) V").arg(SelectNotesTrimestrielles(Session().Annee, "0", "", "", "")),
                                                          false, QString()))};
         }},
        {"Annual averages, by sequence averages", "moyenne_an",
         [&] {
             // The two lines before left the term method on term marks. It must go back to period
             // averages before the three terms are computed, because the later annual line by term
             // averages reads these rows.
             SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_PAR_PERIODE);
             for (int t = 1; t <= 3; ++t) averages(NewPath(), MOYENNE_TRIMESTRIELLE, t);
             SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_PAR_PERIODE);
         },
         [&](const Path& p) { averages(p, MOYENNE_ANNUELLE, -1); },
         [&] { return QStringList{Upsert("moyenne_an", "", "", PeriodAverage("moyenne_seq", "M.`sequence` IN ('1', '2', '3', '4', '5', '6')", 6, nbMin))}; }},
        {"Annual averages, by term averages", "moyenne_an",
         [] { SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_TRIM); },
         [&](const Path& p) { averages(p, MOYENNE_ANNUELLE, -1); },
         [&] { return QStringList{Upsert("moyenne_an", "", "", PeriodAverage("moyenne_trim", "M.trimestre IN ('1', '2', '3')", 3, (nbMin + 1) / 2))}; }},
        {"Annual averages, by annual marks", "moyenne_an",
         [] { SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_NOTE_ANN_COEF); },
         [&](const Path& p) { averages(p, MOYENNE_ANNUELLE, -1); },
         [] { return QStringList{Upsert("moyenne_an", "", "", SubjectRowsAverage("notes_annuelles V", false, Derogation(DEROGATION_CLASSEMENT_ANNUEL, "7")))}; }},
    };

    // The headings follow the order and widths of the row format below: a %9s heading stands over
    // a time such as %7.3f followed by " s", and a %6s over a ratio. A column added here must be
    // added to the row and to the totals line too.
    std::printf("%-44s %9s %9s %9s %6s %6s %6s %9s %6s %6s %6s %7s %9s %9s %9s %9s %9s %6s %6s  %s\n", "computation", "by class",
                "at once", "floor", "/floor", "/floor", "once/", "former", "trips", "/class", "once", "former", "@1ms", "once@1ms",
                "floor@1ms", "former@1ms", "guarded", "g/cls", "trips", "same rows (former / at once / floor)");
    // The ratios of the last line come from these sums, not from averaging the ratios of the
    // lines, so the long computations weigh more.
    Measure total, totalOnce, totalFloor, totalOld, totalGuarded;
    // The longest single statement of the program's computations (the floors and the generation are
    // not the program's): the read delay of the connections must stay far above it.
    qint64 longestMs = 0;
    QString longest;
    for (Line& l : lines) {
        l.before();
        Analyze();
        l.run(NewPath());  // creates the rows: the measures below update them, as a class is computed again
        // Reset after the preparation and the first run, and read before the former computation
        // and the floor, so that none of their statements can count as the longest.
        TSQLConnection::ResetLongestStatement();
        const Measure now = BestOf([&] { l.run(NewPath()); });
        // The rows of the class-by-class computation are the reference for the four comparisons
        // below. Each run overwrites the same table, so the table must be read again after each
        // path and before the next.
        const MarksDump::Dump mine = MarksDump::Read(l.table);
        // The same with the students' guard rows written, as on a node of a cluster.
        EcrireGardesSurServeurSeul(true);
        const Measure guarded = BestOf([&] { l.run(NewPath()); });
        // The setting outlasts the measure, so it must be off again before the at-once runs, which
        // would otherwise carry the cost of the guard rows.
        EcrireGardesSurServeurSeul(false);
        const QString sameGuarded = MarksDump::Compare(l.table, mine, MarksDump::Read(l.table));
        // The guard rows must not change any result, so a difference here stops the bench, while
        // the other paths only have theirs printed.
        if (!sameGuarded.isEmpty()) throw Exception(QStringLiteral("%1 with guard rows: %2").arg(l.what, sameGuarded));
        const Measure once = BestOf([&] { l.run(SchoolPath()); });
        if (TSQLConnection::LongestStatementMs() > longestMs) {
            longestMs = TSQLConnection::LongestStatementMs();
            longest = TSQLConnection::LongestStatement();
        }
        const QString sameOnce = MarksDump::Compare(l.table, mine, MarksDump::Read(l.table));
        // The former computation runs once, not best of several, because it is the long one; its
        // figure may therefore include more noise than the others.
        const Measure old = Measured([&] { l.run(OldPath()); });
        const QString sameOld = MarksDump::Compare(l.table, mine, MarksDump::Read(l.table));
        // The statements are built outside the timed work, so that the floor measures only their
        // execution.
        const QStringList floorStatements = l.floor();
        const Measure floor = BestOf([&] { Floor(floorStatements); });
        const QString sameFloor = MarksDump::Compare(l.table, mine, MarksDump::Read(l.table), false);
        l.run(NewPath());  // the program's rows for the lines after
        // An empty comparison text means equal rows and prints as "same"; otherwise the difference
        // itself is printed. Trips per class are the class-by-class trips divided by the number of
        // classes.
        std::printf("%-44s %7.3f s %7.3f s %7.3f s %5.2fx %5.2fx %5.2fx %7.3f s %6lld %6.1f %6lld %7lld %7.3f s %7.3f s %7.3f s %7.3f s "
                    "%7.3f s %5.2fx %6lld  %s / %s / %s\n",
                    qPrintable(l.what), now.seconds, once.seconds, floor.seconds, now.seconds / floor.seconds, once.seconds / floor.seconds,
                    once.seconds / now.seconds, old.seconds, (long long)now.count, double(now.count) / classes.size(),
                    (long long)once.count, (long long)old.count, OverNetwork(now), OverNetwork(once), OverNetwork(floor), OverNetwork(old),
                    guarded.seconds, guarded.seconds / now.seconds, (long long)guarded.count,
                    sameOld.isEmpty() ? "same" : qPrintable(sameOld), sameOnce.isEmpty() ? "same" : qPrintable(sameOnce),
                    sameFloor.isEmpty() ? "same" : qPrintable(sameFloor));
        // Shows each line as soon as it is measured, even when the output goes to a pipe or a file
        // and would be held in a buffer.
        std::fflush(stdout);
        totalOnce.seconds += once.seconds;
        totalOnce.count += once.count;
        total.seconds += now.seconds;
        total.count += now.count;
        totalFloor.seconds += floor.seconds;
        totalFloor.count += floor.count;
        totalOld.seconds += old.seconds;
        totalOld.count += old.count;
        totalGuarded.seconds += guarded.seconds;
        totalGuarded.count += guarded.count;
    }
    // Same columns as the rows above without the comparisons, which have no total. The label
    // states the number of entries in lines and must change with it.
    std::printf("%-44s %7.3f s %7.3f s %7.3f s %5.2fx %5.2fx %5.2fx %7.3f s %6lld %6.1f %6lld %7lld %7.3f s %7.3f s %7.3f s %7.3f s "
                "%7.3f s %5.2fx %6lld\n",
                "all eight lines", total.seconds, totalOnce.seconds, totalFloor.seconds, total.seconds / totalFloor.seconds,
                totalOnce.seconds / totalFloor.seconds, totalOnce.seconds / total.seconds, totalOld.seconds, (long long)total.count,
                double(total.count) / classes.size(), (long long)totalOnce.count, (long long)totalOld.count,
                OverNetwork(total), OverNetwork(totalOnce), OverNetwork(totalFloor), OverNetwork(totalOld), totalGuarded.seconds,
                totalGuarded.seconds / total.seconds, (long long)totalGuarded.count);
    // What every class-by-class figure holds besides the computation: each class's transaction.
    const Measure transactions = BestOf([&] {
        // Empty transactions, one per class, give the fixed cost contained in the class-by-class
        // time and trips, which the floor pays only once.
        for (int k = 0; k < classes.size(); ++k) {
            TQDataModule->StartTransaction();
            TQDataModule->CommitTransaction();
        }
    });
    std::printf("The class-by-class transactions alone (no computation): %.3f s, %lld round trips\n", transactions.seconds,
                (long long)transactions.count);
    // Lets the longest statement be set beside the read delay of the connections; its text is cut
    // at 200 characters to keep the report readable.
    std::printf("Longest statement of the computations: %.3f s (read delay of the connections: %d s)\n  %s\n",
                longestMs / 1000.0, TSQLConnection::DefaultReadTimeoutSeconds, qPrintable(longest.left(200)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_averages");
    return BenchSupport::Run([&] {
        std::printf("time: the program's computation of the whole school, class by class, each class in its transaction; floor: the\n"
                    "set-based statements storing the same rows for the whole school; at once: all the classes in one call; former:\n"
                    "the per-student computation; once/: at once over by class; trips: round trips to the server for the whole school\n"
                    "(and per class), one per statement; @1ms: time + round trips x 1 ms; guarded: class by class with the students'\n"
                    "guard rows written, as on a node of a cluster (g/cls: over by class; trips: its round trips). Times: best of %d runs\n"
                    "or more, up to %d for a short one (the former: one).\n",
                    Runs, MaxRuns);
        // Each school is measured to its end before the next one starts, and the totals and the
        // longest statement belong to RunSize, so the figures of different sizes do not mix.
        for (const SchoolGenerator::Options& s : BenchSupport::Sizes(o, argc, argv, {500, 2000, 8000})) RunSize(s);
    });
}
