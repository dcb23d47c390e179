// The marks of one student driven offscreen: the picker, the grid of an evaluation title, the keys
// of the mark column (one refusal with the real message box), and the save: only what the user
// typed is written, with the change log, the weight correction and the sequence marks, in one
// transaction; then the student's averages.

#include "MarksEntryFixture.h"
#include "GrilleAuClavier.h"

#include "CorrigeProportionU.h"
#include "DernierMessage.h"
#include "DonneesAnnulation.h"
#include "Dialogs.h"
#include "QuestionFermeture.h"
#include "EleveSequenceU.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"
#include "UniteCDevoir.h"
#include "saisienotepartU.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

class OneStudentMarks : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
    }

    static int IndexClasse(QComboBox* liste, const QString& classe)
    {
        for (int k = 0; k < liste->count(); ++k)
            if (auto* c = ItemObjectAs<TCClasse>(liste, k); c && c->GetCode() == classe) return k;
        return -1;
    }
    // The picker as the menu opens it, on 6B.
    void Ouvrir(TEleveSequence& p)
    {
        p.Preparer();
        p.ComboBoxClasse->setCurrentIndex(IndexClasse(p.ComboBoxClasse, "6B"));
    }
    static QStringList Matricules(const TEleveSequence& p)
    {
        QStringList l;
        for (const auto& e : p.Eleves()) l << e.Matricule;
        return l;
    }
    static int Ligne(const TEleveSequence& p, const QString& mat) { return int(Matricules(p).indexOf(mat)); }
    // The grid of a student for "Devoir 1" of sequence 1.
    std::unique_ptr<TSaisieNotePart> Grille(TEleveSequence& p, const QString& mat)
    {
        return std::unique_ptr<TSaisieNotePart>(p.CreerSaisie(Ligne(p, mat)));
    }
    // "subject|mark" of every row.
    static QStringList Lignes(const TSaisieNotePart& g)
    {
        QStringList l;
        for (int r = 0; r < g.StringGridDonnee->rowCount(); ++r)
            l << g.StringGridDonnee->item(r, 0)->text() + '|' + g.StringGridDonnee->item(r, 1)->text();
        return l;
    }
    // Chooses the mark cell of a row afresh (through its subject cell) in the grid shown, and types
    // into the editor it opens; the keys that follow go where the keyboard's focus is (Touche).
    static void Taper(TSaisieNotePart& g, int row, const QString& texte)
    {
        if (!g.isVisible()) MontrerActive(&g);
        g.StringGridDonnee->setCurrentCell(row, 0);
        QLineEdit* e = OuvrirEditeur(g.StringGridDonnee, row, 1);
        ASSERT_TRUE(e);
        QTest::keyClicks(e, texte);
    }
    // Keys typed where the keyboard's focus is.
    static void Touche(Qt::Key k)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w) << "no widget has the keyboard's focus";
        QTest::keyClick(w, k);
    }
    static void Touches(const QString& texte)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w) << "no widget has the keyboard's focus";
        QTest::keyClicks(w, texte);
    }
    static QString Cellule(const TSaisieNotePart& g, int row) { return g.StringGridDonnee->item(row, 1)->text(); }
    QString Seq(const QString& eleve, const QString& matiere)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(note, '/', dispense, '/', valide) FROM notes_sequentielles WHERE eleve = '%1' "
                                     "AND matiere = '%2' AND `sequence` = '1'")
                          .arg(eleve, matiere))
            .toString();
    }
    // Rows of the grid: 0 ANG, 1 FRAN, 2 MATH (by subject label).
    static constexpr int ANG = 0, FRAN = 1, MATH = 2;
};

