// Late arrivals and detentions (the choice of class and sequence, the grid and its save), the
// referral to the discipline council and the definitive exclusion.

#include "DisciplineFixture.h"

#include "DonneesSanctions.h"
#include "EnregCDU.h"
#include "GrilleHeures.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "enregsanc1U.h"
#include "listinscU.h"
#include "selectdclsU.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

// Drives the sanction forms and save functions offscreen against the test database and checks the
// rows, the journal, the message shown and the student's flag. DialogTest handlers play the user:
// each is registered before the action that opens its form, fills the form, clicks, and returns
// the modal result. Grid tests save through TEnregSanc1; referral and exclusion tests go through
// the picker to TEnregCD, or build the form directly to check refusals. Stored and the two Mats
// overloads turn rows, grid lines and picker lines into strings that can be compared whole.
class Sanctions : public DisciplineTest {
protected:
    // The default filter leaves out council referrals and exclusions, which share the table. The
    // rows are sorted as text so that expectations don't depend on the order the database returns:
    // "Consigne|..." comes before "Retard|...", whatever the insertion order.
    QStringList Stored(const QString& where = QStringLiteral("typ IN ('Retard', 'Consigne')"))
    {
        QStringList rows = Dump(QStringLiteral("sanction"), QStringLiteral("typ, eleve, `sequence`, nbjours"), where);
        rows.sort();
        return rows;
    }
    // One string per grid line, matricule:late arrivals/detentions, so "E3:1/3" is one late
    // arrival and three detentions.
    static QStringList Mats(const TGrilleHeures& g)
    {
        QStringList out;
        for (const TLigneHeures& l : g.Lignes()) out << l.Matricule + ":" + l.Heures1 + "/" + l.Heures2;
        return out;
    }
    // The picker of a mode on a class, the student of the given row picked.
    void Pick(int mode, const QString& classe, int row)
    {
        // Changing the class index loads the list, so the class must be set before a row is
        // picked. The double click returns once the form it opened has closed, so the list copied
        // into picked already shows the effect of the sanction. A handler for that form must be
        // registered beforehand.
        TListInsc p;
        p.Preparer(quint8(mode));
        p.ComboBoxClasse->setCurrentIndex(p.ComboBoxClasse->findText(classe));
        p.DBGrid1DblClick(row);
        picked = Mats(p);
    }
    static QStringList Mats(const TListInsc& p)
    {
        QStringList out;
        for (int r = 0; r < p.DBGrid1->rowCount(); ++r) out << p.DBGrid1->item(r, 0)->text();
        return out;
    }
    QStringList picked;  // the picker's list after the action
};

