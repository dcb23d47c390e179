// A write that depends on a row deleted since its form read it (on this workstation or another):
// a class of a level, a new student of a class, the first marks of an assignment. Each is refused
// in French, naming what is gone, as a warning; nothing is written.

#include "MarksFixture.h"

#include "AutrePoste.h"
#include "DonneesClasses.h"
#include "DonneesEvaluations.h"
#include "DonneesNouvelEleve.h"
#include "DonneesRattrapage.h"
#include "EcritureEnTransaction.h"
#include "UniteFonctionReport_notes.h"

#include <functional>

namespace {

// What a set-up written for class C7 leaves: its set-ups, and assignments of no set-up.
const QString kSetUpsOfC7 = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM config_nb_devoir_seq WHERE classe = 'C7') + (SELECT COUNT(*) FROM proportion_devoirs P "
    "WHERE NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq C WHERE C.id = P.idconfig))");

// Keeps the deletion of C7 as a list of statements because it is used in two ways: run directly
// before a write, or handed to a second connection that holds it open during the write. The class
// row is locked before anything is deleted, so a write that needs that row has to wait.
class DeletedMeanwhile : public MarksTest {
protected:
    // Class C7 deleted as the class list deletes it (its subjects and set-ups with it), without
    // the journal row.
    const QStringList SuppressionC7{QStringLiteral("SELECT code FROM classe WHERE code = 'C7' FOR UPDATE"),
                                    QStringLiteral("DELETE FROM classe WHERE code = 'C7'"),
                                    QStringLiteral("DELETE FROM classe_matiere WHERE classe = 'C7'"),
                                    QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE classe = 'C7'")};
    // Runs the deletion to its end on the fixture's own connection, for the cases where the class
    // is already gone when the write begins.
    void SupprimerC7()
    {
        for (const QString& i : SuppressionC7) Exec(i);
    }
};

} // namespace

