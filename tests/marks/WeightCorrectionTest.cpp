// The weight correction per student: the decision by cases, its writes, the correction grid and
// the adjustment dialog of two assignments.

#include "MarksEntryFixture.h"
#include "GrilleAuClavier.h"

#include "AjustementProportions.h"
#include "CorrigeProportionU.h"
#include "DonneesProportions.h"
#include "QuestionFermeture.h"
#include "RoundTrips.h"
#include "SaisieNombre.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QPointer>
#include <QClipboard>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
TElement Compte(int id, double poids)
{
    return TElement(id, id, 10, poids, true);
}
TElement Dispense(int id)
{
    return TElement(id, id, -1, 0, false);
}
} // namespace

TEST(WeightCorrectionDecision, FollowsTheCasesAndComparesInHundredths)
{
    using D = TDecisionProportions;
    const struct {
        const char* nom;
        QVector<TElement> elements;
        int nb;
        D::Genre genre;
        int id;
    } cas[] = {
        {"2: one dispensed, other at 100", {Dispense(1), Compte(2, 100)}, 2, D::Cent, 2},
        {"2: one dispensed, other at 40", {Compte(1, 40), Dispense(2)}, 2, D::Cent, 1},
        {"2: none dispensed, 40 + 40", {Compte(1, 40), Compte(2, 40)}, 2, D::Configurees, 0},
        {"2: none dispensed, 40 + 60", {Compte(1, 40), Compte(2, 60)}, 2, D::Rien, 0},
        {"2: both dispensed", {Dispense(1), Dispense(2)}, 2, D::Rien, 0},
        {"3: two dispensed", {Dispense(1), Compte(2, 30), Dispense(3)}, 3, D::Cent, 2},
        {"3: two dispensed, other at 100", {Dispense(1), Compte(2, 100), Dispense(3)}, 3, D::Rien, 0},
        {"3: one dispensed, 50 + 30", {Compte(1, 50), Dispense(2), Compte(3, 30)}, 3, D::Manuelle, 0},
        {"3: one dispensed, 60 + 40", {Compte(1, 60), Dispense(2), Compte(3, 40)}, 3, D::Rien, 0},
        {"3: all dispensed", {Dispense(1), Dispense(2), Dispense(3)}, 3, D::Rien, 0},
        {"3: none dispensed, 20 + 30 + 40", {Compte(1, 20), Compte(2, 30), Compte(3, 40)}, 3, D::Configurees, 0},
        // 0.01 + 65.40 + 34.59 is not exactly 100 in binary floating point, but is 100.00.
        {"3: 0.01 + 65.40 + 34.59", {Compte(1, 0.01), Compte(2, 65.40), Compte(3, 34.59)}, 3, D::Rien, 0},
        {"3: one dispensed, 33.33 + 66.67", {Compte(1, 33.33), Dispense(2), Compte(3, 66.67)}, 3, D::Rien, 0},
        {"3: a mark missing, one dispensed", {Dispense(1), Compte(2, 30), TElement()}, 3, D::Manuelle, 0},
    };
    for (const auto& c : cas) {
        const D d = DecisionProportions(c.elements, c.nb);
        EXPECT_EQ(d.genre, c.genre) << c.nom;
        EXPECT_EQ(d.IdNote, c.id) << c.nom;
    }
}

class WeightCorrection : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        for (int i = 0; i < 2; ++i) devoirsFran.emplace_back(fran[i].toInt(), QStringLiteral("Devoir %1").arg(i + 1), i == 0 ? 40 : 60);
        for (int i = 0; i < 3; ++i)
            devoirsAng.emplace_back(ang[i].toInt(), QStringLiteral("Devoir %1").arg(i + 1), QList<double>{20, 30, 50}[i]);
    }
    QList<const TCDevoir*> Liste(const std::vector<TCDevoir>& v)
    {
        QList<const TCDevoir*> l;
        for (const TCDevoir& d : v) l << &d;
        return l;
    }
    bool Corriger(const QString& eleve, const QString& matiere, const std::vector<TCDevoir>& devoirs)
    {
        QVector<TElement> elements;
        TQDataModule->StartTransaction();
        const bool manuel = CorrigeProportionsEleve(eleve, matiere, "1", elements, int(devoirs.size()), Liste(devoirs));
        TQDataModule->CommitTransaction();
        EXPECT_GE(elements.size(), int(devoirs.size()));
        return manuel;
    }
    // "note/proportion" of the student's marks of the subject, by assignment.
    QString Poids(const QString& eleve, const QStringList& devoirs)
    {
        QStringList l;
        for (const QString& d : devoirs) {
            const QVariant v = Scalar(QStringLiteral("SELECT CONCAT(note, '/', proportion) FROM note WHERE eleve = '%1' AND id_proportion = %2")
                                          .arg(eleve, d));
            l << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        return l.join(' ');
    }
    std::vector<TCDevoir> devoirsFran, devoirsAng;
};

