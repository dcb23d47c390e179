// The round trips to the server per statement of two pieces of work the program repeats, beside
// their floor of one exchange per statement, on a generated school of 58 students a class: the
// modification save of a class's marks of one assignment (Notes > Consulter > Modifier, every one of
// the 58 marks changed, the weights repaired as the grid's save repairs them), and a class's
// computation (its sequence marks of a sequence, then its sequence, term and annual averages, each
// in its transaction as the program runs them). Each piece is measured on a link that has not run
// it yet, then again on the same link (the best of a few runs); each save runs in a transaction
// rolled back, so that every run changes the same marks. Prints the statements, the round trips,
// their ratio (within 1.1 of one), the time, and the time the same run would take on a school's
// network (5 ms a round trip) beside the floor's (5 ms a statement).
//
//   bench_statement_round_trips [--students N] [--classes N] [--subjects N] [--port P]

#include "BenchSupport.h"
#include "ModificationBench.h"
#include "MarksComparison.h"

#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using BenchSupport::Lignes;
using BenchSupport::Measure;
using namespace ModificationBench;

// A class's computation: its sequence marks of sequence 1 (every mark of its students in good
// standing checked entered under its locks, as the form asks), then its sequence, term and annual
// averages.
void Calculer(const QString& classe)
{
    if (!CalculNotesSequentiellesClasse(QStringLiteral("1"), classe, 0, {}, nullptr, TNotesExigees::ElevesEnRegle))
        throw Exception(QStringLiteral("Notes séquentielles de ") + classe);
    const std::vector<std::pair<int, int>> periodes{{MOYENNE_SEQUENTIELLE, 1}, {MOYENNE_TRIMESTRIELLE, 1}, {MOYENNE_ANNUELLE, -1}};
    for (const auto& [type, periode] : periodes) {
        QString message;
        TQDataModule->StartTransaction();
        bool ok = false;
        try {
            ok = CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, classe, false, message);
        } catch (...) {
            TQDataModule->RollbackTransaction();
            throw;
        }
        TQDataModule->CommitTransaction();
        if (!ok) throw Exception(QStringLiteral("Moyennes de %1 : %2").arg(classe, message.left(300)));
    }
}

// The data module's link opened afresh: nothing prepared on it yet.
void NouveauLien()
{
    TQDataModule->TQSQLConnection->Close();
    TQDataModule->TQSQLConnection->Open();
}

void Ligne(const char* quoi, const Trips& t)
{
    const double ratio = t.statements > 0 ? double(t.trips) / double(t.statements) : 0;
    std::printf("%-58s %6lld %6lld %6lld %6.3f %-4s %9.4f %9.4f %9.4f %6.3f\n", quoi, (long long)t.statements, (long long)t.trips,
                (long long)t.statements, ratio, ratio <= 1.1 ? "yes" : "NO", t.seconds, t.seconds + t.trips * 0.005,
                t.seconds + t.statements * 0.005, (t.seconds + t.trips * 0.005) / (t.seconds + t.statements * 0.005));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_statement_round_trips");
    bool donnee = false;
    for (int i = 1; i < argc; ++i) donnee = donnee || QByteArray(argv[i]) == "--students";
    if (!donnee) {
        o.size.classes = 20;
        o.size.students = 58 * o.size.classes;
    }
    // The computations are measured on the second and third classes.
    if (o.size.classes < 3) {
        std::fprintf(stderr, "bench_statement_round_trips: three classes at least (--classes)\n");
        return 2;
    }
    return BenchSupport::Run([&] {
        const BenchSupport::School ecole(o);
        QStringList classes;
        for (int k = 0; k < o.size.classes; ++k) classes << SchoolGenerator::ClassCode(k);
        // The inputs of the averages: every sequence's marks and averages, every term's averages.
        using MarksComparison::AveragesOfSchool;
        QStringList log;
        for (int s = 1; s <= 6; ++s)
            for (const QString& c : classes)
                if (!CalculNotesSequentiellesClasse(QString::number(s), c, 1)) throw Exception(QStringLiteral("Notes séquentielles"));
        for (int s = 1; s <= 6; ++s) AveragesOfSchool(MarksComparison::NewPath(), MOYENNE_SEQUENTIELLE, s, classes, false, log);
        for (int t = 1; t <= 3; ++t) AveragesOfSchool(MarksComparison::NewPath(), MOYENNE_TRIMESTRIELLE, t, classes, false, log);
        BenchSupport::Exec(QStringLiteral("ANALYZE TABLE eleve, personne, config_nb_devoir_seq, proportion_devoirs, note, notes_sequentielles, "
                                          "moyenne_seq, moyenne_trim, moyenne_an"));

        Modification m;
        Preparer(m, classes.first(), SchoolGenerator::SubjectCode(0));
        std::printf("%d students in %d classes, %d subjects (generated in %.1f s). Floor: one exchange per statement; "
                    "@5ms: the time plus 5 ms a round trip (the floor: 5 ms a statement).\n",
                    o.size.students, o.size.classes, o.size.subjects, ecole.Seconds());
        std::printf("%-58s %6s %6s %6s %6s %-4s %9s %9s %9s %6s\n", "", "stmts", "trips", "floor", "ratio", "1.1", "seconds", "@5ms",
                    "floor@5ms", "ratio");
        NouveauLien();
        Ligne(qPrintable(QStringLiteral("modification save of %1 marks, first on the link").arg(m.saisie.Notes.size())),
              Measured([&] { Enregistrer(m); }));
        Ligne(qPrintable(QStringLiteral("modification save of %1 marks, again").arg(m.saisie.Notes.size())), BestOf([&] { Enregistrer(m); }));
        NouveauLien();
        Ligne("a class's computation, first on the link", Measured([&] { Calculer(classes[1]); }));
        Ligne("a class's computation, again (the next class)", Measured([&] { Calculer(classes[2]); }));
        Ligne("a class's computation, again (the same class)", BestOf([&] { Calculer(classes[1]); }));
        const Trips ecoleEntiere = Measured([&] {
            for (const QString& c : classes) Calculer(c);
        });
        Ligne(qPrintable(QStringLiteral("the %1 classes' computations, class by class").arg(classes.size())), ecoleEntiere);
        std::fflush(stdout);
    });
}
