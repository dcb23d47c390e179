// The editing and detail forms driven offscreen.

#include "StudentFormsFixture.h"
#include "DernierMessage.h"

#include "DetailEleveU.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "TalvenUtils.h"
#include "SaisieDate.h"
#include "modifelvU.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Drives the editing form TModifElv and the detail form TDetailEleve, then compares what they show
// with what the database holds. The editing tests load a student with Charger, set fields or send
// keys, click the save button, and check the dialog texts, the form's result and the stored rows.
// An answer to a dialog has to be queued before the click that opens it. Dialog texts pile up
// during a test until DialogTest::Reset, so after several saves a check lists them all, reads the
// last one or follows a reset. Record lets a test compare a student's two rows before and after a
// save.
class StudentEditing : public StudentFormsTest {
protected:
    // Every stored column of a student, person and student rows.
    QStringList Record(const QString& mat)
    {
        // The quoting matters for a mat such as E'4\, whose apostrophe and backslash would
        // otherwise break the condition.
        const QString where = QStringLiteral("mat = ") + QuotedStr(mat);
        // The person row comes first, so index 0 of the result is personne and index 1 is eleve.
        // Callers rely on this order when they patch a single row, and on the column order when
        // they spell out expected rows.
        return Dump("personne", "mat, nom, pnom, nat, tel, adr, typ", where)
               + Dump("eleve",
                      "mat, mat_nationnal, pere, mere, tuteur, dnais, lnais, sexe, idclasse, enregistre_par, redoublant, en_regle, "
                      "montant_verse, exclu, orientation_serie",
                      where);
    }
};

// Two saves are compared with complete rows: one changes a single field and must leave every other
// listed column alone, the other changes thirteen fields of a student whose mat has awkward
// characters.
TEST_F(StudentEditing, ASaveKeepsWhatTheUserDidNotChange)
{
    // Taken before the form opens, so that the expected rows derive from stored data and not from
    // what the form loaded.
    const QStringList before = Record("E1");
    TModifElv f;
    f.PhotoDefaut = Defaut;
    ASSERT_TRUE(f.Charger("E1"));
    f.AppliquerDroits();
    EXPECT_TRUE(f.RadioButtonMasculin->isChecked());
    EXPECT_EQ(f.EditClasse->text(), "6A");
    EXPECT_EQ(f.DateTimePickerDteNais->date(), QDate(2095, 3, 4));
    // The outer spaces are dropped on saving and the inner one is kept: " 699 12 " is stored as
    // "699 12".
    f.EditTelephone->setText(QStringLiteral(" 699 12 "));
    // Without showing the form first, the later check that it is no longer visible would pass even
    // if the save had not closed it.
    f.show();
    f.BitBtn3->click();
    // One box says whose record was saved and what changed, over the form before it closes.
    const QString telephone = QStringLiteral("La fiche de l'élève E1 - Abena Luc (classe 6A) a été enregistrée : 1 donnée(s) modifiée(s) : "
                                             "téléphone.");
    EXPECT_EQ(DialogTest::Texts(), QStringList{telephone});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(DernierMessage().owner.data(), &f);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    QStringList expected = before;
    // The separators are part of the searched text, so only a column that is exactly 699 is
    // replaced, not digits inside another value.
    expected[0].replace(QStringLiteral("|699|"), QStringLiteral("|699 12|"));
    EXPECT_EQ(Record("E1"), expected);
    // No photo was touched: no photo row is made.
    EXPECT_EQ(Count("photos"), 0);
    const QString d = QLocale().toString(QDate(2095, 3, 4), QLocale::ShortFormat);
    // The journal text puts the old state before the arrows and the new one after. The telephone
    // is not among the values it lists, so both halves are identical here although the record did
    // change.
    EXPECT_EQ(JournalRows(), QStringList{"admin|Modification|Gestion des eleves|Modification d'un élève: E1 Abena Luc " + d
                                         + " Douala 6A - >> - E1 Abena Luc " + d + " Douala 6A"});

    // Every field changed.
    TModifElv g;
    ASSERT_TRUE(g.Charger(kOdd));
    g.AppliquerDroits();
    g.EditNom->setText(QStringLiteral(" O'NEIL \\ "));
    g.EditPrenom->setText(QStringLiteral("Anne"));
    g.DateTimePickerDteNais->setDate(QDate(2096, 1, 2));
    g.EditLieuDeNaissance->setText(QStringLiteral("Cork"));
    g.RadioButtonMasculin->click();
    g.EditNationnalite->setText(QStringLiteral("Irlandaise"));
    g.EditPere->setText(QStringLiteral("Sean"));
    g.EditMere->setText(QStringLiteral("Mary"));
    g.EditTuteur->setText(QStringLiteral("Tim"));
    g.EditTelephone->setText(QStringLiteral("1"));
    // Unlike the name, the address keeps its leading and trailing spaces and its line break; the
    // expected row below contains them unchanged.
    g.MemoAdresse->setPlainText(QStringLiteral(" Rue 2\nCork "));
    g.EditMatNationnal->setText(QStringLiteral("IE-1"));
    g.CheckBoxRedoublant->setChecked(true);
    g.BitBtn3->click();
    // No reset happened since the first save, so its text is still at the head of the list. The
    // thirteen names follow the form's own order, not the order in which the fields were set
    // above.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{telephone, QStringLiteral("La fiche de l'élève E'4\\ - O'NEIL \\ Anne (classe 6A) a été enregistrée : 13 donnée(s) "
                                                     "modifiée(s) : nom, prénom(s), date de naissance, lieu de naissance, sexe, nationalité, "
                                                     "père, mère, tuteur, téléphone, adresse, matricule national, redoublant.")}));
    EXPECT_EQ(Record(kOdd), (QStringList{"E'4\\|O'NEIL \\|Anne|Irlandaise|1| Rue 2\nCork |élève",
                                         "E'4\\|IE-1|Sean|Mary|Tim|2096-01-02|Cork|M|6A|admin|1|1|0|0|NULL"}));
}

