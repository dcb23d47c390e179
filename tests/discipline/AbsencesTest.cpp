// Absences: the class grid (new entries and corrections) and its save by the decision table, the
// absences of one student, the consultation list, and the grid's editing rules.

#include "DisciplineFixture.h"

#include "DonneesAbsences.h"
#include "EcritureEnTransaction.h"
#include "FinsDeTransaction.h"
#include "GrilleHeures.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "absenceelvpart.h"
#include "consultabscelvU.h"
#include "enregabselU.h"
#include "listinscU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
const QString kRefusJustifiees =
    QStringLiteral("Le nombre d'heures d'absence justifiées doit être <= au nombre d'heures d'absence total.");
}

class Absences : public DisciplineTest {
protected:
    QStringList Stored(const QString& sequence = QStringLiteral("1"))
    {
        QStringList rows = Dump(QStringLiteral("absenceelv"), QStringLiteral("eleve, heures, justifie"),
                                QStringLiteral("`sequence` = '%1'").arg(sequence));
        rows.sort();
        return rows;
    }
    static QStringList Mats(const TGrilleHeures& g)
    {
        QStringList out;
        for (const TLigneHeures& l : g.Lignes()) out << l.Matricule;
        return out;
    }
    static void Select(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }
};

TEST_F(Absences, TheGridSaveInsertsUpdatesDeletesOrLeavesEachRow)
{
    Exec("INSERT INTO absenceelv (num, heures, justifie, eleve, `sequence`) VALUES "
         "(10, 3, 1, 'E1', '1'), (11, 2, 0, 'E2', '1'), (12, 4, 4, 'E''4\\', '1'), (13, 6, 2, 'E5', '1'), (14, 1, 0, 'E1', '2')");
    const int updates = Statements("update");
    // One line per case of the table, each with the hours the grid read (the rows as stored); "00"
    // is no hours, as "0" is.
    EnregistrerAbsencesClasse("6A", "1",
                              {{"E1", "Abena Luc", "3", "1", 3, 1},      // same values: left as it is
                               {"E2", "Bella Ines", "5", "2", 2, 0},     // other values: updated
                               {kOdd, "O'Neil Ann", "00", "0", 4, 4},    // hours 0 and a row: deleted
                               {"E5", "Ze Paul", "0", "0", 6, 2},        // hours 0 and a row: deleted
                               {"E3", "Cheng Li", "2", "1"},             // no row: inserted
                               {"B9", "Nobody", "00", "0"}},             // hours 0, no row: nothing
                              true);
    EXPECT_EQ(Stored(), (QStringList{"E1|3|1", "E2|5|2", "E3|2|1"}));
    EXPECT_EQ(Stored("2"), QStringList{"E1|1|0"}) << "another sequence is not touched";
    EXPECT_EQ(Scalar("SELECT num FROM absenceelv WHERE eleve = 'E1' AND `sequence` = '1'").toInt(), 10);
    EXPECT_EQ(Scalar("SELECT num FROM absenceelv WHERE eleve = 'E2'").toInt(), 11) << "updated in place";
    EXPECT_EQ(Statements("update") - updates, 1) << "the unchanged row is not written";
    EXPECT_EQ(JournalRows(), QStringList{"Ajout|Gestion de la discipline des eleves|"
                                         "Ajout absence élève de la classe de 6A Pour la séquence 1"});
    EXPECT_EQ(Scalar("SELECT utilisateur FROM journal").toString(), "admin");

    // The journal row of a save that changes nothing, from the consultation.
    EnregistrerAbsencesClasse("6A", "1", {{"E1", "Abena Luc", "3", "1", 3, 1}}, false);
    EXPECT_EQ(JournalRows().value(1), "Modification|Gestion de la discipline des eleves|"
                                      "Modification absence des élèves de la classe de 6A Pour la séquence 1");
    EXPECT_EQ(Stored(), (QStringList{"E1|3|1", "E2|5|2", "E3|2|1"}));
}

