// Times the statistics of a whole generated school at 2,000 and 8,000 students (50 a class): the
// work tables they build (annual marks of a subject, per-teacher term marks), the statistics per
// subject of a sequence, a term and the year, those of a teacher, and the general statistics per
// class of a sequence, a term and the year. Beside each, from the same run, its floor: the same
// rows written into a temporary table by one statement. Prints both times, their ratio and the
// statements each sent.
//
//   bench_statistics_worktables [--students N] [--subjects N] [--port P]

#include "BenchSupport.h"

#include "DonneesStatistiques.h"
#include "UniteFonctionReport.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

using BenchSupport::BestOf;
using BenchSupport::Exec;
using BenchSupport::Measure;

// The floor: the rows of the statement written into a temporary table by one statement.
void Floor(const QString& select)
{
    Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS bench_floor"));
    Exec(QStringLiteral("CREATE TEMPORARY TABLE bench_floor AS ") + select);
}

// The sequence marks of the generated marks and the averages of the periods, one statement each.
void Prepare(int sequences)
{
    const QString compte = QStringLiteral("N.note >= 0 AND N.proportion > 0");
    for (int s = 1; s <= sequences; ++s)
        Exec(QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, `sequence`, note, dispense, valide) "
                            "SELECT C.matiere, E.mat, '%1', IF(SUM(IF(%2, N.proportion, NULL)) > 0, "
                            "SUM(IF(%2, N.note * N.proportion, NULL)) / SUM(IF(%2, N.proportion, NULL)), -1), "
                            "IF(SUM(IF(%2, N.proportion, NULL)) > 0, '0', '1'), '1' "
                            "FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                            "INNER JOIN note N ON N.id_proportion = P.id INNER JOIN eleve E ON E.mat = N.eleve AND E.idclasse = C.classe "
                            "WHERE C.`sequence` = '%1' GROUP BY C.classe, C.matiere, E.mat")
                 .arg(s)
                 .arg(compte));
    Exec(QStringLiteral("INSERT INTO moyenne_seq (eleve, `sequence`, moyenne, classe) SELECT eleve, `sequence`, "
                        "COALESCE(AVG(IF(dispense = '0', note, NULL)), -1), IF(COUNT(IF(dispense = '0', 1, NULL)) > 0, '1', '0') "
                        "FROM notes_sequentielles GROUP BY eleve, `sequence`"));
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne, classe) SELECT eleve, CEIL(`sequence` / 2), "
                        "COALESCE(AVG(IF(classe = '1', moyenne, NULL)), -1), MAX(classe) FROM moyenne_seq GROUP BY eleve, CEIL(`sequence` / 2)"));
    Exec(QStringLiteral("INSERT INTO moyenne_an (eleve, moyenne, classe) SELECT eleve, "
                        "COALESCE(AVG(IF(classe = '1', moyenne, NULL)), -1), MAX(classe) FROM moyenne_trim GROUP BY eleve"));
    // A pupil in five is not in good standing.
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '0' WHERE RIGHT(mat, 1) IN ('3', '7')"));
    // The server's statistics of the tables, as a school's database in use has them (tables loaded a
    // moment ago still carry the estimates of their empty state, which no plan should be judged on).
    Exec(QStringLiteral("ANALYZE TABLE eleve, personne, classe, classe_matiere, matiere, niveau, notes_sequentielles, "
                        "moyenne_seq, moyenne_trim, moyenne_an"));
}

