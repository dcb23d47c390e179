// A value a marks grid refuses, typed with real keys in each of the three grids where marks are
// typed: the entry grid opened from the picker (its first marks saved, so that it shows them as
// stored), the consultation's grid of the stored marks ("Modifier") and one student's marks. Over
// a stored mark (12,50), a dispensation (-01,00) and a cell the user emptied, each refused value
// ("21", "-3", letters typed or pasted, three decimals) gives its message in an error box, after
// the text refused; the cell shows again what it showed before the value, its editor still open
// for a new try; Escape closes the editor, the cell showing what it showed when the editor opened,
// and a save writes only what the user typed (the count it gives says so).

#include "MarksEntryFixture.h"
#include "GrilleAuClavier.h"

#include "Dialogs.h"
#include "EleveSequenceU.h"
#include "SaisieNombre.h"
#include "UniteCMatiere.h"
#include "consultnotesU.h"
#include "saisienotepartU.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString MessageVingt = QStringLiteral("La note doit être inférieure ou égale à 20.");
const QString MessageNegative = QStringLiteral("Une note ne peut pas être négative : tapez -1 pour dispenser l'élève.");
const QString MessageDecimales = QStringLiteral("Une note s'écrit avec deux décimales au plus.");

// What the cell shows when the refused value is typed: a stored mark, a dispensation, or nothing
// (the user emptied the cell showing the stored mark).
enum class TDepart { Note, Dispense, Videe };

struct TRefus {
    QString touches;
    bool coller = false;  // pasted (Ctrl+V) instead of typed key by key
};
// A letter typed is refused as the text it gives the cell, as letters pasted are; a minus sign
// starts a negative mark in an emptied cell too.
const TRefus Refus[] = {{"21"}, {"-3"}, {"a"}, {"abc", true}, {"12,555"}};

// The message of a refusal in the grids with a cell editor: the text refused, then why.
QString MessageEditeur(const TRefus& r)
{
    const QString refuse = QStringLiteral("« %1 » est refusé. ").arg(r.touches);
    if (r.touches == "21") return refuse + MessageVingt;
    if (r.touches == "-3") return refuse + MessageNegative;
    if (r.touches == "12,555") return refuse + MessageDecimales;
    return refuse + QStringLiteral("Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: ") + SeparateursDecimaux();
}

std::string Nom(TDepart d, const TRefus& r)
{
    const char* depart = d == TDepart::Note ? "over 12,50" : d == TDepart::Dispense ? "over -01,00" : "in an emptied cell";
    return (r.coller ? "pasted " : "typed ") + r.touches.toStdString() + " " + depart;
}

// The editor open on a cell of the grid, if any (one at most).
// The editor of a mark cell, opened as the user opens it: the cell made current (or a double
// click when it already was).
QLineEdit* Editeur(TFormSaisieNotes& f, int row)
{
    return OuvrirEditeur(f.SG1, row, 2);
}

void Taper(TFormSaisieNotes& f, int row, const QString& texte)
{
    QLineEdit* e = Editeur(f, row);
    ASSERT_TRUE(e);
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
}

void Entrer(QWidget* w, const TRefus& r)
{
    if (r.coller) {
        QGuiApplication::clipboard()->setText(r.touches);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(w, r.touches);
    }
}

} // namespace

class RefusedMarks : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        DonnerTousLesDroits();  // the grids' save buttons follow the rights
    }

    // A, B, C and N marked in MATH as the editor grids show them: A 12,50, B dispensed, C 10, N 8.
    void MarquerMath()
    {
        Exec("DELETE FROM note");
        Exec("DELETE FROM modifications_notes");
        Mark("A", math, 12.5);
        Mark("B", math, -1);
        Mark("C", math, 10);
        Mark("N", math, 8);
    }

    // In a grid with a cell editor showing A 12,50, B -01,00, C 10,00 and N 08,00: the refused
    // value over A's mark, B's dispensation or A's emptied cell; Escape; then N's mark typed and the
    // grid saved.
    void RefuserDansLaGrille(TFormSaisieNotes& f, TDepart depart, const TRefus& refus)
    {
        ASSERT_EQ(Colonne(&f, 2), (QStringList{"12,50", "-01,00", "10,00", "08,00"}));
        DialogTest::Reset();
        const int row = depart == TDepart::Dispense ? 1 : 0;
        const QString avant = depart == TDepart::Note ? "12,50" : depart == TDepart::Dispense ? "-01,00" : "";
        QPointer<QLineEdit> e = Editeur(f, row);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->selectedText(), f.SG1->item(row, 2)->text());
        if (depart == TDepart::Videe) {
            QTest::keyClick(e, Qt::Key_Backspace);
            ASSERT_EQ(f.SG1->item(row, 2)->text(), "");
        }
        Entrer(e, refus);
        ASSERT_TRUE(e) << "the cell's editor was deleted";
        EXPECT_EQ(DialogTest::Texts(), QStringList{MessageEditeur(refus)});
        // The cell shows again what it showed, its editor open on it with that text selected.
        EXPECT_EQ(f.SG1->item(row, 2)->text(), avant);
        EXPECT_EQ(EditeurOuvert(f.SG1), e.data());
        EXPECT_EQ(f.SG1->currentRow(), row);
        EXPECT_EQ(f.SG1->currentColumn(), 2);
        EXPECT_EQ(e->text(), avant);
        EXPECT_EQ(e->selectedText(), avant);

        // Escape: the cell shows what it showed when the editor opened (the emptied cell its mark).
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(EditeurOuvert(f.SG1), nullptr);
        EXPECT_EQ(f.SG1->item(row, 2)->text(), depart == TDepart::Dispense ? "-01,00" : "12,50");
        EXPECT_TRUE(f.isVisible());

        // An emptied cell left shows its stored mark again.
        Taper(f, 3, "15");
        EXPECT_EQ(Colonne(&f, 2), (QStringList{"12,50", "-01,00", "10,00", "15,00"}));
        DialogTest::Reset();
        QTest::mouseClick(f.BitBtnEnregistrer, Qt::LeftButton);
        EXPECT_EQ(DialogTest::Texts(), QStringList{"1 note enregistrée (classe 6B, Libellé MATH, séquence 1, devoir « Devoir 1 »)."});
        EXPECT_EQ(Notes(math), (QStringList{"A 12.5 100", "B -1 0", "C 10 100", "N 15 100"}));
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(ancienne_note, '>', nouvelle_note)) FROM modifications_notes").toString(), "8>15");
    }

    static QString Cellule(const TSaisieNotePart& g, int row) { return g.StringGridDonnee->item(row, 1)->text(); }
    // Rows of one student's grid: by subject label.
    static constexpr int ANG = 0, FRAN = 1, MATH = 2;
};

