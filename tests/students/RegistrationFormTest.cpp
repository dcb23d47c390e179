// The registration form driven offscreen: one save writes the whole student or nothing.

#include "StudentFormsFixture.h"
#include "DernierMessage.h"
#include "DialogTestFiltres.h"

#include "EcritureEnTransaction.h"
#include "FicheEleveU.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "StudentsMenu.h"
#include "enregelvU.h"
#include "modifelvU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Only the section is set: the form's own handlers then choose the first level and its first
// class, here Sixième and Sixième A. The tests that call this rely on that cascade.
void ChoisirSixiemeA(TEnregElv& f)
{
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Général")));
}

// The texts of a list, sorted.
QStringList Items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    // Sorting lets a test compare what a list holds without depending on the order in which the
    // form shows it.
    out.sort();
    return out;
}

// Types into a field's text box as the user does, over what it showed.
void Taper(QWidget* champ, const QString& texte)
{
    // A date field keeps its text in an inner QLineEdit, so the keys go to that child and not to
    // the field itself.
    auto* edit = champ->findChild<QLineEdit*>();
    // This ASSERT leaves only the helper; the calling test goes on.
    ASSERT_TRUE(edit);
    edit->selectAll();
    // The old text is deleted first, so that the keys land in an emptied box and are not mixed
    // with a date already shown.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, texte);
}

// Fills everything except the class and the matricule, which the form settles between them. Call
// it after the class is chosen, and make any change a test needs afterwards, since it overwrites
// the fields.
void Fill(TEnregElv& f, const QString& nom = QStringLiteral("NDONGO"), const QString& prenom = QStringLiteral("Marie Claire"))
{
    f.EditNom->setText(nom);
    f.EditPrenom->setText(prenom);
    // No age limit accepts this date: tests that insert limits in configuration replace the date,
    // or set the limits to NULL, before a save that must succeed.
    f.DateTimePicker1->setDate(QDate(2095, 5, 17));
    // The blanks are deliberate: the save must store "Ebolowa" without them, while the field keeps
    // them for the next student.
    f.EditLieuNaissance->setText(QStringLiteral(" Ebolowa "));
    f.RadioButtonFeminin->click();
    f.EditNationalite->setText(QStringLiteral("Camerounaise"));
    f.EditPere->setText(QStringLiteral("Ndongo Paul"));
    f.EditMere->setText(QStringLiteral("Abena Rose"));
    f.EditTuteur->setText(QString());
    f.EditTelephone->setText(QStringLiteral("677 00 11 22"));
    f.MemoAddresse->setPlainText(QStringLiteral("Quartier Bastos\nYaoundé"));
    f.EditMatNational->setText(QStringLiteral("NAT-77"));
    f.CheckBoxRedoublant->setChecked(true);
}
} // namespace

class StudentRegistration : public StudentFormsTest {};