TEST_F(Sanctions, NewEntriesListTheStudentsWithoutLateArrivalOrDetention)
{
    // For sequence 1, E1 and E2 each have a row that removes them from the new entries, while E3
    // has only a referral and stays. The row of E5 is for sequence 2, so it doesn't yet count for
    // sequence 1.
    Exec("INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ('Retard', 'E1', '1', 2), ('Consigne', 'E2', '1', 1), "
         "('Conseil de discipline', 'E3', '1', 0), ('Retard', 'E5', '2', 1)");
    QStringList lignes;
    QString titre;
    // This handler runs inside the click made by the TSelectdcls handler below, because the grid
    // opens from the choice. Both copy what they see into locals captured by reference, which are
    // compared after Open returns.
    DialogTest::OnForm("TEnregSanc1", [&](QDialog* d) {
        auto* g = static_cast<TEnregSanc1*>(d);
        lignes = Mats(*g->Grille);
        titre = g->windowTitle();
        EXPECT_EQ(g->App, 1);
        EXPECT_EQ(g->EditCodeClasse->text(), "6A");
        EXPECT_EQ(g->SG1->currentColumn(), 2);
        return int(mrCancel);
    });
    QString legende;
    bool ferme = false;
    DialogTest::OnForm("TSelectdcls", [&](QDialog* d) {
        auto* s = static_cast<TSelectdcls*>(d);
        legende = s->windowTitle();
        EXPECT_EQ(s->ComboBox2->currentText(), "1");
        s->ComboBoxClasse->setCurrentIndex(s->ComboBoxClasse->findText("Sixième A"));
        // Shown explicitly so that the visibility read after the click means something: a dialog
        // that was never shown would count as closed in any case.
        s->show();
        s->BitBtn1->click();
        ferme = !s->isVisible();
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open("DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem", TMenuContext{}));
    EXPECT_TRUE(legende.endsWith("Enregistrer de nouvelles sanctions"));
    // A council referral does not count; excluded students are listed.
    EXPECT_EQ(lignes, (QStringList{"E3:0/0", kOdd + ":0/0"}));
    EXPECT_TRUE(titre.endsWith("Enregistrer Conduite disciplinaire séquentielle"));
    EXPECT_TRUE(ferme) << "closing the grid closes the choice too";

    // Every student of the class has one: nothing to enter, no grid.
    Exec("INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ('Retard', 'E5', '1', 1)");
    // Clears the recorded texts and forms, so that the two checks below cover only this second
    // choice.
    DialogTest::Reset();
    TSelectdcls s;
    s.Preparer(2);
    s.ComboBoxClasse->setCurrentIndex(s.ComboBoxClasse->findText("Sixième B"));
    s.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune sanction à enregistrer."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(Sanctions, TheGridSaveFollowsTheDecisionTableWithItsJournalRowInside)
{
    TEnregSanc1 g;
    // Mode 1 is a new entry. No late arrival or detention is stored yet, so all four students of
    // 6A are listed: E1, E2 and E3 are rows 0 to 2. Column 2 takes late arrivals and column 3
    // detentions.
    g.Preparer(1, "6A", "1", ElevesSansRetardNiConsigne("6A", "1"));
    ASSERT_EQ(g.Grille->NombreLignes(), 4);
    // Late arrival 2 and detention 0: one row; "00" is none; both for another student.
    g.Grille->SaisirCellule(0, 2, "2");
    // "00" is read as a number, not compared with the text "0", so E2 gets no row.
    g.Grille->SaisirCellule(1, 2, "00");
    g.Grille->SaisirCellule(1, 3, "00");
    g.Grille->SaisirCellule(2, 2, "1");
    g.Grille->SaisirCellule(2, 3, "3");
    g.BitBtnEnregistrer->click();
    // Each non-zero cell makes its own row: one for E1 and two for E3, hence "3 ajout(s) pour 2
    // élève(s)" in the message checked at the end.
    EXPECT_EQ(Stored(), (QStringList{"Consigne|E3|1|3", "Retard|E1|1|2", "Retard|E3|1|1"}));
    EXPECT_EQ(JournalRows(), QStringList{"Ajout|Gestion de la discipline des eleves|"
                                         "Ajout consigne et retard de la classe de 6A Pour la séquence 1"});
    // Saving again without closing finds the rows: nothing changes.
    g.BitBtnEnregistrer->click();
    EXPECT_EQ(Stored().size(), 3);
    // Closing the grid writes no journal row.
    g.close();
    // The second row comes from the second save, which is journalled even though it changed no
    // sanction. Closing adds none, so the correction below is the third row, index 2.
    EXPECT_EQ(JournalRows().size(), 2);

    // Corrections: detention 3 -> 4 updated, late arrival set to 0 deleted, the rest left.
    const int updates = Statements("update");
    TEnregSanc1 c;
    // Mode 0 corrects what is stored. Students without a row still appear, with 0/0, so row 2 is
    // E3 and row 0 is E1.
    c.Preparer(0, "6A", "1", RetardsConsignesClasse("6A", "1"));
    EXPECT_EQ(Mats(*c.Grille), (QStringList{"E1:2/0", "E2:0/0", "E3:1/3", kOdd + ":0/0"}));
    c.Grille->SaisirCellule(2, 3, "4");
    c.Grille->SaisirCellule(0, 2, "0");
    c.BitBtnEnregistrer->click();
    EXPECT_EQ(Stored(), (QStringList{"Consigne|E3|1|4", "Retard|E3|1|1"}));
    EXPECT_EQ(Statements("update") - updates, 1);
    EXPECT_EQ(JournalRows().value(2), "Modification|Gestion de la discipline des eleves|"
                                      "Modification consigne et retard des élèves de la classe de 6A Pour la séquence 1");
    c.close();
    EXPECT_EQ(JournalRows().size(), 3);
    // Each save says what it changed, for which class and sequence, and for how many students.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Retards et consignes de la classe 6A, séquence 1, enregistrés : 3 ajout(s) pour 2 élève(s).",
                           "Retards et consignes de la classe 6A, séquence 1 : aucun changement, la grille est celle déjà enregistrée.",
                           "Retards et consignes de la classe 6A, séquence 1, enregistrés : 1 modification(s), 1 suppression(s) pour 2 "
                           "élève(s)."}));
}

