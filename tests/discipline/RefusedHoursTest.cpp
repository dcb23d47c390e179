// A value the hours grids refuse, typed with real keys in the absences grid of a class and in the
// late-arrival and detention grid, each opened on the hours stored: above the most hours a cell
// takes, a pasted text that is no number, a pasted negative or decimal number, Enter on an emptied
// cell. Each is told, and the cell shows again what it showed, its editor open on it for a new try;
// Escape leaves it so, and the save writes only what the user typed. A cell emptied then left shows
// its hours again, without a word; a letter or a separator typed is told as the text it would give,
// and a minus sign typed over the hours is told with the digit after it, as in the grids of the
// marks. One refusal goes through the real box; keys the cells cannot take ("12,5", "1e9", a
// blank) typed key by key as a user types them each bring it, and Enter on a cell whose editor is
// closed goes down, never to the save. The cells' editors opened with real double clicks and keys,
// and abandoned with Escape (OuvertureCellules.h). Then the numeric fields of the other discipline
// forms.

#include "DisciplineFixture.h"
#include "GrilleAuClavier.h"
#include "OuvertureCellules.h"

#include "ChampsRefuses.h"
#include "DonneesAbsences.h"
#include "DonneesDerogations.h"
#include "DonneesSanctions.h"
#include "EnregCDU.h"
#include "EnregDerogation.h"
#include "GrilleHeures.h"
#include "absenceelvpart.h"
#include "enregabselU.h"
#include "enregsanc1U.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// How the refused value is entered.
enum class TEntree {
    Frappe,       // typed key by key over the selected hours
    Colle,        // pasted (Ctrl+V) over them
    VideEntree,   // the cell emptied, then Enter
    VideQuittee,  // the cell emptied, then another cell chosen
};

struct TCasHeures {
    const char* nom;
    TEntree entree;
    QString texte;
    QString message;  // %1: the column's title; empty: none (a beep, or nothing)
};

const TCasHeures Cas[] = {
    {"above the most hours", TEntree::Frappe, "12345", "%1 : « 12345 » est refusé : la valeur doit être comprise entre 0 et 9999."},
    {"letters pasted", TEntree::Colle, "abc", "%1 : « abc » n'est pas un nombre : tapez un nombre entre 0 et 9999."},
    {"a negative number pasted", TEntree::Colle, "-2",
     "%1 : « -2 » est refusé : la valeur ne peut pas être négative (entre 0 et 9999)."},
    {"a decimal number pasted", TEntree::Colle, "2,5",
     "%1 : « 2,5 » est refusé : la valeur est un nombre entier, sans décimale (entre 0 et 9999)."},
    {"Enter on an emptied cell", TEntree::VideEntree, "", "%1 : tapez un nombre entre 0 et 9999."},
    {"an emptied cell left", TEntree::VideQuittee, "", ""},
    {"a negative number typed", TEntree::Frappe, "-3", "%1 : « -3 » est refusé : la valeur ne peut pas être négative (entre 0 et 9999)."},
    {"a letter typed", TEntree::Frappe, "a", "%1 : « a » n'est pas un nombre : tapez un nombre entre 0 et 9999."},
    {"a separator typed", TEntree::Frappe, "12,",
     "%1 : « 12, » est refusé : la valeur est un nombre entier, sans décimale (entre 0 et 9999)."},
};

// The editor of an hours cell, opened as the user opens it: the cell chosen (or a double click).
QLineEdit* Editeur(TGrilleHeures& g, int row, int col)
{
    g.SelectionnerCellule(row, col);
    return OuvrirEditeur(g.Grille(), row, col);
}

} // namespace