TEST_F(StudentRegistration, OneSaveWritesTheWholeStudentAndPreparesTheNext)
{
    TEnregElv f;
    // With 0 the form opens as from the browser, with section, level and class already chosen.
    // With 1, used in later tests, it opens as from the main menu with nothing chosen.
    f.Preparer(0, Defaut);
    // From the browser: first section, its first level and class, a matricule for that class.
    EXPECT_EQ(f.ComboBoxSection->currentText(), QStringLiteral("Anglophone"));
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Form 1 A"));
    ChoisirSixiemeA(f);
    EXPECT_EQ(f.ComboBoxNiveau->currentText(), QStringLiteral("Sixième"));
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Sixième A"));
    // Read before the save, because a successful save puts the next student's matricule in this
    // field.
    const QString mat = f.EditMatricule->text();
    ASSERT_FALSE(mat.isEmpty());
    Fill(f);
    const QString photo = Bmp(QStringLiteral("eleve.bmp"), 60);
    // The path must be queued before the click, since the file dialog takes its answer while the
    // click is still being handled.
    DialogTest::AnswerPath(photo);
    f.BitBtn1->click();
    EXPECT_TRUE(f.PhotoValide);
    // BitBtn3 saves, BitBtn1 loads a photo and BitBtn2 removes it; the tests below drive the form
    // through these three buttons.
    f.BitBtn3->click();
    // One box: who was registered, in which class, under which matricule, and the class's head count.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("L'élève NDONGO Marie Claire a été enregistré en classe de 6A sous le "
                                                              "matricule %1.\r\nLa classe 6A compte désormais 4 élève(s).")
                                                   .arg(mat)});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_FALSE(f.Garde->Modifiee());  // Escape after the save does not ask

    EXPECT_EQ(Dump("personne", "mat, nom, pnom, nat, tel, adr, typ", QStringLiteral("mat = '%1'").arg(mat)),
              QStringList{mat + "|NDONGO|Marie Claire|Camerounaise|677 00 11 22|Quartier Bastos\nYaoundé|élève"});
    // The empty tutor is stored as an empty text, and en_regle is 0 because level 6E has
    // compulsory instalments and nothing has been paid yet.
    EXPECT_EQ(Dump("eleve", "sexe, pere, mere, tuteur, dnais, lnais, idclasse, enregistre_par, redoublant, en_regle, montant_verse, "
                   "mat_nationnal, exclu",
                   QStringLiteral("mat = '%1'").arg(mat)),
              QStringList{"F|Ndongo Paul|Abena Rose||2095-05-17|Ebolowa|6A|admin|1|0|0|NAT-77|0"});
    // Size and colour are read back from the stored picture, so a row holding a damaged or default
    // image would not pass.
    const QImage stored = StoredPhoto(mat);
    EXPECT_EQ(stored.size(), QSize(60, 60));
    EXPECT_EQ(QColor(stored.pixel(5, 5)), QColor(Qt::red));
    // 6A had 3 students and gains one; 6B must stay at 1, which shows that the update touches the
    // chosen class alone.
    EXPECT_EQ(Effectif("6A"), 4);
    EXPECT_EQ(Effectif("6B"), 1);
    // The compulsory instalments of level 6E (not the optional fee).
    EXPECT_EQ(Dump("tranche_eleve", "id_tranche", QStringLiteral("mat_eleve = '%1'").arg(mat)), QStringList({"1", "2", "3"}));
    // The empty marks and not-ranked averages his classmates have.
    EXPECT_EQ(Dump("note", "id_proportion, note", QStringLiteral("eleve = '%1'").arg(mat)), QStringList({"1|0", "2|0"}));
    EXPECT_EQ(Count("notes_sequentielles", QStringLiteral("eleve = '%1'").arg(mat)), 1);
    EXPECT_EQ(Dump("moyenne_seq", "`sequence`, moyenne, classe", QStringLiteral("eleve = '%1'").arg(mat)), QStringList{"1|-1|0"});
    EXPECT_EQ(JournalRows(),
              QStringList{"admin|Ajout|Gestion des eleves|Ajout de l'élève : " + mat + " - NDONGO Marie Claire en classe de 6A"});
    // A transaction still open here would mean that the rows read above were not yet committed.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // Ready for the next student: a new matricule, the class and the shared fields kept.
    EXPECT_FALSE(f.EditMatricule->text().isEmpty());
    EXPECT_NE(f.EditMatricule->text(), mat);
    EXPECT_TRUE(f.EditNom->text().isEmpty());
    EXPECT_TRUE(f.EditPrenom->text().isEmpty());
    EXPECT_TRUE(f.EditMatNational->text().isEmpty());
    // The sex goes back to masculine, which is why the second student below is stored as M without
    // any click on a radio button.
    EXPECT_TRUE(f.RadioButtonMasculin->isChecked());
    EXPECT_FALSE(f.RadioButtonFeminin->isChecked());
    EXPECT_FALSE(f.PhotoValide);
    EXPECT_FALSE(f.CheckBoxRedoublant->isChecked());
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Sixième A"));
    EXPECT_EQ(f.EditLieuNaissance->text(), QStringLiteral(" Ebolowa "));
    EXPECT_EQ(f.MemoAddresse->toPlainText(), QStringLiteral("Quartier Bastos\nYaoundé"));

    // The next one, a boy without photo: his photo row has no picture.
    f.EditNom->setText(QStringLiteral("NDONGO"));
    f.EditPrenom->setText(QStringLiteral("Jean"));
    const QString mat2 = f.EditMatricule->text();
    f.BitBtn3->click();
    // The messages have not been reset since the first save, so they add up: two saves give two
    // boxes, and the last is the new one.
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("L'élève NDONGO Jean a été enregistré en classe de 6A sous le matricule %1.\r\n"
                                                         "La classe 6A compte désormais 5 élève(s).")
                                              .arg(mat2));
    // The row in photos is written even without a picture; its photo column is then NULL, hence
    // the 1 given by ISNULL.
    EXPECT_EQ(Dump("photos", "matricule, ISNULL(photo)", QStringLiteral("matricule = '%1'").arg(mat2)), QStringList{mat2 + "|1"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT sexe FROM eleve WHERE mat = '%1'").arg(mat2)).toString(), "M");
    EXPECT_EQ(Effectif("6A"), 5);
}

TEST_F(StudentRegistration, AFailureAtAnyStatementAddsNothing)
{
    // Each statement of the save in turn refused by the server.
    const struct {
        // The table and the kind of statement that are blocked during one pass of the loop.
        const char* table;
        const char* event;
    } statements[] = {{"personne", "INSERT"}, {"photos", "INSERT"},       {"eleve", "INSERT"},
                      {"classe", "UPDATE"},   {"tranche_eleve", "INSERT"}, {"note", "INSERT"},
                      {"notes_sequentielles", "INSERT"}, {"moyenne_seq", "INSERT"}, {"journal", "INSERT"}};
    // The keys of six tables joined in one list, to be compared as a whole after each failed save.
    // The head count in classe and the journal are checked apart.
    const QStringList before = Dump("personne", "mat") + Dump("eleve", "mat") + Dump("photos", "matricule")
                               + Dump("tranche_eleve", "mat_eleve") + Dump("note", "eleve") + Dump("moyenne_seq", "eleve");
    for (const auto& s : statements) {
        SCOPED_TRACE(s.table);
        Refuse(QLatin1String(s.table), QLatin1String(s.event));
        // The messages of the previous pass must go, because each pass expects exactly one box.
        DialogTest::Reset();
        TEnregElv f;
        f.Preparer(0, Defaut);
        ChoisirSixiemeA(f);
        Fill(f);
        DialogTest::AnswerPath(Bmp(QStringLiteral("p.BMP")));
        f.BitBtn1->click();
        f.BitBtn3->click();
        // A single message also proves that no success box follows the error.
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_TRUE(DialogTest::Messages()[0].text.startsWith(MessageOperationAnnulee)) << DialogTest::Messages()[0].text.toStdString();
        EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("refus du serveur")));
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(Dump("personne", "mat") + Dump("eleve", "mat") + Dump("photos", "matricule") + Dump("tranche_eleve", "mat_eleve")
                      + Dump("note", "eleve") + Dump("moyenne_seq", "eleve"),
                  before);
        // The head count must come back to 3 even when the refused statement comes after the
        // UPDATE of classe, so that update has to belong to the same transaction as the inserts.
        EXPECT_EQ(Effectif("6A"), 3);
        EXPECT_EQ(Count("journal"), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        // The user keeps what he typed.
        EXPECT_EQ(f.EditNom->text(), QStringLiteral("NDONGO"));
        EXPECT_EQ(f.EditMatNational->text(), QStringLiteral("NAT-77"));
        EXPECT_TRUE(f.PhotoValide);
        // The block is lifted before the next pass; otherwise a later pass could fail on this
        // statement instead of on its own.
        Allow(QLatin1String(s.table), QLatin1String(s.event));
    }
}