TEST_F(Absences, AFailedGridSaveLeavesNothing)
{
    Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1'), (2, 0, 'E2', '1')");
    // The insert comes last and fails (a matricule longer than the column): the update and the
    // deletion before it, and the journal row, are rolled back.
    const QString tropLong(40, QLatin1Char('X'));
    EXPECT_THROW(EnregistrerAbsencesClasse("6A", "1", {{"E1", "", "0", "0", 3, 1}, {"E2", "", "7", "1", 2, 0}, {tropLong, "", "1", "0"}}, true),
                 std::exception);
    EXPECT_EQ(Stored(), (QStringList{"E1|3|1", "E2|2|0"}));
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(Absences, TheGridSaveItselfRefusesMoreJustifiedHoursThanHours)
{
    Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1')");
    // Whoever calls it: the line before the faulty one is not written either.
    try {
        EnregistrerAbsencesClasse("6A", "1", {{"E1", "Abena Luc", "4", "1", 3, 1}, {"E2", "Bella Eva", "2", "3", 0, 0}}, false);
        ADD_FAILURE() << "saved";
    } catch (const ERefus& e) {
        EXPECT_EQ(ExceptionMessage(e), kRefusJustifiees + "\r\n --> E2 -- Bella Eva\r\nRien n'a été enregistré.");
    }
    EXPECT_EQ(Stored(), QStringList{"E1|3|1"});
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(Absences, NewAbsencesFromTheMenuListOnlyStudentsWithoutAbsences)
{
    Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1')");
    TAbscEleve* vu = nullptr;
    QStringList listes;
    DialogTest::OnForm("TAbscEleve", [&](QDialog* d) {
        auto* f = static_cast<TAbscEleve*>(d);
        vu = f;
        // Two levels come first (order 1, two sections): the French one.
        Select(f->ComboBoxNiveau, "Sixième");
        // Level "Sixième", class "Sixième A", sequence 1, good standing only: E2 is not in good
        // standing, E1 has his absence; the excluded E3 is listed (the grid does not test it).
        listes << Mats(*f->Grille).join(' ');
        EXPECT_EQ(f->SG1->currentRow(), 0);
        EXPECT_EQ(f->SG1->currentColumn(), 2);
        f->CheckBoxEleveEnRegle->setChecked(false);
        listes << Mats(*f->Grille).join(' ');
        Select(f->ComboBoxSequence, "2");
        listes << Mats(*f->Grille).join(' ');
        Select(f->ComboBoxNiveau, "Cinquième");
        listes << QString::number(f->ComboBoxClasse->count()) + ":" + Mats(*f->Grille).join(' ');
        Select(f->ComboBoxNiveau, "Sixième");
        Select(f->ComboBoxClasse, "Sixième B");
        listes << Mats(*f->Grille).join(' ');
        EXPECT_EQ(f->App, 1);
        EXPECT_TRUE(f->Save);
        EXPECT_TRUE(f->windowTitle().endsWith("Enregistrer de nouvelles absences des élèves"));
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open("DisciplineAbsenceEleveEnregistrerMenuItem", TMenuContext{}));
    ASSERT_TRUE(vu);
    EXPECT_EQ(listes, (QStringList{"E3 " + kOdd, "E2 E3 " + kOdd, "E1 E2 E3 " + kOdd, "1:", "E5"}));
}

// The grid takes the keyboard as the form opens, and again when a choice made in a list or the
// check box refills it: hours typed at once, without a click on the grid, are saved.
TEST_F(Absences, HoursTypedAtOnceWithoutAClickAreSaved)
{
    // Chosen as the user does: the list opened, the entry picked with the arrows and Enter.
    const auto choisirDansLaListe = [](QComboBox* c, const QString& texte) {
        c->setFocus(Qt::MouseFocusReason);
        c->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c->view()->window()));
        c->view()->setCurrentIndex(c->model()->index(c->findText(texte), 0));
        QTest::keyClick(c->view(), Qt::Key_Return);
        ASSERT_EQ(c->currentText(), texte);
    };
    const struct {
        const char* nom;
        std::function<void(TAbscEleve*)> avant;  // what the user does before typing
        QString sequence;
        QString attendu;  // the row the save writes
    } cas[] = {
        {"à l'ouverture", [](TAbscEleve*) {}, "1", "E1|4|0"},
        {"après une séquence choisie dans sa liste",
         [&](TAbscEleve* f) { choisirDansLaListe(f->ComboBoxSequence, "3"); }, "3", "E1|4|0"},
        {"après la case cliquée",
         [](TAbscEleve* f) {
             Select(f->ComboBoxSequence, "2");
             QTest::mouseClick(f->CheckBoxEleveEnRegle, Qt::LeftButton, {}, QPoint(5, 5));
             ASSERT_FALSE(f->CheckBoxEleveEnRegle->isChecked());
         },
         "2", "E1|4|0"},
    };
    // The form opens on the first level of the list, by order: Sixième, whose class holds the students
    // (Form 1 shares its order otherwise, and the server may list either first).
    Exec("UPDATE niveau SET ordre = 3 WHERE code = 'F1'");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        bool ouverte = false;
        DialogTest::OnForm("TAbscEleve", [&](QDialog* d) {
            auto* f = static_cast<TAbscEleve*>(d);
            ouverte = true;
            f->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            c.avant(f);
            EXPECT_EQ(QApplication::focusWidget(), f->SG1);
            QTest::keyClick(f->windowHandle(), Qt::Key_4);
            QTest::keyClick(f->windowHandle(), Qt::Key_Return);
            f->BitBtn1->click();
            f->hide();
            return int(mrCancel);
        });
        ASSERT_TRUE(MenuRegistry::Open("DisciplineAbsenceEleveEnregistrerMenuItem", TMenuContext{}));
        ASSERT_TRUE(ouverte);
        EXPECT_EQ(Stored(c.sequence), QStringList{c.attendu});
    }
}

