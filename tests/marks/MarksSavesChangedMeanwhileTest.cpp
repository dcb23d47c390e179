// The saves of marks against what another workstation changes between a window's read and the
// save: an assignment removed while a dispensation is asked, the weights of a subject's
// assignments changed before or during a save of its marks. Each save checks, under the subject's
// set-up lock that every change of its assignments takes, the assignments it writes with; a change
// is refused in French naming it, with nothing written. And the marks a save writes are marks.

#include "MarksEntryFixture.h"

#include "AutrePoste.h"
#include "DonneesAnnulation.h"
#include "DonneesEvaluations.h"
#include "EcritureEnTransaction.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"
#include "consultnotesU.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

class MarksSavesChangedMeanwhile : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        Session().Droits = QStringList{"NOTE_SAISIE", "NOTE_MODIFICATION", "NOTE_DISPENSE"};
    }
public:
    // FRAN's first assignment deleted on another workstation as Notes > annulation deletes it (its
    // marks with it; the second then weighs 100).
    void SupprimerDevoir1DeFran()
    {
        TCDevoir d1(fran[0].toInt(), "Devoir 1", 40), d2(fran[1].toInt(), "Devoir 2", 60);
        ASSERT_EQ(TAutrePoste(0).Faire([&] {
            if (!SupprimerDevoir({"6B", "FRAN", "Libellé FRAN", "1", &d1, {&d1, &d2}}, {})) throw Exception("suppression non faite");
        }),
                  QString());
    }