TEST_F(OneStudentMarks, PickerListsTheAttendingStudentsAndTheEvaluationTitlesOfTheClass)
{
    AddStudent("E10000", "6B");
    AddStudent("E100001", "6B");
    TEleveSequence p;
    Ouvrir(p);
    EXPECT_EQ(p.ComboBoxSequence->count(), 7);  // 1 to 7, each once
    EXPECT_FALSE(p.CheckBoxEnRegle->isChecked());
    EXPECT_EQ(Matricules(p), (QStringList{"A", "B", "C", "E10000", "E100001", "N"}));  // X is excluded
    EXPECT_EQ(p.ComboBoxEvaluation->count(), 3);
    EXPECT_EQ(p.ComboBoxEvaluation->itemText(0), "Devoir 1");
    EXPECT_EQ(p.windowTitle(), "Liste des élèves inscrits");

    p.CheckBoxEnRegle->click();
    EXPECT_FALSE(Matricules(p).contains("N"));
    p.CheckBoxEnRegle->click();

    const struct {
        int critere;
        QString texte;
        QStringList mats;
    } cas[] = {{0, "NOMB", {"B"}},
               {0, "NOM_", {}},  // "_" matches itself
               {1, "E10000", {"E10000"}},  // six characters: the whole matricule
               {1, "E1000", {"E10000", "E100001"}},
               {1, "A", {"A"}}};
    for (const auto& c : cas) {
        p.RadioGroup1Items->button(c.critere)->click();
        EXPECT_EQ(p.Edit1->maxLength(), c.critere == 1 ? 6 : 40);
        EXPECT_TRUE(p.Edit1->text().isEmpty());
        p.Edit1->setText(c.texte);
        EXPECT_EQ(Matricules(p), c.mats) << c.texte.toStdString();
    }
    p.RadioGroup1Items->button(0)->click();
    p.DBGrid1TitleClick(0);  // "asc" turns to "desc"
    EXPECT_EQ(Matricules(p).first(), "N");
    p.DBGrid1TitleClick(2);
    EXPECT_EQ(Matricules(p).first(), "A");

    p.ComboBoxSequence->setCurrentIndex(1);  // no assignment in sequence 2
    EXPECT_EQ(p.ComboBoxEvaluation->count(), 0);
    p.DBGrid1->setCurrentCell(0, 0);
    std::unique_ptr<TSaisieNotePart> g(p.CreerSaisie());
    EXPECT_FALSE(g);
    p.Edit1->setText("PERSONNE");
    g.reset(p.CreerSaisie());
    EXPECT_FALSE(g);
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Aucune note saisie en 6B pour la séquence 2", "Aucun élève sélectionné."}));
}