TEST_F(WeightCorrection, TheCasesOfOneStudentGiveTheExpectedWeights)
{
    // Two assignments.
    Mark("A", fran[0], -1); Mark("A", fran[1], 12, 60);
    Mark("B", fran[0], 10, 100); Mark("B", fran[1], -1);
    Mark("C", fran[0], 11, 40); Mark("C", fran[1], 13, 40);
    for (const char* e : {"A", "B", "C"}) EXPECT_FALSE(Corriger(QString::fromLatin1(e), "FRAN", devoirsFran)) << e;
    EXPECT_EQ(Poids("A", fran), "-1/0 12/100");
    EXPECT_EQ(Poids("B", fran), "10/100 -1/0");
    EXPECT_EQ(Poids("C", fran), "11/40 13/60");

    // Three assignments.
    Mark("A", ang[0], -1); Mark("A", ang[1], 14, 30); Mark("A", ang[2], -1);
    Mark("B", ang[0], 9, 50); Mark("B", ang[1], -1); Mark("B", ang[2], 12, 30);
    Mark("C", ang[0], -1); Mark("C", ang[1], -1); Mark("C", ang[2], -1);
    Mark("N", ang[0], 8, 0.01); Mark("N", ang[1], 9, 65.40); Mark("N", ang[2], 10, 34.59);
    EXPECT_FALSE(Corriger("A", "ANG", devoirsAng));
    EXPECT_TRUE(Corriger("B", "ANG", devoirsAng));
    EXPECT_FALSE(Corriger("C", "ANG", devoirsAng));
    EXPECT_FALSE(Corriger("N", "ANG", devoirsAng));
    EXPECT_EQ(Poids("A", ang), "-1/0 14/100 -1/0");
    EXPECT_EQ(Poids("B", ang), "9/50 -1/0 12/30");  // left to the user
    EXPECT_EQ(Poids("C", ang), "-1/0 -1/0 -1/0");
    EXPECT_EQ(Poids("N", ang), "8/0.01 9/65.4 10/34.59");

    EXPECT_EQ(GetNombreDevoirsSaisis("B", "ANG", "1"), 3);
    EXPECT_EQ(GetNombreDevoirsSaisis("D", "ANG", "1"), 0);
}