protected:
    static void Selectionner(TConsultNotes& f, const QStringList& mats)
    {
        f.DBGrid1->clearSelection();
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            if (mats.contains(f.DBGrid1->item(r, 0)->text()))
                f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

// The consultation lists FRAN's first assignment; another workstation deletes it (its marks with it)
// before the dispensation of chosen students is saved, or while the dispensation of the whole class
// asks its confirmation. Each is refused by the assignment's title: no mark for it, no journal row,
// the other assignment's marks as the deletion left them.
TEST_F(MarksSavesChangedMeanwhile, ADispensationOfAnAssignmentRemovedMeanwhileIsRefusedByItsTitleAndWritesNothing)
{
    const struct {
        const char* nom;
        std::function<void(MarksSavesChangedMeanwhile&, TConsultNotes&)> dispenser;
    } cas[] = {
        {"chosen students",
         [](MarksSavesChangedMeanwhile& t, TConsultNotes& f) {
             Selectionner(f, {"A", "B"});
             t.SupprimerDevoir1DeFran();
             f.BitBtnDispenserClick();
         }},
        {"the whole class, while its confirmation is asked",
         [](MarksSavesChangedMeanwhile& t, TConsultNotes& f) {
             DialogTest::AnswerAfter(mrYes, [&t] { t.SupprimerDevoir1DeFran(); });
             f.DispenserToutLeMondeClick();
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // No sequence mark computed: the assignment may be deleted.
        Exec("DELETE FROM notes_sequentielles");
        Exec("DELETE FROM note");
        Exec("DELETE FROM journal");
        Exec("DELETE FROM proportion_devoirs WHERE id IN (" + fran.join(',') + ")");
        Exec("DELETE FROM config_nb_devoir_seq WHERE classe = '6B' AND matiere = 'FRAN'");
        fran = AddSetup("6B", "FRAN", "1", {{"Devoir 1", 40}, {"Devoir 2", 60}});
        Mark("A", fran[0], 10); Mark("A", fran[1], 14);
        Mark("B", fran[0], 12); Mark("B", fran[1], 16);
        DialogTest::Reset();
        TConsultNotes f;
        Ouvrir(f, "FRAN");
        c.dispenser(*this, f);
        EXPECT_EQ(DialogTest::Texts().last(), "L'évaluation « Devoir 1 » n'existe plus : elle a été retirée, sur ce poste ou sur un "
                                              "autre. Aucune dispense n'a été enregistrée.");
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Count("note", "id_proportion = " + fran[0]), 0);
        EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 100", "B 16 100"}));
        EXPECT_EQ(Count("journal"), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// The entry grid of FRAN's second assignment is open. Weights changed before the save are the ones
// it stores and repairs with (the grid shows no weight); a weight changed while the save waits for
// the subject's set-up is refused naming it, nothing stored, and the next save takes it.
TEST_F(MarksSavesChangedMeanwhile, TheWeightsASaveStoresAreTheAssignmentsOwnWhenItSaves)
{
    Mark("A", fran[0], 10);
    Mark("B", fran[0], 12);
    TFormSelectSCM picker;
    Choisir(picker, "6B", "FRAN", 1);
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);

    // 40/60 become 30/70 on another workstation: A and B, complete, are repaired to them.
    ASSERT_EQ(TAutrePoste(0).Faire([&] {
        ExecuterEnTransaction([&] { ModifierEvaluation(fran[0].toInt(), "Devoir 1", 30); });
        ExecuterEnTransaction([&] { ModifierEvaluation(fran[1].toInt(), "Devoir 2", 70); });
    }),
              QString());
    Saisir(f.get(), {{"A", "14"}, {"B", "16"}, {"C", "8"}, {"N", "9"}});
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 30", "B 12 30"}));
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 70", "B 16 70", "C 8 70", "N 9 70"}));
    EXPECT_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = 'A' AND matiere = 'FRAN'").toDouble(), 12.8);

    // The second weight becomes 65 while the modification waits for the set-up.
    DialogTest::Reset();
    Saisir(f.get(), {{"A", "15"}});
    {
        TAutrePosteTenant autre(Server, YearDb,
                                {"SELECT id FROM config_nb_devoir_seq WHERE classe = '6B' AND matiere = 'FRAN' AND `sequence` = '1' FOR UPDATE",
                                 "UPDATE proportion_devoirs SET proportion = 65 WHERE id = " + fran[1]},
                                "INFO LIKE '%config_nb_devoir_seq%FOR UPDATE%'", true);
        EXPECT_FALSE(f->BitBtnEnregistrerClick());
        EXPECT_EQ(autre.Finir(), QString());
        EXPECT_TRUE(autre.Vu()) << "the save never waited for the change of the weight";
    }
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_EQ(DialogTest::Texts()[0], "Les évaluations de la matière Libellé FRAN (classe 6B, séquence 1) ont changé, sur ce poste ou sur "
                                      "un autre, pendant l'opération : « Devoir 2 » compte désormais pour 65 % (et non 70 %). "
                                      "Aucune note n'a été enregistrée.");
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 14 70", "B 16 70", "C 8 70", "N 9 70"}));
    EXPECT_EQ(Count("modifications_notes"), 0);

    // Saved again: with the weight as it is now.
    DialogTest::Reset();
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 15 65", "B 16 70", "C 8 70", "N 9 70"}));
    EXPECT_EQ(Count("modifications_notes"), 1);
}

// A save writes marks only: 0 to 20, or below 0 for a dispensed student; anything else is refused
// with nothing written, whichever window (or none) checked it before.
TEST_F(MarksSavesChangedMeanwhile, ASaveRefusesWhatIsNotAMarkAndWritesNothing)
{
    Mark("B", math, 10);
    const int idB = Scalar("SELECT id FROM note WHERE eleve = 'B'").toInt();
    const struct {
        const char* nom;
        bool insertion;
        double valeur;
    } cas[] = {{"a new mark above 20", true, 20.01},
               {"a new mark that is no number", true, std::numeric_limits<double>::quiet_NaN()},
               {"a stored mark changed above 20", false, 25},
               {"a stored mark changed to infinity", false, std::numeric_limits<double>::infinity()}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TSaisieNotesDevoir s{math.toInt(), 100, "1", "6B", "MATH", c.insertion, {}, "Devoir 1"};
        s.Notes = {c.insertion ? TNoteGrille{"A", "NomA PrenomA", c.valeur} : TNoteGrille{"B", "NomB PrenomB", c.valeur, idB, 10}};
        QString refus;
        try {
            ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
        } catch (const ERefus& e) {
            refus = ExceptionMessage(e);
        }
        EXPECT_EQ(refus, QStringLiteral("Une note va de 0 à 20 (-1 pour un élève dispensé) ; celles des élèves suivants n'en sont pas :\r\n"
                                        " --> %1\r\nAucune note n'a été enregistrée.")
                             .arg(c.insertion ? "A - NomA PrenomA" : "B - NomB PrenomB"));
        EXPECT_EQ(Notes(math), QStringList{"B 10 100"});
        EXPECT_EQ(Count("modifications_notes"), 0);
    }
    // 20 and a dispensation are marks.
    TSaisieNotesDevoir s{math.toInt(), 100, "1", "6B", "MATH", true, {{"A", "NomA PrenomA", 20}, {"C", "NomC PrenomC", -1}}, "Devoir 1"};
    ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
    EXPECT_EQ(Notes(math), (QStringList{"A 20 100", "B 10 100", "C -1 0"}));
}
