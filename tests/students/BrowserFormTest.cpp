// The student browser driven offscreen: its grid and statistics per filter, and the suspension,
// reactivation and deletion of a student.

#include "StudentFormsFixture.h"
#include "DernierMessage.h"

#include "ConsultElvU.h"
#include "DetailEleveU.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "TalvenUtils.h"
#include "enregelvU.h"
#include "modifelvU.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Every table the browser deletes a student's rows from, with the condition that finds them.
const char* const kRows[][2] = {
    {"sanction", "eleve = :m"},
    {"absenceelv", "eleve = :m"},
    {"moyenne_an", "eleve = :m"},
    {"moyenne_trim", "eleve = :m"},
    {"moyenne_seq", "eleve = :m"},
    {"moyenne_evaluation", "matricule_eleve = :m"},
    {"notes_sequentielles", "eleve = :m"},
    {"modifications_notes", "id_note IN (SELECT id FROM note WHERE eleve = :m)"},
    {"note", "eleve = :m"},
    {"recu_frais", "numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :m)"},
    {"versement", "numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :m)"},
    {"recu", "mat_eleve = :m"},
    {"reduction_frais", "mat_eleve = :m"},
    {"tranche_eleve", "mat_eleve = :m"},
    {"decision", "mat = :m"},
    {"derogation", "eleve = :m"},
    {"sms", "mat_eleve = :m"},
    {"eleve", "mat = :m"},
    {"photos", "matricule = :m"},
    {"personne", "mat = :m"},
};
} // namespace

// Fixture for the browser tests. With the base fixture's students it gives seven: five attending
// (E1, A1, E2, E'4\, E5), E3 excluded and S1 suspended. The expected lists and counts below depend
// on exactly this set, so a student added here changes nearly all of them.
class StudentBrowser : public StudentFormsTest {
protected:
    // The base rows come first because the students inserted here need the classes 5A and 6B, and
    // the update of the head counts needs all students in place. It counts only exclu = '0': 6B
    // holds E5 and S1 but gets 1, 6A gets 3.
    void SetUp() override
    {
        StudentFormsTest::SetUp();
        Tables = kRows;
        // An attending girl of 5A, a suspended boy of 6B.
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO personne (mat, nom, pnom, typ) VALUES ('A1', 'Atangana', 'Eve', 'élève'), ('S1', 'Suspendu', 'Sam', 'élève');
INSERT INTO eleve (mat, sexe, idclasse, redoublant, en_regle, exclu, dnais, lnais) VALUES
  ('A1', 'F', '5A', '0', '1', '0', '2096-02-01', 'Kribi'), ('S1', 'M', '6B', '0', '0', '2', NULL, NULL);
UPDATE classe C SET effectif = (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0');
)SQL"));
    }

    // Reads the matricules from column 0 in the order displayed, so comparing the result with a
    // list checks the sort as well as the content.
    QStringList GridMats(const TConsultElv& b)
    {
        QStringList out;
        for (int r = 0; r < b.DBGrid1->rowCount(); ++r) out << b.DBGrid1->item(r, 0)->text();
        return out;
    }
    // Selects by matricule rather than by row number, because filters, sorts and reloads move the
    // rows. A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
    // goes on with the row that was selected before.
    void Select(TConsultElv& b, const QString& mat)
    {
        const int row = GridMats(b).indexOf(mat);
        ASSERT_GE(row, 0) << mat.toStdString();
        b.SelectionnerLigne(row);
    }
};