TEST_F(WeightCorrection, TheGridAcceptsOnlySumsOfHundredOrZeroAndItsAnswerIsWrittenByTheSave)
{
    DispenserBEtCEnAng();
    Mark("A", ang[0], 7); Mark("A", ang[1], 8); Mark("A", ang[2], 9);
    // The question is read outside any transaction; the grid takes the answer into it.
    TPartageProportions partage =
        PrevoirPartage("6B", "ANG", "1", {{"A", "Nom A"}, {"B", "Nom B"}, {"C", "Nom C"}}, NotesApres({"A", "B", "C"}, "ANG", "1", {}));
    bool effectuee = true;
    TCorrigeProportionForm form;
    form.CorrectionProportionEffectuee = &effectuee;
    ASSERT_TRUE(form.Remplir(0, partage));
    effectuee = false;
    ASSERT_EQ(form.NombreEleves(), 2);
    EXPECT_EQ(form.StringGridDonnee->item(0, 0)->text(), "B");
    EXPECT_EQ(form.StringGridDonnee->item(0, 1)->text(), "Nom B");
    EXPECT_EQ(form.StringGridDonnee->item(0, 3)->text(), "Disp");
    EXPECT_FALSE(form.EstCelluleModifiable(0, 3));
    EXPECT_TRUE(form.EstCelluleModifiable(0, 2));
    EXPECT_EQ(form.StringGridDonnee->item(1, 4)->text(), "Disp");

    // Typing rules, with keys: 120 refused, the cell showing its weight again.
    QTableWidget* g = form.StringGridDonnee;
    g->setCurrentCell(0, 2);
    g->editItem(g->item(0, 2));
    const QList<QLineEdit*> editeurs = g->viewport()->findChildren<QLineEdit*>();
    ASSERT_EQ(editeurs.size(), 1);
    QTest::keyClicks(editeurs.first(), "120");
    EXPECT_EQ(form.StringGridDonnee->item(0, 2)->text(), "50,00");
    EXPECT_EQ(editeurs.first()->text(), "50,00");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"« 120 » est refusé. La proportion doit être inférieure ou égale à 100%"});
    QTest::keyClick(editeurs.first(), Qt::Key_Escape);
    EXPECT_EQ(form.StringGridDonnee->item(0, 2)->text(), "50,00");

    const struct {
        QString b2, b4, c2, c3;
        bool accepte;
    } cas[] = {{"60", "30", "40", "60", false}, {"60", "40", "40", "50", false}, {"0,01", "99,99", "0", "0", true},
               {"60", "40", "33,33", "66,67", true}};
    for (const auto& c : cas) {
        DialogTest::Reset();
        effectuee = false;
        partage.Poids.clear();
        form.StringGridDonnee->item(0, 2)->setText(c.b2);
        form.StringGridDonnee->item(0, 4)->setText(c.b4);
        form.StringGridDonnee->item(1, 2)->setText(c.c2);
        form.StringGridDonnee->item(1, 3)->setText(c.c3);
        form.ButtonEnregistrerClick();
        EXPECT_EQ(effectuee, c.accepte) << c.b2.toStdString() << " " << c.c2.toStdString();
        EXPECT_EQ(DialogTest::Texts().isEmpty(), c.accepte);
        EXPECT_EQ(partage.Poids.isEmpty(), !c.accepte);
    }
    // The grid wrote nothing: the answer goes with the save, under its locks.
    EXPECT_EQ(Poids("B", ang), "9/50 -1/0 12/30");
    EXPECT_EQ(partage.Poids.value("B"), (QMap<int, double>{{ang[0].toInt(), 60}, {ang[2].toInt(), 40}}));
    TQDataModule->StartTransaction();
    EXPECT_TRUE(AppliquerPartage("6B", "ANG", "1", {"A", "B", "C"}, Liste(devoirsAng), &partage));
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Poids("B", ang), "9/60 -1/0 12/40");
    EXPECT_EQ(Poids("C", ang), "7/33.33 8/66.67 -1/0");
    EXPECT_EQ(Poids("A", ang), "7/20 8/30 9/50");

    // Closing unsaved asks; No keeps the grid open.
    effectuee = false;
    bool ferme = false;
    QObject::connect(&form, &QDialog::finished, [&] { ferme = true; });
    DialogTest::Reset();
    DialogTest::Answer(mrNo);
    form.reject();
    EXPECT_FALSE(ferme);
    DialogTest::Answer(mrYes);
    form.reject();
    EXPECT_TRUE(ferme);
    EXPECT_EQ(DialogTest::Texts().size(), 2);
    // "Non", which keeps the grid and its weights, is the button Enter presses.
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts()[0]), mrNo);
}

TEST_F(WeightCorrection, AllDispensedOrAlreadyRightAsksNothing)
{
    Mark("A", ang[0], -1); Mark("A", ang[1], -1); Mark("A", ang[2], -1);
    Mark("B", ang[0], 7); Mark("B", ang[1], 8); Mark("B", ang[2], 9);
    TPartageProportions partage = PrevoirPartage("6B", "ANG", "1", {{"A", "Nom A"}, {"B", "Nom B"}}, NotesApres({"A", "B"}, "ANG", "1", {}));
    EXPECT_TRUE(partage.Vide());
    TCorrigeProportionForm form;
    EXPECT_FALSE(form.Remplir(0, partage));
    EXPECT_EQ(Poids("A", ang), "-1/0 -1/0 -1/0");
    EXPECT_EQ(Poids("B", ang), "7/20 8/30 9/50");
}