TEST_F(Absences, SavingTwiceWithoutReloadingAndSettingALineBackToZero)
{
    TAbscEleve f;
    f.PreparerNouvellesAbsences(1);
    Select(f.ComboBoxNiveau, "Sixième");
    f.CheckBoxEleveEnRegle->setChecked(false);
    ASSERT_EQ(Mats(*f.Grille), (QStringList{"E1", "E2", "E3", kOdd}));
    f.Grille->SaisirCellule(0, 2, "4");
    f.Grille->SaisirCellule(0, 3, "1");
    f.Grille->SaisirCellule(2, 2, "00");
    f.BitBtn1->click();
    EXPECT_EQ(Stored(), QStringList{"E1|4|1"});
    // The grid is not read again: a second save finds the row and changes nothing...
    EXPECT_EQ(Mats(*f.Grille).size(), 4);
    f.BitBtn1->click();
    EXPECT_EQ(Stored(), QStringList{"E1|4|1"});
    // ...and a line set back to 0 deletes the row just written.
    f.Grille->SaisirCellule(0, 2, "0");
    f.Grille->SaisirCellule(0, 3, "0");
    f.BitBtn1->click();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(JournalRows().size(), 3) << "one journal row per save";
    // Each save says what it changed, for which class and sequence, and for how many students.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Absences de la classe Sixième A, séquence 1, enregistrées : 1 ajout(s) pour 1 élève(s).",
                           "Absences de la classe Sixième A, séquence 1 : aucun changement, la grille est celle déjà enregistrée.",
                           "Absences de la classe Sixième A, séquence 1, enregistrées : 1 suppression(s) pour 1 élève(s)."}));

    // A class without students: nothing to save, and the user is told so.
    Select(f.ComboBoxNiveau, "Cinquième");
    ASSERT_EQ(f.Grille->NombreLignes(), 0);
    DialogTest::Reset();
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun élève dans la grille : il n'y a rien à enregistrer."});
    EXPECT_EQ(JournalRows().size(), 3);
}

TEST_F(Absences, MoreJustifiedHoursThanHoursOrACellThatIsNoNumberWriteNothing)
{
    TAbscEleve f;
    f.PreparerNouvellesAbsences(1);
    Select(f.ComboBoxNiveau, "Sixième");
    f.CheckBoxEleveEnRegle->setChecked(false);
    // Rows before the faulty one are not written either; "0 hours, 2 justified" is refused too.
    const struct {
        const char* heures;
        const char* justifiees;
    } cases[] = {{"3", "5"}, {"0", "2"}, {"00", "1"}};
    for (const auto& c : cases) {
        DialogTest::Reset();
        f.Grille->SaisirCellule(0, 2, "2");
        f.Grille->SaisirCellule(2, 2, QLatin1String(c.heures));
        f.Grille->SaisirCellule(2, 3, QLatin1String(c.justifiees));
        f.Grille->SelectionnerCellule(0, 2);
        f.BitBtn1->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{kRefusJustifiees}) << c.heures;
        EXPECT_EQ(f.SG1->currentRow(), 2);
        EXPECT_EQ(f.SG1->currentColumn(), 3) << "the justified hours of the faulty line are selected";
        EXPECT_TRUE(Stored().isEmpty());
        EXPECT_TRUE(JournalRows().isEmpty());
    }
    // A cell emptied just before the save: the conversion error, nothing written.
    DialogTest::Reset();
    f.Grille->SaisirCellule(2, 2, "1");
    f.Grille->SaisirCellule(2, 3, "0");
    f.Grille->SelectionnerCellule(1, 3);
    f.Grille->SaisirCellule(1, 3, "");
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"'' n'est pas une valeur entière correcte."});
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_TRUE(JournalRows().isEmpty());
}