// One window goes through all the cases, so each case also checks that nothing of the previous
// filter remains. Grid and labels are compared separately because they do not follow the same
// filters: the state and the class act on both, the level and the two searches on the grid alone.
TEST_F(StudentBrowser, GridAndStatisticsFollowEachFilter)
{
    TConsultElv b;
    b.Preparer(TMenuContext{});
    // 4 of the 5 attending students are "en règle", hence 80. The locale formats the number, so
    // the expected text has the same decimal separator as the label on any machine.
    const QString pc = QLocale().toString(80.0, 'f', 2);
    struct Case {
        // Index in ComboBoxRegularite. As the cases show: 0 everybody, 1 "en règle", 2 not "en
        // règle", 3 suspended, 4 excluded, 5 attending. States 1 and 2 look at the fees alone, so
        // the excluded E3 appears in 1 and the suspended S1 in 2.
        int etat;
        QString niveau, classe, nom, mat;
        QStringList mats;
        QString effectif, enRegle;
    };
    // The totals of the attending students, shared by every case whose level or search narrows the
    // grid without touching the statistics. E2, a girl, is the one not "en règle": 5 with 3 girls
    // becomes 4 with 2.
    const QString tous = QStringLiteral("Effectif : 5 Soit 3 Fille(s) et 2 Garçon(s)");
    const QString tousEnRegle = QStringLiteral("En Règle(%1%) : 4 Soit 2 Fille(s) et 2 Garçon(s)").arg(pc);
    // Percentages are worked out from the state and class: everybody gives 5 of 7, so 500 / 7 =
    // 71.43; class 6A gives 2 of 3, so 66.67. Zero is expected with two digits before the
    // separator, hence the digit put in front of "0.00". Searches find the text anywhere and
    // ignore case: "ne" finds Bella Ines and O'Neil.
    const Case cases[] = {
        // At opening: the attending students by family name.
        {5, "", "", "", "", {"E1", "A1", "E2", "E'4\\", "E5"}, tous, tousEnRegle},
        {0, "", "", "", "", {"E1", "A1", "E2", "E3", "E'4\\", "S1", "E5"},
         "Effectif : 7 Soit 3 Fille(s) et 4 Garçon(s)", QStringLiteral("En Règle(%1%) : 5 Soit 2 Fille(s) et 3 Garçon(s)").arg(QLocale().toString(500.0 / 7, 'f', 2))},
        {1, "", "", "", "", {"E1", "A1", "E3", "E'4\\", "E5"}, "Effectif : 5 Soit 2 Fille(s) et 3 Garçon(s)",
         QStringLiteral("En Règle(%1%) : 5 Soit 2 Fille(s) et 3 Garçon(s)").arg(QLocale().toString(100.0, 'f', 2))},
        {2, "", "", "", "", {"E2", "S1"}, "Effectif : 2 Soit 1 Fille(s) et 1 Garçon(s)",
         QStringLiteral("En Règle(%1%) : 0 Soit 0 Fille(s) et 0 Garçon(s)").arg(QLocale().toString(0.0, 'f', 2).prepend(QLocale().zeroDigit()))},
        {3, "", "", "", "", {"S1"}, "Effectif : 1 Soit 0 Fille(s) et 1 Garçon(s)",
         QStringLiteral("En Règle(%1%) : 0 Soit 0 Fille(s) et 0 Garçon(s)").arg(QLocale().toString(0.0, 'f', 2).prepend(QLocale().zeroDigit()))},
        {4, "", "", "", "", {"E3"}, "Effectif : 1 Soit 0 Fille(s) et 1 Garçon(s)",
         QStringLiteral("En Règle(%1%) : 1 Soit 0 Fille(s) et 1 Garçon(s)").arg(QLocale().toString(100.0, 'f', 2))},
        // A class: the level is ignored; the statistics follow the class.
        {5, "", "Sixième A", "", "", {"E1", "E2", "E'4\\"}, "Effectif : 3 Soit 2 Fille(s) et 1 Garçon(s)",
         QStringLiteral("En Règle(%1%) : 2 Soit 1 Fille(s) et 1 Garçon(s)").arg(QLocale().toString(200.0 / 3, 'f', 2))},
        // A level without class: the grid follows it, the statistics do not; nor do the searches.
        {5, "Sixième", "", "", "", {"E1", "E2", "E'4\\", "E5"}, tous, tousEnRegle},
        {5, "", "", "o'n", "", {"E'4\\"}, tous, tousEnRegle},
        {5, "", "", "ne", "", {"E2", "E'4\\"}, tous, tousEnRegle},
        {5, "", "", "", "e", {"E1", "E2", "E'4\\", "E5"}, tous, tousEnRegle},
        {5, "", "", "", "x' OR 1=1 -- ", {}, tous, tousEnRegle},
        // A typed "%" or "_" is the character itself, no wildcard.
        {5, "", "", "%", "", {}, tous, tousEnRegle},
        {5, "", "", "", "_", {}, tous, tousEnRegle},
        {5, "", "", "o_n", "", {}, tous, tousEnRegle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5").arg(c.etat).arg(c.niveau, c.classe, c.nom, c.mat).toStdString());
        b.EditNomPrenom->clear();
        b.EditMatricule->clear();
        // The level goes before the class because a change of level reloads the class list and
        // would drop the class just chosen. Setting the index already current sends no signal, so
        // a class stays until the level really changes: after the "Sixième A" case, it is the move
        // to the level "Sixième" that clears it. Keep these two cases in this order.
        b.ComboBoxNiveau->setCurrentIndex(c.niveau.isEmpty() ? 0 : b.ComboBoxNiveau->findText(c.niveau));
        if (!c.classe.isEmpty()) b.ComboBoxClasse->setCurrentIndex(b.ComboBoxClasse->findText(c.classe));
        b.ComboBoxRegularite->setCurrentIndex(c.etat);
        b.EditNomPrenom->setText(c.nom);
        b.EditMatricule->setText(c.mat);
        // The order is part of the check: by family name, Abena (E1) comes before Atangana (A1)
        // and Bella (E2).
        EXPECT_EQ(GridMats(b), c.mats);
        EXPECT_EQ(b.LabelEffectif->text(), c.effectif);
        EXPECT_EQ(b.LabelEnRegle->text(), c.enRegle);
    }
    // Choosing a level reloads its classes and falls back to "Toutes les classes".
    b.ComboBoxNiveau->setCurrentIndex(b.ComboBoxNiveau->findText("Sixième"));
    // "Toutes les classes" plus the two classes of the level, Sixième A and Sixième B.
    EXPECT_EQ(b.ComboBoxClasse->count(), 3);
    EXPECT_EQ(b.ComboBoxClasse->currentIndex(), 0);

    // An empty selection.
    b.EditMatricule->setText("ZZZ");
    // No matricule matches, so the grid is empty, yet the label still counts the five attending
    // students: the searches do not reach the statistics.
    EXPECT_EQ(b.LabelEffectif->text(), "Effectif : 5 Soit 3 Fille(s) et 2 Garçon(s)");
    b.ComboBoxClasse->setCurrentIndex(b.ComboBoxClasse->findText("Sixième B"));
    b.ComboBoxRegularite->setCurrentIndex(4);
    // 6B has no excluded student (E3 is in 6A). With nobody to count, the labels take a short form
    // without the girls and boys or a percentage, unlike the 00.00 of a group that has students
    // but none "en règle".
    EXPECT_EQ(b.LabelEffectif->text(), "Effectif : 0");
    EXPECT_EQ(b.LabelEnRegle->text(), "En Règle : 0");
    EXPECT_FALSE(b.BitBtnReactiverSuspendre->isEnabled());
    // A click on a disabled button does nothing in Qt, so the two messages expected below also
    // prove that these buttons stay enabled on an empty grid and answer with a box.
    b.BitBtnDetail->click();
    b.BitBtnSupprimer->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Impossible d'effectuer cette opération\r\nsur un ensemble de données vide.",
                                                "Impossible d'effectuer cette opération :\r\nAucun élève sélectionné."}));
}

