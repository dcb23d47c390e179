// The statements and round trips of the modification save of a class's marks of one assignment
// (Notes > Consulter > Modifier, every one of the 58 marks changed, each with its row of the
// mark-change log), beside a set-based floor of the same save, on a generated school of 58 students
// a class: the floor takes the same locks and makes the same checks (the subject's set-up, the
// assignment and its weight, the students, the marks as the grid loaded them), writes the marks in
// one statement and their log rows in another (the server's time taken by that statement), then
// repairs the weights and recomputes the subject's sequence marks with the program's set-based
// routines. Each save runs in a transaction rolled back, so that every run changes the same marks;
// each figure is the best of a few runs on a link that already ran the save once. Prints the
// statements, the round trips and the time of each, the time on a school's network (10 ms a round
// trip), and whether the program sends at most 1.5 times the floor's statements (exit code 3 when
// it sends more).
//
//   bench_marks_modification_save [--students N] [--classes N] [--subjects N] [--port P]

#include "BenchSupport.h"
#include "ModificationBench.h"

#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using BenchSupport::Lignes;
using namespace ModificationBench;

// A school's network: the time of one round trip.
constexpr double Reseau = 0.010;
// The program's statements against the floor's, at most.
constexpr double Borne = 1.5;

// A statement on the data module's link, its values bound by name; the rows it reads.
qsizetype Instruction(const QString& sql, const QVariantMap& valeurs)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << sql;
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) q.Bind(it.key(), it.value());
    if (!sql.startsWith(QLatin1String("SELECT"))) {
        q.ExecSQL();
        return 0;
    }
    q.Open();
    return q.Rows().size();
}

// The floor: the same save, its own statements written set-based.
void Plancher(const Modification& m)
{
    const TSaisieNotesDevoir& s = m.saisie;
    QJsonArray eleves, notes, journal;
    for (const TNoteGrille& n : s.Notes) {
        const double v = n.Valeur < 0 ? -1 : n.Valeur;
        eleves << n.Matricule;
        notes << QJsonArray{n.IdNote, v, v < 0 ? 0.0 : s.Poids};
        journal << QJsonArray{n.IdNote, n.Ancienne, v};
    }
    const auto json = [](const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); };
    const QVariantMap cle{{QStringLiteral("classe"), s.Classe}, {QStringLiteral("matiere"), s.Matiere}, {QStringLiteral("sequence"), s.Sequence}};
    Annulee([&] {
        // The set-up locked, the assignment still one of it with the weight the grid read.
        Instruction(QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere "
                                   "AND `sequence` = :sequence FOR UPDATE"),
                    cle);
        QVariantMap devoir = cle;
        devoir.insert(QStringLiteral("devoir"), s.IdDevoir);
        devoir.insert(QStringLiteral("poids"), s.Poids);
        if (Instruction(QStringLiteral("SELECT P.id FROM config_nb_devoir_seq C INNER JOIN proportion_devoirs P ON P.idconfig = C.id "
                                       "WHERE C.classe = :classe AND C.matiere = :matiere AND C.`sequence` = :sequence "
                                       "AND P.id = :devoir AND ROUND(P.proportion * 100) = ROUND(:poids * 100)"),
                        devoir) != 1)
            throw Exception(QStringLiteral("Plancher : devoir absent."));
        // The students still in the class, share-locked; the marks as the grid loaded them, locked.
        const QVariantMap classe{{QStringLiteral("classe"), s.Classe}, {QStringLiteral("eleves"), json(eleves)}};
        if (Instruction(QStringLiteral("SELECT E.mat FROM eleve E WHERE E.idclasse = :classe AND E.mat IN "
                                       "(SELECT J.mat FROM JSON_TABLE(:eleves, '$[*]' COLUMNS (mat VARCHAR(30) PATH '$')) J) LOCK IN SHARE MODE"),
                        classe) != s.Notes.size())
            throw Exception(QStringLiteral("Plancher : élèves absents."));
        const QVariantMap lignes{{QStringLiteral("notes"), json(journal)}};
        if (Instruction(QStringLiteral("SELECT N.id FROM note N INNER JOIN JSON_TABLE(:notes, '$[*]' COLUMNS (id INT PATH '$[0]', "
                                       "ancienne DOUBLE PATH '$[1]')) J ON J.id = N.id "
                                       "WHERE ROUND(IF(N.proportion = 0, -1, N.note) * 100) = ROUND(J.ancienne * 100) FOR UPDATE"),
                        lignes) != s.Notes.size())
            throw Exception(QStringLiteral("Plancher : notes changées."));
        // The marks, then their log rows.
        Instruction(QStringLiteral("UPDATE note N INNER JOIN JSON_TABLE(:notes, '$[*]' COLUMNS (id INT PATH '$[0]', note DOUBLE PATH '$[1]', "
                                   "poids DOUBLE PATH '$[2]')) J ON J.id = N.id SET N.note = J.note, N.proportion = J.poids"),
                    {{QStringLiteral("notes"), json(notes)}});
        Instruction(QStringLiteral("INSERT INTO modifications_notes (id_note, ancienne_note, nouvelle_note, login_initiateur, date_operation, "
                                   "poste_de_travail) SELECT J.id, J.ancienne, J.nouvelle, :login, NOW(), :poste FROM JSON_TABLE(:journal, "
                                   "'$[*]' COLUMNS (rang FOR ORDINALITY, id INT PATH '$[0]', ancienne DOUBLE PATH '$[1]', "
                                   "nouvelle DOUBLE PATH '$[2]')) J ORDER BY J.rang"),
                    {{QStringLiteral("journal"), json(journal)},
                     {QStringLiteral("login"), QStringLiteral("admin")},
                     {QStringLiteral("poste"), QStringLiteral("poste-bench")}});
        // The program's set-based weights repair and sequence marks of the subject.
        CorrigerProportionsSaisie(s, int(m.devoirs.size()), m.devoirs, m.partage);
        CalculNotesSequentiellesMatiere(s.Sequence, s.Classe, s.Matiere);
    });
}