TEST_F(OneStudentMarks, TheSaveWritesOnlyTheSubjectsTheUserTypedAndLogsOnlyMarksStoredBefore)
{
    Mark("A", math, 12);
    Mark("A", ang[0], 9, 0);  // dispensed from the consultation: the mark is kept, its weight is 0
    Mark("A", ang[1], 11);
    Mark("A", ang[2], 13);
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "A");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->LabelEleve->text(), "Notes de l'élève A -- NomA PrenomA, Devoir 1, Séquence 1");
    EXPECT_EQ(Lignes(*g), (QStringList{"Libellé ANG|-01,00", "Libellé FRAN|-01,00", "Libellé MATH|12,00"}));
    EXPECT_EQ(g->ListProportion[FRAN].Etat, 0);
    EXPECT_EQ(g->ListProportion[MATH].Etat, 1);

    // Saving untouched: nothing is written, no subject is dispensed, and the box says so.
    const int notes = Count("note");
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune note de l'élève A -- NomA PrenomA n'a changé : rien n'a été enregistré."});
    EXPECT_EQ(Count("note"), notes);
    EXPECT_EQ(Notes(ang[0]), QStringList{"A 9 0"});
    EXPECT_EQ(Count("modifications_notes"), 0);

    Taper(*g, MATH, "15");
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    // Each save names the student, the period and each mark it stored.
    EXPECT_EQ(DernierMessage().text, "1 note(s) de l'élève A -- NomA PrenomA enregistrée(s) (classe 6B, séquence 1, évaluation « Devoir 1 ») :"
                                          "\r\nLibellé MATH : 15,00");
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Notes(math), QStringList{"A 15 100"});
    EXPECT_EQ(Notes(fran[0]), QStringList{});
    EXPECT_EQ(Notes(ang[0]), QStringList{"A 9 0"});
    EXPECT_EQ(Seq("A", "MATH"), "15/0/1");
    const auto log = Rows("SELECT ancienne_note, nouvelle_note, login_initiateur FROM modifications_notes");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][0].toDouble(), 12);
    EXPECT_EQ(log[0][1].toDouble(), 15);
    EXPECT_EQ(log[0][2].toString(), "admin");
    EXPECT_EQ(Cellule(*g, MATH), "15,00");

    // A point is a separator as a comma is; a subject without a mark is inserted at its
    // assignment's weight.
    Taper(*g, FRAN, "11.5");
    EXPECT_EQ(Cellule(*g, FRAN), "11.5");
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 11.5 40"});
    EXPECT_EQ(g->ListProportion[FRAN].Etat, 2);
    EXPECT_EQ(Seq("A", "FRAN"), "11.5/0/1");
    // Saved again: the row inserted is updated, without a log row.
    Taper(*g, FRAN, "-1");
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(fran[0]), QStringList{"A -1 0"});
    EXPECT_EQ(Cellule(*g, FRAN), "-01,00");
    // Nobody in the class counts in FRAN any more: the subject is no longer valid for the class.
    EXPECT_EQ(Seq("A", "FRAN"), "-1/1/0");
    EXPECT_EQ(Count("modifications_notes"), 1);
    // The other students, and the journal, are untouched.
    EXPECT_EQ(Count("note", "eleve <> 'A'"), 0);
    EXPECT_EQ(Count("journal"), 0);
    EXPECT_EQ(DialogTest::Texts().size(), 4);
    EXPECT_EQ(DernierMessage().text, "1 note(s) de l'élève A -- NomA PrenomA enregistrée(s) (classe 6B, séquence 1, évaluation « Devoir 1 ») :"
                                          "\r\nLibellé FRAN : -01,00");
}

TEST_F(OneStudentMarks, TheWeightsOfTheSubjectsWrittenAreRepairedAndAThreeAssignmentShareIsAsked)
{
    Mark("A", fran[1], 14);
    Mark("A", ang[1], 12);
    Mark("A", ang[2], 16);
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "A");
    ASSERT_TRUE(g);
    // Dispensed from the first of two assignments: the other mark weighs 100. "-1" typed over the
    // -01,00 the cell shows dispenses at once.
    Taper(*g, FRAN, "-1");
    EXPECT_EQ(Cellule(*g, FRAN), "-1");
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(fran[0]), QStringList{"A -1 0"});
    EXPECT_EQ(Notes(fran[1]), QStringList{"A 14 100"});
    EXPECT_EQ(Seq("A", "FRAN"), "14/0/1");

    // Dispensed from the first of three: the user shares the weights; closed unsaved, nothing stays.
    QStringList lignes;
    DialogTest::OnForm("TCorrigeProportionForm", [&](QDialog* d) {
        auto* c = qobject_cast<TCorrigeProportionForm*>(d);
        for (int k = 0; k < 5; ++k) lignes << c->StringGridDonnee->item(0, k)->text();
        return int(mrClose);
    });
    Taper(*g, ANG, "0");
    Taper(*g, ANG, "-1");
    Taper(*g, MATH, "10");
    EXPECT_FALSE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(lignes, (QStringList{"A", "A -- NomA PrenomA", "Disp", "30,00", "50,00"}));
    EXPECT_TRUE(Notes(ang[0]).isEmpty());
    EXPECT_TRUE(Notes(math).isEmpty());
    EXPECT_EQ(g->ListProportion[ANG].Etat, 0);

    DialogTest::Reset();
    DialogTest::OnForm("TCorrigeProportionForm", [&](QDialog* d) {
        auto* c = qobject_cast<TCorrigeProportionForm*>(d);
        c->StringGridDonnee->item(0, 3)->setText("25");
        c->StringGridDonnee->item(0, 4)->setText("75");
        c->ButtonEnregistrerClick();
        return int(mrClose);
    });
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(ang[0]), QStringList{"A -1 0"});
    EXPECT_EQ(Notes(ang[1]), QStringList{"A 12 25"});
    EXPECT_EQ(Notes(ang[2]), QStringList{"A 16 75"});
    EXPECT_EQ(Notes(math), QStringList{"A 10 100"});
    EXPECT_EQ(Seq("A", "ANG"), "15/0/1");
    EXPECT_EQ(g->ListProportion[ANG].Etat, 2);
}