TEST_F(Sanctions, AFailedGridSaveLeavesNothingAndNoJournalRow)
{
    Exec("INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ('Consigne', 'E1', '1', 2)");
    TEnregSanc1 g;
    g.Preparer(0, "6A", "1", RetardsConsignesClasse("6A", "1"));
    // The first line would delete the detention; the empty cell of the next one fails the save.
    g.Grille->SaisirCellule(0, 3, "0");
    g.Grille->SelectionnerCellule(1, 2);
    g.Grille->SaisirCellule(1, 2, "");
    g.BitBtnEnregistrer->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Une erreur est survenue. Opération annulée.\r\n'' n'est pas une valeur entière correcte."});
    // The detention of E1 is still 2, so the deletion asked for on the first line didn't outlive
    // the error on the second: the grid is saved whole or not at all.
    EXPECT_EQ(Stored(), QStringList{"Consigne|E1|1|2"});
    EXPECT_TRUE(JournalRows().isEmpty());
    g.close();
    EXPECT_TRUE(JournalRows().isEmpty()) << "closing after a failed save records nothing";
}

TEST_F(Sanctions, ACouncilReferralOncePerSequence)
{
    QStringList vu;
    DialogTest::OnForm("TEnregCD", [&](QDialog* d) {
        auto* f = static_cast<TEnregCD*>(d);
        // The "0" expected in sixth place is isHidden() as a number: the days field is displayed
        // for a referral, whereas an exclusion hides it.
        vu << f->Edit1->text() << f->Edit2->text() << f->Edit3->text() << f->Edit4->text() << f->Label5->text()
           << QString::number(f->JvValidateEdit1->isHidden()) << f->windowTitle();
        f->Memo1->setPlainText("Bagarre\nRécidive");
        // The sequence is the index plus one: index 1 is stored as sequence 2, and index 3 further
        // down as sequence 4.
        f->ComboBox1->setCurrentIndex(1);
        f->BitBtn1->click();
        return f->result();
    });
    // Must come before Pick, because the form shows the birth date and place found for the picked
    // student. 2095-03-04 is displayed day first, as 04/03/2095.
    Exec("UPDATE eleve SET dnais = '2095-03-04', lnais = 'Douala' WHERE mat = 'E1'");
    Pick(1, "Sixième A", 0);  // Abena
    EXPECT_EQ(vu, (QStringList{"E1 -- Abena Luc", "04/03/2095", "Douala", "6A", "Traduit au conseil de discipline", "0",
                               "Elève traduit au conseil de discipline"}));
    // A referral without days of exclusion; the reason's lines each end with a line break.
    EXPECT_EQ(Dump("sanction", "typ, eleve, `sequence`, nbjours, motif"),
              QStringList{"Conseil de discipline|E1|2|0|Bagarre\r\nRécidive\r\n"});
    EXPECT_EQ(JournalRows(), QStringList{"Ajout|Gestion de la discipline des eleves|Traduction au conseil de discipline de l'élève "
                                         "E1 -- Abena Luc Inscrit en classe de 6A Pour la séquence 2"});
    // A referral alone leaves the student enrolled; only a definitive exclusion sets this flag.
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E1'").toString(), "0");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Traduction au conseil de discipline enregistrée pour l'élève E1 -- Abena Luc, classe 6A, "
                                               "séquence 2 : sans jour d'exclusion."});

    // The same sequence again: refused, the form stays open; another sequence, an empty reason, 5 days: accepted.
    TMenuContext c;
    // The same keys the picker passes, so the form can be built directly and kept after a refusal
    // to try again on the same instance.
    c.Params = {{"Matricule", "E1"}, {"Nom", "Abena"}, {"Prenom", "Luc"}, {"CodeClasse", "6A"}};
    TEnregCD f;
    f.Preparer(c, false);
    f.ComboBox1->setCurrentIndex(1);
    DialogTest::Reset();
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Sanction déjà enregistrée."});
    // The dialog wasn't accepted, so the user can choose another sequence without typing
    // everything again.
    EXPECT_NE(f.result(), int(QDialog::Accepted));
    f.ComboBox1->setCurrentIndex(3);
    f.JvValidateEdit1->setValue(5);
    f.BitBtn1->click();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(DialogTest::Texts().last(), "Traduction au conseil de discipline enregistrée pour l'élève E1 -- Abena Luc, classe 6A, "
                                          "séquence 4 : 5 jour(s) d'exclusion.");
    EXPECT_EQ(Stored("typ = 'Conseil de discipline'"), (QStringList{"Conseil de discipline|E1|2|0", "Conseil de discipline|E1|4|5"}));
    // With no line in the reason there is no line break to add, so the text stays empty.
    EXPECT_EQ(Scalar("SELECT motif FROM sanction WHERE `sequence` = '4'").toString(), "");
    // One row for each accepted referral; the refused one left no trace.
    EXPECT_EQ(JournalRows().size(), 2);
}