TEST_F(Absences, TheRefusalOfTheGridShowsAndClosesARealBox)
{
    TAbscEleve f;
    f.PreparerNouvellesAbsences(1);
    Select(f.ComboBoxNiveau, "Sixième");
    f.Grille->SaisirCellule(0, 2, "1");
    f.Grille->SaisirCellule(0, 3, "2");
    DialogTest::Enable(false);
    QString vu;
    QTimer::singleShot(0, [&vu] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            vu = box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
            else box->close();
        }
    });
    f.BitBtn1->click();
    DialogTest::Enable(true);
    EXPECT_EQ(vu, kRefusJustifiees);
    EXPECT_EQ(f.SG1->currentColumn(), 3);
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(Absences, OneStudentFromThePicker)
{
    TAbscElvPart* vu = nullptr;
    QStringList etapes;
    DialogTest::OnForm("TAbscElvPart", [&](QDialog* d) {
        auto* f = static_cast<TAbscElvPart*>(d);
        vu = f;
        EXPECT_EQ(f->ComboBox1->currentText(), "1");
        EXPECT_TRUE(f->windowTitle().endsWith("Enregistrer des heures d'absence"));
        // More justified hours than hours; then 0 hours: nothing saved, and the user is told why.
        f->JvValidateEdit1->setValue(2);
        f->JvValidateEdit2->setValue(3);
        f->BitBtn1->click();
        f->JvValidateEdit1->setValue(0);
        f->JvValidateEdit2->setValue(0);
        f->BitBtn1->click();
        etapes << QString::number(Count("absenceelv"));
        f->ComboBox1->setCurrentIndex(2);
        f->JvValidateEdit1->setValue(5);
        f->JvValidateEdit2->setValue(2);
        f->BitBtn1->click();
        etapes << QString::number(f->JvValidateEdit1->value()) << QString::number(f->result());
        return f->result();
    });
    DialogTest::OnForm("TListInsc", [&](QDialog* d) {
        auto* p = static_cast<TListInsc*>(d);
        p->ComboBoxClasse->setCurrentIndex(p->ComboBoxClasse->findText("Sixième B"));
        p->DBGrid1DblClick(0);
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open("DisciplineAbsenceEleveEleveParticulierMenuItem", TMenuContext{}));
    ASSERT_TRUE(vu);
    EXPECT_EQ(etapes, (QStringList{"0", "0", QString::number(QDialog::Accepted)}));
    EXPECT_EQ(Stored("3"), QStringList{"E5|5|2"});
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Le nombre d'heures d'absence total doit être >= au nombre d'heures d'absence justifiées.",
                           "Rien n'a été enregistré pour l'élève E5 -- Ze Paul : le nombre d'heures d'absence est 0.",
                           "Absence enregistrée pour l'élève E5 -- Ze Paul, séquence 3 : 5 heure(s) dont 2 justifiée(s)."}));
    EXPECT_EQ(JournalRows(),
              QStringList{"Ajout|Gestion de la discipline des eleves|Ajout absence de l'élève : E5 pour la séquence  3"});

    // A second entry for the same student and sequence is refused, even with 0 hours.
    TAbscElvPart f;
    f.Preparer("E5");
    f.ComboBox1->setCurrentIndex(2);
    f.JvValidateEdit1->setValue(0);
    DialogTest::Reset();
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Absence déjà enregistrée."});
    EXPECT_EQ(Stored("3"), QStringList{"E5|5|2"});
    EXPECT_EQ(JournalRows().size(), 1);
}