TEST_F(OneStudentMarks, KeysOfTheMarkColumnFollowTheRules)
{
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "B");
    ASSERT_TRUE(g);
    const QString avant = Cellule(*g, MATH);
    // No mark cell selected yet: every key is refused.
    MontrerActive(g.get());
    QTest::keyClicks(g->StringGridDonnee, "5");
    EXPECT_EQ(Cellule(*g, MATH), avant);

    // A refusal is an error box, as in the entry grid, naming the text refused; the cell shows
    // again what it showed before the value (the mark typed before it, as the grid shows it).
    const QString reel = "Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: " + SeparateursDecimaux();
    const struct {
        QString touches;
        QString cellule;  // after the keys
        QString message;  // the message shown, if any
    } cas[] = {{"12,5", "12,5", ""},
               {"12,5,", "12,50", "« 12,5, » est refusé. " + reel},  // one separator
               {"7a", "12,50", "« 7a » est refusé. " + reel},        // letters are refused
               {"-1-", "12,50", "« -1- » est refusé. " + reel},      // "-" replaces the mark shown, once
               {"-1", "-1", ""},  // the cell shows 12,50: "-" replaces it all the same
               {"-5", "-01,00", "« -5 » est refusé. Une note ne peut pas être négative : tapez -1 pour dispenser l'élève."},
               {"25", "-01,00", "« 25 » est refusé. La note doit être inférieure ou égale à 20."},
               {"20,5", "-01,00", "« 20,5 » est refusé. La note doit être inférieure ou égale à 20."},
               {"20", "20", ""}};
    for (const auto& c : cas) {
        DialogTest::Reset();
        Taper(*g, MATH, c.touches);
        EXPECT_EQ(Cellule(*g, MATH), c.cellule) << c.touches.toStdString();
        EXPECT_EQ(DialogTest::Texts().join(""), c.message) << c.touches.toStdString();
        if (!c.message.isEmpty()) EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError) << c.touches.toStdString();
    }
    // Emptied by Backspace, the cell takes "-" (the start of -1, which dispenses); emptied again
    // and left, it shows its mark as loaded again (none: -01,00), and nothing is written for it.
    Taper(*g, MATH, "");
    Touche(Qt::Key_Backspace);
    EXPECT_EQ(Cellule(*g, MATH), "");
    Touches("-");
    EXPECT_EQ(Cellule(*g, MATH), "-");
    Touche(Qt::Key_Backspace);
    EXPECT_EQ(Cellule(*g, MATH), "");
    g->StringGridDonnee->setCurrentCell(FRAN, 1);
    EXPECT_EQ(Cellule(*g, MATH), "-01,00");
    EXPECT_FALSE(g->LigneModifiee(MATH));
    // Leaving with an arrow reformats; a lone "-" is no real: it keeps the selection, and the cell
    // shows again what it showed before.
    DialogTest::Reset();
    Taper(*g, FRAN, "7");
    Touche(Qt::Key_Down);
    EXPECT_EQ(Cellule(*g, FRAN), "07,00");
    EXPECT_EQ(g->StringGridDonnee->currentRow(), MATH);
    Taper(*g, MATH, "-");
    Touche(Qt::Key_Up);
    EXPECT_EQ(g->StringGridDonnee->currentRow(), MATH);
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"« - » est refusé. Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: " + SeparateursDecimaux()});
    EXPECT_EQ(Cellule(*g, MATH), "-01,00");
    // The subject column takes no key.
    g->StringGridDonnee->setCurrentCell(ANG, 0);
    Touches("9");
    EXPECT_EQ(Cellule(*g, ANG), "-01,00");
    // The save refuses a text that is no mark, naming the subject.
    Taper(*g, MATH, "-");
    DialogTest::Reset();
    EXPECT_FALSE(g->BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].endsWith(" --> Libellé MATH")) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Count("note"), 0);
}

