// The refusals of the grids in which numbers are typed, shown as the real message box on the
// offscreen platform (the dialog layer's test mode off), from inside the handlers of a cell's
// editor (a key typed, an arrow key), and closed as a user closes them: Return, or a click.
// The editor must outlive its box, the program must go on, and the cell must say what happened.

#include "MarksEntryFixture.h"
#include "GrilleAuClavier.h"

#include "CorrigeProportionU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"
#include "UnitGestionCentraliseeEvaluation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Closes each message box once it shows, with Return (on the widget that has its focus) or with a
// click on its first button, and keeps the texts of the boxes it closed.
class TFermeurDeBoites : public QObject {
public:
    explicit TFermeurDeBoites(bool parClic = false) : parClic_(parClic)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fermer(); });
        timer_.start();
    }
    void ParClic(bool oui) { parClic_ = oui; }
    QStringList Textes;

private:
    void Fermer()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* b = qobject_cast<QMessageBox*>(w);
            // Closed once it is the active window, as a user sees it: the focus has left the grid.
            if (!b || !b->isVisible() || !b->isActiveWindow() || fermees_.contains(b)) continue;
            fermees_ << b;
            Textes << b->text();
            if (parClic_ && !b->buttons().isEmpty()) {
                QTest::mouseClick(b->buttons().first(), Qt::LeftButton);
            } else {
                QWidget* cible = b->focusWidget() ? b->focusWidget() : b;
                QTest::keyClick(cible, Qt::Key_Return);
            }
        }
    }
    QTimer timer_;
    bool parClic_;
    QList<QPointer<QMessageBox>> fermees_;
};

// The dialog layer shows real boxes for the length of a test.
struct TBoitesReelles {
    TBoitesReelles() { DialogTest::Enable(false); }
    ~TBoitesReelles() { DialogTest::Enable(true); }
};

// The editor of a grid's cell, opened as the user opens it (the cell made current, or a double
// click when the grid did not open one).
QLineEdit* Editeur(QTableWidget* grille, int row, int col)
{
    grille->setFocus();
    grille->setCurrentCell(row, col);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QLineEdit*> editeurs = grille->viewport()->findChildren<QLineEdit*>();
    if (editeurs.isEmpty()) {
        grille->editItem(grille->item(row, col));
        editeurs = grille->viewport()->findChildren<QLineEdit*>();
    }
    if (editeurs.size() != 1) return nullptr;
    editeurs.first()->setFocus();
    return editeurs.first();
}

const QString MessageVingt = QStringLiteral("La note doit être inférieure ou égale à 20.");

} // namespace

class RealMessageBoxes : public MarksEntryTest {};

TEST_F(RealMessageBoxes, TheMarksGridRefusesFromItsEditorsHandlersAndGoesOn)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    TBoitesReelles reelles;
    MontrerActive(f.get());
    TFermeurDeBoites fermeur;

    // A mark above 20 typed: the box comes from the editor's text change, within the key press.
    QPointer<QLineEdit> e = Editeur(f->SG1, 0, 2);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "25");
    ASSERT_TRUE(e) << "the cell's editor was deleted under its handler";
    EXPECT_EQ(fermeur.Textes, QStringList{"« 25 » est refusé. " + MessageVingt});
    // The cell and its editor show again what the cell showed, selected for a new try.
    EXPECT_EQ(f->SG1->item(0, 2)->text(), "00,00");
    EXPECT_EQ(e->text(), "00,00");
    EXPECT_EQ(e->selectedText(), "00,00");

    // The editor goes on: a mark typed with a point is taken, and shown with the workstation's
    // separator when the cell is left.
    e->selectAll();
    QTest::keyClicks(e, "12.5");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), "12.5");
    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(f->SG1->item(0, 2)->text(), "12,50");
    EXPECT_EQ(fermeur.Textes.size(), 1);

    // A text that is not a mark when the cell is left with an arrow key, closed with a click:
    // the box comes from the key handler, the selection stays on the cell.
    fermeur.ParClic(true);
    e = Editeur(f->SG1, 1, 2);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "-");
    QTest::keyClick(e, Qt::Key_Down);
    ASSERT_TRUE(e) << "the cell's editor was deleted under its handler";
    ASSERT_EQ(fermeur.Textes.size(), 2);
    EXPECT_TRUE(fermeur.Textes[1].startsWith("« - » est refusé. Erreur: Vous devez entrer un réel")) << fermeur.Textes[1].toStdString();
    EXPECT_EQ(f->SG1->currentRow(), 1);

    // A negative mark other than the dispensation: refused while typed, never changed silently;
    // the cell shows again the 5 typed before it.
    e->selectAll();
    QTest::keyClicks(e, "5");
    e->selectAll();
    QTest::keyClicks(e, "-3");
    ASSERT_TRUE(e);
    ASSERT_EQ(fermeur.Textes.size(), 3);
    EXPECT_EQ(fermeur.Textes[2], "« -3 » est refusé. Une note ne peut pas être négative : tapez -1 pour dispenser l'élève.");
    EXPECT_EQ(f->SG1->item(1, 2)->text(), "5");
    EXPECT_EQ(e->text(), "5");

    // The save refuses from its button, with the editor still open on a text that is not a mark.
    fermeur.ParClic(false);
    e->selectAll();
    QTest::keyClicks(e, "-");
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(fermeur.Textes.size(), 4);
    EXPECT_EQ(Count("note"), 0);
    f->hide();
}