TEST_F(RefusedMarks, TheEntryGridShowsAgainWhatTheCellShowedAndSavesOnlyWhatWasTyped)
{
    for (const TDepart depart : {TDepart::Note, TDepart::Dispense, TDepart::Videe})
        for (const TRefus& refus : Refus) {
            SCOPED_TRACE(Nom(depart, refus));
            Exec("DELETE FROM note");
            Exec("DELETE FROM modifications_notes");
            DialogTest::Reset();
            TFormSelectSCM picker;
            Choisir(picker, "6B", "MATH");
            std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
            ASSERT_TRUE(f);
            MontrerActive(f.get());
            // The first marks, typed and saved: the grid goes on with the stored marks.
            const char* premieres[] = {"12,5", "-1", "10", "8"};
            for (int r = 0; r < 4; ++r) Taper(*f, r, premieres[r]);
            QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
            ASSERT_EQ(DialogTest::Texts(), QStringList{"4 notes enregistrées (classe 6B, Libellé MATH, séquence 1, devoir « Devoir 1 »)."});
            ASSERT_EQ(f->Appel, 2);
            RefuserDansLaGrille(*f, depart, refus);
            f->hide();
        }
}

TEST_F(RefusedMarks, TheConsultationsGridOfStoredMarksShowsAgainWhatTheCellShowedAndSavesOnlyWhatWasTyped)
{
    for (const TDepart depart : {TDepart::Note, TDepart::Dispense, TDepart::Videe})
        for (const TRefus& refus : Refus) {
            SCOPED_TRACE(Nom(depart, refus));
            MarquerMath();
            DialogTest::Reset();
            ModifierDansLaConsultation("MATH", [&](TFormSaisieNotes* f) { RefuserDansLaGrille(*f, depart, refus); });
        }
}