TEST_F(OneStudentMarks, ARefusalShownInTheRealMessageBoxClosesCleanly)
{
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "A");
    ASSERT_TRUE(g);
    MontrerActive(g.get());
    int fermees = 0;
    QTimer fermeur;
    QObject::connect(&fermeur, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++fermees;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    fermeur.start(20);
    DialogTest::Enable(false);
    Taper(*g, MATH, "25");
    // The cell shows again what it showed (A has no MATH mark), its editor open on it, selected
    // for a new try.
    const QString apresRefus = Cellule(*g, MATH);
    QLineEdit* e = EditeurOuvert(g->StringGridDonnee);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->selectedText(), "-01,00");
    QTest::keyClicks(e, "13");
    const QString nouvelEssai = Cellule(*g, MATH);
    Taper(*g, FRAN, "0");
    Taper(*g, FRAN, "-");
    e = EditeurOuvert(g->StringGridDonnee);
    ASSERT_TRUE(e);
    QTest::keyClick(e, Qt::Key_Down);
    DialogTest::Enable(true);
    fermeur.stop();
    EXPECT_EQ(fermees, 2);
    EXPECT_EQ(apresRefus, "-01,00");
    EXPECT_EQ(nouvelEssai, "13");
    EXPECT_EQ(Cellule(*g, MATH), "13,00");
    EXPECT_EQ(Cellule(*g, FRAN), "00,00");
    EXPECT_EQ(g->StringGridDonnee->currentRow(), FRAN);
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(math), QStringList{"A 13 100"});
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 0 40"});
}

TEST_F(OneStudentMarks, AFailedOrOverlappingSaveLeavesEverythingAsBefore)
{
    Mark("A", math, 12);
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "A");
    ASSERT_TRUE(g);
    Taper(*g, MATH, "15");
    Taper(*g, FRAN, "11");
    Exec("CREATE TRIGGER refus_notes_seq BEFORE UPDATE ON notes_sequentielles FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'notes verrouillées'");
    EXPECT_FALSE(g->BitBtnEnregistrerClick());
    Exec("DROP TRIGGER refus_notes_seq");
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_TRUE(DialogTest::Texts()[0].contains("notes verrouillées"));
    EXPECT_EQ(Notes(math), QStringList{"A 12 100"});
    EXPECT_TRUE(Notes(fran[0]).isEmpty());
    EXPECT_EQ(Count("modifications_notes"), 0);
    EXPECT_EQ(g->ListProportion[FRAN].Etat, 0);
    EXPECT_EQ(Cellule(*g, MATH), "15,00");

    // Another workstation stores A's FRAN mark meanwhile: nothing is written, the grid shows it and
    // keeps what was typed for MATH.
    Mark("A", fran[0], 9);
    DialogTest::Reset();
    EXPECT_FALSE(g->BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1u);
    EXPECT_TRUE(DialogTest::Texts()[0].contains("autre poste")) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Notes(math), QStringList{"A 12 100"});
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 9 40"});
    EXPECT_EQ(Cellule(*g, FRAN), "09,00");
    EXPECT_EQ(Cellule(*g, MATH), "15,00");
    EXPECT_EQ(g->ListProportion[FRAN].Etat, 1);
    DialogTest::Reset();
    EXPECT_TRUE(g->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(math), QStringList{"A 15 100"});
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 9 40"});
}