// E2 is given the name of E1, and the same form is saved twice: the first time the question is
// answered no, the second time yes.
TEST_F(StudentEditing, ANameTakenByAnotherStudentIsAskedAboutWithNoAsTheDefault)
{
    TModifElv f;
    ASSERT_TRUE(f.Charger("E2"));
    f.EditNom->setText(QStringLiteral("Abena"));
    f.EditPrenom->setText(QStringLiteral("Luc"));
    // Queued before the click because the question opens while the click is still being handled.
    DialogTest::Answer(mrNo);
    f.BitBtn3->click();
    const QString question = QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom:\r\nE1 - Abena Luc classe de 6A\r\n\r\n"
                                            "Voulez-vous quand même enregistrer cet élève?");
    EXPECT_EQ(DialogTest::Texts(), QStringList{question});
    EXPECT_EQ(DialogTest::Defaut(question), mrNo);
    // Read from the table, since the edit field still holds the new name after a refusal.
    EXPECT_EQ(Scalar("SELECT nom FROM personne WHERE mat = 'E2'").toString(), "Bella");
    // The form stays usable after the no: the second click asks again and saves what was already
    // typed.
    DialogTest::Answer(mrYes);
    f.BitBtn3->click();
    EXPECT_EQ(Scalar("SELECT nom FROM personne WHERE mat = 'E2'").toString(), "Abena");
}