TEST_F(Sanctions, ADefinitiveExclusionMarksTheStudentRecountsTheClassAndLeavesThePicker)
{
    // The stored head count is off; an exclusion counts the class again.
    Exec("UPDATE classe SET effectif = 9 WHERE code = '6A'");
    DialogTest::OnForm("TEnregCD", [&](QDialog* d) {
        auto* f = static_cast<TEnregCD*>(d);
        EXPECT_TRUE(f->Exclusion);
        EXPECT_TRUE(f->JvValidateEdit1->isHidden());
        EXPECT_TRUE(f->Label7->isHidden());
        EXPECT_EQ(f->Label5->text(), "Exclusion définitive");
        EXPECT_TRUE(f->windowTitle().endsWith("Enregistrement d'une sanction"));
        f->Memo1->setPlainText("Vol");
        f->ComboBox1->setCurrentIndex(2);
        f->BitBtn1->click();
        return f->result();
    });
    Pick(2, "Sixième A", 1);  // Bella
    // The days are NULL for an exclusion, not 0 as for a referral without days.
    EXPECT_EQ(Dump("sanction", "typ, eleve, `sequence`, nbjours, motif"), QStringList{"Exclusion définitive|E2|3|NULL|Vol\r\n"});
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E2'").toString(), "1");
    // Simply taking one off the stored 9 would give 8. The value 2 proves a real count: of the
    // four students, E3 was already excluded and E2 now is too. The 9 of class 6B shows that the
    // recount is limited to the student's class.
    EXPECT_EQ(Scalar("SELECT effectif FROM classe WHERE code = '6A'").toInt(), 2) << "E1 and E'4\\ remain";
    EXPECT_EQ(Scalar("SELECT effectif FROM classe WHERE code = '6B'").toInt(), 9) << "other classes untouched";
    EXPECT_EQ(JournalRows(), QStringList{"Ajout|Gestion de la discipline des eleves|Exclusion définitive de l'élève "
                                         "E2 -- Bella Ines Inscrit en classe de 6A"});
    EXPECT_EQ(picked, (QStringList{"E1", kOdd})) << "the picker, read again, no longer lists him";
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Exclusion définitive enregistrée pour l'élève E2 -- Bella Ines, classe 6A : l'élève "
                                               "n'apparaît plus dans les listes des élèves inscrits."});
    // Mode 2 was checked through picked; these modes must hide the excluded student as well.
    for (int mode : {1, 3, 4, 6}) {
        TListInsc p;
        p.Preparer(quint8(mode));
        p.ComboBoxClasse->setCurrentIndex(p.ComboBoxClasse->findText("Sixième A"));
        EXPECT_FALSE(Mats(p).contains("E2")) << mode;
    }

    // A second exclusion, whatever the sequence: refused, nothing written.
    TMenuContext c;
    c.Params = {{"Matricule", "E2"}, {"Nom", "Bella"}, {"Prenom", "Ines"}, {"CodeClasse", "6A"}};
    TEnregCD f;
    f.Preparer(c, true);
    // Index 5 is sequence 6, while the stored exclusion is for sequence 3. The refusal therefore
    // depends on the student being excluded already, not on a matching sequence as for a referral.
    f.ComboBox1->setCurrentIndex(5);
    DialogTest::Reset();
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Elève déjà exclu."});
    EXPECT_EQ(Count("sanction"), 1);
    EXPECT_EQ(JournalRows().size(), 1);
}

