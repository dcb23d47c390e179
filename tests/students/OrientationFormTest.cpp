// The orientation form driven offscreen.

#include "StudentFormsFixture.h"

#include "DernierMessage.h"
#include "UniteOrientation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

// Drives the form that assigns students to a series, from its filters and check marks through to
// the student rows, the journal and the message boxes. The fixture puts E1 in series 1 (A) and E5
// in series 2 (C), so each series starts with one student of its own. The tests prepare a form,
// pick a section, set marks, queue the answer to the confirmation and only then click save. One
// test chains saves, each starting from what the last one left; the other makes saves fail and
// compares the rows with a snapshot.
class StudentOrientation : public StudentFormsTest {
protected:
    void SetUp() override
    {
        StudentFormsTest::SetUp();
        Exec(QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'A'), (2, 'C');"
                            "UPDATE eleve SET orientation_serie = 1 WHERE mat = 'E1';"
                            "UPDATE eleve SET orientation_serie = 2 WHERE mat = 'E5';"
                            "UPDATE eleve SET dnais = '2095-04-03', lnais = 'Ebolowa' WHERE mat = 'E5'"));
    }
    // The list as "matricule:checked" items.
    static QStringList Items(const TFormOrientation& f)
    {
        QStringList out;
        for (int i = 0; i < f.CheckListBoxEleves->count(); ++i) {
            const QListWidgetItem* it = f.CheckListBoxEleves->item(i);
            out << it->text().section(QLatin1Char(' '), 0, 0) + (it->checkState() == Qt::Checked ? ":x" : ":-");
        }
        return out;
    }
    // Changes only the mark in the list. A matricule that is not listed changes nothing and raises
    // no failure here, so the expectations after the save have to show it.
    static void Check(TFormOrientation& f, const QString& mat, bool on)
    {
        for (int i = 0; i < f.CheckListBoxEleves->count(); ++i)
            if (f.CheckListBoxEleves->item(i)->text().section(QLatin1Char(' '), 0, 0) == mat)
                f.CheckListBoxEleves->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Reads the table, not the form. IFNULL turns a missing series into "-", so "E1|-" means that
    // E1 has none.
    QStringList Orientations() { return Dump("eleve", "mat, IFNULL(orientation_serie, '-')"); }
};

TEST_F(StudentOrientation, CheckedStudentsTakeTheSeriesUncheckedOnesLoseIt)
{
    TFormOrientation f;
    ASSERT_TRUE(f.Preparer());
    EXPECT_EQ(f.ComboBoxSerie->currentText(), "A");
    EXPECT_EQ(f.ComboBoxClasse->currentText(), "Toutes les classes");
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText("Général"));
    // Attending students of the first level in good standing, whatever their class.
    EXPECT_EQ(Items(f), (QStringList{"E1:x", "E'4\\:-", "E5:-"}));
    // Negative widths pad on the right: "E5" fills 7 characters, and the space after it is where
    // Items cuts. The date goes through the default locale, so the expected text follows the
    // machine's settings.
    EXPECT_EQ(f.CheckListBoxEleves->item(2)->text(),
              QStringLiteral("%1 - %2 - %3").arg("E5", -7).arg("Ze Paul", -50).arg("Né(e) le " + QLocale().toString(QDate(2095, 4, 3), QLocale::ShortFormat) + " à Ebolowa", -40));
    // The click lifts the good standing filter, and E2, whose en_regle is 0, joins the list.
    f.CheckBoxElevesEnRegleUniquement->click();
    EXPECT_EQ(Items(f), (QStringList{"E1:x", "E2:-", "E'4\\:-", "E5:-"}));
    // Another series marks its own students.
    f.ComboBoxSerie->setCurrentIndex(1);
    EXPECT_EQ(Items(f), (QStringList{"E1:-", "E2:-", "E'4\\:-", "E5:x"}));
    // E5 is in 6B, so the filter on 6A drops him although he is the one marked under C.
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième A"));
    EXPECT_EQ(Items(f), (QStringList{"E1:-", "E2:-", "E'4\\:-"}));
    // Back to series A and the first class entry, so that the save below covers all four students.
    f.ComboBoxSerie->setCurrentIndex(0);
    f.ComboBoxClasse->setCurrentIndex(0);

    // Series A: O'Neil in, Abena out, Ze (series C, unchecked) keeps C.
    Check(f, kOdd, true);
    Check(f, "E1", false);
    // Answering No writes nothing but keeps the marks, since the next click saves them unchanged.
    DialogTest::Answer(mrNo);
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(Count("journal"), 0);
    DialogTest::Answer(mrYes);
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(Orientations(), (QStringList{"E'4\\|1", "E1|-", "E2|-", "E3|-", "E5|2"}));
    // The cancellation row names all the unchecked students, E2 and E5 included, while the message
    // below counts only E1, the one who really lost the series.
    EXPECT_EQ(JournalRows(), (QStringList{"admin|Modification|Gestion des eleves|Orientation des élèves de matricule  'E''4\\' Definie à A",
                                          "admin|Modification|Gestion des eleves|Annulation de l'orientation des élèves de matricule  "
                                          "'E1', 'E2', 'E5'"}));
    // One box names who took the series and who lost it.
    EXPECT_EQ(DernierMessage().text, "1 élève(s) orienté(s) en série « A » :\r\nE'4\\ - O'Neil Ann\r\n"
                                      "1 élève(s) n'y sont plus orienté(s) :\r\nE1 - Abena Luc");
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    // The check marks stay as saved.
    EXPECT_EQ(Items(f), (QStringList{"E1:-", "E2:-", "E'4\\:x", "E5:-"}));

    // Everyone unchecked: only those of the series lose it; the checked list writes nothing.
    Check(f, kOdd, false);
    DialogTest::Answer(mrYes);
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(Orientations(), (QStringList{"E'4\\|-", "E1|-", "E2|-", "E3|-", "E5|2"}));
    // Index 2 is the first row of this second save, after the two rows of the first. With nobody
    // checked the row is still written, with an empty list of matricules.
    EXPECT_EQ(JournalRows().value(2), "admin|Modification|Gestion des eleves|Orientation des élèves de matricule   Definie à A");
    EXPECT_EQ(DernierMessage().text, "Aucun élève de la liste n'est orienté en série « A ».\r\n"
                                      "1 élève(s) n'y sont plus orienté(s) :\r\nE'4\\ - O'Neil Ann");

    // Checked under C, Abena moves to C.
    f.ComboBoxSerie->setCurrentIndex(1);
    // E5 is already checked under C, so this save keeps him at 2 and brings E1 from no series to
    // 2.
    Check(f, "E1", true);
    DialogTest::Answer(mrYes);
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(Orientations(), (QStringList{"E'4\\|-", "E1|2", "E2|-", "E3|-", "E5|2"}));
    EXPECT_TRUE(DialogTest::Unexpected().empty());
}