TEST_F(StudentRegistration, PhotoFilesMustBeBmpOfAtMost512Ko)
{
    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .BMP");
    const QString taille = QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
    QImage jpg(20, 20, QImage::Format_RGB32);
    jpg.fill(Qt::blue);
    const QString jpgPath = Dir.filePath(QStringLiteral("petite.jpg"));
    ASSERT_TRUE(jpg.save(jpgPath, "JPG"));
    // An empty refus means that the file is accepted. The limit is inclusive: 512 x 1024 = 524288
    // bytes pass and 524289 are refused. The extension is compared without regard to case, so
    // limite.BMP passes, and it decides alone: bmp.jpg is refused although it is written by the
    // same Bmp helper as the accepted files.
    const struct {
        QString path;
        QString refus;
    } cases[] = {
        {Bmp(QStringLiteral("minuscule.bmp")), QString()},
        {Bmp(QStringLiteral("limite.BMP"), 40, 524288), QString()},
        {Bmp(QStringLiteral("trop.bmp"), 40, 524289), taille},
        {jpgPath, format},
        {Bmp(QStringLiteral("bmp.jpg")), format},
    };
    TEnregElv f;
    f.Preparer(0, Defaut);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        DialogTest::Reset();
        // A picture loaded before: a refused file puts the default picture back.
        DialogTest::AnswerPath(Bmp(QStringLiteral("avant.bmp"), 10, 0, Qt::green));
        f.BitBtn1->click();
        // Each case must start from a loaded photo, or a refusal that left PhotoValide unchanged
        // could not be told from one that cleared it.
        ASSERT_TRUE(f.PhotoValide);
        DialogTest::AnswerPath(c.path);
        f.BitBtn1->click();
        if (c.refus.isEmpty()) {
            EXPECT_TRUE(DialogTest::Texts().isEmpty());
            EXPECT_TRUE(f.PhotoValide);
            // The picture loaded before was 10 x 10, so 40 x 40 shows that the new file has really
            // replaced it.
            EXPECT_EQ(f.PhotoChargee.size(), QSize(40, 40));
        } else {
            EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
            EXPECT_FALSE(f.PhotoValide);
        }
    }
    // Cancelling the picker changes nothing; removing the photo asks first.
    DialogTest::Reset();
    // The last case of the loop was a refusal, so a photo is loaded again before the cancel and
    // the removal are tried.
    DialogTest::AnswerPath(Bmp(QStringLiteral("ok.bmp")));
    f.BitBtn1->click();
    // An empty path stands for a file dialog closed without a choice.
    DialogTest::AnswerPath(QString());
    f.BitBtn1->click();
    EXPECT_TRUE(f.PhotoValide);
    DialogTest::Answer(mrCancel);
    f.BitBtn2->click();
    EXPECT_TRUE(f.PhotoValide);
    DialogTest::Answer(mrOk);
    f.BitBtn2->click();
    EXPECT_FALSE(f.PhotoValide);
    // The question is expected twice, once for the refused removal and once for the confirmed one;
    // neither the load nor the cancelled picker adds a message.
    EXPECT_EQ(DialogTest::Texts(), QStringList(2, QStringLiteral("Confirmez-vous la suppression de la photo?")));
    // Cancel is the default button, so pressing Enter by reflex keeps the photo.
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous la suppression de la photo?")), mrCancel);
}