// The birth date is typed as on the registration form: a student without one shows an empty field
// (not today's date), left empty it stays unknown, a text that is no date is refused with nothing
// saved, and emptying a known date stores it unknown.
TEST_F(StudentEditing, TheBirthDateIsTypedAndMayStayEmpty)
{
    // The date field is a composite widget, so the inner line edit has to be looked up to type
    // into it as a user would.
    auto champDate = [](TModifElv& f) { return f.findChild<QWidget*>(QStringLiteral("DateTimePickerDteNais"))->findChild<QLineEdit*>(); };
    // Selecting everything and pressing Delete first makes the typed text replace the old one;
    // with an empty text the helper simply clears the field.
    auto taper = [](QLineEdit* e, const QString& texte) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texte);
    };
    // Returns the raw variant, so a test can tell a NULL date from a stored one.
    auto dnais = [this](const char* mat) { return Scalar(QStringLiteral("SELECT dnais FROM eleve WHERE mat = '%1'").arg(QLatin1String(mat))); };
    {
        TModifElv f;
        ASSERT_TRUE(f.Charger("E2"));
        f.AppliquerDroits();
        QLineEdit* e = champDate(f);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->text(), QString());
        f.EditLieuDeNaissance->setText(QStringLiteral("Kribi"));
        f.BitBtn3->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La fiche de l'élève E2 - Bella Ines (classe 6A) a été enregistrée : 1 donnée(s) modifiée(s) : lieu de naissance.")});
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_TRUE(dnais("E2").isNull());
        EXPECT_EQ(Scalar("SELECT lnais FROM eleve WHERE mat = 'E2'").toString(), "Kribi");
    }
    {
        TModifElv f;
        ASSERT_TRUE(f.Charger("E2"));
        f.AppliquerDroits();
        QLineEdit* e = champDate(f);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->text(), QString());
        // The first text has the right shape but names a day that February lacks, the second is
        // not a date at all. Both must be refused with the same message.
        for (const QString& faux : {QStringLiteral("31/02/2096"), QStringLiteral("douze mars")}) {
            DialogTest::Reset();
            taper(e, faux);
            // A valid change accompanies the bad date, to show that the whole save is refused and
            // not just the date.
            f.EditPere->setText(QStringLiteral("Paul"));
            f.BitBtn3->click();
            EXPECT_EQ(DialogTest::Texts(), QStringList{"Opération annulée. La date de naissance « " + faux
                                                       + " » n'est pas une date : saisissez-la sous la forme jj/mm/aaaa, par "
                                                         "exemple 12/03/2012."});
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_TRUE(dnais("E2").isNull());
            EXPECT_EQ(Scalar("SELECT pere FROM eleve WHERE mat = 'E2'").toString(), QString());
            // The refused text stays in the field, so the user can correct it.
            EXPECT_EQ(e->text(), faux);
        }
        DialogTest::Reset();
        // The day comes first: 12/03/2096 is stored as 12 March 2096, not 3 December.
        taper(e, QStringLiteral("12/03/2096"));
        f.BitBtn3->click();
        // Two changes are counted because the father's name typed before the refusals is still in
        // the form and is saved now with the date.
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La fiche de l'élève E2 - Bella Ines (classe 6A) a été enregistrée : 2 donnée(s) modifiée(s) : date de naissance, père.")});
        EXPECT_EQ(dnais("E2").toDate(), QDate(2096, 3, 12));
    }
    {
        // A known date emptied: stored unknown.
        TModifElv f;
        ASSERT_TRUE(f.Charger("E1"));
        f.AppliquerDroits();
        QLineEdit* e = champDate(f);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->text(), QStringLiteral("04/03/2095"));
        // An empty text makes the helper only select and delete, which leaves the field blank.
        taper(e, QString());
        f.BitBtn3->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_TRUE(dnais("E1").isNull());
    }
}

