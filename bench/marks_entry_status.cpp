// Times the marks-entry status of a generated school at 2,000 and 8,000 students (50 a class), some
// marks of sequence 1 missing and a student in five not in good standing: the summary of each
// section (every student, and those in good standing only) and the detailed status of one class.
// Beside each, from the same run, its floor: the same figures written into a temporary table by one
// hand-written grouping statement. Prints both times, their ratio and the statements each sent;
// then, once, the summary read as it was read before, through the view statistiques_saisie_notes
// with the section and sequence as bound values.
//
//   bench_marks_entry_status [--students N] [--subjects N] [--port P]

#include "BenchSupport.h"

#include "DonneesEtatSaisie.h"
#include "TALVENFonctionsU.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

using BenchSupport::BestOf;
using BenchSupport::Exec;
using BenchSupport::Measure;
using BenchSupport::Measured;

// The floor: the rows of the statement written into a temporary table by one statement.
void Floor(const QString& select)
{
    Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS bench_floor"));
    Exec(QStringLiteral("CREATE TEMPORARY TABLE bench_floor AS ") + select);
}

// Marks missing in sequence 1: the second assignment of two subjects for a student in ten, and
// every mark of the first assignment of a third subject in one class in three.
void Prepare()
{
    Exec(QStringLiteral("DELETE NT FROM note NT INNER JOIN proportion_devoirs PD ON PD.id = NT.id_proportion "
                        "INNER JOIN config_nb_devoir_seq CF ON CF.id = PD.idconfig WHERE CF.`sequence` = '1' "
                        "AND PD.intitule = 'Devoir 2' AND CF.matiere IN ('MAT01', 'MAT02') AND RIGHT(NT.eleve, 1) = '5'"));
    Exec(QStringLiteral("DELETE NT FROM note NT INNER JOIN proportion_devoirs PD ON PD.id = NT.id_proportion "
                        "INNER JOIN config_nb_devoir_seq CF ON CF.id = PD.idconfig WHERE CF.`sequence` = '1' "
                        "AND PD.intitule = 'Devoir 1' AND CF.matiere = 'MAT03' AND MOD(CAST(SUBSTRING(CF.classe, 2) AS UNSIGNED), 3) = 0"));
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '0' WHERE RIGHT(mat, 1) IN ('3', '7')"));
    // The server's statistics of the tables, as a school's database in use has them.
    Exec(QStringLiteral("ANALYZE TABLE eleve, classe, niveau, matiere, config_nb_devoir_seq, proportion_devoirs, note"));
}

// The floor of the status: per assignment of the classes chosen (Where) in sequence 1, the counted
// students (Compte) without a mark.
QString FloorDevoirs(const QString& Compte, const QString& Where)
{
    return QStringLiteral("SELECT C.niv, CF.classe, CF.matiere, M.lib, PD.intitule, COUNT(IF(%1, 1, NULL)) AS comptes, "
                          "COUNT(NT.id) AS notes, COUNT(IF(%1 AND NT.id IS NULL, 1, NULL)) AS manque "
                          "FROM classe C INNER JOIN niveau N ON N.code = C.niv "
                          "INNER JOIN config_nb_devoir_seq CF ON CF.classe = C.code AND CF.`sequence` = '1' "
                          "INNER JOIN proportion_devoirs PD ON PD.idconfig = CF.id INNER JOIN matiere M ON M.code = CF.matiere "
                          "LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0' "
                          "LEFT JOIN note NT ON NT.id_proportion = PD.id AND NT.eleve = E.mat WHERE %2 GROUP BY PD.id")
        .arg(Compte, Where);
}

QString FloorResume(const QString& Compte, int Section)
{
    return QStringLiteral("SELECT niv, classe, COUNT(IF(manque > 0, 1, NULL)) AS observation FROM (") +
           FloorDevoirs(Compte, QStringLiteral("N.id_section = %1").arg(Section)) + QStringLiteral(") D GROUP BY classe, niv");
}

// The summary as it was read: through the view, with the section and sequence as bound values.
void ParLaVue(int Section, bool EnRegle)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeBenchEtatSaisie"), true);
    q.Open({QStringLiteral("SELECT code_niveau, code_classe, COUNT(CASE WHEN %1 <> -2 THEN 1 END) AS observation")
                .arg(EnRegle ? QStringLiteral("observation_eleve_en_regle") : QStringLiteral("observation_tous_les_eleves")),
            QStringLiteral("FROM statistiques_saisie_notes WHERE id_section = :section AND `sequence` = :sequence"),
            QStringLiteral("GROUP BY code_classe, code_niveau, ordre_niveau ORDER BY ordre_niveau ASC, code_niveau ASC, code_classe ASC")},
           {{QStringLiteral("section"), Section}, {QStringLiteral("sequence"), 1}});
}

struct Line {
    QString what;
    std::function<void()> ours;
    QString floor;
};

TParamsEtatSaisie Resume(int Section, bool EnRegle)
{
    TParamsEtatSaisie p;
    p.Resume = true;
    p.IdSection = Section;
    p.Sequence = 1;
    p.EnRegle = EnRegle;
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_entry_status");
    return BenchSupport::Run([&] {
        std::printf("%-52s %8s %9s %9s %6s %6s\n", "marks-entry status, sequence 1", "students", "program", "floor", "ratio", "stmts");
        double worst = 0;
        QList<QPair<int, double>> vue;
        for (const SchoolGenerator::Options& taille : BenchSupport::Sizes(o, argc, argv, {2000, 8000})) {
            const int students = taille.size.students;
            const BenchSupport::School ecole(taille);
            Prepare();
            TParamsEtatSaisie detail;
            detail.IdSection = 1;
            detail.CodeNiveau = QStringLiteral("N1");
            detail.CodeClasse = SchoolGenerator::ClassCode(0);
            detail.Sequence = 1;
            const QString tous = QStringLiteral("E.mat IS NOT NULL"), enRegle = QStringLiteral("E.en_regle = '1'");
            const QList<Line> lignes = {
                {QStringLiteral("summary, section 1, every student"), [] { LireEtatSaisie(Resume(1, false)); }, FloorResume(tous, 1)},
                {QStringLiteral("summary, section 1, in good standing"), [] { LireEtatSaisie(Resume(1, true)); }, FloorResume(enRegle, 1)},
                {QStringLiteral("summary, section 2, every student"), [] { LireEtatSaisie(Resume(2, false)); }, FloorResume(tous, 2)},
                {QStringLiteral("detailed, one class, every student"), [&] { LireEtatSaisie(detail); },
                 FloorDevoirs(tous, QStringLiteral("C.code = '%1'").arg(detail.CodeClasse))},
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
            vue << qMakePair(students, Measured([] { ParLaVue(1, false); }).seconds);
            Exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS bench_floor"));
        }
        std::printf("worst ratio: %.2f\n", worst);
        for (const auto& [students, secondes] : vue)
            std::printf("summary of section 1 through the view, once, %d students: %.4f s\n", students, secondes);
    });
}