// What the manual says of a photo (a BMP file of 512 Ko at most) is what both student forms say
// under the photo, and all their file dialog offers.
TEST_F(StudentRegistration, BothStudentFormsAskForABmpPhotoOfAtMost512Ko)
{
    TEnregElv nouveau;
    nouveau.Preparer(0, Defaut);
    TModifElv modification;
    // This form receives its default picture through a field, where the registration form gets it
    // as an argument of Preparer; it is set before the student is loaded.
    modification.PhotoDefaut = Defaut;
    ASSERT_TRUE(modification.Charger(QStringLiteral("E1")));
    const struct {
        const char* forme;
        QWidget* fiche;
        QPushButton* charger;
    } formes[] = {{"nouvel élève", &nouveau, nouveau.BitBtn1}, {"modification", &modification, modification.BitBtnLoadPhoto}};
    for (const auto& f : formes) {
        SCOPED_TRACE(f.forme);
        const auto* legende = f.fiche->findChild<QLabel*>(QStringLiteral("LabelPhoto"));
        ASSERT_TRUE(legende);
        EXPECT_EQ(legende->text(), QStringLiteral("Photo : BMP, 512 Ko au plus"));
        EXPECT_EQ(f.charger->toolTip(), QStringLiteral("La photo est une image BMP (extension .bmp) de 512 Ko au plus."));
        DialogTest::Reset();
        // The dialog is cancelled at once: only the caption and the filter it was opened with
        // matter here.
        DialogTest::AnswerPath(QString());
        f.charger->click();
        EXPECT_EQ(DialogTest::PathCaptions(), QStringList{QStringLiteral("Charger la photo")});
        // BMP files alone: no other type the form would then refuse.
        EXPECT_EQ(DialogTest::PathFilters(), QStringList{QStringLiteral("Images BMP (*.bmp *.BMP)")});
    }
}