// The names hold what their columns hold: sixty characters typed key by key into the shown form are
// kept and saved whole, a sixty-first key is refused.
TEST_F(StudentEditing, NamesOfSixtyCharactersTypedAreKeptAndSavedWhole)
{
    const QString nom = QStringLiteral("ÉTOUNDI NGONO MBARGA ESSOMBA ABESSOLO OWONA MANGA BELINGA EB");
    const QString prenom = QStringLiteral("Marie-Thérèse Anne-Sophie Françoise Élisabeth Bénédicte Joël");
    // Guards the literals themselves: if an edit changed their length, the checks at the limit
    // would no longer test sixty characters.
    ASSERT_EQ(nom.size(), 60);
    ASSERT_EQ(prenom.size(), 60);
    TModifElv f;
    ASSERT_TRUE(f.Charger("E1"));
    f.AppliquerDroits();
    f.show();
    for (QLineEdit* e : {f.EditNom, f.EditPrenom}) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        ASSERT_EQ(e->text(), QString());
    }
    // Each character a key press and release carrying it (accented letters too).
    auto frapper = [](QWidget* w, const QString& texte) {
        for (const QChar c : texte) {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    };
    // Sixty-one characters are sent; the last one must be dropped, leaving the first sixty intact.
    frapper(f.EditNom, nom + QStringLiteral("X"));
    frapper(f.EditPrenom, prenom + QStringLiteral("x"));
    EXPECT_EQ(f.EditNom->text(), nom);
    EXPECT_EQ(f.EditPrenom->text(), prenom);
    QTest::mouseClick(f.BitBtn3, Qt::LeftButton);
    // Stops here if the count is wrong, because the next line indexes the first text; the texts
    // are printed to show which dialogs came up instead.
    ASSERT_EQ(DialogTest::Texts().size(), 1) << DialogTest::Texts().join('\n').toStdString();
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("La fiche de l'élève E1 - ") + nom + QLatin1Char(' ') + prenom + QStringLiteral(" (classe 6A) a été enregistrée")));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Dump("personne", "nom, pnom", "mat = 'E1'"), QStringList{nom + QLatin1Char('|') + prenom});
}

// Covers a stored sex in lower case, which still selects a button, and a NULL one, which selects
// neither and blocks the save until the user chooses.
TEST_F(StudentEditing, AnUnknownOrLowerCaseSexIsNeverRewrittenUnasked)
{
    Exec(QStringLiteral("UPDATE eleve SET sexe = 'f' WHERE mat = 'E1'; UPDATE eleve SET sexe = NULL WHERE mat = 'E2'"));
    TModifElv f;
    ASSERT_TRUE(f.Charger("E1"));
    EXPECT_TRUE(f.RadioButtonFeminin->isChecked());
    EXPECT_FALSE(f.RadioButtonMasculin->isChecked());
    f.BitBtn3->click();
    // The save writes the capital letter over the stored f, yet the message checked next counts no
    // change.
    EXPECT_EQ(Scalar("SELECT sexe FROM eleve WHERE mat = 'E1'").toString(), "F");
    // The same sex in another case is no change.
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"La fiche de l'élève E1 - Abena Luc (classe 6A) a été enregistrée : aucune donnée n'a changé."});
    DialogTest::Reset();

    TModifElv g;
    ASSERT_TRUE(g.Charger("E2"));
    EXPECT_FALSE(g.RadioButtonFeminin->isChecked());
    EXPECT_FALSE(g.RadioButtonMasculin->isChecked());
    g.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Opération annulée. Veuillez choisir le sexe de l'élève"});
    EXPECT_TRUE(Scalar("SELECT sexe FROM eleve WHERE mat = 'E2'").isNull());
    // The single row comes from saving E1, which is journaled even with no data changed; the
    // refused save of E2 added none.
    EXPECT_EQ(Count("journal"), 1);
    g.RadioButtonMasculin->click();
    g.BitBtn3->click();
    EXPECT_EQ(Scalar("SELECT sexe FROM eleve WHERE mat = 'E2'").toString(), "M");
    // His birth date is not known: it stays unknown, and no age check applies to it.
    EXPECT_TRUE(Scalar("SELECT dnais FROM eleve WHERE mat = 'E2'").isNull());
}