class RefusedHours : public DisciplineTest {
protected:
    // In a grid showing its stored hours: the refused value of c in the cell (row, col) that shows
    // avant; Escape; then autre typed into the cell (row2, col2) and the grid saved by its button.
    void Refuser(QDialog& f, TGrilleHeures& g, QPushButton* enregistrer, int row, int col, const QString& avant, const TCasHeures& c,
                 int row2, int col2, const QString& autre)
    {
        ASSERT_EQ(g.Grille()->item(row, col)->text(), avant);
        DialogTest::Reset();
        QPointer<QLineEdit> e = Editeur(g, row, col);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->selectedText(), avant);
        switch (c.entree) {
        case TEntree::Frappe: QTest::keyClicks(e, c.texte); break;
        case TEntree::Colle:
            QGuiApplication::clipboard()->setText(c.texte);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            break;
        case TEntree::VideEntree:
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_Return);
            break;
        case TEntree::VideQuittee:
            QTest::keyClick(e, Qt::Key_Backspace);
            g.SelectionnerCellule(row2, col2);
            break;
        }
        const QString titre = g.Grille()->horizontalHeaderItem(col)->text();
        EXPECT_EQ(DialogTest::Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message.arg(titre)});
        // The cell shows again what it showed; its editor, unless it was left, open on it, selected.
        EXPECT_EQ(g.Grille()->item(row, col)->text(), avant);
        if (c.entree != TEntree::VideQuittee) {
            ASSERT_TRUE(e) << "the cell's editor was deleted";
            EXPECT_EQ(EditeurOuvert(g.Grille()), e.data());
            EXPECT_EQ(e->text(), avant);
            EXPECT_EQ(e->selectedText(), avant);
            EXPECT_EQ(g.Grille()->currentRow(), row);
            EXPECT_EQ(g.Grille()->currentColumn(), col);
            QTest::keyClick(e, Qt::Key_Escape);
            EXPECT_EQ(EditeurOuvert(g.Grille()), nullptr);
            EXPECT_EQ(g.Grille()->item(row, col)->text(), avant);
            EXPECT_TRUE(f.isVisible()) << "Escape closes the editor, not the form";
        }
        // Another cell typed, and the grid saved.
        QLineEdit* e2 = Editeur(g, row2, col2);
        ASSERT_TRUE(e2);
        QTest::keyClicks(e2, autre);
        QTest::keyClick(e2, Qt::Key_Return);
        EXPECT_EQ(g.Grille()->item(row2, col2)->text(), autre);
        DialogTest::Reset();
        QTest::mouseClick(enregistrer, Qt::LeftButton);
    }

    // Each hours grid of a class, opened on the hours stored for E1 and E2 (its first two rows),
    // shown and active, given to Essayer: its cells, the key going down, its save, what is stored
    // for the two cells before and once "7" was typed over the first one and left (the refusals
    // left to the trial); then closed.
    void EssayerChaqueGrille(const std::function<void(TGrilleChiffree& G)>& Essayer)
    {
        const auto stockees = [this](const QString& requete) {
            QStringList l;
            for (const char* e : {"E1", "E2"}) l << Scalar(requete.arg(QLatin1String(e))).toString();
            return l;
        };
        const struct {
            const char* nom;
            std::function<void()> essai;
        } grilles[] = {
            {"the absences of a class",
             [&] {
                 Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1'), (2, 0, 'E2', '1')");
                 TAbscEleve f;
                 f.PreparerCorrections("Sixième", "Sixième A", "1", AbsencesClasse("6A", "1", TFiltreEnRegle::Tous));
                 ASSERT_EQ(f.Grille->Lignes().first().Matricule, "E1");
                 MontrerActive(&f);
                 const auto lire = [&] { return stockees("SELECT heures FROM absenceelv WHERE eleve = '%1' AND `sequence` = '1'"); };
                 const auto enregistrer = [&] {
                     QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
                     return lire();
                 };
                 TGrilleChiffree G{"absences", f.SG1, 2, 0, "7", Qt::Key_Down, enregistrer, {"3", "2"}, {"7", "2"}, {}, {}};
                 G.StockeesApres = [](const QString& t) { return QStringList{t, "2"}; };
                 G.Lire = lire;
                 Essayer(G);
                 f.hide();
             }},
            {"the late arrivals and detentions of a class",
             [&] {
                 Exec("INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ('Retard', 'E1', '1', 4), ('Retard', 'E2', '1', 1)");
                 TEnregSanc1 g;
                 g.Preparer(0, "6A", "1", RetardsConsignesClasse("6A", "1"));
                 ASSERT_EQ(g.Grille->Lignes().first().Matricule, "E1");
                 MontrerActive(&g);
                 const auto lire = [&] { return stockees("SELECT nbjours FROM sanction WHERE eleve = '%1' AND typ = 'Retard'"); };
                 const auto enregistrer = [&] {
                     QTest::mouseClick(g.BitBtnEnregistrer, Qt::LeftButton);
                     return lire();
                 };
                 TGrilleChiffree G{"late arrivals", g.SG1, 2, 0, "7", Qt::Key_Down, enregistrer, {"4", "1"}, {"7", "1"}, {}, {}};
                 G.StockeesApres = [](const QString& t) { return QStringList{t, "1"}; };
                 G.Lire = lire;
                 Essayer(G);
                 g.hide();
             }},
        };
        for (const auto& grille : grilles) {
            SCOPED_TRACE(grille.nom);
            DialogTest::Reset();
            grille.essai();
        }
    }
};