// Floors of the statistics per subject: counts, marks and the names of the best and lowest, per
// subject and class, from the marks rows T (matiere, eleve, note, dispense). The marks are ranked
// carrying their keys only and the names joined to the best and lowest marks afterwards (ranked
// with the names, the rows of a whole school overflow the server's memory and go to disk).
QString FloorParMatiere(const QString& marks, const QString& where)
{
    return QStringLiteral(
               "SELECT matiere, classe, COUNT(*) AS effectif, COUNT(IF(dispense = '0', 1, NULL)) AS classes, "
               "COUNT(IF(dispense = '0' AND note >= 10, 1, NULL)) AS moy, COUNT(IF(dispense = '0' AND note >= 12 AND note < 13, 1, NULL)) AS th, "
               "COUNT(IF(dispense = '0' AND note >= 13 AND note < 14, 1, NULL)) AS enc, COUNT(IF(dispense = '0' AND note >= 14, 1, NULL)) AS fel, "
               "MAX(premier) AS premier, MIN(dernier) AS dernier, AVG(IF(dispense = '0', note, NULL)) AS moyenne, "
               "GROUP_CONCAT(IF(dispense = '0' AND note = premier, CONCAT(P.nom, ' ', P.pnom), NULL) ORDER BY P.nom, P.pnom SEPARATOR ', ') AS noms_premier, "
               "GROUP_CONCAT(IF(dispense = '0' AND note = dernier, CONCAT(P.nom, ' ', P.pnom), NULL) ORDER BY P.nom, P.pnom SEPARATOR ', ') AS noms_dernier FROM ("
               "SELECT T.matiere, T.note, T.dispense, E.idclasse AS classe, E.mat, "
               "MAX(IF(T.dispense = '0', T.note, NULL)) OVER (PARTITION BY T.matiere, E.idclasse) AS premier, "
               "MIN(IF(T.dispense = '0', T.note, NULL)) OVER (PARTITION BY T.matiere, E.idclasse) AS dernier "
               "FROM %1 T INNER JOIN eleve E ON E.mat = T.eleve WHERE E.exclu = '0' %2) Z "
               "LEFT JOIN personne P ON P.mat = Z.mat AND (Z.note = Z.premier OR Z.note = Z.dernier) "
               "GROUP BY matiere, classe")
        .arg(marks, where);
}

// The term marks of the two sequences of term 1, as a statement.
const QString TermeMarks = QStringLiteral(
    "(SELECT S1.matiere, S1.eleve, IF(S1.dispense = '0' AND S2.dispense = '0', (S1.note + S2.note) / 2, "
    "IF(S1.dispense = '0', S1.note, S2.note)) AS note, IF(S1.dispense = '1' AND S2.dispense = '1', '1', '0') AS dispense "
    "FROM notes_sequentielles S1 INNER JOIN notes_sequentielles S2 ON S2.eleve = S1.eleve AND S2.matiere = S1.matiere "
    "AND S2.`sequence` = '2' WHERE S1.`sequence` = '1')");

// The floor of the general statistics of a period: all and in good standing, per class.
QString FloorGenerale(const QString& table, const QString& condition)
{
    QStringList c;
    for (const QString& v : {QStringLiteral("E.mat IS NOT NULL"), QStringLiteral("E.en_regle = '1'")})
        for (const QString& quoi : {QStringLiteral("1 = 1"), QStringLiteral("M.eleve IS NOT NULL"), QStringLiteral("M.moyenne >= 10")}) {
            c << QStringLiteral("COUNT(IF(%1 AND %2, 1, NULL))").arg(v, quoi);
            c << QStringLiteral("COUNT(IF(%1 AND %2 AND E.sexe = 'M', 1, NULL))").arg(v, quoi);
            c << QStringLiteral("COUNT(IF(%1 AND %2 AND E.sexe = 'F', 1, NULL))").arg(v, quoi);
        }
    for (const QString& v : {QStringLiteral("E.mat IS NOT NULL"), QStringLiteral("E.en_regle = '1'")})
        for (const QString& f : {QStringLiteral("MAX"), QStringLiteral("MIN"), QStringLiteral("AVG")})
            c << QStringLiteral("%1(IF(%2, M.moyenne, NULL))").arg(f, v);
    QStringList cols;
    for (int i = 0; i < c.size(); ++i) cols << c[i] + QStringLiteral(" AS c%1").arg(i);
    return QStringLiteral("SELECT N.id_section, C.code, N.ordre, ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM classe C INNER JOIN niveau N ON N.code = C.niv LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0' "
                          "LEFT JOIN %1 M ON M.eleve = E.mat %2 AND M.moyenne >= 0 GROUP BY N.id_section, C.code, N.ordre")
               .arg(table, condition);
}