TEST_F(StudentOrientation, AFailedSaveLeavesEveryOrientationAndNoSeriesNoForm)
{
    TFormOrientation f;
    ASSERT_TRUE(f.Preparer());
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText("Général"));
    // One student to add and one to remove, so a partial save would show in either direction.
    Check(f, kOdd, true);
    Check(f, "E1", false);
    const QStringList before = Orientations();
    Refuse("eleve", "UPDATE");
    DialogTest::Answer(mrYes);
    f.BitBtnEditeFiche->click();
    // The confirmation comes first and the error second; the assertion protects the index 1 used
    // below.
    ASSERT_EQ(DialogTest::Messages().size(), 2u);
    EXPECT_TRUE(DialogTest::Messages()[1].text.startsWith("Une erreur est survenue : \r\n"));
    EXPECT_TRUE(DialogTest::Messages()[1].text.contains("refus du serveur"));
    EXPECT_EQ(Orientations(), before);
    EXPECT_EQ(Count("journal"), 0);
    // A transaction left open by the failure would take in the saves that follow.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    Allow("eleve", "UPDATE");
    // Either journal row refused: nothing of the save stays.
    Direct->Execute(QStringLiteral("CREATE TRIGGER refus_annulation BEFORE INSERT ON journal FOR EACH ROW "
                        "BEGIN IF NEW.libelle LIKE 'Annulation%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; END IF; END"));
    DialogTest::Answer(mrYes);
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(Orientations(), before);
    EXPECT_EQ(Count("journal"), 0);
    Exec("DROP TRIGGER refus_annulation");
    Refuse("journal", "INSERT");
    DialogTest::Answer(mrYes);
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(Orientations(), before);
    Allow("journal", "INSERT");
    // Three failed saves, each with a confirmation and an error: 3 x 2 = 6.
    EXPECT_EQ(DialogTest::Messages().size(), 6u);

    // A section without level: an empty list.
    Exec("INSERT INTO section (id, code, libelle, id_langue) VALUES (3, 'VIDE', 'Vide', 1)");
    TFormOrientation g;
    ASSERT_TRUE(g.Preparer());
    g.ComboBoxSection->setCurrentIndex(g.ComboBoxSection->findText("Vide"));
    EXPECT_EQ(g.CheckListBoxEleves->count(), 0);
    // Without a level even the "Toutes les classes" entry is absent.
    EXPECT_EQ(g.ComboBoxClasse->count(), 0);

    // The students are detached before the series are deleted, so none refers to a series that is
    // gone.
    Exec("UPDATE eleve SET orientation_serie = NULL; DELETE FROM series");
    DialogTest::Reset();
    TFormOrientation h;
    // Preparer explains the refusal itself and returns false, so its result must be tested before
    // the form is used.
    EXPECT_FALSE(h.Preparer());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Veuillez d'abord enregistrer les séries\r\n"
                                               "Les séries se créent dans Paramètres > Paramétrer les examens et les séries > Séries."});
}