TEST_F(StudentBrowser, OpensWithTheFocusOnTheMatriculeField)
{
    TConsultElv b;
    b.Preparer(TMenuContext{});
    b.show();
    QApplication::processEvents();
    // focusWidget() gives the child that holds the focus inside this window, even when the window
    // is not the active one, which suits an offscreen run.
    EXPECT_EQ(b.focusWidget(), b.EditMatricule);
    // Moves the focus away first; otherwise the second check would pass even if showing the window
    // again did nothing.
    b.EditNomPrenom->setFocus();
    b.hide();
    b.show();
    QApplication::processEvents();
    EXPECT_EQ(b.focusWidget(), b.EditMatricule) << "opened again";
}

TEST_F(StudentBrowser, ATitleClickSortsAndTurnsTheSharedDirection)
{
    TConsultElv b;
    b.Preparer(TMenuContext{});
    b.DBGrid1TitleClick("classe");
    EXPECT_EQ(b.Trisens, "ASC");
    // By class: A1 in 5A, then the three of 6A, then E5 in 6B. The second click reverses the
    // classes, but inside 6A the order stays E1, E2, E'4\.
    EXPECT_EQ(GridMats(b), (QStringList{"A1", "E1", "E2", "E'4\\", "E5"}));
    b.DBGrid1TitleClick("classe");
    EXPECT_EQ(GridMats(b), (QStringList{"E5", "E1", "E2", "E'4\\", "A1"}));
    b.DBGrid1TitleClick("dnais");
    // There is one direction for all columns and each click turns it: ascending, descending, then
    // ascending again here although the column is new.
    EXPECT_EQ(b.Trisens, "ASC");
    // Only the last two of the five rows are compared: A1, born in 2096, comes last, just after
    // E1.
    EXPECT_EQ(GridMats(b).mid(3), (QStringList{"E1", "A1"}));
}