TEST_F(StudentRegistration, ChecksRefuseBeforeAnythingIsWritten)
{
    // The year comes from the database server, so the ages built from it hold whatever year the
    // test is run in.
    const int year = Scalar(QStringLiteral("SELECT YEAR(NOW())")).toInt();
    // The number tried for this message is N'4 followed by a backslash. The duplicate is found
    // only if the quote and the backslash reach the query as plain characters.
    const QString matNational = QStringLiteral("Opération annulée, Le matricule national que vous avez saisi est déjà attribué à un autre "
                                               "élève.\r\n");
    // One broken rule: change spoils a form that is otherwise valid, and message is the only box
    // that must follow.
    struct Case {
        std::function<void(TEnregElv&)> change;
        QString message;
    };
    const Case cases[] = {
        {[](TEnregElv& f) { f.EditNom->setText(QStringLiteral("   ")); }, QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève")},
        {[](TEnregElv& f) { f.ComboBoxClasse->setCurrentIndex(-1); },
         QStringLiteral("Opération annulée. Veuillez sélectionner la classe de l'élève")},
        {[this](TEnregElv& f) {
             Exec(QStringLiteral("INSERT INTO parametres (nom, valeur_text) VALUES ('SCHOOLING_PHONE_NUMBER_REQUIRED', '1')"));
             // Blanks alone count as no number once the parameter makes the telephone compulsory.
             f.EditTelephone->setText(QStringLiteral("  "));
         },
         QStringLiteral("Opération annulée. Veuillez saisir le numéro de téléphone du parent de cet élève")},
        {[](TEnregElv& f) { f.EditMatNational->setText(QStringLiteral("N'4\\")); }, matNational},
        {[this, year](TEnregElv& f) {
             Exec(QStringLiteral("INSERT INTO configuration (age_min, age_max) VALUES (10, 25)"));
             // Born on 1 January five years ago, the student is 5 and falls under the minimum of
             // 10.
             f.DateTimePicker1->setDate(QDate(year - 5, 1, 1));
         },
         QStringLiteral("Opération annulée, Age incorrect.\r\nÉlève trop jeune")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        DialogTest::Reset();
        TEnregElv f;
        f.Preparer(0, Defaut);
        ChoisirSixiemeA(f);
        Fill(f);
        f.DateTimePicker1->setDate(QDate(year - 12, 3, 1));
        // The change comes last, so that neither Fill nor the birth date above can repair what it
        // spoils.
        c.change(f);
        f.BitBtn3->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
        // The fixture holds 6 persons; the same count, and no photo row, shows that the check
        // stopped the save before its first insert.
        EXPECT_EQ(Count("personne"), 6);
        EXPECT_EQ(Count("photos"), 0);
        // Settings added by a case are removed, so that they cannot refuse the form of the cases
        // that follow.
        Exec(QStringLiteral("DELETE FROM parametres WHERE nom = 'SCHOOLING_PHONE_NUMBER_REQUIRED'; DELETE FROM configuration"));
    }

    // A homonym (blanks and the split between names ignored): No writes nothing, Yes saves.
    DialogTest::Reset();
    TEnregElv f;
    f.Preparer(0, Defaut);
    ChoisirSixiemeA(f);
    // Joined without blanks, "ABENAL" and " u c" give ABENALUC, and so do Abena and Luc, whatever
    // the case of the letters. The form must therefore see student E1 as a homonym.
    Fill(f, QStringLiteral("ABENAL"), QStringLiteral(" u c"));
    f.DateTimePicker1->setDate(QDate(year - 12, 3, 1));
    DialogTest::Answer(mrNo);
    f.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom:\r\nE1 - Abena Luc classe "
                                                              "de 6A\r\n\r\nVoulez-vous quand même enregistrer cet élève?")});
    // No is the default, so a hasty Enter does not register the same student twice.
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts().value(0)), mrNo);
    EXPECT_EQ(Count("personne"), 6);
    EXPECT_EQ(f.EditNom->text(), QStringLiteral("ABENAL"));
    DialogTest::Answer(mrYes);
    // The form kept its content after the No, so the same button asks again and this time saves: 6
    // persons become 7.
    f.BitBtn3->click();
    EXPECT_EQ(Count("personne"), 7);
    // The staff member of the same name is no homonym.
    EXPECT_EQ(Count("eleve", "mat_nationnal = 'NAT-77'"), 1);
}