TEST_F(WeightCorrection, AdjustmentAcceptsTwoPositiveWeightsOfHundredAndUpdatesOnlyExistingMarks)
{
    const struct {
        double w1, w2;
        bool valide;
    } cas[] = {{60, 40, true}, {60, 40.5, false}, {0, 100, false}, {100, 0, false}, {33.33, 66.67, true}, {0.01, 99.99, true},
               {50, 49.99, false}};
    for (const auto& c : cas) EXPECT_EQ(ProportionsAjustementValides(c.w1, c.w2), c.valide) << c.w1 << " + " << c.w2;

    Mark("A", fran[0], 12); Mark("A", fran[1], 14);
    Mark("B", fran[0], -1); Mark("B", fran[1], 10);
    Mark("C", fran[0], 11);  // no mark for the second assignment
    TFormAjustementProportions dialog;
    dialog.Preparer(&devoirsFran[0], &devoirsFran[1], 0);
    EXPECT_EQ(dialog.LabelDevoir1->text(), "Devoir 1");
    EXPECT_TRUE(dialog.ButtonEnregistrer->isEnabled());  // 40 + 60
    dialog.JvValidateEditDevoir2->setText("40,5");
    EXPECT_FALSE(dialog.ButtonEnregistrer->isEnabled());
    dialog.JvValidateEditDevoir1->setText("0");
    dialog.JvValidateEditDevoir2->setText("100");
    EXPECT_FALSE(dialog.ButtonEnregistrer->isEnabled());

    // Closed unsaved: nothing changes.
    bool ferme = false;
    QObject::connect(&dialog, &QDialog::finished, [&] { ferme = true; });
    DialogTest::Answer(mrNo);
    dialog.reject();
    EXPECT_FALSE(ferme);
    DialogTest::Answer(mrYes);
    dialog.reject();
    EXPECT_TRUE(ferme);
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts()[0]), mrNo);
    EXPECT_FALSE(dialog.Executed);
    EXPECT_EQ(Poids("A", fran), "12/40 14/60");

    // Saved, the dialog gives the two weights and writes nothing: its opener's save writes them.
    dialog.Preparer(&devoirsFran[0], &devoirsFran[1], 0);
    dialog.JvValidateEditDevoir1->setText("25");
    dialog.JvValidateEditDevoir2->setText("75");
    ASSERT_TRUE(dialog.ButtonEnregistrer->isEnabled());
    dialog.ButtonEnregistrerClick();
    EXPECT_TRUE(dialog.Executed);
    EXPECT_EQ(dialog.W1, 25);
    EXPECT_EQ(dialog.W2, 75);
    EXPECT_EQ(Poids("A", fran), "12/40 14/60");
    TQDataModule->StartTransaction();
    AjusterProportions(devoirsFran[0], devoirsFran[1], dialog.W1, dialog.W2, 0);
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Poids("A", fran), "12/25 14/75");
    EXPECT_EQ(Poids("B", fran), "-1/0 10/100");
    EXPECT_EQ(Poids("C", fran), "11/40 -");  // re-weighted only through a mark of the other assignment
    EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(fran[1])), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(proportion ORDER BY id) FROM proportion_devoirs WHERE id IN (%1, %2)")
                         .arg(fran[0], fran[1]))
                  .toString(),
              "25,75");
}