TEST_F(Absences, TheConsultationListsSearchesAndOpensTheCorrections)
{
    Exec("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES "
         "(3, 1, 'E1', '1'), (2, 0, 'E2', '1'), (6, 2, 'E''4\\', '1'), (9, 9, 'E1', '2')");
    Session().Droits = QStringList{"DISC_MODIFICATION_ELEVE"};
    Session().CanEditArchive = true;
    TConsultAbsElv c;
    c.Preparer();
    EXPECT_FALSE(c.BitBtnNouvelleAbscence->isEnabled());
    EXPECT_TRUE(c.BitBtnModifier->isEnabled());
    EXPECT_EQ(c.DBGrid1->rowCount(), 0) << "empty until a choice changes";
    auto mats = [&c] {
        QStringList out;
        for (int r = 0; r < c.DBGrid1->rowCount(); ++r) out << c.DBGrid1->item(r, 0)->text() + ":" + c.DBGrid1->item(r, 3)->text();
        return out;
    };
    Select(c.ComboBoxNiveau, "Sixième");
    // In good standing by default; then the others; then everyone.
    c.ComboBoxEleveEnRegle->setCurrentIndex(1);
    EXPECT_EQ(mats(), QStringList{"E2:2"});
    c.ComboBoxEleveEnRegle->setCurrentIndex(0);
    EXPECT_EQ(mats(), (QStringList{"E1:3", kOdd + ":6"}));
    c.ComboBoxEleveEnRegle->setCurrentIndex(2);
    EXPECT_EQ(mats(), (QStringList{"E1:3", "E2:2", kOdd + ":6"}));
    // The name search finds the text anywhere; so does the matricule search.
    c.EditRecherche->setText("EL");
    EXPECT_EQ(mats(), QStringList{"E2:2"});
    c.SetItemIndex(1);
    EXPECT_EQ(mats().size(), 3);
    c.EditRecherche->setText("'4");
    EXPECT_EQ(mats(), QStringList{kOdd + ":6"});
    c.SetItemIndex(0);
    // Sorting by hours, then the other way.
    c.DBGrid1TitleClick("heures");
    EXPECT_EQ(mats(), (QStringList{kOdd + ":6", "E1:3", "E2:2"}));
    c.DBGrid1TitleClick("heures");
    EXPECT_EQ(mats(), (QStringList{"E2:2", "E1:3", kOdd + ":6"}));

    // The corrections: every student of the class, his hours or zeros; the lists fixed.
    QStringList lignes;
    DialogTest::OnForm("TAbscEleve", [&](QDialog* d) {
        auto* f = static_cast<TAbscEleve*>(d);
        EXPECT_FALSE(f->Save);
        EXPECT_EQ(f->App, 2);
        EXPECT_FALSE(f->ComboBoxClasse->isEnabled());
        EXPECT_FALSE(f->CheckBoxEleveEnRegle->isEnabled());
        EXPECT_EQ(f->ComboBoxClasse->currentText(), "Sixième A");
        for (const TLigneHeures& l : f->Grille->Lignes()) lignes << l.Matricule + ":" + l.Heures1 + "/" + l.Heures2;
        f->Grille->SaisirCellule(0, 2, "0");
        f->Grille->SaisirCellule(0, 3, "0");
        f->Grille->SaisirCellule(2, 2, "1");
        f->BitBtn1->click();
        return int(mrCancel);
    });
    c.BitBtnModifier->click();
    EXPECT_EQ(lignes, (QStringList{"E1:3/1", "E2:2/0", "E3:0/0", kOdd + ":6/2"}));
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Absences de la classe Sixième A, séquence 1, enregistrées : 1 ajout(s), 1 suppression(s) pour 2 élève(s)."});
    EXPECT_EQ(Stored(), (QStringList{kOdd + "|6|2", "E2|2|0", "E3|1|0"}));
    EXPECT_EQ(JournalRows(), QStringList{"Modification|Gestion de la discipline des eleves|"
                                         "Modification absence des élèves de la classe de 6A Pour la séquence 1"});
    EXPECT_EQ(mats(), (QStringList{"E3:1", "E2:2", kOdd + ":6"})) << "read again after the corrections";

    // Nothing to correct in an empty list.
    Select(c.ComboBoxSequence, "5");
    DialogTest::Reset();
    c.BitBtnModifier->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune ligne sélectionnée."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(Absences, OnlyDigitsGoIntoTheHoursAndAnEmptiedCellShowsItsHoursAgain)
{
    TAbscEleve f;
    f.PreparerNouvellesAbsences(1);
    Select(f.ComboBoxNiveau, "Sixième");
    f.show();
    ASSERT_GE(f.Grille->NombreLignes(), 2);
    // The editor of a cell, the one closed before deleted.
    const auto ouvrir = [&f](int row, int col) {
        f.SG1->editItem(f.SG1->item(row, col));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.SG1->findChild<QLineEdit*>();
    };
    // Typed into the editor: the digits go in; a letter, a sign after a digit, a separator, a blank
    // are each told as the text they would give (never left out while the next keys go in), the
    // cell showing again what it showed.
    f.Grille->SelectionnerCellule(1, 2);
    auto* editeur = ouvrir(1, 2);
    ASSERT_TRUE(editeur);
    const QString avant = f.SG1->item(1, 2)->text();
    const QString pasUnNombre = QStringLiteral("NB.Heure : « %1 » n'est pas un nombre : tapez un nombre entre 0 et 9999.");
    const struct {
        const char* touches;
        QString message;
    } refus[] = {
        {"0a", pasUnNombre.arg("0a")},
        {"0-", pasUnNombre.arg("0-")},
        {"0,", "NB.Heure : « 0, » est refusé : la valeur est un nombre entier, sans décimale (entre 0 et 9999)."},
        {"0 ", pasUnNombre.arg("0 ")},
    };
    for (const auto& r : refus) {
        DialogTest::Reset();
        editeur->selectAll();
        QTest::keyClicks(editeur, r.touches);
        EXPECT_EQ(DialogTest::Texts(), QStringList{r.message}) << r.touches;
        EXPECT_EQ(editeur->text(), avant) << r.touches;
        EXPECT_EQ(f.SG1->item(1, 2)->text(), avant) << r.touches;
    }
    DialogTest::Reset();
    editeur->selectAll();
    QTest::keyClicks(editeur, "12");
    EXPECT_EQ(editeur->text(), "12");
    QTest::keyClick(editeur, Qt::Key_Return);
    EXPECT_EQ(f.SG1->item(1, 2)->text(), "12");
    // Emptied then Enter: refused, the cell shows its hours again (never a 0 nobody typed).
    editeur = ouvrir(1, 2);
    ASSERT_TRUE(editeur);
    editeur->selectAll();
    QTest::keyClick(editeur, Qt::Key_Backspace);
    DialogTest::Reset();
    QTest::keyClick(editeur, Qt::Key_Return);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"NB.Heure : tapez un nombre entre 0 et 9999."});
    EXPECT_EQ(f.SG1->item(1, 2)->text(), "12");
    QTest::keyClick(editeur, Qt::Key_Escape);
    EXPECT_EQ(f.SG1->item(1, 2)->text(), "12");
    // A cell emptied then left shows its hours again, without a word.
    f.Grille->SelectionnerCellule(0, 3);
    editeur = ouvrir(0, 3);
    ASSERT_TRUE(editeur);
    editeur->selectAll();
    QTest::keyClick(editeur, Qt::Key_Backspace);
    DialogTest::Reset();
    f.Grille->SelectionnerCellule(1, 3);
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    EXPECT_EQ(f.SG1->item(0, 3)->text(), "0");
    EXPECT_EQ(f.Grille->Nlig, 1);
    EXPECT_EQ(f.Grille->Ncol, 3);
    // The name column is not edited.
    f.Grille->SelectionnerCellule(0, 1);
    EXPECT_EQ(f.SG1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(f.SG1->item(0, 1)->flags() & Qt::ItemIsEditable);
    f.hide();
}