TEST_F(StudentRegistration, AMatriculeTakenMeanwhileIsReplacedAndTheUserTold)
{
    TEnregElv f;
    f.Preparer(1, Defaut);
    // From the main menu: every class, none chosen, no matricule, no section chosen.
    EXPECT_EQ(f.ComboBoxClasse->count(), 4);
    // With no class chosen there is no matricule either; it appears when a class is selected
    // below.
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), -1);
    EXPECT_TRUE(f.EditMatricule->text().isEmpty());
    EXPECT_EQ(f.ComboBoxSection->currentIndex(), -1);
    EXPECT_TRUE(f.EditNationalite->text().isEmpty());
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Cinquième A")));
    // The number is only proposed at this point and is not reserved, which leaves room for the
    // insert made below by another workstation.
    const QString shown = f.EditMatricule->text();
    ASSERT_FALSE(shown.isEmpty());
    // Another workstation registers a student under the same number.
    Exec(QStringLiteral("INSERT INTO personne (mat, nom, typ) VALUES ('%1', 'AUTRE', 'élève');"
                        "INSERT INTO eleve (mat, idclasse) VALUES ('%1', '5A')")
             .arg(shown));
    Fill(f);
    f.BitBtn3->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    // The student is found by name, because the matricule he really received is not known
    // beforehand.
    const QString saved = Scalar(QStringLiteral("SELECT mat FROM personne WHERE nom = 'NDONGO'")).toString();
    ASSERT_FALSE(saved.isEmpty());
    // The save must look for a free number by itself, rather than fail on the duplicate or
    // overwrite the other student.
    EXPECT_NE(saved, shown);
    // The one box of the save says so, beside whom it registered and where.
    EXPECT_EQ(DialogTest::Messages()[0].text,
              QStringLiteral("L'élève NDONGO Marie Claire a été enregistré en classe de 5A.\r\nLe matricule %1 a été attribué entre-temps à "
                             "un autre élève.\r\nCet élève a été enregistré sous le matricule %2.\r\nLa classe 5A compte désormais 2 élève(s).")
                  .arg(shown, saved));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT idclasse FROM eleve WHERE mat = '%1'").arg(saved)).toString(), "5A");
    // The journal and the photo row must carry the number finally given, not the one that was
    // shown.
    EXPECT_TRUE(JournalRows().value(0).contains(QStringLiteral("Ajout de l'élève : ") + saved));
    EXPECT_EQ(Count("photos", QStringLiteral("matricule = '%1'").arg(saved)), 1);
}