TEST_F(RefusedHours, TheAbsencesGridShowsAgainTheHoursAndSavesOnlyWhatWasTyped)
{
    for (const TCasHeures& c : Cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM absenceelv");
        Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1'), (2, 0, 'E2', '1')");
        TAbscEleve f;
        f.PreparerCorrections("Sixième", "Sixième A", "1", AbsencesClasse("6A", "1", TFiltreEnRegle::Tous));
        ASSERT_EQ(f.Grille->Lignes().first().Matricule, "E1");
        MontrerActive(&f);
        // E1's hours refused, E2's typed.
        Refuser(f, *f.Grille, f.BitBtn1, 0, 2, "3", c, 1, 2, "5");
        EXPECT_EQ(DialogTest::Texts(),
                  QStringList{"Absences de la classe Sixième A, séquence 1, enregistrées : 1 modification(s) pour 1 élève(s)."});
        QStringList stored = Dump(QStringLiteral("absenceelv"), QStringLiteral("eleve, heures, justifie"), QStringLiteral("`sequence` = '1'"));
        stored.sort();
        EXPECT_EQ(stored, (QStringList{"E1|3|1", "E2|5|0"}));
        f.hide();
    }
}

TEST_F(RefusedHours, TheLateArrivalAndDetentionGridShowsAgainTheHoursAndSavesOnlyWhatWasTyped)
{
    for (const TCasHeures& c : Cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM sanction");
        Exec("INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ('Consigne', 'E1', '1', 4), ('Retard', 'E2', '1', 1)");
        TEnregSanc1 g;
        g.Preparer(0, "6A", "1", RetardsConsignesClasse("6A", "1"));
        ASSERT_EQ(g.Grille->Lignes().first().Matricule, "E1");
        MontrerActive(&g);
        // E1's detention refused, E2's late arrivals typed.
        Refuser(g, *g.Grille, g.BitBtnEnregistrer, 0, 3, "4", c, 1, 2, "2");
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Retards et consignes de la classe 6A, séquence 1, enregistrés : 1 modification(s) "
                                                   "pour 1 élève(s)."});
        QStringList stored = Dump(QStringLiteral("sanction"), QStringLiteral("typ, eleve, nbjours"));
        stored.sort();
        EXPECT_EQ(stored, (QStringList{"Consigne|E1|4", "Retard|E2|2"}));
        g.hide();
    }
}

// The refusal shown as the real box over the absences grid, closed as a user closes it: the editor
// goes on, the cell shows its hours again, and a new try is saved.
TEST_F(RefusedHours, TheRealBoxClosesOverTheGridAndTheEditorTakesANewTry)
{
    Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1')");
    TAbscEleve f;
    f.PreparerCorrections("Sixième", "Sixième A", "1", AbsencesClasse("6A", "1", TFiltreEnRegle::Tous));
    MontrerActive(&f);
    QPointer<QLineEdit> e = Editeur(*f.Grille, 0, 2);
    ASSERT_TRUE(e);
    TBoitesLues boites;
    QTest::keyClicks(e, "12345");
    boites.Finir();
    EXPECT_EQ(boites.Textes, QStringList{"NB.Heure : « 12345 » est refusé : la valeur doit être comprise entre 0 et 9999."});
    ASSERT_TRUE(e) << "the cell's editor was deleted under the box";
    EXPECT_EQ(EditeurOuvert(f.SG1), e.data());
    EXPECT_EQ(e->selectedText(), "3");
    EXPECT_EQ(f.SG1->item(0, 2)->text(), "3");
    QTest::keyClicks(e, "4");
    QTest::keyClick(e, Qt::Key_Return);
    DialogTest::Reset();
    f.BitBtn1->click();
    EXPECT_EQ(Dump(QStringLiteral("absenceelv"), QStringLiteral("eleve, heures, justifie")), QStringList{"E1|4|1"});
    f.hide();
}