TEST_F(Sanctions, AFailedExclusionLeavesTheStudentEnrolled)
{
    // The journal row fails (its table is gone): the row, the flag and the count are rolled back.
    Exec("UPDATE classe SET effectif = 9 WHERE code = '6A'");
    // Done before the form is used, so that the save fails at its journal step, after there is
    // work to undo. A recount that survived would replace the deliberately wrong 9 checked below.
    Exec("DROP TABLE journal");
    TMenuContext c;
    c.Params = {{"Matricule", "E1"}, {"Nom", "Abena"}, {"Prenom", "Luc"}, {"CodeClasse", "6A"}};
    TEnregCD f;
    f.Preparer(c, true);
    f.BitBtn1->click();
    // Stops the test here if there is no message, since first() must not be called on an empty
    // list. Only the start is compared because the rest is the database's own error text.
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts().first().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_EQ(Count("sanction"), 0);
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E1'").toString(), "0");
    EXPECT_EQ(Scalar("SELECT effectif FROM classe WHERE code = '6A'").toInt(), 9);
    EXPECT_NE(f.result(), int(QDialog::Accepted));
}

// A referral or an exclusion needs the student it sanctions: an empty or unknown matricule is
// refused with what is missing, and nothing is written, not even a journal row.
TEST_F(Sanctions, ASanctionNeedsAKnownStudent)
{
    // A matricule made of spaces gets the same message as an empty one, while an unknown one is
    // quoted in its message.
    struct Case {
        const char* matricule;
        const char* message;
    } cases[] = {
        {"", "Aucun élève n'est indiqué : une sanction s'enregistre pour un élève choisi dans la liste des élèves inscrits."},
        {"  ", "Aucun élève n'est indiqué : une sanction s'enregistre pour un élève choisi dans la liste des élèves inscrits."},
        {"INCONNU", "Aucun élève n'a le matricule « INCONNU » : la sanction n'est pas enregistrée."},
    };
    // The class data already holds an excluded student, so the final check compares with this
    // count rather than with zero.
    const int exclus = Count("eleve", "exclu = '1'");
    for (const Case& c : cases)
        for (bool exclusion : {false, true}) {
            SCOPED_TRACE(std::string(c.matricule) + (exclusion ? " exclusion" : " conseil"));
            TSaisieSanction s;
            s.Matricule = QString::fromUtf8(c.matricule);
            s.Sequence = "1";
            s.Motif = "Motif";
            s.LibelleEleve = s.Matricule + " -- ";
            try {
                exclusion ? EnregistrerExclusionDefinitive(s) : EnregistrerTraductionConseil(s);
                // Reached only when nothing was thrown. The failure isn't fatal, so the checks on
                // the tables still run for this case.
                ADD_FAILURE() << "no refusal";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, QString::fromUtf8(c.message));
            }
            EXPECT_EQ(Count("sanction"), 0);
            EXPECT_TRUE(JournalRows().isEmpty());
            // The connection is shared, so a transaction left open by a refusal would take in the
            // statements of whatever runs next.
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        }
    EXPECT_EQ(Count("eleve", "exclu = '1'"), exclus);

    // The late arrivals and detentions of a student who is not recorded are refused as well.
    try {
        // The known student comes first on purpose: E1's late arrival must not be kept when the
        // following line is refused.
        EnregistrerRetardsConsignes("6A", "1", {{"E1", "Abena Luc", "1", "0"}, {"INCONNU", "X", "2", "0"}}, true);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Aucun élève n'a le matricule « INCONNU » : la sanction n'est pas enregistrée.");
    }
    EXPECT_EQ(Count("sanction"), 0);
    EXPECT_TRUE(JournalRows().isEmpty());

    // The forms opened through their keys without a student refuse before saving.
    for (bool exclusion : {false, true}) {
        SCOPED_TRACE(exclusion);
        DialogTest::Reset();
        TEnregCD f;
        // An empty context carries no matricule. The message expected differs from the one the
        // save functions give, which shows that the form refuses by itself before calling them.
        f.Preparer(TMenuContext{}, exclusion);
        f.Memo1->setPlainText("Bagarre");
        f.BitBtn1->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun élève n'est choisi : ouvrez ce formulaire en choisissant l'élève dans la "
                                                   "liste des élèves inscrits."});
        EXPECT_NE(f.result(), int(QDialog::Accepted));
        EXPECT_EQ(Count("sanction"), 0);
        EXPECT_TRUE(JournalRows().isEmpty());
    }
}