namespace {

// How a refused value is entered in a cell or a field.
enum class TEntree {
    Frappe,       // typed key by key over the selected text
    Colle,        // pasted (Ctrl+V) over it
    VideEntree,   // emptied, then Enter
    VideQuittee,  // emptied, then another cell chosen
};

struct TCasPoids {
    const char* nom;
    TEntree entree;
    QString texte;
    QString message;  // empty: none
};

// The editor open on a cell of the grid, if any (one at most).
void Taper(QTableWidget* g, int row, int col, const QString& texte)
{
    QLineEdit* e = OuvrirEditeur(g, row, col);
    ASSERT_TRUE(e);
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
}

void Entrer(QWidget* w, const TCasPoids& c)
{
    switch (c.entree) {
    case TEntree::Frappe: QTest::keyClicks(w, c.texte); break;
    case TEntree::Colle:
        QGuiApplication::clipboard()->setText(c.texte);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        break;
    default: QTest::keyClick(w, Qt::Key_Backspace); break;
    }
    if (c.entree == TEntree::VideEntree) QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

// A weight the correction grid refuses, typed with real keys over a weight the user typed before
// (60 over the 50 loaded): the form's message, then the cell shows again 60, its editor open on it
// for a new try; Escape leaves it so, and the save's answer holds only the weights typed.
TEST_F(WeightCorrection, ARefusedWeightInTheGridShowsAgainWhatTheCellHeld)
{
    const QString seps = SeparateursDecimaux();
    const QString reel = "Erreur: Vous devez entrer un réel. \n\rLe séparateur décimal est: " + seps;
    const TCasPoids cas[] = {
        {"above 100", TEntree::Frappe, "120", "« 120 » est refusé. La proportion doit être inférieure ou égale à 100%"},
        {"letters pasted", TEntree::Colle, "abc", "« abc » est refusé. " + reel},
        {"a third decimal", TEntree::Frappe, "12,345", "« 12,345 » est refusé. Une proportion s'écrit avec deux décimales au plus."},
        {"Enter on an emptied cell", TEntree::VideEntree, "", "Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: " + seps},
        {"an emptied cell left", TEntree::VideQuittee, "", ""},
        {"a negative number typed", TEntree::Frappe, "-5", "« -5 » est refusé : une proportion ne peut pas être négative (entre 0 et 100)."},
        {"a letter typed", TEntree::Frappe, "x", "« x » est refusé. " + reel},
    };
    DispenserBEtCEnAng();
    for (const TCasPoids& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        TPartageProportions partage = PartageDeBEtC();
        bool effectuee = false;
        TCorrigeProportionForm form;
        form.CorrectionProportionEffectuee = &effectuee;
        ASSERT_TRUE(form.Remplir(0, partage));
        QTableWidget* g = form.StringGridDonnee;
        MontrerActive(&form);
        ASSERT_EQ(g->item(0, 2)->text(), "50,00");
        Taper(g, 0, 2, "60");
        ASSERT_EQ(g->item(0, 2)->text(), "60,00");

        QPointer<QLineEdit> e = OuvrirEditeur(g, 0, 2);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->selectedText(), "60,00");
        Entrer(e, c);
        if (c.entree == TEntree::VideQuittee) g->setCurrentCell(1, 2);
        EXPECT_EQ(DialogTest::Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(g->item(0, 2)->text(), "60,00");
        if (c.entree != TEntree::VideQuittee) {
            ASSERT_TRUE(e) << "the cell's editor was deleted";
            EXPECT_EQ(EditeurOuvert(g), e.data());
            EXPECT_EQ(e->text(), "60,00");
            EXPECT_EQ(e->selectedText(), "60,00");
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_EQ(EditeurOuvert(g), nullptr);
            EXPECT_EQ(g->item(0, 2)->text(), "60,00");
            EXPECT_TRUE(form.isVisible());
        }
        // The other weights typed, and the grid saved: the answer holds what was typed.
        Taper(g, 0, 4, "40");
        Taper(g, 1, 2, "70");
        DialogTest::Reset();
        QTest::mouseClick(form.ButtonEnregistrer, Qt::LeftButton);
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();
        EXPECT_TRUE(effectuee);
        EXPECT_EQ(partage.Poids.value("B"), (QMap<int, double>{{ang[0].toInt(), 60}, {ang[2].toInt(), 40}}));
        EXPECT_EQ(partage.Poids.value("C"), (QMap<int, double>{{ang[0].toInt(), 70}, {ang[1].toInt(), 30}}));
        form.hide();
    }
}

// A weight the adjustment dialog refuses, typed with real keys over a weight the user typed before
// (30 over the 60 shown): told, naming the assignment, the field showing again 30; Enter on it goes
// no further; the save gives only the weights typed.
TEST_F(WeightCorrection, ARefusedWeightInTheAdjustmentShowsAgainWhatTheFieldHeld)
{
    const TCasPoids cas[] = {
        {"above 100", TEntree::Frappe, "150", "Devoir 2 : « 150 » est refusé : la valeur doit être comprise entre 0 et 100."},
        {"a negative number", TEntree::Frappe, "-", "Devoir 2 : « - » est refusé : la valeur ne peut pas être négative (entre 0 et 100)."},
        {"a third decimal", TEntree::Frappe, "12,345", "Devoir 2 : « 12,345 » est refusé : la valeur s'écrit avec 2 décimale(s) au plus."},
        {"letters pasted", TEntree::Colle, "abc", "Devoir 2 : « abc » n'est pas un nombre : tapez un nombre entre 0 et 100."},
        {"Enter on an emptied field", TEntree::VideEntree, "", "Devoir 2 : tapez un nombre entre 0 et 100."},
        {"a letter typed", TEntree::Frappe, "a", "Devoir 2 : « a » n'est pas un nombre : tapez un nombre entre 0 et 100."},
    };
    for (const TCasPoids& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        TFormAjustementProportions dialog;
        dialog.Preparer(&devoirsFran[0], &devoirsFran[1], 0);
        MontrerActive(&dialog);
        // 30 typed over the 60 shown, then the value refused.
        QLineEdit* champ = dialog.JvValidateEditDevoir2;
        champ->setFocus();
        champ->selectAll();
        QTest::keyClicks(champ, "30");
        champ->selectAll();
        Entrer(champ, c);
        EXPECT_EQ(DialogTest::Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(champ->text(), "30");
        EXPECT_FALSE(dialog.Executed) << "Enter on a refused weight saved the dialog";
        EXPECT_TRUE(dialog.isVisible());
        // 70 and 30 saved: the dialog gives them.
        dialog.JvValidateEditDevoir1->selectAll();
        QTest::keyClicks(dialog.JvValidateEditDevoir1, "70");
        ASSERT_TRUE(dialog.ButtonEnregistrer->isEnabled());
        QTest::mouseClick(dialog.ButtonEnregistrer, Qt::LeftButton);
        EXPECT_TRUE(dialog.Executed);
        EXPECT_EQ(dialog.W1, 70);
        EXPECT_EQ(dialog.W2, 30);
    }
}

// A weight refused in the correction grid, shown as the real box on the offscreen platform and
// closed as a user closes it: the editor goes on, the cell shows its weight again, and a new try
// is taken.
TEST_F(WeightCorrection, TheGridsRefusalShowsTheRealBoxThenTakesANewTry)
{
    Mark("B", ang[0], 9, 50); Mark("B", ang[1], -1); Mark("B", ang[2], 12, 30);
    TPartageProportions partage = PrevoirPartage("6B", "ANG", "1", {{"B", "Nom B"}}, NotesApres({"B"}, "ANG", "1", {}));
    TCorrigeProportionForm form;
    ASSERT_TRUE(form.Remplir(0, partage));
    MontrerActive(&form);
    QTableWidget* g = form.StringGridDonnee;
    QPointer<QLineEdit> e = OuvrirEditeur(g, 0, 2);
    ASSERT_TRUE(e);
    TBoitesLues boites;
    QTest::keyClicks(e, "120");
    boites.Finir();
    EXPECT_EQ(boites.Textes, QStringList{"« 120 » est refusé. La proportion doit être inférieure ou égale à 100%"});
    ASSERT_TRUE(e) << "the cell's editor was deleted under the box";
    EXPECT_EQ(EditeurOuvert(g), e.data());
    EXPECT_EQ(e->selectedText(), "50,00");
    QTest::keyClicks(e, "70");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(g->item(0, 2)->text(), "70,00");
    form.hide();
}

// The weights of each student of a saved grid who then holds every mark are repaired, whoever
// comes first in the grid: a first student still missing a mark (enrolled since the first
// assignment) neither stops the repair of the others nor is repaired himself.
TEST_F(WeightCorrection, AGridsSaveRepairsEveryCompleteStudentWhateverTheFirstOneHolds)
{
    // FRAN, two assignments: B and C were marked in the first, A (first in the grid) was not.
    Mark("B", fran[0], 12, 40);
    Mark("C", fran[0], 14, 40);
    TSaisieNotesDevoir s;
    s.IdDevoir = fran[1].toInt();
    s.Poids = 60;
    s.Sequence = "1";
    s.Classe = "6B";
    s.Matiere = "FRAN";
    s.Notes = {{"A", "Nom A", 11}, {"B", "Nom B", -1}, {"C", "Nom C", 16}};
    TQDataModule->StartTransaction();
    EnregistrerNotesDevoir(s, [&] { CorrigerProportionsSaisie(s, 2, Liste(devoirsFran), {}); });
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Poids("B", fran), "12/100 -1/0");  // dispensed from the second: the first counts alone
    EXPECT_EQ(Poids("C", fran), "14/40 16/60");
    EXPECT_EQ(Poids("A", fran), "- 11/60");      // his first mark is still to come
    EXPECT_DOUBLE_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = 'B' AND matiere = 'FRAN'").toDouble(), 12);

    // ANG, three assignments: B, dispensed from one of his three, is asked about, A is not.
    Mark("B", ang[0], 9, 20);
    Mark("B", ang[1], 10, 30);
    Mark("C", ang[0], 7, 20);
    Mark("C", ang[1], 8, 30);
    s.IdDevoir = ang[2].toInt();
    s.Poids = 50;
    s.Matiere = "ANG";
    s.Notes = {{"A", "Nom A", 11}, {"B", "Nom B", -1}, {"C", "Nom C", 12}};
    const TPartageProportions partage = PrevoirPartageSaisie(s, 3);
    ASSERT_EQ(partage.Eleves.size(), 1);
    EXPECT_EQ(partage.Eleves.first().Matricule, "B");
}

// The save of a grid reads the marks of its students once for the repair of their weights, under
// its locks and after its writes: the rows its correction reads are each mark the grid's students
// hold in the subject and sequence, once (with a question of three assignments, the assignments
// checked against it besides), and the weights come out as the correction gives them.
TEST_F(WeightCorrection, AGridsSaveReadsTheMarksOfItsStudentsOnceForTheirWeights)
{
    // FRAN: A's weights add up to 90, B and C are dispensed from one of the two; ANG: A's weights
    // add up to 105, B dispensed from the third is asked about, C holds his first mark only.
    Mark("A", fran[0], 12, 30);
    Mark("B", fran[0], 14, 40);
    Mark("C", fran[0], -1);
    Mark("A", ang[0], 7, 25);
    Mark("A", ang[1], 8, 30);
    Mark("B", ang[0], 9, 20);
    Mark("B", ang[1], 10, 30);
    const struct {
        const char* nom;
        QString matiere;
        QString devoir;
        double poids;
        const std::vector<TCDevoir>* devoirs;
        QStringList devoirsPoids;  // the weights as Poids reads them after the save: A, B, C
        qint64 lignes;             // the rows the correction reads
    } cas[] = {
        {"two assignments", "FRAN", fran[1], 60, &devoirsFran, {"12/40 11/60", "14/100 -1/0", "-1/0 16/100"}, 6},
        {"three assignments, B asked about", "ANG", ang[2], 50, &devoirsAng, {"7/20 8/30 11/50", "9/40 10/60 -1/0", "- - 12/50"}, 7 + 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TSaisieNotesDevoir s;
        s.IdDevoir = c.devoir.toInt();
        s.Poids = c.poids;
        s.Sequence = "1";
        s.Classe = "6B";
        s.Matiere = c.matiere;
        s.Notes = {{"A", "Nom A", 11}, {"B", "Nom B", -1}, {"C", "Nom C", c.matiere == "FRAN" ? 16.0 : 12.0}};
        const int nombre = int(c.devoirs->size());
        TPartageProportions partage = PrevoirPartageSaisie(s, nombre);
        if (nombre == 3) {
            ASSERT_EQ(partage.Eleves.size(), 1);
            ASSERT_EQ(partage.Eleves.first().Matricule, "B");
            partage.Poids.insert("B", {{ang[0].toInt(), 40}, {ang[1].toInt(), 60}});
        } else {
            EXPECT_TRUE(partage.Vide());
        }
        qint64 lignes = -1;
        TQDataModule->StartTransaction();
        EnregistrerNotesDevoir(s, [&] {
            const qint64 avant = RowsReceived();
            CorrigerProportionsSaisie(s, nombre, Liste(*c.devoirs), partage);
            lignes = RowsReceived() - avant;
        });
        TQDataModule->CommitTransaction();
        const QStringList ids = c.matiere == "FRAN" ? fran : ang;
        EXPECT_EQ(Poids("A", ids), c.devoirsPoids[0]);
        EXPECT_EQ(Poids("B", ids), c.devoirsPoids[1]);
        EXPECT_EQ(Poids("C", ids), c.devoirsPoids[2]);
        EXPECT_EQ(lignes, c.lignes) << "the rows the weight correction read";
    }
}
