// The class picker (search, sort, keys, the modes of this version and a mode without its action),
// its class printouts (absences summary, subjects taught) and the level picker's list.

#include "ResultsFixture.h"

#include "Imp_Resume_AbsenseU.h"
#include "Imp_classe_matiere.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

// The classes are inserted out of order (5B, 6B, 6A, 5A_1), so an ordered list in a test can only
// come from the picker's own sort. NX has no class on purpose: it shows what an empty level gives.
// 5A_1 carries an underscore for the search tests.
class ClassPicker : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddLevel(QStringLiteral("N5"), QStringLiteral("Cinquième"), 2);
        AddLevel(QStringLiteral("NX"), QStringLiteral("Sans classe"), 3);
        AddClass(QStringLiteral("5B"), QStringLiteral("N5"), QStringLiteral("FR"), QStringLiteral("Cinquième B"));
        AddClass(QStringLiteral("6B"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième B"));
        AddClass(QStringLiteral("6A"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième A"));
        AddClass(QStringLiteral("5A_1"), QStringLiteral("N5"), QStringLiteral("FR"), QStringLiteral("Cinquième A1"));
    }
    // Reads column 0 from top to bottom, so the result checks both which rows are shown and their
    // order. Each row must have an item in that column, as the pointer is used without a test.
    static QStringList Codes(TSelectCls& p)
    {
        QStringList r;
        for (int i = 0; i < p.dbgrid1->rowCount(); ++i) r << p.dbgrid1->item(i, 0)->text();
        return r;
    }
};

} // namespace

TEST_F(ClassPicker, SearchAndSortFollowTheCriterionAndTheTitleClicks)
{
    TSelectCls p;
    // The second argument offers the Excel export: its box is visible here and hidden when a test
    // passes false.
    p.InitData(10, true);
    EXPECT_EQ(p.Appel, 10);
    EXPECT_EQ(p.Trich, QStringLiteral("lib"));
    EXPECT_EQ(p.Trisens, QStringLiteral("asc"));
    EXPECT_FALSE(p.CheckBoxExportVersExcel->isHidden());
    EXPECT_TRUE(p.ComboBoxNiveau->isHidden());
    EXPECT_FALSE(p.Edit1->isHidden());
    // Button 1 is the label criterion, in step with Trich being "lib"; button 0 searches the code
    // and button 2 the level.
    EXPECT_EQ(p.ItemIndex(), 1);
    EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral("Sélectionner une classe")));
    QStringList niveaux;
    for (int i = 0; i < p.ComboBoxNiveau->count(); ++i) niveaux << p.ComboBoxNiveau->itemText(i);
    EXPECT_EQ(niveaux, (QStringList{"Sixième", "Cinquième", "Sans classe"}));
    // Level order first, then the label.
    EXPECT_EQ(Codes(p), (QStringList{"6A", "6B", "5A_1", "5B"}));

    // Each key typed refilters; the text is the start of the label (accents and case aside), "_"
    // matching itself.
    QTest::keyClicks(p.Edit1, QStringLiteral("sixieme b"));
    EXPECT_EQ(Codes(p), QStringList{"6B"});
    p.Edit1->clear();
    EXPECT_EQ(Codes(p).size(), 4);
    p.RadioGroup1Items->button(0)->click();
    QTest::keyClicks(p.Edit1, QStringLiteral("5A_"));
    EXPECT_EQ(Codes(p), QStringList{"5A_1"});
    // If "_" stood for any one character, as in an SQL LIKE, "5_" would find 5A_1 and 5B. Taken
    // literally, it starts no code, so the grid is empty. Setting the text from code refilters
    // just as typing does.
    p.Edit1->setText(QStringLiteral("5_"));
    EXPECT_TRUE(Codes(p).isEmpty());
    // "Niveau": the level list replaces the search text.
    p.RadioGroup1Items->button(2)->click();
    EXPECT_TRUE(p.Edit1->isHidden());
    EXPECT_FALSE(p.ComboBoxNiveau->isHidden());
    // Switching to the level criterion filters at once on the first level of the list, without
    // waiting for a choice; the "5_" still typed a moment ago plays no part.
    EXPECT_EQ(Codes(p), (QStringList{"6A", "6B"}));
    p.ComboBoxNiveau->setCurrentIndex(1);
    EXPECT_EQ(Codes(p), (QStringList{"5A_1", "5B"}));
    p.ComboBoxNiveau->setCurrentIndex(2);
    // A level without classes gives an empty grid, not the full list.
    EXPECT_TRUE(Codes(p).isEmpty());

    // A click on a title sorts by its column and turns the direction over; the level order stays first.
    p.RadioGroup1Items->button(1)->click();
    // The earlier "5_" must be gone after the detour through the levels, otherwise the hidden text
    // would filter the labels again and leave no rows.
    EXPECT_TRUE(p.Edit1->text().isEmpty());
    // Emitting the header's signal stands in for a mouse click. The label is already the sort
    // column, so the first click only turns asc into desc: 6B comes before 6A, yet both stay ahead
    // of the 5 classes.
    p.dbgrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(p.Trisens, QStringLiteral("desc"));
    EXPECT_EQ(Codes(p), (QStringList{"6B", "6A", "5B", "5A_1"}));
    // The direction is shared by the columns and not reset when the column changes: desc from the
    // label click becomes asc on the code, and the next click on the same title gives desc again.
    p.dbgrid1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(p.Trich, QStringLiteral("code"));
    EXPECT_EQ(Codes(p), (QStringList{"6A", "6B", "5A_1", "5B"}));
    p.dbgrid1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(Codes(p), (QStringList{"6B", "6A", "5B", "5A_1"}));
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