// The birth date starts empty, not today: left so, it is stored empty and checks no age. A class
// of a level whose fees are not set up takes the student in good standing.
TEST_F(StudentRegistration, TheBirthDateStartsEmptyAndALevelWithoutFeesLeavesTheStudentInGoodStanding)
{
    // Limits are set on purpose: an empty birth date has to pass even when ages are checked.
    Exec(QStringLiteral("INSERT INTO configuration (age_min, age_max) VALUES (10, 25)"));
    TEnregElv f;
    f.Preparer(0, Defaut);
    ASSERT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Form 1 A"));  // level F1: no compulsory fee
    EXPECT_TRUE(f.DateTimePicker1->text().trimmed().isEmpty());
    // DateSaisie gives an invalid date for an empty field, which is how the tests tell "nothing
    // entered" from a real date.
    EXPECT_FALSE(DateSaisie(f.DateTimePicker1).isValid());
    const QString mat = f.EditMatricule->text();
    f.EditNom->setText(QStringLiteral("MBALLA"));
    f.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("L'élève MBALLA a été enregistré en classe de F1A sous le matricule %1.\r\n"
                                                              "La classe F1A compte désormais 1 élève(s).")
                                                   .arg(mat)});
    DialogTest::Reset();
    // IFNULL turns only NULL into a dash, so the missing date is stored as NULL and not as some
    // default day. The 1 is the good standing, against 0 for a student of 6A, whose level has
    // compulsory instalments.
    EXPECT_EQ(Dump("eleve", "IFNULL(dnais, '-'), en_regle", QStringLiteral("mat = '%1'").arg(mat)), QStringList{"-|1"});
    // A date given is stored, and the next student starts empty again.
    f.DateTimePicker1->setDate(QDate(2095, 5, 17));
    EXPECT_EQ(DateSaisie(f.DateTimePicker1), QDate(2095, 5, 17));
    const QString mat2 = f.EditMatricule->text();
    f.EditNom->setText(QStringLiteral("ESSOMBA"));
    // The date given is far outside 10 to 25 years; with both limits NULL no age is checked and
    // the save goes through.
    Exec(QStringLiteral("UPDATE configuration SET age_min = NULL, age_max = NULL"));
    f.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("L'élève ESSOMBA a été enregistré en classe de F1A sous le matricule %1.\r\n"
                                                              "La classe F1A compte désormais 2 élève(s).")
                                                   .arg(mat2)});
    EXPECT_EQ(Dump("eleve", "dnais", QStringLiteral("mat = '%1'").arg(mat2)), QStringList{"2095-05-17"});
    EXPECT_FALSE(DateSaisie(f.DateTimePicker1).isValid());
}

// A school without classes is told where classes are made.
TEST_F(StudentRegistration, WithoutAnyClassTheFormSaysWhereClassesAreMade)
{
    Exec(QStringLiteral("DELETE FROM classe"));
    TEnregElv f;
    f.Preparer(1, Defaut);
    EXPECT_EQ(f.ComboBoxClasse->count(), 0);
    // A name is given so that the absence of classes is the only thing left to refuse.
    f.EditNom->setText(QStringLiteral("MBALLA"));
    f.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Opération annulée. Aucune classe n'est enregistrée : créez les classes dans Fichier > Classe."});
}

// Escape, or the title bar, on a form holding typed and unsaved data asks before closing it;
// nothing typed, or what was typed saved, closes at once.
TEST_F(StudentRegistration, EscapeAsksBeforeTypedDataIsClosedAway)
{
    TEnregElv f;
    f.Preparer(1, Defaut);
    // The form has to be shown, since the test judges whether it closed by its visibility.
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());

    f.show();
    // A text set by the program counts as unsaved data just as typed keys do.
    f.EditNom->setText(QStringLiteral("MBALLA"));
    DialogTest::Answer(mrNo);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(DialogTest::Texts(), QStringList{TGardeSaisie::Question});
    DialogTest::Answer(mrNo);
    // close() takes the same path as the title bar, so the question must come here as well as on
    // Escape.
    f.close();
    EXPECT_TRUE(f.isVisible());
    DialogTest::Answer(mrYes);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // Three questions in all: Escape answered No, close answered No, then Escape answered Yes.
    EXPECT_EQ(DialogTest::Texts().size(), 3);
    EXPECT_TRUE(DialogTest::Unexpected().empty());

    // Once saved, the form closes without a question.
    f.show();
    // The form was opened without a class, so one must be chosen before the save can succeed.
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Sixième A")));
    f.EditNom->setText(QStringLiteral("MBALLA"));
    f.BitBtn3->click();
    // Drops the box of the save itself, so that an empty list below means that closing asked
    // nothing.
    DialogTest::Reset();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
}