// Follows the stored picture through loading, an untouched save, a refused file and a removal,
// each time with a new form reading what the previous one saved.
TEST_F(StudentEditing, PhotosAreStoredWithOrWithoutARowAndARemovalIsSaved)
{
    Exec(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES ('E2', NULL)"));
    // No photo row (E1), a row without picture (E2): the loaded picture is stored either way.
    for (const char* mat : {"E1", "E2"}) {
        // Adds the mat to any failure message, since both students run through the same checks.
        SCOPED_TRACE(mat);
        TModifElv f;
        f.PhotoDefaut = Defaut;
        ASSERT_TRUE(f.Charger(QLatin1String(mat)));
        EXPECT_FALSE(f.PhotoValide);
        DialogTest::AnswerPath(Bmp(QStringLiteral("p.bmp"), 30, 0, Qt::blue));
        f.BitBtnLoadPhoto->click();
        f.BitBtn3->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        const QImage stored = StoredPhoto(QLatin1String(mat));
        EXPECT_EQ(stored.size(), QSize(30, 30));
        EXPECT_EQ(QColor(stored.pixel(1, 1)), QColor(Qt::blue));
        // Exactly one row in both cases: it is inserted for E1 and filled in for E2, not added
        // beside the existing one.
        EXPECT_EQ(Count("photos", QStringLiteral("matricule = '%1'").arg(QLatin1String(mat))), 1);
    }
    // An untouched stored photo stays as it is; a refused file changes nothing.
    const QByteArray stored = Scalar("SELECT photo FROM photos WHERE matricule = 'E1'").toByteArray();
    {
        TModifElv f;
        ASSERT_TRUE(f.Charger("E1"));
        EXPECT_TRUE(f.PhotoValide);
        // The 600000 requested is above 512 × 1024 = 524288, so the file must exceed the limit
        // given in the message.
        DialogTest::AnswerPath(Bmp(QStringLiteral("grande.bmp"), 30, 600000));
        f.BitBtnLoadPhoto->click();
        EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko."));
        EXPECT_TRUE(f.PhotoValide);
        f.BitBtn3->click();
        // Comparing the raw bytes also shows that the picture was not encoded anew by a save that
        // left it alone.
        EXPECT_EQ(Scalar("SELECT photo FROM photos WHERE matricule = 'E1'").toByteArray(), stored);
    }
    // "Supprimer la photo" then a save stores no picture.
    {
        TModifElv f;
        ASSERT_TRUE(f.Charger("E1"));
        DialogTest::Answer(mrOk);
        f.BitBtnClearPhoto->click();
        EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez la suppression de la photo?")), mrCancel);
        EXPECT_FALSE(f.PhotoValide);
        f.BitBtn3->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        // The row itself remains and only its picture becomes NULL: ISNULL gives 1.
        EXPECT_EQ(Dump("photos", "matricule, ISNULL(photo)", "matricule = 'E1'"), QStringList{"E1|1"});
    }
}

// Combines a session with a single right, a save the server rejects halfway, the reload button and
// the check on the national number.
TEST_F(StudentEditing, RightsLimitTheFieldsAndAFailedSaveChangesNothing)
{
    // Replaces the session's rights with this one alone; it must be set before AppliquerDroits,
    // which locks or opens the fields.
    Session().Droits = {QStringLiteral("ELEVE_MODIFICATION_PHOTO")};
    TModifElv f;
    ASSERT_TRUE(f.Charger("E1"));
    f.AppliquerDroits();
    EXPECT_TRUE(f.EditNom->isReadOnly());
    EXPECT_TRUE(f.EditPrenom->isReadOnly());
    EXPECT_FALSE(f.DateTimePickerDteNais->isEnabled());
    EXPECT_TRUE(f.BitBtnLoadPhoto->isEnabled());
    // Set behind the disabled field: not written.
    f.DateTimePickerDteNais->setDate(QDate(2090, 1, 1));
    f.EditPere->setText(QStringLiteral("Jacques"));

    // The server refuses the student row: the person row changed first comes back.
    Refuse("eleve", "UPDATE");
    f.EditTelephone->setText(QStringLiteral("000"));
    f.BitBtn3->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_TRUE(DialogTest::Messages()[0].text.startsWith(MessageOperationAnnulee));
    EXPECT_EQ(f.result(), 0);
    // The telephone is in personne while the refusal hits eleve, so finding 699 again proves that
    // both updates share one transaction.
    EXPECT_EQ(Scalar("SELECT tel FROM personne WHERE mat = 'E1'").toString(), "699");
    EXPECT_EQ(Count("journal"), 0);
    // The failed save must also end its transaction, or the retry below would start inside the old
    // one.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    EXPECT_EQ(f.EditPere->text(), QStringLiteral("Jacques"));
    Allow("eleve", "UPDATE");

    // The form kept the typed values, so a second click is enough once the server accepts updates
    // again.
    f.BitBtn3->click();
    EXPECT_EQ(Dump("eleve", "pere, dnais", "mat = 'E1'"), QStringList{"Jacques|2095-03-04"});

    // "Annuler" reads the stored student again, every field included.
    TModifElv g;
    ASSERT_TRUE(g.Charger("E2"));
    g.EditMatNationnal->setText(QStringLiteral("X"));
    g.CheckBoxRedoublant->setChecked(false);
    g.EditNom->setText(QStringLiteral("AUTRE"));
    // The three edits touch both tables and a check box, so the reload is seen to restore each
    // kind of field.
    g.BitBtn4->click();
    EXPECT_EQ(g.EditMatNationnal->text(), QStringLiteral("N-002"));
    EXPECT_TRUE(g.CheckBoxRedoublant->isChecked());
    EXPECT_EQ(g.EditNom->text(), QStringLiteral("Bella"));

    // The edited student's own national number does not count, another's does; homonyms ignore him.
    g.EditMatNationnal->setText(QStringLiteral("N-001"));
    g.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts().last(),
              QStringLiteral("Opération annulée, Le matricule national que vous avez saisi est déjà attribué à un autre élève.\r\n"));
    g.EditMatNationnal->setText(QStringLiteral("N-002"));
    // N-002 is already stored for E2 himself, so the save passes only if the duplicate check
    // leaves out the student being edited.
    g.BitBtn3->click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
}