TEST_F(StudentBrowser, CommandsFollowTheRightsAndTheMenu)
{
    // "Nouveau" needs the item shown in the menu and the right to register students in a year that
    // may be written, whatever the window says.
    const struct {
        QStringList droits;
        bool archive, menu, nouveau, modifier, supprimer;
    } cases[] = {
        {{"ELEVE_MODIFICATION_PHOTO"}, true, false, false, true, false},
        {{"ELEVE_SUPPRESSION", "ELEVE_MODIFICATION", "ELEVE_AJOUT"}, true, true, true, true, true},
        {{"ELEVE_SUPPRESSION", "ELEVE_MODIFICATION", "ELEVE_AJOUT"}, true, false, false, true, true},
        {{"ELEVE_SUPPRESSION", "ELEVE_MODIFICATION", "ELEVE_AJOUT"}, false, true, false, false, false},
        {{"ELEVE_SUPPRESSION", "ELEVE_MODIFICATION"}, true, true, false, true, true},
        {{}, true, false, false, false, false},
    };
    // The session is set before the window is built, and each case gets a new window, so no state
    // of the buttons passes from one case to the next. The opening grid has students, so a
    // disabled button comes from the rights, the year or the menu and not from an empty selection.
    for (const auto& c : cases) {
        Session().Droits = c.droits;
        Session().CanEditArchive = c.archive;
        TMenuContext context;
        // Answers yes for this one item name only, so asking the menu about another name would
        // leave "Nouveau" disabled and fail the second case.
        context.ItemVisible = [&c](const QString& item) { return item == "ScolariteEleveNouveauMenuItem" && c.menu; };
        TConsultElv b;
        b.Preparer(context);
        EXPECT_EQ(b.BitBtnNouveau->isEnabled(), c.nouveau);
        EXPECT_EQ(b.NouveauMenuItem->isEnabled(), c.nouveau);
        // The right to change the photo is enough to open the edit form, as the first case shows.
        EXPECT_EQ(b.BitBtnModifier->isEnabled(), c.modifier);
        EXPECT_EQ(b.BitBtnSupprimer->isEnabled(), c.supprimer);
        // Suspending and reactivating hang on the same right as deleting, ELEVE_SUPPRESSION; there
        // is no separate one in the cases.
        EXPECT_EQ(b.BitBtnReactiverSuspendre->isEnabled(), c.supprimer);
        // Viewing the details writes nothing and is expected in every case, even with no right at
        // all or a year closed to writing.
        EXPECT_EQ(b.BitBtnDetail->isEnabled(), true);
    }
}