TEST_F(OneStudentMarks, ClosingTheGridRefreshesTheStudentsAveragesAlone)
{
    Mark("A", math, 12);
    Mark("B", math, 10);
    CalculNotesSequentiellesMatiere("1", "6B", "MATH");
    QString message;
    TQDataModule->StartTransaction();
    ASSERT_TRUE(CalculMoyenneAllStudentsInClasse(Year, 0, 1, "6B", false, message)) << message.toStdString();
    TQDataModule->CommitTransaction();
    Exec("UPDATE note SET note = 4 WHERE eleve = 'B'");
    Exec("UPDATE notes_sequentielles SET note = 4 WHERE eleve = 'B' AND matiere = 'MATH'");

    DonnerTousLesDroits();  // the menu item that opens the form
    RegisterMarksForms();
    DialogTest::OnForm("TEleveSequence", [&](QDialog* d) {
        auto* p = qobject_cast<TEleveSequence*>(d);
        p->ComboBoxClasse->setCurrentIndex(IndexClasse(p->ComboBoxClasse, "6B"));
        p->DBGrid1DblClick(Ligne(*p, "A"));
        // The averages fail: the marks stay, the failure is told.
        Exec("CREATE TRIGGER refus_moyenne BEFORE UPDATE ON moyenne_seq FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'moyennes verrouillées'");
        p->DBGrid1DblClick(Ligne(*p, "A"));
        Exec("DROP TRIGGER refus_moyenne");
        return int(mrClose);
    });
    int saisies = 0;
    DialogTest::OnForm("TSaisieNotePart", [&](QDialog* d) {
        auto* g = qobject_cast<TSaisieNotePart*>(d);
        Taper(*g, MATH, saisies++ == 0 ? "18" : "16");
        EXPECT_TRUE(g->BitBtnEnregistrerClick());
        return int(mrClose);
    });
    TMenuContext context;
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("NotesModifierLesNotesDUneEleveMenuItem"), context));
    EXPECT_EQ(saisies, 2);
    EXPECT_EQ(Notes(math), (QStringList{"A 16 100", "B 4 100"}));
    EXPECT_EQ(Scalar("SELECT moyenne FROM moyenne_seq WHERE eleve = 'A'").toDouble(), 18);
    EXPECT_EQ(Scalar("SELECT moyenne FROM moyenne_seq WHERE eleve = 'B'").toDouble(), 10);  // not recomputed
    // Each save's box, then the failed recomputation's error alone.
    const QStringList textes = DialogTest::Texts();
    ASSERT_EQ(textes.size(), 3);
    EXPECT_TRUE(textes[0].startsWith("1 note(s) de l'élève A") && textes[0].endsWith("MATH : 18,00")) << textes[0].toStdString();
    EXPECT_TRUE(textes[1].startsWith("1 note(s) de l'élève A") && textes[1].endsWith("MATH : 16,00")) << textes[1].toStdString();
    EXPECT_TRUE(textes[2].startsWith("Impossible de mettre à jour la moyenne des élèves\r\nUne erreur est survenue : ")) << textes[2].toStdString();
}

// Closing the grid ("Fermer", Escape once no cell is typed in) with a typed mark not saved asks
// first, "Non" as the default button; saved, it closes at once.
TEST_F(OneStudentMarks, ClosingWithATypedMarkNotSavedAsksFirst)
{
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "A");
    ASSERT_TRUE(g);
    Taper(*g, FRAN, "14");
    Touche(Qt::Key_Return);  // written, the editor goes on to MATH
    DialogTest::Answer(mrNo);
    g->BitBtnFermer->click();
    EXPECT_TRUE(g->isVisible());
    // The first Escape closes MATH's editor; the second one the grid.
    Touche(Qt::Key_Escape);
    EXPECT_TRUE(DialogTest::Texts().size() == 1 && g->isVisible());
    EXPECT_EQ(EditeurOuvert(g->StringGridDonnee), nullptr);
    DialogTest::Answer(mrNo);
    Touche(Qt::Key_Escape);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(Cellule(*g, FRAN), "14,00");
    EXPECT_EQ(DialogTest::Texts(), QStringList(2, TGardeSaisie::Question));
    EXPECT_EQ(DialogTest::Defaut(TGardeSaisie::Question), mrNo);
    ASSERT_TRUE(g->BitBtnEnregistrerClick());
    DialogTest::Reset();
    g->BitBtnFermer->click();
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 14 40"});
}