// Checks the read-only form against stored values, including the default picture, a sex that is
// neither M nor F, and a load that fails.
TEST_F(StudentEditing, TheDetailShowsTheStoredStudent)
{
    Exec(QStringLiteral("UPDATE eleve SET sexe = 'x' WHERE mat = 'E2'"));
    TDetailEleve d;
    ASSERT_TRUE(d.Charger("E1", Defaut));
    EXPECT_EQ(d.Edit1->text(), "E1");
    EXPECT_EQ(d.Edit2->text(), "Abena");
    // The birth date and birth place share one field, joined by " A "; the date follows the
    // locale's short format, so the expected text is built the same way.
    EXPECT_EQ(d.Edit4->text(), QLocale().toString(QDate(2095, 3, 4), QLocale::ShortFormat) + " A Douala");
    EXPECT_EQ(d.Edit5->text(), "Masculin");
    EXPECT_EQ(d.Edit7->text(), "Pierre");
    EXPECT_EQ(d.Edit11->text(), "6A");
    EXPECT_EQ(d.Memo1->toPlainText(), "Yaoundé");
    EXPECT_EQ(d.PhotoAffichee, Defaut);
    EXPECT_EQ(d.windowTitle(), "Détails concernant l'élève Abena Luc E1");
    TDetailEleve e;
    ASSERT_TRUE(e.Charger("E2", Defaut));
    // The stored x is displayed as Féminin.
    EXPECT_EQ(e.Edit5->text(), "Féminin");
    // Loading P1 returns false, even on a form that has already shown a student.
    EXPECT_FALSE(e.Charger("P1", Defaut));
}