// However the editor of an hours cell opens (real double clicks at several points of the cell, a
// click on the cell chosen, a double click slow enough for the editor to open between its clicks,
// F2, a key, the arrow from the row above), it shows the whole number selected; Escape gives the
// cell back what it showed when the editor opened, and the save stores none of what was typed then.
// Typed after a click on the cell chosen, a number is stored as typed, not appended to the hours.
TEST_F(RefusedHours, TheHoursGridsOpenOnTheWholeNumberAndEscapeGivesBackWhatTheCellShowed)
{
    EssayerChaqueGrille([](TGrilleChiffree& G) {
        G.ApresClic = {"3", G.StockeesApres("3")};
        G.ApresClicLent = {"5", G.StockeesApres("5")};
        G.Refusee = "12345";
        G.Message =
            G.Grille->horizontalHeaderItem(G.Colonne)->text() + " : « 12345 » est refusé : la valeur doit être comprise entre 0 et 9999.";
        EssayerToutesLesOuvertures(G);
    });
}

// Keys an hours cell cannot take, typed key by key as a hurried user types them (a decimal
// separator, a letter, "1e9", "12,5.3", a blank), each bring the real box that names the text typed
// and the rule (a whole number), read before the next keys: the cell keeps the hours it showed, and
// nothing of the text is stored ("12,5" is never 125 hours). Enter on a cell whose editor is closed
// goes down and never runs the save.
TEST_F(RefusedHours, KeysAnHoursCellCannotTakeAreToldAndEnterOnAClosedCellRunsNoSave)
{
    EssayerChaqueGrille([](TGrilleChiffree& G) {
        // The refusals, the column named by its title.
        const QString titre = G.Grille->horizontalHeaderItem(G.Colonne)->text();
        const QString entier = titre + " : « %1 » est refusé : la valeur est un nombre entier, sans décimale (entre 0 et 9999).";
        const QString pasUnNombre = titre + " : « %1 » n'est pas un nombre : tapez un nombre entre 0 et 9999.";
        G.FrappesRefusees = {
            {"12,5", entier.arg("12,")},        {"1.5", entier.arg("1.")},
            {"7a", pasUnNombre.arg("7a")},      {"1e9", pasUnNombre.arg("1e")},
            {"12,5.3", entier.arg("12,")},      {"12 5", pasUnNombre.arg("12 ")},
        };
        EssayerEntreeSurCelluleFermee(G);
        EssayerFrappesRefusees(G);
    });
}

// The numeric fields of the discipline forms, driven with real keys through the careless inputs
// that apply to each (ChampsRefuses.h): the hours of one student's absence, the days of exclusion
// of a council referral, the average of a derogation. And the average refused at the derogation's
// save: told, the field shows again what it held.
TEST_F(RefusedHours, TheNumericFieldsRefuseACarelessValueAndShowAgainWhatTheyHeld)
{
    TAbscElvPart absence;
    absence.JvValidateEdit1->setValue(3);
    absence.JvValidateEdit2->setValue(1);
    EssayerRefus({"one student's absence: hours", &absence, absence.JvValidateEdit1, QStringLiteral("Nombre d'heures"), 0, 9999, 0});
    EssayerRefus({"one student's absence: justified", &absence, absence.JvValidateEdit2, QStringLiteral("NBH. Justifiées"), 0, 9999, 0});
    absence.hide();

    TEnregCD conseil;
    conseil.JvValidateEdit1->setValue(2);
    EssayerRefus({"council referral: days", &conseil, conseil.JvValidateEdit1, QStringLiteral("Nbre. jour(s) Excl"), 0, 999, 0});
    conseil.hide();

    TFormEnregDerogation derogation;
    derogation.EditMatricule->setText(QStringLiteral("E1"));  // as the picker opens it for a student
    derogation.ComboBoxTypeDerogation->setCurrentText(DerogationMoyenneMinimale);
    ASSERT_TRUE(derogation.MoyenneMinAdmiJvValidateEdit->isVisibleTo(&derogation));
    EssayerRefus({"derogation: average", &derogation, derogation.MoyenneMinAdmiJvValidateEdit, QStringLiteral("Moyenne"), 0, 20, 2});
    // Emptied, then saved: refused by the save, the field shows again the 10 it held.
    derogation.Memo1->setPlainText(QStringLiteral("Motif"));
    derogation.MoyenneMinAdmiJvValidateEdit->setFocus();
    derogation.MoyenneMinAdmiJvValidateEdit->selectAll();
    QTest::keyClick(derogation.MoyenneMinAdmiJvValidateEdit, Qt::Key_Backspace);
    DialogTest::Reset();
    QTest::mouseClick(derogation.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"La moyenne minimale doit être un nombre compris entre 0 et 20."});
    EXPECT_EQ(derogation.MoyenneMinAdmiJvValidateEdit->text(), "10");
    EXPECT_EQ(Count("derogation"), 0);
    derogation.hide();
}