void Ligne(const char* quoi, const Trips& t)
{
    std::printf("%-52s %6lld %6lld %9.4f %9.4f\n", quoi, (long long)t.statements, (long long)t.trips, t.seconds, t.seconds + t.trips * Reseau);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_marks_modification_save");
    bool donnee = false;
    for (int i = 1; i < argc; ++i) donnee = donnee || QByteArray(argv[i]) == "--students";
    if (!donnee) {
        o.size.classes = 3;
        o.size.students = 58 * o.size.classes;
    }
    bool dansLaBorne = false;
    const int fin = BenchSupport::Run([&] {
        const BenchSupport::School ecole(o);
        const QString classe = SchoolGenerator::ClassCode(0), matiere = SchoolGenerator::SubjectCode(0);
        // The class's sequence marks exist: the save recomputes them.
        if (!CalculNotesSequentiellesClasse(QStringLiteral("1"), classe, 1)) throw Exception(QStringLiteral("Notes séquentielles"));
        BenchSupport::Exec(QStringLiteral("ANALYZE TABLE eleve, personne, config_nb_devoir_seq, proportion_devoirs, note, notes_sequentielles, "
                                          "modifications_notes"));
        Modification m;
        Preparer(m, classe, matiere);
        std::printf("%d students in %d classes, %d subjects (generated in %.1f s); %d marks changed in class %s, subject %s.\n",
                    o.size.students, o.size.classes, o.size.subjects, ecole.Seconds(), int(m.saisie.Notes.size()), qPrintable(classe),
                    qPrintable(matiere));
        std::printf("%-52s %6s %6s %9s %9s\n", "", "stmts", "trips", "seconds", "@10ms");
        const Trips plancher = BestOf([&] { Plancher(m); }, true);
        const Trips programme = BestOf([&] { Enregistrer(m); }, true);
        Ligne("floor: the same save, set-based", plancher);
        Ligne(qPrintable(QStringLiteral("the program's modification save of %1 marks").arg(m.saisie.Notes.size())), programme);
        const double ratio = double(programme.statements) / double(plancher.statements);
        dansLaBorne = ratio <= Borne;
        std::printf("statements: %.2f times the floor's (at most %.1f: %s); round trips: %.2f times; @10ms: %.2f times\n", ratio, Borne,
                    dansLaBorne ? "yes" : "NO", double(programme.trips) / double(plancher.trips),
                    (programme.seconds + programme.trips * Reseau) / (plancher.seconds + plancher.trips * Reseau));
        std::fflush(stdout);
    });
    return fin != 0 ? fin : dansLaBorne ? 0 : 3;
}