// The student moved to another class by another workstation after his grid opened: the save
// writes nothing, names him, the grid closes and the picker no longer lists him.
TEST_F(OneStudentMarks, AStudentMovedToAnotherClassSinceHisGridOpenedIsRefusedByName)
{
    AddSubject("6C", "MATH", 4);
    const QString math6C = AddSetup("6C", "MATH", "1", {{"Devoir 1", 100}}).first();
    Mark("A", math, 12);
    TEleveSequence p;
    Ouvrir(p);
    bool enregistree = true, horsClasse = false;
    DialogTest::OnForm("TSaisieNotePart", [&](QDialog* d) {
        auto* g = qobject_cast<TSaisieNotePart*>(d);
        TransfererSurUnAutrePoste({"A"}, "6B", "6C");
        Taper(*g, FRAN, "14");
        enregistree = g->BitBtnEnregistrerClick();
        horsClasse = g->HorsClasse;
        return g->result();
    });
    p.DBGrid1DblClick(Ligne(p, "A"));
    EXPECT_FALSE(enregistree);
    EXPECT_TRUE(horsClasse);
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    // A refusal, not an error: its own words first, as a warning.
    EXPECT_TRUE(message.startsWith("Les élèves suivants ne sont plus dans la classe 6B")) << message.toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(message.contains(" --> A - NomA PrenomA")) << message.toStdString();
    EXPECT_TRUE(Notes(fran[0]).isEmpty());
    EXPECT_EQ(Notes(math6C), QStringList{"A 12 100"});
    EXPECT_EQ(Count("note"), 1);
    EXPECT_FALSE(Matricules(p).contains("A"));
}

// The student deleted by another workstation after his grid opened: the save writes nothing, says
// he was deleted, naming him as the grid does, and the grid closes.
TEST_F(OneStudentMarks, AStudentDeletedSinceHisGridOpenedIsRefusedByTheNameTheGridShows)
{
    Mark("A", math, 12);
    TEleveSequence p;
    Ouvrir(p);
    bool enregistree = true, horsClasse = false;
    DialogTest::OnForm("TSaisieNotePart", [&](QDialog* d) {
        auto* g = qobject_cast<TSaisieNotePart*>(d);
        Exec("DELETE FROM eleve WHERE mat = 'A'; DELETE FROM personne WHERE mat = 'A'");
        Taper(*g, FRAN, "14");
        enregistree = g->BitBtnEnregistrerClick();
        horsClasse = g->HorsClasse;
        return g->result();
    });
    p.DBGrid1DblClick(Ligne(p, "A"));
    EXPECT_FALSE(enregistree);
    EXPECT_TRUE(horsClasse);
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_EQ(DialogTest::Texts().first(), "Les élèves suivants ont été supprimés sur un autre poste depuis l'ouverture de la grille "
                                           "(aucun élève n'a plus leur matricule) :\r\n --> A -- NomA PrenomA\r\n"
                                           "Aucune note n'a été enregistrée. Cette fenêtre se ferme.");
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Notes(math), QStringList{"A 12 100"});
    EXPECT_TRUE(Notes(fran[0]).isEmpty());
}