TEST_F(StudentBrowser, SuspensionReactivationAndDeletionKeepTheHeadCountRight)
{
    TConsultElv b;
    b.Preparer(TMenuContext{});
    // E1, E2 and E'4\; E3 belongs to 6A too but is excluded and not counted.
    EXPECT_EQ(Effectif("6A"), 3);
    Select(b, "E2");
    EXPECT_EQ(b.BitBtnReactiverSuspendre->text(), "Suspendre");
    // The answer must be given before the click, because the question opens and closes inside it.
    // Two calls in a row answer two questions in that order.
    DialogTest::Answer(mrNo);
    b.BitBtnReactiverSuspendre->click();
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E2'").toString(), "0");
    DialogTest::Answer(mrYes);
    b.BitBtnReactiverSuspendre->click();
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E2'").toString(), "2");
    EXPECT_EQ(Effectif("6A"), 2);
    // Each change names the student, his class and what it does to its head count.
    EXPECT_EQ(DernierMessage().text, "L'élève E2 - Bella Ines (classe 6A) a été suspendu : il ne compte plus dans l'effectif de sa classe.");
    // The grid still shows the attending students, so a suspended one must leave it at once.
    EXPECT_FALSE(GridMats(b).contains("E2"));
    // Suspended students: reactivated.
    b.ComboBoxRegularite->setCurrentIndex(3);
    EXPECT_EQ(GridMats(b), (QStringList{"E2", "S1"}));
    Select(b, "E2");
    EXPECT_EQ(b.BitBtnReactiverSuspendre->text(), "Réactiver");
    DialogTest::Answer(mrYes);
    b.BitBtnReactiverSuspendre->click();
    // The boxes of the whole test pile up, so only the last two are compared: the question and the
    // result.
    EXPECT_EQ(DialogTest::Texts().mid(DialogTest::Texts().size() - 2),
              (QStringList{"Voulez-vous vraiment réactiver cet élève",
                           "L'élève E2 - Bella Ines (classe 6A) a été réactivé : il compte de nouveau dans l'effectif de sa classe."}))
        << DialogTest::Texts().join('\n').toStdString();
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E2'").toString(), "0");
    EXPECT_EQ(Effectif("6A"), 3);
    // An excluded student reactivated counts again.
    b.ComboBoxRegularite->setCurrentIndex(4);
    Select(b, "E3");
    DialogTest::Answer(mrYes);
    b.BitBtnReactiverSuspendre->click();
    // E3 was not in the count of 3, so his return makes it 4.
    EXPECT_EQ(Effectif("6A"), 4);
    // Suspensions and reactivations leave no journal row; a deletion does, as the next test
    // checks.
    EXPECT_EQ(Count("journal"), 0);

    // Deleting a suspended student leaves his class's head count as it was.
    EXPECT_EQ(Effectif("6B"), 1);
    b.ComboBoxRegularite->setCurrentIndex(3);
    Select(b, "S1");
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrYes);
    b.BitBtnSupprimer->click();
    EXPECT_EQ(Count("eleve", "mat = 'S1'"), 0);
    EXPECT_TRUE(DernierMessage().text.endsWith("a été supprimé, avec ses notes, ses moyennes et sa conduite disciplinaire."))
        << DernierMessage().text.toStdString();
    // S1 was never part of the 1 of 6B, which is E5. Taking one off for every deletion would give
    // 0 here.
    EXPECT_EQ(Effectif("6B"), 1);
    EXPECT_TRUE(GridMats(b).isEmpty());
}

// The student deleted is the one whose matricule holds a quote and a backslash, so each statement
// must carry these characters unchanged. E1 and E2 get rows too and act as witnesses: their
// counts, taken before, must be the same at the end.
TEST_F(StudentBrowser, DeletionRemovesEveryRowOfTheStudentOrNone)
{
    for (const QString& m : {QStringLiteral("E1"), QStringLiteral("E2"), kOdd}) GiveRows(m);
    const QList<int> e1 = RowsOf("E1"), e2 = RowsOf("E2");
    TConsultElv b;
    b.Preparer(TMenuContext{});
    // The server refuses one statement midway: everything comes back.
    Refuse("tranche_eleve", "DELETE");
    Select(b, kOdd);
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrYes);
    b.BitBtnSupprimer->click();
    // The two questions, then the box telling that the operation was cancelled.
    ASSERT_EQ(DialogTest::Messages().size(), 3u);
    EXPECT_TRUE(DialogTest::Messages()[2].text.startsWith(MessageOperationAnnulee));
    // One row in each table again, including those emptied before the refusal.
    EXPECT_EQ(RowsOf(kOdd), All(1));
    EXPECT_EQ(Effectif("6A"), 3);
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_TRUE(GridMats(b).contains(kOdd));
    // Must come before the attempts below, or the last deletion would be refused as well.
    Allow("tranche_eleve", "DELETE");

    // No at either question deletes nothing.
    DialogTest::Reset();
    // No new selection is needed: the failed deletion left the student in the grid and selected.
    // The first click stops at one question and the second reaches two, which makes the three
    // boxes counted below.
    DialogTest::Answer(mrNo);
    b.BitBtnSupprimer->click();
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrNo);
    b.BitBtnSupprimer->click();
    EXPECT_EQ(RowsOf(kOdd), All(1));
    // Both questions offer "Non" first.
    for (const QString& question : DialogTest::Texts()) EXPECT_EQ(DialogTest::Defaut(question), mrNo) << question.toStdString();
    EXPECT_EQ(DialogTest::Texts().size(), 3);

    DialogTest::Reset();
    Select(b, kOdd);
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrYes);
    b.BitBtnSupprimer->click();
    // The two questions, the first naming the student, then the box naming the student deleted.
    EXPECT_EQ(DialogTest::Texts().size(), 3);
    EXPECT_EQ(DialogTest::Texts().value(0), "Confirmez-vous la suppression de l'élève E'4\\ - O'Neil Ann (classe 6A) ?");
    EXPECT_EQ(DernierMessage().text, "L'élève E'4\\ - O'Neil Ann (classe 6A) a été supprimé, avec ses notes, ses moyennes et sa conduite "
                                     "disciplinaire.");
    EXPECT_EQ(RowsOf(kOdd), All(0));
    EXPECT_EQ(RowsOf("E1"), e1);
    EXPECT_EQ(RowsOf("E2"), e2);
    // An attending student does count, so 3 becomes 2, unlike the suspended S1 of the previous
    // test.
    EXPECT_EQ(Effectif("6A"), 2);
    EXPECT_EQ(JournalRows(), QStringList{"admin|Suppression|Gestion des eleves|Suppression de l'élève : E'4\\ - O'Neil Ann - 6A"});
    EXPECT_FALSE(GridMats(b).contains(kOdd));
    // A transaction left open would keep its locks and take in the statements that follow.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// Each OnForm call registers what to do when a form of that class name opens; its return value is