// Every case starts a write whose parent row no longer exists, then makes the same checks: the
// exact French text, the kind of box, no row written, no journal entry and no transaction left
// open.
TEST_F(DeletedMeanwhile, AWriteUnderARowDeletedMeanwhileIsRefusedAndWritesNothing)
{
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
    AddStudent(QStringLiteral("A"), QStringLiteral("6A"));
    // The second identifier returned is that of "Devoir 2", the assignment deleted below. The
    // set-up and "Devoir 1" stay, so only the assignment itself is missing.
    const int devoir = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("1"),
                                {{QStringLiteral("Devoir 1"), 50}, {QStringLiteral("Devoir 2"), 50}})
                           .value(1)
                           .toInt();
    // The rows the forms read, gone since.
    AddClass(QStringLiteral("C7"), QStringLiteral("0"));
    // Class C7 is given the subject MATH before it goes, so it was a class to which an evaluation
    // or a make-up subject could have been added.
    AddSubject(QStringLiteral("C7"), QStringLiteral("MATH"), 2);
    SupprimerC7();
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('N9', 'Neuvième', 9)"));
    // Level N9 existed for a moment, as it would have for a form that listed it before the
    // deletion.
    Exec(QStringLiteral("DELETE FROM niveau WHERE code = 'N9'"));
    // Only the assignment goes; student A, class 6A and the subject remain, so nothing else can be
    // the reason for the refusal.
    Exec(QStringLiteral("DELETE FROM proportion_devoirs WHERE id = %1").arg(devoir));
    const struct {
        const char* nom;
        std::function<void()> ecrire;
        QString refus, reste;  // reste: counts what must stay at 0
    } cas[] = {
        {"a class of a level deleted",
         [] {
             // All fields of the class are filled in and its code is new, which leaves the missing
             // level as the reason to refuse.
             TSaisieClasse s;
             s.Code = QStringLiteral("C9");
             s.Libelle = QStringLiteral("Classe neuf");
             s.CodeNiveau = QStringLiteral("N9");
             s.IdLangue = 1;
             AjouterClasse(s);
         },
         QStringLiteral("Le niveau « N9 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. La classe n'est pas enregistrée."),
         QStringLiteral("SELECT COUNT(*) FROM classe WHERE code = 'C9'")},
        {"a new student of a class deleted",
         [this] {
             // Class C8 is never created in this test: for the write, a class that is gone and one
             // that never was look the same. A new student is stored in two tables, eleve and
             // personne, and the count for this case covers both.
             TNouvelEleve e;
             e.Matricule = QStringLiteral("K5");
             e.Nom = QStringLiteral("Neuf");
             e.Prenom = QStringLiteral("Paul");
             e.Sexe = QStringLiteral("M");
             e.Classe = QStringLiteral("C8");
             EcrireNouvelEleve(e, QStringLiteral("admin"), Year);
         },
         QStringLiteral("La classe « C8 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. L'élève n'est pas enregistré."),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM eleve WHERE mat = 'K5') + (SELECT COUNT(*) FROM personne WHERE mat = 'K5')")},
        {"the first marks of an assignment removed",
         [devoir] {
             TSaisieNotesDevoir s{devoir, 50, QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("MATH"), true, {}, QStringLiteral("Devoir 2")};
             // One mark for a student who does exist. If the missing assignment went unnoticed,
             // this row would be left pointing at nothing.
             s.Notes = {{QStringLiteral("A"), QStringLiteral("NomA PrenomA"), 12, 0, 0}};
             // The caller opens the transaction here, so the refusal has to leave through it and
             // the transaction must be closed on the way out.
             ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
         },
         QStringLiteral("L'évaluation « Devoir 2 » n'existe plus : elle a été retirée, sur ce poste ou sur un autre. "
                        "Aucune note n'a été enregistrée."),
         QStringLiteral("SELECT COUNT(*) FROM note")},
        {"an evaluation of a class deleted",
         [] {
             EcrireEnTransaction(
                 [] { AjouterEvaluation({QStringLiteral("C7"), QStringLiteral("MATH"), QStringLiteral("1")}, QStringLiteral("Devoir 1"), 50); },
                 {}, true);
         },
         QStringLiteral("La classe « C7 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. L'évaluation n'est pas ajoutée."),
         kSetUpsOfC7},
        {"a make-up subject of a class deleted",
         [] { EcrireEnTransaction([] { AjouterMatiereRattrapage(QStringLiteral("C7"), QStringLiteral("MATH")); }, {}, true); },
         QStringLiteral("La classe « C7 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. La matière n'est pas ajoutée "
                        "à la session de rattrapage."),
         kSetUpsOfC7},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Compares the whole sentence, since it must name the row that is gone and say what was
        // not saved.
        EXPECT_EQ(RefusDe(c.ecrire), c.refus);
        // A refusal is an expected outcome for the user, so it is shown as a warning and not as an
        // error.
        for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Scalar(c.reste).toInt(), 0);
        // The journal must not mention a write that was refused; an entry left behind would show
        // that part of the work had been kept.
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// The deletion of the class held on another workstation until the set-up waits for a lock, then
// committed: the set-up then finds the class gone, refuses naming it, and writes nothing.
TEST_F(DeletedMeanwhile, ASetUpWaitingForTheDeletionOfItsClassIsRefusedAndWritesNothing)
{
    // Only the end of the sentence differs between the two cases; the part about the class is
    // added in the comparison.
    const struct {
        const char* nom;
        std::function<void()> ecrire;
        QString refus;
    } cas[] = {
        {"an evaluation",
         [] {
             EcrireEnTransaction(
                 [] { AjouterEvaluation({QStringLiteral("C7"), QStringLiteral("MATH"), QStringLiteral("1")}, QStringLiteral("Devoir 1"), 50); },
                 {}, true);
         },
         QStringLiteral("L'évaluation n'est pas ajoutée.")},
        {"a make-up subject",
         [] { EcrireEnTransaction([] { AjouterMatiereRattrapage(QStringLiteral("C7"), QStringLiteral("MATH")); }, {}, true); },
         QStringLiteral("La matière n'est pas ajoutée à la session de rattrapage.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Created again for each case, because the deletion of the previous one was committed.
        AddClass(QStringLiteral("C7"), QStringLiteral("0"));
        AddSubject(QStringLiteral("C7"), QStringLiteral("MATH"), 2);
        // Must be in place before the write starts, so that the class row is already locked. The
        // pattern picks out the waiting statement by its text, and the deletion is committed once
        // that wait is seen.
        TAutrePosteTenant autre(Server, YearDb, SuppressionC7, QStringLiteral("INFO LIKE '%classe%'"), true);
        const QString dit = RefusDe(c.ecrire);
        // The other connection is finished before the results are read; an empty text means that
        // its deletion met no error.
        EXPECT_EQ(autre.Finir(), QString());
        // Without a wait, the write would simply have come after the deletion, as in the first
        // test, and the case would prove nothing new.
        EXPECT_TRUE(autre.Vu()) << "the set-up never waited for the deletion";
        EXPECT_EQ(dit, QStringLiteral("La classe « C7 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. ") + c.refus);
        for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        // Confirms that the deletion really was committed: had it been undone, the class would
        // still be there.
        EXPECT_EQ(Count(QStringLiteral("classe"), QStringLiteral("code = 'C7'")), 0);
        // Counts both a set-up written for C7 and assignments whose set-up does not exist, so a
        // half-finished write shows up as well.
        EXPECT_EQ(Scalar(kSetUpsOfC7).toInt(), 0);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        // The refusal comes after a lock wait inside the transaction, which must still be closed
        // before the next case creates the class again.
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