TEST_F(ClassPicker, EnterRunsTheModeOnTheRowAndAnEmptyGridDoesNothing)
{
    QStringList recus;
    // The action is keyed by mode number and must be registered before a class is picked. It notes
    // each choice as code|level|level order|flags, with A for preview and X for Excel export. It
    // writes to recus by reference, so it may run only while this test's locals exist.
    MenuRegistry::Register(TSelectCls::CleAction(42), [&recus](const TMenuContext& c) {
        const TChoixClasse choix = TChoixClasse::De(c);
        recus << choix.Code + QLatin1Char('|') + choix.CodeNiveau + QLatin1Char('|') + QString::number(choix.OrdreNiveau) +
                     QLatin1Char('|') + (choix.Apercu ? "A" : "-") + (choix.ExportExcel ? "X" : "-");
        EXPECT_TRUE(qobject_cast<TSelectCls*>(c.Owner));
    });
    // A mode's action opens under the right of a menu item: this one under that of mode 7.
    MenuRegistry::Rattacher(TSelectCls::CleAction(42), MenuRegistry::ElementDeMenu(TSelectCls::CleAction(7)));
    TSelectCls p;
    p.InitData(42, false);
    // Row 2 of the default order (6A, 6B, 5A_1, 5B) is 5A_1, hence the first entry "5A_1|N5|2|A-":
    // preview is on by default, and the ticked export box is ignored because it is hidden.
    p.dbgrid1->setCurrentCell(2, 0);
    p.CheckBoxExportVersExcel->setChecked(true);  // hidden: no export
    QTest::keyClick(p.dbgrid1, Qt::Key_Return);
    p.CheckBox1->setChecked(false);
    // The current cell is still on row 2, but the signal names row 0, and the entry is for 6A: a
    // double click acts on the row it reports. With the preview box cleared, the flags become
    // "--".
    p.dbgrid1->cellDoubleClicked(0, 0);
    EXPECT_EQ(recus, (QStringList{"5A_1|N5|2|A-", "6A|N6|1|--"}));
    // No label starts with ZZZ, so there is no row to pick. Neither the direct call nor the keypad
    // Enter (Key_Enter, as opposed to Key_Return above) may run the action, and the count stays at
    // 2.
    p.Edit1->setText(QStringLiteral("ZZZ"));
    p.DBGrid1DblClick();
    QTest::keyClick(p.dbgrid1, Qt::Key_Enter);
    EXPECT_EQ(recus.size(), 2);
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

// A mode whose printout is not in this version says so, before and after a class is picked.
TEST_F(ClassPicker, AModeWithoutItsActionSaysSo)
{
    // Opening an unregistered mode gives the message and shows no form. Below, InitData bypasses
    // that check, so the same message must come when a row is picked; the level picker then adds
    // the third.
    TSelectCls::Ouvrir(nullptr, 99, false);
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    TSelectCls p;
    p.InitData(98, false);
    p.DBGrid1DblClick(0);
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Cette fonctionnalité n'est pas encore disponible dans cette version.",
                                                "Cette fonctionnalité n'est pas encore disponible dans cette version."}));
    TSelectNiv::Ouvrir(nullptr, 99);
    EXPECT_EQ(DialogTest::Texts().size(), 3);
}