struct Line {
    QString what;
    std::function<void()> ours;
    QString floor;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_statistics_worktables");
    return BenchSupport::Run([&] {
        std::printf("%-52s %8s %9s %9s %6s %6s\n", "statistics", "students", "program", "floor", "ratio", "stmts");
        double worst = 0;
        for (const SchoolGenerator::Options& taille : BenchSupport::Sizes(o, argc, argv, {2000, 8000})) {
            const int students = taille.size.students;
            const BenchSupport::School ecole(taille);
            Prepare(taille.size.sequences);
            TParamsStatMatiere seq;
            seq.Periode = QStringLiteral("1");
            TParamsStatMatiere trim;
            trim.Type = STAT_TRIMESTRIEL;
            trim.Periode = QStringLiteral("1");
            TParamsStatMatiere an;
            an.Type = STAT_ANNUEL;
            an.CodeMatiere = SchoolGenerator::SubjectCode(0);
            const QString matiere = QStringLiteral("'") + an.CodeMatiere + QLatin1Char('\'');
            const QList<Line> lignes = {
                {QStringLiteral("work table: annual marks of a subject"), [&] { CreateTableNotesAnnuellesTout(an.CodeMatiere); },
                 QStringLiteral("SELECT note, dispense, valide, matiere, eleve FROM notes_annuelles WHERE matiere = ") + matiere},
                {QStringLiteral("work table: a teacher's term marks"), [] { CreateTableNotesTrimEnseignant(1, QStringLiteral("P1")); },
                 QStringLiteral("SELECT T.note, T.dispense, T.matiere, T.eleve FROM ") + TermeMarks +
                     QStringLiteral(" T INNER JOIN eleve E ON E.mat = T.eleve INNER JOIN classe_matiere C ON C.classe = E.idclasse "
                                    "AND C.matiere = T.matiere AND C.enseignant = 'P1'")},
                {QStringLiteral("per subject, sequence 1, every subject"), [&] { LireStatistiquesParMatiere(seq); },
                 FloorParMatiere(QStringLiteral("notes_sequentielles"), QStringLiteral("AND T.`sequence` = '1'"))},
                {QStringLiteral("per subject, term 1, every subject"), [&] { LireStatistiquesParMatiere(trim); },
                 FloorParMatiere(TermeMarks, QString())},
                {QStringLiteral("per subject, year, one subject"), [&] { LireStatistiquesParMatiere(an); },
                 FloorParMatiere(QStringLiteral("notes_annuelles"), QStringLiteral("AND T.matiere = ") + matiere)},
                {QStringLiteral("per teacher, term 1"), [] { LireStatistiquesParEnseignant(STAT_TRIMESTRIEL, QStringLiteral("1"), QStringLiteral("P1")); },
                 FloorParMatiere(QStringLiteral("(SELECT T.* FROM ") + TermeMarks +
                                     QStringLiteral(" T INNER JOIN eleve X ON X.mat = T.eleve INNER JOIN classe_matiere CM ON CM.classe = X.idclasse "
                                                    "AND CM.matiere = T.matiere AND CM.enseignant = 'P1')"),
                                 QString())},
                {QStringLiteral("general, sequence 1"), [] { LireStatistiquesGenerales(STAT_SEQUENTIEL, QStringLiteral("1"), -1, false); },
                 FloorGenerale(QStringLiteral("moyenne_seq"), QStringLiteral("AND M.`sequence` = '1'"))},
                {QStringLiteral("general, term 1, in good standing"), [] { LireStatistiquesGenerales(STAT_TRIMESTRIEL, QStringLiteral("1"), -1, true); },
                 FloorGenerale(QStringLiteral("moyenne_trim"), QStringLiteral("AND M.trimestre = '1'"))},
                {QStringLiteral("general, year"), [] { LireStatistiquesGenerales(STAT_ANNUEL, QString(), -1, false); },
                 FloorGenerale(QStringLiteral("moyenne_an"), QString())},
            };
            for (const Line& l : lignes) {
                const Measure m = BestOf(l.ours);
                const Measure f = BestOf([&] { Floor(l.floor); });
                const double ratio = m.seconds / f.seconds;
                worst = std::max(worst, ratio);
                std::printf("%-52s %8d %9.4f %9.4f %6.2f %6lld\n", qPrintable(l.what), students, m.seconds, f.seconds, ratio,
                            (long long)m.count);
                std::fflush(stdout);
            }
            DropTableDeTravail(NomTableNotesAnnuellesTout());
            DropTableDeTravail(NomTableNotesTrimEnseignant(Session().Login));
            Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS bench_floor"));
        }
        std::printf("worst ratio: %.2f\n", worst);
    });
}