// Opened from the menu: the sections, every level and every class, none chosen; a section lists its
// levels, a level its classes. A birth date typed is stored; a text that is no date is refused.
TEST_F(StudentRegistration, FromTheMenuTheListsNarrowEachOtherAndATypedDateIsTakenOrRefused)
{
    // The registry is shared by the whole program: it is emptied before the forms are registered
    // and again at the end, so that no entry passes from one test to another.
    MenuRegistry::Clear();
    DonnerTousLesDroits();
    RegisterStudentsForms();
    // Declared outside the handler because the stored row is checked after the form has closed.
    QString mat;
    // The handler must be in place before the menu item is opened: it runs while the form is
    // shown, and the value it returns ends the dialog.
    DialogTest::OnForm(QStringLiteral("TEnregElv"), [&](QDialog* d) {
        // The cast holds because the handler is registered for this form's class name alone.
        auto& f = *static_cast<TEnregElv*>(d);
        EXPECT_EQ(Items(f.ComboBoxSection), (QStringList{"Anglophone", "Général"}));
        EXPECT_EQ(Items(f.ComboBoxNiveau), (QStringList{"Cinquième", "Form 1", "Sixième"}));
        EXPECT_EQ(f.ComboBoxClasse->count(), 4);
        EXPECT_EQ(f.ComboBoxSection->currentIndex(), -1);
        EXPECT_EQ(f.ComboBoxClasse->currentIndex(), -1);

        f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Général")));
        EXPECT_EQ(Items(f.ComboBoxNiveau), (QStringList{"Cinquième", "Sixième"}));
        // Sixième comes first although Cinquième precedes it in the alphabet: the form follows its
        // own order of levels, which the sorted lists above do not show.
        EXPECT_EQ(f.ComboBoxNiveau->currentText(), QStringLiteral("Sixième"));
        EXPECT_EQ(Items(f.ComboBoxClasse), (QStringList{"Sixième A", "Sixième B"}));
        f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText(QStringLiteral("Cinquième")));
        EXPECT_EQ(Items(f.ComboBoxClasse), QStringList{"Cinquième A"});
        mat = f.EditMatricule->text();
        EXPECT_FALSE(mat.isEmpty());

        f.EditNom->setText(QStringLiteral("MBALLA"));
        // The date is typed key by key, not set with setDate, so that the reading of the text is
        // tested too.
        Taper(f.DateTimePicker1, QStringLiteral("12/03/2024"));
        f.BitBtn3->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("L'élève MBALLA a été enregistré en classe de 5A sous le matricule %1.\r\n"
                                                                  "La classe 5A compte désormais 1 élève(s).")
                                                       .arg(mat)});

        // Counted after the successful save, so that the refusals below are compared with a total
        // that includes MBALLA.
        const int personnes = Count("personne");
        // A day that does not exist, a year of two digits and plain words: each must be refused
        // and quoted back as typed, not corrected into a nearby date.
        for (const QString& faux : {QStringLiteral("31/02/2012"), QStringLiteral("12/03/12"), QStringLiteral("douze mars")}) {
            // Messages add up within the handler; keeping their number before the click lets mid()
            // isolate the one this text causes.
            const qsizetype avant = DialogTest::Texts().size();
            f.EditNom->setText(QStringLiteral("MBIDA"));
            Taper(f.DateTimePicker1, faux);
            f.BitBtn3->click();
            EXPECT_EQ(DialogTest::Texts().mid(avant), QStringList{"Opération annulée. La date de naissance « " + faux
                                                       + " » n'est pas une date : saisissez-la sous la forme jj/mm/aaaa, par "
                                                         "exemple 12/03/2012."});
            EXPECT_EQ(Count("personne"), personnes);
            EXPECT_EQ(f.EditNom->text(), QStringLiteral("MBIDA"));
        }
        return int(mrCancel);
    });
    // Open returns once the handler has ended the dialog, so mat is filled in when the lines below
    // use it.
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("ScolariteEleveNouveauMenuItem"), TMenuContext{}));
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TEnregElv"});
    // 12/03/2024 must be read as day then month: it is stored as 12 March, not 3 December.
    EXPECT_EQ(Dump("eleve", "dnais, idclasse", QStringLiteral("mat = '%1'").arg(mat)), QStringList{"2024-03-12|5A"});
    MenuRegistry::Clear();
}