TEST_F(ClassPicker, AbsencesSummaryListsTheStudentsWithAbsencesAndTheirTotals)
{
    AddStudent("A1", "ATEBA", "Jo", "6A");
    AddStudent("A2", "BALLA", "Ed", "6A", "M", "1");  // excluded: still listed
    AddStudent("A3", "CHIMI", "Lu", "6A");            // no absence: not listed
    AddStudent("B1", "DOUALA", "Al", "6B");           // another class
    // Hours are total then justified, while the sheet prints justified(unjustified): 10 hours with
    // 4 justified give 4 and 6. Sequence 7 has no column checked here but does count in the
    // student's total.
    Exec("INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES "
         "('A1', '1', 10, 4), ('A1', '3', 6, 6), ('A1', '7', 2, 0), ('A2', '2', 5, 1), ('B1', '1', 3, 0)");
    CapturePreviews();
    PickClass(QStringLiteral("DisciplineImprimerReleveDesAbsencesDesElevesMenuItem"), QStringLiteral("6A"));
    ASSERT_EQ(Pages.size(), 1);
    const TQRPageModel& m = Pages[0];
    EXPECT_EQ(Texts(m, "QRLabel15"), QStringList{"Bilan des absences classe de 6A"});
    EXPECT_EQ(Texts(m, "QRLabelMatricule"), (QStringList{"A1", "A2"}));
    // A sequence without a row of the student leaves his cell empty.
    EXPECT_EQ(Texts(m, "QRLabelSeq1"), QStringList{"4 (6)"});
    // Seq2 and Seq3 are expected without the space that Seq1 has before its bracket. The lists
    // hold only filled cells, so their positions don't match the student rows.
    EXPECT_EQ(Texts(m, "QRLabelSeq2"), QStringList{"1(4)"});
    EXPECT_EQ(Texts(m, "QRLabelSeq3"), QStringList{"6(0)"});
    EXPECT_TRUE(Texts(m, "QRLabelSeq4").isEmpty());
    // For A1, justified is 4 + 6 + 0 = 10 and unjustified 6 + 0 + 2 = 8, sequence 7 included.
    EXPECT_EQ(Texts(m, "QRLabelTotal"), (QStringList{"10(8)", "1(4)"}));
    EXPECT_EQ(Texts(m, "QRLabelTotalSeq1"), QStringList{"4(6)"});
    // A column nobody has hours in still gets a total of 0(0), although its cells are blank.
    EXPECT_EQ(Texts(m, "QRLabelTotalSeq4"), QStringList{"0(0)"});
    // Sum of the two student totals: 10 + 1 justified, 8 + 4 unjustified. The 3 hours of B1, in
    // 6B, are not in it.
    EXPECT_EQ(Texts(m, "QRLabelTotalGeneral"), QStringList{"11(12)"});
    const QString pdf = LastPdf();
    EXPECT_TRUE(pdf.contains(QStringLiteral("X(Y) = Justifie(Non Justifie)")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("ATEBA Jo")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("CHIMI")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("DOUALA")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total :")));

    // "Aperçu" cleared: straight to the printer (its dialog, cancelled here).
    DialogTest::OnForm(QStringLiteral("QPrintDialog"), [](QDialog*) { return int(mrCancel); });
    PickClass(QStringLiteral("DisciplineImprimerReleveDesAbsencesDesElevesMenuItem"), QStringLiteral("6A"), false, false);
    // Pages grows only through previews, so a count still at 1 shows that the second run skipped
    // the preview.
    EXPECT_EQ(Pages.size(), 1);
    EXPECT_TRUE(DialogTest::FormsShown().contains(QStringLiteral("QPrintDialog"))) << DialogTest::FormsShown().join(' ').toStdString();
}

TEST_F(ClassPicker, SubjectsOfAClassWithTheirTeachers)
{
    Exec("INSERT INTO personne(mat, nom, pnom) VALUES('P1', 'ONANA', 'Marie'), ('P2', 'ZE', 'Paul')");
    // The NULL title must vanish from the printed name without leaving a space: "ZE Paul", against
    // "Madame ONANA Marie".
    Exec("INSERT INTO personnel(mat, civilite) VALUES('P1', 'Madame'), ('P2', NULL)");
    Exec("INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques'), ('ANG', 'Anglais'), ('EPS', 'Sport'), ('HIS', 'Histoire')");
    Exec("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) VALUES "
         "('6A', 'MATH', 4, 1, 'P1'), ('6A', 'ANG', 2.5, 2, 'P2'), ('6A', 'EPS', 1, 3, NULL), ('6B', 'HIS', 2, 2, 'P1')");
    CapturePreviews();
    PickClass(QStringLiteral("Repartitiondesmatiresparclasse1"), QStringLiteral("6A"), false, false);
    ASSERT_EQ(Pages.size(), 1) << "always previewed";
    const TQRPageModel& m = Pages[0];
    EXPECT_EQ(Texts(m, "TitreQRLabel"), QStringList{"Liste des matières enseignées en classe de 6A"});
    EXPECT_EQ(Texts(m, "QRLabelMatiere"), (QStringList{"Anglais", "Mathématiques"}));
    // The expected 2.5 is built with the default locale, because the decimal separator depends on
    // the machine; a whole coefficient prints without decimals.
    EXPECT_EQ(Texts(m, "QRLabelCoefficient"), (QStringList{QLocale().toString(2.5), "4"}));
    EXPECT_EQ(Texts(m, "QRLabelGroupe"), (QStringList{"2", "1"}));
    EXPECT_EQ(Texts(m, "QRLabelEnseignant"), (QStringList{"ZE Paul", "Madame ONANA Marie"}));
    const QString pdf = LastPdf();
    for (const char* t : {"Coefficient", "Groupe", "Enseignant", "Madame ONANA Marie"}) EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    // EPS is assigned to 6A but has no teacher, and it is left off the list; Histoire belongs to
    // 6B.
    EXPECT_FALSE(pdf.contains(QStringLiteral("Sport")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Histoire")));
}

TEST_F(ClassPicker, TheLevelPickerListsTheLevelsThatHaveClasses)
{
    TSelectNiv p;
    // An empty action is enough for mode 4, since this test reads the list and never picks a
    // level.
    MenuRegistry::Register(TSelectNiv::CleAction(4), [](const TMenuContext&) {});
    p.Preparer(4);
    QStringList lignes;
    for (int r = 0; r < p.dbgrid1->rowCount(); ++r)
        lignes << p.dbgrid1->item(r, 0)->text() + QLatin1Char('|') + p.dbgrid1->item(r, 1)->text() + QLatin1Char('|') +
                      p.dbgrid1->item(r, 2)->text();
    // The third column is the number of classes. NX has none and is dropped, whereas the class
    // picker's level list keeps it.
    EXPECT_EQ(lignes, (QStringList{"N6|Sixième|2", "N5|Cinquième|2"}));
    EXPECT_FALSE(p.CheckBoxExportVersExcel->isHidden());
    EXPECT_FALSE(p.CheckBox1->isHidden());
}