// The student was deleted, or his matricule respelt, by another workstation while his grid was
// open: closing the grid stores no average under the matricule it opened with, and says why.
TEST_F(OneStudentMarks, ClosingTheGridOfAStudentNoLongerRecordedStoresNoAverage)
{
    const QString refus = "Aucun élève n'a le matricule « A » : les moyennes de l'élève A -- NomA PrenomA ne sont pas recalculées.";
    const struct {
        const char* cas;
        QStringList autrePoste;  // what the other workstation does while the grid is open
        QStringList moyennes;    // "eleve|moyenne" of moyenne_seq for A's matricule (any spelling) afterwards
    } cas[] = {
        {"supprimé", {"DELETE FROM eleve WHERE mat = 'A'", "DELETE FROM personne WHERE mat = 'A'"}, {"A|12"}},
        {"réécrit", {"UPDATE eleve SET mat = 'a' WHERE mat = 'A'", "UPDATE personne SET mat = 'a' WHERE mat = 'A'",
                     "UPDATE note SET eleve = 'a' WHERE eleve = 'A'", "UPDATE notes_sequentielles SET eleve = 'a' WHERE eleve = 'A'",
                     "UPDATE moyenne_seq SET eleve = 'a' WHERE eleve = 'A'"},
         {"a|12"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        Exec("DELETE FROM note; DELETE FROM moyenne_seq; DELETE FROM eleve WHERE mat IN ('A', 'a'); DELETE FROM personne WHERE mat IN ('A', 'a')");
        Exec("UPDATE notes_sequentielles SET eleve = 'A' WHERE eleve = 'a'");
        AddStudent("A", "6B");
        Mark("A", math, 12);
        Mark("B", math, 10);
        CalculNotesSequentiellesMatiere("1", "6B", "MATH");
        QString message;
        TQDataModule->StartTransaction();
        ASSERT_TRUE(CalculMoyenneAllStudentsInClasse(Year, 0, 1, "6B", false, message)) << message.toStdString();
        TQDataModule->CommitTransaction();
        // A mark changed since: a recomputation would give 16.
        Exec("UPDATE note SET note = 16 WHERE eleve = 'A'");
        Exec("UPDATE notes_sequentielles SET note = 16 WHERE eleve = 'A' AND matiere = 'MATH'");
        TEleveSequence p;
        Ouvrir(p);
        DialogTest::Reset();
        DialogTest::OnForm("TSaisieNotePart", [&](QDialog*) {
            for (const QString& s : c.autrePoste) Exec(s);
            return int(mrClose);
        });
        p.DBGrid1DblClick(Ligne(p, "A"));
        EXPECT_EQ(DialogTest::Texts(), QStringList{refus});
        if (!DialogTest::Messages().empty()) EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
        QStringList moyennes;
        for (const auto& r : Rows("SELECT CAST(eleve AS BINARY), moyenne FROM moyenne_seq WHERE eleve = 'A'"))
            moyennes << r[0].toString() + '|' + QString::number(r[1].toDouble());
        EXPECT_EQ(moyennes, c.moyennes);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// A mark of the student deleted by another workstation after his grid opened (the entry of its
// assignment cancelled there), then changed in the grid: the save says that it was deleted, naming
// its subject, and writes nothing.
TEST_F(OneStudentMarks, AMarkDeletedSinceHisGridOpenedIsSaidDeletedAndNothingIsWritten)
{
    Mark("A", math, 12);
    Mark("A", fran[0], 9);
    TEleveSequence p;
    Ouvrir(p);
    auto g = Grille(p, "A");
    ASSERT_TRUE(g);
    TCDevoir d(math.toInt(), "Devoir 1", 100);
    ASSERT_EQ(TAutrePoste(0).Faire([&] {
        AnnulerSaisieNotes({"6B", "MATH", "Libellé MATH", "1", &d, {&d}});
    }),
              QString());
    Taper(*g, MATH, "15");
    Taper(*g, FRAN, "11");
    EXPECT_FALSE(g->BitBtnEnregistrerClick());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_EQ(DialogTest::Texts()[0], "Les notes de cet élève en Libellé MATH ont été supprimées sur un autre poste depuis l'ouverture "
                                      "de la grille.\r\nAucune note n'a été enregistrée : la grille montre maintenant ses notes "
                                      "actuelles, vérifiez puis enregistrez à nouveau.");
    EXPECT_TRUE(Notes(math).isEmpty());
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 9 40"});
    EXPECT_EQ(Count("modifications_notes"), 0);
}