TEST_F(RefusedMarks, OneStudentsGridShowsAgainWhatTheCellShowedAndSavesOnlyWhatWasTyped)
{
    // A: MATH 12,50, FRAN dispensed; ANG without a mark (shown -01,00 as well).
    enum class TDepartEleve { Note, Dispense, SansNote, Videe };
    for (const TDepartEleve depart : {TDepartEleve::Note, TDepartEleve::Dispense, TDepartEleve::SansNote, TDepartEleve::Videe})
        for (const TRefus& refus : Refus) {
            const char* noms[] = {"over 12,50", "over a dispensation", "over -01,00 (no mark)", "in an emptied cell"};
            SCOPED_TRACE((refus.coller ? "pasted " : "typed ") + refus.touches.toStdString() + " " + noms[int(depart)]);
            Exec("DELETE FROM note");
            Exec("DELETE FROM modifications_notes");
            Mark("A", math, 12.5);
            Mark("A", fran[0], -1);
            DialogTest::Reset();
            TEleveSequence p;
            std::unique_ptr<TSaisieNotePart> g = GrilleDeA(p);
            ASSERT_TRUE(g);
            ASSERT_EQ(Cellule(*g, ANG), "-01,00");
            ASSERT_EQ(Cellule(*g, FRAN), "-01,00");
            ASSERT_EQ(Cellule(*g, MATH), "12,50");
            MontrerActive(g.get());
            const int row = depart == TDepartEleve::Dispense ? FRAN : depart == TDepartEleve::SansNote ? ANG : MATH;
            const QString ouverture = Cellule(*g, row);
            const QString avant = depart == TDepartEleve::Videe ? "" : ouverture;
            QTableWidget* grille = g->StringGridDonnee;
            QPointer<QLineEdit> e = OuvrirEditeur(grille, row, 1);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->selectedText(), ouverture);
            if (depart == TDepartEleve::Videe) {
                QTest::keyClick(e, Qt::Key_Backspace);
                ASSERT_EQ(Cellule(*g, row), "");
            }
            Entrer(e, refus);
            ASSERT_TRUE(e) << "the cell's editor was deleted";
            // The same boxes as in the entry grid: errors.
            EXPECT_EQ(DialogTest::Texts(), QStringList{MessageEditeur(refus)});
            for (const auto& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtError);
            // The cell shows again what it showed, its editor open on it with that text selected.
            EXPECT_EQ(Cellule(*g, row), avant);
            EXPECT_EQ(EditeurOuvert(grille), e.data());
            EXPECT_EQ(e->text(), avant);
            EXPECT_EQ(e->selectedText(), avant);
            EXPECT_EQ(grille->currentRow(), row);
            EXPECT_EQ(grille->currentColumn(), 1);

            // Escape closes the editor, the cell showing what it showed when the editor opened; the
            // grid stays, with nothing typed left.
            DialogTest::Reset();
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_EQ(EditeurOuvert(grille), nullptr);
            EXPECT_EQ(Cellule(*g, row), ouverture);
            EXPECT_TRUE(g->isVisible());
            EXPECT_FALSE(g->NotesNonEnregistrees());

            // Another subject's mark typed, and the grid saved: only that mark is written.
            const int autre = row == ANG ? MATH : ANG;
            QLineEdit* e2 = OuvrirEditeur(grille, autre, 1);
            ASSERT_TRUE(e2);
            QTest::keyClicks(e2, "14");
            DialogTest::Reset();
            QTest::mouseClick(g->BitBtnEnregistrer, Qt::LeftButton);
            // The one box of the save names the mark stored.
            EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("1 note(s) de l'élève A -- NomA PrenomA enregistrée(s) (classe 6B, "
                                                                      "séquence 1, évaluation « Devoir 1 ») :\r\nLibellé %1 : 14,00")
                                                           .arg(autre == MATH ? "MATH" : "ANG")});
            EXPECT_EQ(Notes(math), QStringList{autre == MATH ? "A 14 100" : "A 12.5 100"});
            EXPECT_EQ(Notes(fran[0]), QStringList{"A -1 0"});
            EXPECT_EQ(Notes(ang[0]), autre == ANG ? QStringList{"A 14 20"} : QStringList{});
            EXPECT_EQ(Count("modifications_notes"), autre == MATH ? 1 : 0);
            EXPECT_EQ(Cellule(*g, row), ouverture);
            g->hide();
        }
}

// The refusal shown as the real box over the consultation's grid of stored marks, closed as a
// user closes it: the editor goes on, the cell shows its mark again, and a new try is saved.
TEST_F(RefusedMarks, TheConsultationsGridShowsTheRealBoxThenTakesANewTry)
{
    MarquerMath();
    TConsultNotes c;
    Ouvrir(c, "MATH");
    QStringList vues, proprietaires;  // the boxes' texts, and the class of the window each opened over
    QString apres, editeurApres, selection, sauve;
    DialogTest::OnForm("TFormSaisieNotes", [&](QDialog* d) {
        auto* f = qobject_cast<TFormSaisieNotes*>(d);
        MontrerActive(f);
        QPointer<QLineEdit> e = Editeur(*f, 0);
        if (!e) return int(mrClose);
        TBoitesLues boites;
        QTest::keyClicks(e, "21");
        boites.Finir();
        vues = boites.Textes;
        proprietaires = boites.Fenetres;
        if (!e) return int(mrClose);
        apres = f->SG1->item(0, 2)->text();
        editeurApres = EditeurOuvert(f->SG1) == e.data() ? e->text() : QString("(no editor)");
        selection = e->selectedText();
        QTest::keyClicks(e, "13");
        QTest::keyClick(e, Qt::Key_Return);
        QTest::mouseClick(f->BitBtnEnregistrer, Qt::LeftButton);
        sauve = DialogTest::Texts().join('|');
        f->hide();
        return int(mrClose);
    });
    c.BitBtnModifierClick();
    EXPECT_EQ(vues, QStringList{"« 21 » est refusé. " + MessageVingt});
    EXPECT_EQ(proprietaires, QStringList{"TFormSaisieNotes"});
    EXPECT_EQ(apres, "12,50");
    EXPECT_EQ(editeurApres, "12,50");
    EXPECT_EQ(selection, "12,50");
    EXPECT_EQ(sauve, "1 note enregistrée (classe 6B, Libellé MATH, séquence 1, devoir « Devoir 1 »).");
    EXPECT_EQ(Notes(math), (QStringList{"A 13 100", "B -1 0", "C 10 100", "N 8 100"}));
}