// The server ends the absence's transaction without a word while the program reads whether the
// student already has one for the sequence (a node of a cluster that applies another node's
// deletion of the student does so): the write stops there, rolls back and runs again; lost a second
// time, it is refused in French. Nothing of a lost run is stored, neither the absence nor its
// journal row.
TEST_F(Absences, AnAbsenceWhoseTransactionTheServerEndedSilentlyRunsAgainOrIsRefusedAndLeavesNothing)
{
    for (const int fois : {1, 2}) {
        SCOPED_TRACE(fois);
        Exec("DELETE FROM absenceelv");
        Exec("DELETE FROM journal");
        TResultatAbsence r = TResultatAbsence::Aucune;
        QString leve;
        {
            const TFinsDeTransaction fins(TQDataModule->TQSQLConnection, "SELECT num FROM absenceelv", fois);
            leve = Raised([&] { r = EnregistrerAbsenceEleve("E5", "1", 4, 1); });
            EXPECT_EQ(fins.Faites(), fois);
        }
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        if (fois == 1) {
            EXPECT_EQ(leve, "");
            EXPECT_EQ(r, TResultatAbsence::Enregistree);
            EXPECT_EQ(Stored(), QStringList{"E5|4|1"});
            EXPECT_EQ(JournalRows(), QStringList{"Ajout|Gestion de la discipline des eleves|Ajout absence de l'élève : E5 pour la séquence  1"});
        } else {
            EXPECT_EQ(leve, MessageConflitEcriture);
            EXPECT_EQ(Stored(), QStringList{});
            EXPECT_EQ(JournalRows(), QStringList{});
        }
    }
}
