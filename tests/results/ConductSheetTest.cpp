// The class conduct sheets: the attending students of the class (excluded students never, those
// whose fees are not settled only when asked), the sheet of a sequence in two columns and the
// yearly sheet on the annual sheet layout, the refusals.

#include "MarksPrintsFixture.h"

#include "UnitBordoreauDiscipline.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Students are inserted out of name order to prove the sort. ABBA (excluded) and ADAMA (suspended)
// would come first alphabetically, so a broken filter shows at the head of the list. BIKO is the
// one attending student whose fees are not settled. Captures start in SetUp, so each preview of a
// test adds to Pages.
class ConductSheet : public MarksPrintsTest {
protected:
    void SetUp() override
    {
        MarksPrintsTest::SetUp();
        SchoolRow();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddClass(QStringLiteral("6A"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième A"));
        AddClass(QStringLiteral("6B"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième B"));
        AddStudent("S3", "CAMARA", "Issa", "6A");
        AddStudent("S1", "ALIMA", "Rose", "6A", "F");
        AddStudent("S2", "BIKO", "Jean", "6A");
        NotEnRegle(QStringLiteral("S2"));
        AddStudent("SX", "ABBA", "Tom", "6A", "M", "1");  // excluded
        AddStudent("SY", "ADAMA", "Léa", "6A", "F", "2");  // suspended
        CapturePreviews();
    }
    // Plays the user: the handler is set before the menu item opens the form, then applies the
    // test's choices and clicks the print button. The choices must come before the click, as the
    // sheet is built from the form's state. The handler holds choix by reference, which is valid
    // because the form is handled inside this call.
    void Print(const std::function<void(TFormBordoreauDiscipline&)>& choix)
    {
        DialogTest::OnForm(QStringLiteral("TFormBordoreauDiscipline"), [&](QDialog* d) {
            auto* f = static_cast<TFormBordoreauDiscipline*>(d);
            choix(*f);
            f->BitBtn1->click();
            return int(mrClose);
        });
        Open(QStringLiteral("DisciplineImprimerBorderauConduiteDisciplinaireMenuItem"));
    }
};

} // namespace

TEST_F(ConductSheet, SheetOfASequenceListsTheAttendingStudents)
{
    // The checks come before the choice because they are about the defaults of a fresh form: fee
    // filter on, first class, sequence 1.
    Print([](TFormBordoreauDiscipline& f) {
        EXPECT_TRUE(f.CheckBoxFiltre->isChecked());
        EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Sixième A"));
        EXPECT_EQ(f.ComboBox2->currentText(), QStringLiteral("1"));
        Choose(f.ComboBox2, QStringLiteral("3"));
    });
    // A second print with only the filter removed, so any difference between the two pages'
    // students comes from the fees.
    Print([](TFormBordoreauDiscipline& f) { f.CheckBoxFiltre->setChecked(false); });
    ASSERT_EQ(Pages.size(), 2);
    EXPECT_EQ(Texts(Pages[0], QStringLiteral("QRDBTextMat")), (QStringList{"S1", "S3"}));
    EXPECT_EQ(Texts(Pages[0], QStringLiteral("QRExprNoms")), (QStringList{"ALIMA Rose", "CAMARA Issa"}));
    // Numbers count the printed rows: CAMARA is 2, with no gap for BIKO, who was filtered out.
    EXPECT_EQ(Texts(Pages[0], QStringLiteral("QRSysDataNumero")), (QStringList{"1", "2"}));
    EXPECT_EQ(Text(Pages[0], QStringLiteral("QRLabelTitre")), QStringLiteral("Bordereau conduite disciplinaire séquence 3"));
    EXPECT_EQ(Text(Pages[0], QStringLiteral("QRLabelClasse")), QStringLiteral("Sixième A"));
    EXPECT_EQ(Text(Pages[0], QStringLiteral("QRLabelNomEtablissementFrancais")), QStringLiteral("Lycée de Nkol"));
    // Without the filter BIKO returns to his alphabetical place, but the excluded and suspended
    // students stay out.
    EXPECT_EQ(Texts(Pages[1], QStringLiteral("QRDBTextMat")), (QStringList{"S1", "S2", "S3"}));
    // This is the PDF of the second print, hence BIKO in the expected texts.
    const QString pdf = LastPdf();
    for (const char* t : {"Abs : Absence(heures); Rtr : retard (H), Csg : Consigne(H)", "Responsable :", "Csg", "BIKO Jean"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(pdf.contains(QStringLiteral("ABBA"))) << pdf.toStdString();
}

TEST_F(ConductSheet, YearlySheetOnTheAnnualLayout)
{
    Print([](TFormBordoreauDiscipline& f) {
        // Button 1 switches from the sheet of a sequence to the yearly one. The spaces around the
        // typed title must be trimmed on the page.
        f.RadioGroup1Items->button(1)->click();
        f.EditTitre->setText(QStringLiteral("  Absences de l'année  "));
    });
    // An empty class still gives its sheet.
    Print([](TFormBordoreauDiscipline& f) {
        f.RadioGroup1Items->button(1)->click();
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième B"));
    });
    ASSERT_EQ(Pages.size(), 2);
    const TQRPageModel& m = Pages[0];
    // The fee filter, left on, applies to the yearly sheet too: S2 is missing.
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBText1")), (QStringList{"S1", "S3"}));
    EXPECT_EQ(Texts(m, QStringLiteral("QRExprNoms")), (QStringList{"ALIMA Rose", "CAMARA Issa"}));
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBText2")), (QStringList{"F", "M"}));
    EXPECT_EQ(Text(m, QStringLiteral("TitreQRLabel")), QStringLiteral("Absences de l'année"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabel22")), QStringLiteral("Année scolaire :") + Year);
    EXPECT_EQ(Text(m, QStringLiteral("QRLabel17")), QStringLiteral("Sixième A"));
    // These labels of the shared annual layout must stay blank on the conduct sheet.
    for (const char* vide : {"QRLabel21", "QRLabel24", "QRLabel1", "QRLabel7", "QRLabel8", "QRLabel10"})
        EXPECT_EQ(Text(m, QLatin1String(vide)), QString()) << vide;
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTitlePeriode6")), QStringLiteral("Seq. 6"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelAnneeScolaireAnglais")), QStringLiteral("School year: ") + Year);
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais")), QStringLiteral("PO Box 123 Phone 699000000 Yaoundé"));
    // The yearly sheet of a class without students has a heading and no rows, where the sheet of a
    // sequence is refused. As no title was typed, the default one is printed.
    EXPECT_TRUE(Texts(Pages[1], QStringLiteral("QRDBText1")).isEmpty());
    EXPECT_EQ(Text(Pages[1], QStringLiteral("TitreQRLabel")), QStringLiteral("Bordereau Annuel des Absences"));
    EXPECT_TRUE(DialogTest::Messages().empty());
}

TEST_F(ConductSheet, RefusesAnEmptyClassOnTheSheetOfASequence)
{
    Print([](TFormBordoreauDiscipline& f) { Choose(f.ComboBoxClasse, QStringLiteral("Sixième B")); });
    EXPECT_TRUE(Pages.isEmpty());
    // Stops the test here if no message came, since last() must not be called on an empty list.
    ASSERT_FALSE(DialogTest::Texts().isEmpty());
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucun élève inscrit dans cette classe."));
    // Students all behind in their fees: the same refusal while the filter is on.
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '0'"));
    Print([](TFormBordoreauDiscipline&) {});
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucun élève inscrit dans cette classe."));
    // Done last because the earlier steps need the classes. With none left, the form has nothing
    // to select and the refusal is about the class, not its students.
    Exec(QStringLiteral("DELETE FROM classe"));
    Print([](TFormBordoreauDiscipline&) {});
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucune classe sélectionnée."));
}