TEST_F(RealMessageBoxes, TheWeightGridRefusesAWeightAboveHundredFromItsEditor)
{
    bool effectuee = false;
    TCorrigeProportionForm form;
    form.CorrectionProportionEffectuee = &effectuee;
    TCDevoir d1(1, "Devoir 1", 20), d2(2, "Devoir 2", 30), d3(3, "Devoir 3", 50);
    form.Preparer(0, {&d1, &d2, &d3});
    form.AjouterEleve("B", "NomB PrenomB", {TElement(1, 11, 9, 50, true), TElement(2, 12, -1, 0, false), TElement(3, 13, 12, 30, true)});
    TBoitesReelles reelles;
    MontrerActive(&form);
    TFermeurDeBoites fermeur;

    QPointer<QLineEdit> e = Editeur(form.StringGridDonnee, 0, 2);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "120");
    ASSERT_TRUE(e) << "the cell's editor was deleted under its handler";
    EXPECT_EQ(fermeur.Textes, QStringList{"« 120 » est refusé. La proportion doit être inférieure ou égale à 100%"});
    EXPECT_EQ(form.StringGridDonnee->item(0, 2)->text(), "50,00");

    // A weight typed with a point is taken like one typed with a comma.
    e->selectAll();
    QTest::keyClicks(e, "62.5");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), "62.5");
    EXPECT_EQ(fermeur.Textes.size(), 1);
    effectuee = true;  // closing asks nothing
    form.hide();
}

TEST_F(RealMessageBoxes, TheCentralEvaluationGridRefusesATypedWeightWhenSaved)
{
    TFormGestionCentraliseeEvaluation form;
    form.Preparer();
    TBoitesReelles reelles;
    MontrerActive(&form);
    TFermeurDeBoites fermeur;
    QPointer<QLineEdit> e = Editeur(form.StringGridEvaluations, 0, 1);
    ASSERT_TRUE(e);
    e->selectAll();
    // A letter is refused in a box naming it: the cell keeps its weight.
    ASSERT_EQ(form.StringGridEvaluations->rowCount(), 1);
    QTest::keyClicks(e, "a");
    ASSERT_TRUE(e);
    ASSERT_EQ(fermeur.Textes.size(), 1);
    EXPECT_TRUE(fermeur.Textes[0].startsWith("« a » est refusé. Erreur: Vous devez entrer un réel.")) << fermeur.Textes[0].toStdString();
    EXPECT_EQ(form.StringGridEvaluations->item(0, 1)->text(), "100,00");
    fermeur.Textes.clear();
    // A weight the cell takes but the save refuses: one evaluation at 30 does not make 100.
    e->selectAll();
    QTest::keyClicks(e, "30");
    // The click takes the focus from the editor, which gives its text to the cell.
    QTest::mouseClick(form.BitBtnEnregistrer, Qt::LeftButton);
    ASSERT_EQ(fermeur.Textes, QStringList{"La somme des proportions doit être égale à 100"});
    EXPECT_EQ(Count("proportion_devoirs"), 6);
    form.hide();
}

// The question asked before a grid holding unsaved marks closes, shown as the real box: Enter
// answers "Non", and the grid stays open with what was typed.
TEST_F(RealMessageBoxes, EnterOnTheQuestionBeforeClosingAGridWithUnsavedMarksKeepsItOpen)
{
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    f->SG1->item(0, 2)->setText("12");
    TBoitesReelles reelles;
    MontrerActive(f.get());
    TFermeurDeBoites fermeur;
    QTest::mouseClick(f->BitBtnFermer, Qt::LeftButton);
    ASSERT_EQ(fermeur.Textes.size(), 1);
    EXPECT_TRUE(fermeur.Textes[0].startsWith("Des données saisies n'ont pas été enregistrées.")) << fermeur.Textes[0].toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->SG1->item(0, 2)->text(), "12");
    f->hide();
}