// the result the browser receives. It must be registered before the click, and the cast relies on
// the name matching the class.
TEST_F(StudentBrowser, NewEditAndDetailOpenTheirFormsAndTheGridFollows)
{
    TMenuContext context;
    context.Photo = Defaut;
    TConsultElv b;
    b.Preparer(context);
    // "Nouveau": the registration form from the browser, then the grid and counts again.
    DialogTest::OnForm("TEnregElv", [](QDialog* d) {
        auto* f = static_cast<TEnregElv*>(d);
        EXPECT_EQ(f->Appel, 0);
        f->ComboBoxSection->setCurrentIndex(f->ComboBoxSection->findText("Général"));
        f->EditNom->setText("ZOA");
        f->EditPrenom->setText("Jules");
        f->BitBtn3->click();
        // The form is left with mrCancel although a student was saved, so the browser must read
        // its grid again whatever the result.
        return int(mrCancel);
    });
    b.BitBtnNouveau->click();
    EXPECT_EQ(GridMats(b).size(), 6);
    // The test chooses neither sex nor class; the counts show what the form proposed: one more
    // boy, in 6A, which goes from 3 to 4.
    EXPECT_EQ(b.LabelEffectif->text(), "Effectif : 6 Soit 3 Fille(s) et 3 Garçon(s)");
    EXPECT_EQ(Effectif("6A"), 4);

    // "Modifier" on the current row: the rights shape the form; the grid shows the change.
    Session().Droits = {QStringLiteral("ELEVE_MODIFICATION")};
    DialogTest::OnForm("TModifElv", [](QDialog* d) {
        auto* f = static_cast<TModifElv*>(d);
        EXPECT_EQ(f->EditMatricule->text(), "E5");
        // With ELEVE_MODIFICATION alone, the name and the photo are closed to changes while the
        // place of birth stays open.
        EXPECT_TRUE(f->EditNom->isReadOnly());
        EXPECT_FALSE(f->BitBtnLoadPhoto->isEnabled());
        f->EditLieuDeNaissance->setText("Garoua");
        f->BitBtn3->click();
        return f->result();
    });
    Select(b, "E5");
    b.BitBtnModifier->click();
    // Looked up again because saving reloads the grid and the old row number may no longer be the
    // right one.
    const int row = GridMats(b).indexOf("E5");
    ASSERT_GE(row, 0);
    EXPECT_EQ(b.DBGrid1->item(row, 3)->text(), "Garoua");

    // "Détails" on the current row.
    DialogTest::OnForm("TDetailEleve", [](QDialog* d) {
        EXPECT_EQ(static_cast<TDetailEleve*>(d)->Edit1->text(), "A1");
        return int(mrCancel);
    });
    Select(b, "A1");
    b.BitBtnDetail->click();
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TEnregElv", "TModifElv", "TDetailEleve"}));
    // Each save said what it recorded.
    const QString zoa = Scalar("SELECT mat FROM personne WHERE nom = 'ZOA'").toString();
    // The matricule of the new student is given by the program, so it is read from the database to
    // build the expected text. The details form adds no box.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("L'élève ZOA Jules a été enregistré en classe de 6A sous le matricule %1.\r\n"
                                          "La classe 6A compte désormais 4 élève(s).")
                               .arg(zoa),
                           QStringLiteral("La fiche de l'élève E5 - Ze Paul (classe 6B) a été enregistrée : 1 donnée(s) modifiée(s) : "
                                          "lieu de naissance.")}));
}
