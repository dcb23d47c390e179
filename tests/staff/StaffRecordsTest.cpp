// Staff records: the staff list, the entry form (additions, modifications, photos, checks) and the
// deletion.

#include "ConsultationEnseignant.h"
#include "DernierMessage.h"
#include "IntervalleHorloge.h"
#include "QuestionFermeture.h"
#include "SaisieDate.h"
#include "StaffFixture.h"
#include "TALVENFonctionsU.h"
#include "enregpersU.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// The birth date field as the user types in it.
QLineEdit* ChampNaissance(const TEnregPers* f)
{
    // Searches the date picker's child widgets for its line edit; findChild gives null when there
    // is none. Writing into this editor bypasses setDate, so a test can enter an empty text or one
    // that is no date, which a QDate could not carry to the save.
    return f->DateTimePickerDateNaissance->findChild<QLineEdit*>();
}

// Picks the civility of that text in the entry form, none for an empty text.
void ChoisirCivilite(TEnregPers* f, const QString& civilite)
{
    // Index -1 leaves the list without a choice. findText also returns -1 for a text it does not
    // hold, so a misspelt civility here ends as a save refused for want of a civility.
    f->ComboBoxCivilite->setCurrentIndex(civilite.isEmpty() ? -1 : f->ComboBoxCivilite->findText(civilite));
}

// Reads one column from top to bottom in the order shown, so the result checks sorting as well as
// content. Column 0 holds the matricule and column 1 the surname. A cell without an item would be
// a null pointer here.
QStringList Colonne(const QTableWidget* grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, column)->text();
    return out;
}
} // namespace

// Adds nothing to the fixture but its own suite name. Each test runs SetUp again, so it starts
// from the four seeded members and may delete or change them freely.
class StaffRecordsTest : public StaffTest {};

// The two handlers run nested: opening the menu item shows the list, its handler clicks Nouveau,
// and that opens the entry form whose handler saves twice. Both are registered before
// MenuRegistry::Open, which sets the chain going. The rows are read back once the forms are
// closed.
TEST_F(StaffRecordsTest, AnAdditionWritesThePersonStaffAndPhotoRowsUnderAFreshMatricule)
{
    // The year's two digits, one capital letter and two digits: with the prefix 25, "25A07"
    // matches while "25a07" and "25A7" do not.
    const QRegularExpression forme(QStringLiteral("^%1[A-Z][0-9]{2}$").arg(Prefixe));
    const QString bleu = Bmp(QStringLiteral("bleu.bmp"), Qt::blue);
    QStringList matricules;
    // Expectations inside a handler check nothing if the form never opens. The counter, asserted
    // to be 1 after the menu call, shows that they ran and that the form opened once.
    int ouvertures = 0;
    DialogTest::OnForm(QStringLiteral("TEnregPers"), [&](QDialog* d) {
        auto* f = static_cast<TEnregPers*>(d);
        ++ouvertures;
        EXPECT_FALSE(f->Edit);
        // The defaults of an addition from the list.
        EXPECT_TRUE(forme.match(f->EditMatricule->text()).hasMatch()) << f->EditMatricule->text().toStdString();
        EXPECT_EQ(f->ComboBoxDepartement->currentText(), QStringLiteral("Lettres"));  // by name, the first
        EXPECT_EQ(f->ComboBoxGrade->currentText(), QStringLiteral("Professeur de collège"));  // by code: PCEG first
        EXPECT_EQ(f->ComboBoxFonction->currentText(), QStringLiteral("Censeur"));  // the first after the empty entry
        EXPECT_EQ(f->ComboBoxStatut->currentText(), QStringLiteral("Fonctionnaire"));
        EXPECT_EQ(f->EditNationalite->text(), QStringLiteral("Camerounaise"));
        EXPECT_EQ(f->MemoAdresse->toPlainText(), QStringLiteral("Yaoundé"));
        EXPECT_FALSE(f->PhotoValide);

        // First staff member: with a photo, in the Sciences department, no function.
        matricules << f->EditMatricule->text();
        ChoisirCivilite(f, QStringLiteral("Madame"));
        // The blanks around the surname are deliberate: both the message and the stored row must
        // hold "ATANGANA" without them.
        f->EditNom->setText(QStringLiteral("  ATANGANA "));
        f->EditPrenom->setText(QStringLiteral("Marie"));
        // Sciences is not the default entry, so finding dept 1 in the row afterwards shows that
        // the choice was stored, not the first entry of the list.
        f->ComboBoxDepartement->setCurrentIndex(f->ComboBoxDepartement->findText(QStringLiteral("Sciences")));
        // Entry 0 is the empty one; the row must then hold NULL for the function, which the query
        // below reads as 1 from "id_fonction IS NULL".
        f->ComboBoxFonction->setCurrentIndex(0);
        f->ComboBoxDiplome->setEditText(QStringLiteral("Doctorat"));  // typed, not in the list
        f->EditMatriculeProfessionnel->setText(QStringLiteral("AB123456"));
        f->DateTimePickerDateNaissance->setDate(QDate(1985, 3, 2));
        // The path has to be waiting before the click, because the button asks for the file during
        // the call.
        DialogTest::AnswerPath(bleu);
        f->BitBtn1Click();
        EXPECT_TRUE(f->PhotoValide);
        f->BitBtnEnregistrerClick();
        EXPECT_EQ(f->result(), 0);  // stays open for the next one
        // Ready for the next one, under another matricule.
        EXPECT_TRUE(f->EditNom->text().isEmpty());
        EXPECT_FALSE(f->PhotoValide);
        // The last element of matricules is still the number of the first member, so this compares
        // the new proposal with the one just used.
        EXPECT_NE(f->EditMatricule->text(), matricules.last());
        EXPECT_TRUE(forme.match(f->EditMatricule->text()).hasMatch());

        // Second one: no photo, empty status.
        matricules << f->EditMatricule->text();
        ChoisirCivilite(f, QStringLiteral("Monsieur"));
        f->EditNom->setText(QStringLiteral("BELLO"));
        f->ComboBoxStatut->setCurrentIndex(0);
        // The department is not chosen again. The first member was saved in Sciences, yet this one
        // must land in Lettres (dept 2), so the save has to put the list back on its default
        // entry.
        f->BitBtnEnregistrerClick();
        return int(mrCancel);
    });
    DialogTest::OnForm(QStringLiteral("TConsultationEnseignantForm"), [&](QDialog* d) {
        auto* list = static_cast<TConsultationEnseignantForm*>(d);
        EXPECT_TRUE(list->BitBtnNouveau->isEnabled());
        // Returns after the nested entry form has closed with mrCancel, so both additions are
        // already in the database when the grid is read next.
        list->BitBtnNouveauClick();
        // The list was reloaded when the entry form closed.
        EXPECT_TRUE(Colonne(list->DBGrid1, 1).contains(QStringLiteral("ATANGANA")));
        EXPECT_TRUE(Colonne(list->DBGrid1, 1).contains(QStringLiteral("BELLO")));
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierEnseignantConsulterMenuItem"), TMenuContext{}));
    ASSERT_EQ(ouvertures, 1);
    // Asserted rather than expected, because matricules[0] and matricules[1] are indexed below.
    ASSERT_EQ(matricules.size(), 2);
    // Each save says whom it recorded, in which department, with or without a photo.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("Le membre du personnel %1 -- Madame ATANGANA Marie a été enregistré, département « Sciences », "
                                          "avec sa photo.")
                               .arg(matricules[0]),
                           QStringLiteral("Le membre du personnel %1 -- Monsieur BELLO a été enregistré, département « Lettres », "
                                          "sans photo.")
                               .arg(matricules[1])}));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);

    // The join gives a row when both personne and personnel hold the matricule, so a size of 1
    // proves that the two inserts went together.
    const auto a = Rows(QStringLiteral("SELECT P.nom, P.pnom, P.typ, E.civilite, E.stat, E.dept, E.id_grade, E.id_fonction IS NULL, "
                                       "E.diplome, E.matricule_professionnel, E.date_naissance, E.situation_matrimoniale "
                                       "FROM personne P JOIN personnel E ON E.mat = P.mat WHERE P.mat = '%1'")
                            .arg(matricules[0]));
    ASSERT_EQ(a.size(), 1);
    // Read in the order of the SELECT: dept 1 is Sciences, id_grade 2 is the default PCEG that was
    // left alone, and the next 1 means the function is NULL. "Célibataire" was not chosen either;
    // it comes from the form's own default.
    EXPECT_EQ(a[0], (QVariantList{QStringLiteral("ATANGANA"), QStringLiteral("Marie"), QStringLiteral("personnel"),
                                  QStringLiteral("Madame"), QStringLiteral("Fonctionnaire"), 1, 2, 1, QStringLiteral("Doctorat"),
                                  QStringLiteral("AB123456"), QDate(1985, 3, 2), QStringLiteral("Célibataire")}));
    // PhotoState decodes the stored bytes and returns the name of the first pixel's colour, so
    // this fails as well when the blob cannot be read as a picture.
    EXPECT_EQ(PhotoState(matricules[0]), QColor(Qt::blue).name());
    const auto b = Rows(QStringLiteral("SELECT E.stat, E.dept FROM personnel E WHERE E.mat = '%1'").arg(matricules[1]));
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0], (QVariantList{QString(), 2}));
    EXPECT_EQ(PhotoState(matricules[1]), QStringLiteral("null"));  // a row, with no picture
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// One form serves the whole test. Each refused case breaks a single rule, so its message can come
// from that rule alone, and the civility is chosen once because a refused save leaves the form as
// it was. The accepted saves at the end show that the form is still usable after six refusals.
TEST_F(StaffRecordsTest, TheSaveChecksComeInOrderAndWriteNothing)
{
    TEnregPers f;
    f.PreparerAjout(true);
    ChoisirCivilite(&f, QStringLiteral("Monsieur"));
    const struct {
        QString nom, matPro;
        bool departement;
        QString message;
    } cases[] = {
        {QStringLiteral("   "), QString(), true, QStringLiteral("Vous devez saisir le nom.")},
        {QStringLiteral("EKO"), QString(), false, QStringLiteral("Vous devez choisir un département.")},
        {QStringLiteral("EKO"), QStringLiteral("1"), true, QStringLiteral("Le matricule professionnel n'est pas correct.")},
        {QStringLiteral("EKO"), QStringLiteral("1234567"), true, QStringLiteral("Le matricule professionnel n'est pas correct.")},
        {QStringLiteral("EKO"), QStringLiteral("123456789"), true, QStringLiteral("Le matricule professionnel n'est pas correct.")},
        {QStringLiteral("EKO"), QStringLiteral("123456789012"), true, QStringLiteral("Le matricule professionnel n'est pas correct.")},
    };
    for (const auto& c : cases) {
        // Empties the recorded messages, so that each case is compared with its own message and
        // not with those of the cases before it.
        DialogTest::Reset();
        f.EditNom->setText(c.nom);
        f.EditMatriculeProfessionnel->setText(c.matPro);
        // Entry 0 is Lettres, the first by name; -1 stands for a list with entries of which none
        // is chosen.
        f.ComboBoxDepartement->setCurrentIndex(c.departement ? 0 : -1);
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message}) << c.nom.toStdString() << "/" << c.matPro.toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("personnel")), 4);
    EXPECT_EQ(Count(QStringLiteral("personne")), 4);

    // An empty civil-service number and one of exactly eight characters are accepted.
    for (const QString& matPro : {QString(), QStringLiteral(" 12345678 ")}) {
        DialogTest::Reset();
        // Read before the save: a successful addition puts a new matricule in the field, and the
        // row would then be looked up under the wrong number.
        const QString mat = f.EditMatricule->text();
        // Needed in each round, because a successful save clears the civility and the next one
        // would be refused.
        ChoisirCivilite(&f, QStringLiteral("Monsieur"));
        f.EditNom->setText(QStringLiteral("EKO"));
        f.EditMatriculeProfessionnel->setText(matPro);
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(),
                  QStringList{QStringLiteral("Le membre du personnel %1 -- Monsieur EKO a été enregistré, département « Lettres », sans photo.")
                                  .arg(mat)});
        // " 12345678 " has ten characters as typed and eight once trimmed. Its acceptance shows
        // that the length is checked after trimming, and the column must hold the trimmed text.
        // For the empty number, toString gives an empty text whether the column is NULL or empty,
        // so either passes.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT matricule_professionnel FROM personnel WHERE mat = '%1'").arg(mat)).toString(),
                  matPro.trimmed());
    }
}

// A school without departments is told where a department is made before a staff member can be saved.
TEST_F(StaffRecordsTest, WithoutAnyDepartmentTheFormSaysWhereOneIsMade)
{
    // Takes the department away from the staff rows first, so that none of them refers to a
    // department that is about to go.
    Exec(QStringLiteral("UPDATE personnel SET dept = NULL; DELETE FROM departement"));
    TEnregPers f;
    f.PreparerAjout(false);
    // The message expected below belongs to an empty list. With entries but no choice the form
    // answers "Vous devez choisir un département." instead, so the test stops here if the list is
    // not empty.
    ASSERT_EQ(f.ComboBoxDepartement->count(), 0);
    ChoisirCivilite(&f, QStringLiteral("Monsieur"));
    f.EditNom->setText(QStringLiteral("EKO"));
    f.BitBtnEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun département n'est enregistré : chaque membre du personnel appartient à un "
                                               "département.\r\nCréez-en un avec le bouton « + » à côté de la liste, ou dans "
                                               "Fichier > Département."});
    EXPECT_EQ(Count(QStringLiteral("personne")), 4);
}

// A new staff member starts with no civility and no birth date, from the list, from the menu and
// after a saved addition: a hurried save makes nobody "Madame" born today.
TEST_F(StaffRecordsTest, ANewStaffMemberStartsWithoutCivilityOrBirthDate)
{
    // The argument of PreparerAjout tells an addition from the list (true) from one of the main
    // menu (false). The two differ in their defaults for grade, function and status, but must
    // agree on an empty civility and an empty birth date.
    for (const bool depuisListe : {true, false}) {
        SCOPED_TRACE(depuisListe ? "liste" : "menu");
        TEnregPers f;
        f.PreparerAjout(depuisListe);
        ASSERT_NE(ChampNaissance(&f), nullptr);
        EXPECT_EQ(f.ComboBoxCivilite->currentIndex(), -1);
        EXPECT_TRUE(ChampNaissance(&f)->text().isEmpty());
        ChoisirCivilite(&f, QStringLiteral("Abbé"));
        f.EditNom->setText(QStringLiteral("EKO"));
        // Day before month: this is 2 March 1985, and the rows read at the end must hold that
        // date, not 3 February.
        ChampNaissance(&f)->setText(QStringLiteral("02/03/1985"));
        const QString mat = f.EditMatricule->text();
        DialogTest::Reset();
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(),
                  QStringList{QStringLiteral("Le membre du personnel %1 -- Abbé EKO a été enregistré, département « Lettres », sans photo.")
                                  .arg(mat)});
        // Ready for the next one: nothing chosen again.
        EXPECT_EQ(f.ComboBoxCivilite->currentIndex(), -1);
        EXPECT_TRUE(ChampNaissance(&f)->text().isEmpty());
    }
    // One row for each pass of the loop. The query needs no ORDER BY because the two rows are
    // identical.
    EXPECT_EQ(Rows(QStringLiteral("SELECT E.civilite, E.date_naissance FROM personne P JOIN personnel E ON E.mat = P.mat "
                                  "WHERE P.nom = 'EKO'")),
              (QList<QVariantList>{{QStringLiteral("Abbé"), QDate(1985, 3, 2)}, {QStringLiteral("Abbé"), QDate(1985, 3, 2)}}));
}

// A save without a civility, or with a birth date that is no date, is refused and writes nothing;
// a typed birth date is stored as typed, an empty one as none.
TEST_F(StaffRecordsTest, ASaveWithoutCivilityOrWithABirthDateThatIsNoDateIsRefused)
{
    // The same form takes the four refusals and then the two accepted saves. The surname is typed
    // once for the refusals, since a refused save keeps it, and again before each accepted save,
    // since a successful one empties it.
    TEnregPers f;
    f.PreparerAjout(true);
    f.EditNom->setText(QStringLiteral("EKO"));
    const QString civilite = QStringLiteral("Vous devez choisir la civilité.");
    // Builds the expected message around the text as it was typed, because the form quotes the
    // faulty entry back. The argument goes through QLatin1String, so it must stay plain ASCII.
    const auto date = [](const char* texte) {
        return QStringLiteral("La date de naissance « %1 » n'est pas une date : saisissez-la sous la forme jj/mm/aaaa, "
                              "par exemple 12/03/1980, ou laissez-la vide.")
            .arg(QLatin1String(texte));
    };
    // The first two cases lack a civility, without and with a valid birth date, and get the same
    // message. "31/02/1985" has the right shape but is no day of the calendar, while "hier" is no
    // date at all; both must be refused rather than corrected or dropped.
    const struct {
        QString civilite, naissance, message;
    } refus[] = {
        {QString(), QString(), civilite},
        {QString(), QStringLiteral("02/03/1985"), civilite},
        {QStringLiteral("Monsieur"), QStringLiteral("31/02/1985"), date("31/02/1985")},
        {QStringLiteral("Monsieur"), QStringLiteral("hier"), date("hier")},
    };
    for (const auto& c : refus) {
        DialogTest::Reset();
        ChoisirCivilite(&f, c.civilite);
        ChampNaissance(&f)->setText(c.naissance);
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message}) << c.civilite.toStdString() << "/" << c.naissance.toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("personne")), 4);
    EXPECT_EQ(Count(QStringLiteral("personnel")), 4);

    // Dots and single digits are accepted: "2.3.1985" is stored as 1985-03-02. Two blanks count as
    // an empty field and store NULL, shown here as "aucune".
    const struct {
        QString naissance, stockee;
    } enregistres[] = {{QStringLiteral("2.3.1985"), QStringLiteral("1985-03-02")}, {QStringLiteral("  "), QStringLiteral("aucune")}};
    for (const auto& c : enregistres) {
        DialogTest::Reset();
        const QString mat = f.EditMatricule->text();
        ChoisirCivilite(&f, QStringLiteral("Mademoiselle"));
        f.EditNom->setText(QStringLiteral("EKO"));
        ChampNaissance(&f)->setText(c.naissance);
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le membre du personnel %1 -- Mademoiselle EKO a été enregistré, "
                                                                  "département « Lettres », sans photo.")
                                                       .arg(mat)});
        // The server turns the date into ISO text and NULL into "aucune", so one string comparison
        // covers both cases and a missing date cannot be mistaken for an empty text.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT IFNULL(CAST(date_naissance AS CHAR), 'aucune') FROM personnel WHERE mat = '%1'")
                             .arg(mat))
                      .toString(),
                  c.stockee);
    }
}

// Each case first loads a good red picture and then the file under test, so a refusal has to undo
// an accepted photo. The second half saves after such a refusal to check that the red picture is
// not stored, then tries the removal button.
TEST_F(StaffRecordsTest, ARefusedPhotoFilePutsTheDefaultPictureBack)
{
    // A grey 4 x 4 image cannot equal one of the 8 x 8 test pictures, so the later comparison with
    // Photo recognises the default picture without doubt.
    QImage defaut(4, 4, QImage::Format_RGB32);
    defaut.fill(Qt::gray);
    TEnregPers f;
    f.PhotoDefaut = defaut;
    f.PreparerAjout(true);
    const QString rouge = Bmp(QStringLiteral("rouge.bmp"), Qt::red);
    // 524288 bytes is 512 x 1024, the largest size accepted; the next file has one byte more and
    // is refused. Bmp reaches these sizes by adding zero bytes after the image data.
    const QString limite = Bmp(QStringLiteral("limite.bmp"), Qt::green, 524288);
    const QString grosse = Bmp(QStringLiteral("grosse.bmp"), Qt::green, 524289);
    const QString png = Dir.filePath(QStringLiteral("photo.png"));
    QImage(8, 8, QImage::Format_RGB32).save(png, "PNG");
    // Carries the expected extension but plain text inside. It must be refused with the format
    // message, so the file name alone does not get a file through.
    const QString faux = Dir.filePath(QStringLiteral("faux.BMP"));
    {
        // The inner block destroys the QFile, which flushes and closes it, before the form opens
        // the same path.
        QFile t(faux);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("pas une image");
    }
    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp");
    const QString taille = QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
    const struct {
        QString fichier, message;
        bool valide;
    } cases[] = {{grosse, taille, false}, {png, format, false}, {faux, format, false}, {limite, QString(), true}};
    for (const auto& c : cases) {
        DialogTest::Reset();
        DialogTest::AnswerPath(rouge);
        f.BitBtn1Click();
        // Without this precondition a refused file could seem to clear PhotoValide when it had
        // been false all along.
        ASSERT_TRUE(f.PhotoValide);
        DialogTest::AnswerPath(c.fichier);
        f.BitBtn1Click();
        EXPECT_EQ(f.PhotoValide, c.valide) << c.fichier.toStdString();
        EXPECT_EQ(DialogTest::Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // QImage compares by content, so this checks the picture shown, not just the flag.
        if (!c.valide) EXPECT_EQ(f.Photo, defaut);
    }
    // A cancelled file dialog changes nothing.
    DialogTest::AnswerPath(QString());
    // An empty path stands for a cancelled dialog. PhotoValide is still true from the last case,
    // the file of exactly 512 KB, so that case has to stay last for the next check to mean
    // something.
    f.BitBtn1Click();
    EXPECT_TRUE(f.PhotoValide);

    // The photo shown before a refused file is not stored.
    DialogTest::Reset();
    DialogTest::AnswerPath(rouge);
    f.BitBtn1Click();
    DialogTest::AnswerPath(grosse);
    f.BitBtn1Click();
    const QString mat = f.EditMatricule->text();
    ChoisirCivilite(&f, QStringLiteral("Monsieur"));
    f.EditNom->setText(QStringLiteral("EKO"));
    f.BitBtnEnregistrerClick();
    // "null" means that the photo row was written without a picture; the red one loaded before the
    // refusal must not appear here.
    EXPECT_EQ(PhotoState(mat), QStringLiteral("null"));

    // Removing the photo asks first.
    DialogTest::Reset();
    DialogTest::AnswerPath(rouge);
    f.BitBtn1Click();
    // The answer is queued before the click that asks the question. No keeps the photo and Yes
    // clears it, so the same question is recorded twice.
    DialogTest::Answer(mrNo);
    f.BitBtn2Click();
    EXPECT_TRUE(f.PhotoValide);
    DialogTest::Answer(mrYes);
    f.BitBtn2Click();
    EXPECT_FALSE(f.PhotoValide);
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Confirmez la suppression de la photo?", "Confirmez la suppression de la photo?"}));
    // The preselected button is No, so that pressing Enter by reflex does not remove the photo.
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez la suppression de la photo?")), mrNo);
}

// Two members are modified from the list. A01 loses grade, function and status, while A02 is saved
// untouched to show that its empty fields survive a save. The rows are compared after both.
TEST_F(StaffRecordsTest, AModificationKeepsTheMatriculeAndStoresEmptyGradeAndFunctionAsNull)
{
    // Gives A02 a photo row without a picture while A01 has none, so the two saves cover both an
    // existing photo row and a missing one.
    Exec(QStringLiteral("INSERT INTO photos(matricule, photo) VALUES('%1', NULL)").arg(M("A02")));
    int vu = 0;
    // Starts measuring the server's clock before the form opens. A form opened just before
    // midnight and read just after could show either day, and both are then accepted.
    TIntervalleHorloge ouverture(TIntervalleHorloge::Serveur);
    DialogTest::OnForm(QStringLiteral("TEnregPers"), [&](QDialog* d) {
        auto* f = static_cast<TEnregPers*>(d);
        ++vu;
        EXPECT_TRUE(f->Edit);
        // One handler serves both openings and tells them apart by the matricule. This branch ends
        // with its own return; the code after it is for A02.
        if (f->EditMatricule->text() == M("A01")) {
            // The stored values are shown.
            EXPECT_EQ(f->EditNom->text(), QStringLiteral("MBARGA"));
            EXPECT_EQ(f->ComboBoxCivilite->currentText(), QStringLiteral("Monsieur"));
            EXPECT_EQ(f->ComboBoxDepartement->currentText(), QStringLiteral("Sciences"));
            EXPECT_EQ(f->ComboBoxGrade->currentText(), QStringLiteral("Professeur de lycée"));
            EXPECT_EQ(f->ComboBoxFonction->currentText(), QStringLiteral("Enseignant"));
            EXPECT_EQ(f->ComboBoxDiplome->currentText(), QStringLiteral("DIPES II"));
            EXPECT_EQ(f->ComboBoxSituationMatrimoniale->currentText(), QStringLiteral("Marié(e)"));
            EXPECT_EQ(f->DateTimePickerDateNaissance->date(), QDate(1980, 5, 4));
            EXPECT_EQ(f->DateTimePickerDateEntreeAdinistration->date(), QDate(2010, 9, 1));
            const QDate nomination = f->DateTimePickerDateNomination->date();  // NULL: the server's today
            // Closed after the field has been read, so the interval covers the moment at which the
            // form took its date.
            ouverture.Fermer();
            EXPECT_TRUE(ouverture.Jours().contains(nomination)) << nomination.toString(Qt::ISODate).toStdString();
            f->ComboBoxGrade->setCurrentIndex(0);     // the empty entry
            f->ComboBoxFonction->setCurrentIndex(0);  // the empty entry
            f->ComboBoxStatut->setCurrentIndex(0);    // empty status
            f->EditPrenom->setText(QStringLiteral("Jean-Paul"));
            // Makes the form visible so that the isVisible check after the save can show that it
            // was closed, instead of passing on a form that was hidden from the start.
            f->show();
            f->BitBtnEnregistrerClick();
            EXPECT_EQ(f->result(), int(QDialog::Accepted));  // closes after a modification
            // The box names the staff member, over the form before it closes.
            EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La fiche du membre du personnel %1 -- Monsieur MBARGA Jean-Paul a "
                                                                      "été modifiée, département « Sciences », sans photo.")
                                                           .arg(M("A01"))});
            EXPECT_EQ(DernierMessage().owner.data(), f);
            EXPECT_FALSE(f->isVisible());
            return f->result();
        }
        // The second one has no grade or function: the empty entries; no photo stored; no birth
        // date: an empty field, not today.
        EXPECT_TRUE(ChampNaissance(f)->text().isEmpty());
        EXPECT_EQ(f->ComboBoxCivilite->currentText(), QStringLiteral("Madame"));
        EXPECT_EQ(f->ComboBoxGrade->currentText(), QStringLiteral("Professeur de collège"));
        EXPECT_EQ(f->ComboBoxFonction->currentIndex(), 0);
        EXPECT_FALSE(f->PhotoValide);
        // Saves without a change: the birth date and function must stay NULL and the grade must
        // stay 2, as the queries below check.
        f->BitBtnEnregistrerClick();
        return f->result();
    });
    TConsultationEnseignantForm list;
    list.Preparer(true);
    // The order is by surname: MBARGA, N'DIAYE, ORPHELIN, ZOA, which puts C01 before B01. Rows 0
    // and 1 are therefore A01 and A02, and they keep these places because the first modification
    // does not touch the surname.
    ASSERT_EQ(Colonne(list.DBGrid1, 0), (QStringList{M("A01"), M("A02"), M("C01"), M("B01")}));
    list.DBGrid1->selectRow(0);
    list.BitBtnModifierClick();
    list.DBGrid1->selectRow(1);
    list.BitBtnModifierClick();
    EXPECT_EQ(vu, 2);
    EXPECT_EQ(DialogTest::Texts().size(), 2);
    // value(1) gives an empty string when there is no second message, so the test fails with a
    // readable difference instead of an index out of range.
    EXPECT_EQ(DialogTest::Texts().value(1), QStringLiteral("La fiche du membre du personnel %1 -- Madame N'DIAYE Awa a été modifiée, "
                                                           "département « Lettres », sans photo.")
                                                .arg(M("A02")));
    // For the two IS NULL columns, 1 means empty. A01 gives 1, 1 because the empty entries were
    // chosen; A02 gives 0, 1 because it keeps its grade and had no function.
    EXPECT_EQ(Rows(QStringLiteral("SELECT P.mat, P.pnom, P.typ, E.stat, E.id_grade IS NULL, E.id_fonction IS NULL, E.dept "
                                  "FROM personne P JOIN personnel E ON E.mat = P.mat WHERE P.mat IN ('%1', '%2') ORDER BY P.mat")
                       .arg(M("A01"), M("A02"))),
              (QList<QVariantList>{{M("A01"), QStringLiteral("Jean-Paul"), QStringLiteral("personnel"), QString(), 1, 1, 1},
                                   {M("A02"), QStringLiteral("Awa"), QStringLiteral("personnel"), QStringLiteral("Vacataire"), 0, 1, 2}}));
    EXPECT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1' AND date_naissance IS NULL").arg(M("A02"))), 1);
    // A staff member without a photo row gets one at his first save.
    EXPECT_EQ(PhotoState(M("A01")), QStringLiteral("null"));
    EXPECT_EQ(Count(QStringLiteral("personne")), 4);
}

// A trigger refuses the insert into photos, so the save fails at that table. No row may remain in
// personne or personnel either, which requires the three inserts to share one transaction.
TEST_F(StaffRecordsTest, AFailedSaveLeavesNoRowOfTheThreeTables)
{
    // Creates the trigger refus_photos, a name that TearDown drops; another table here would need
    // its own DROP there, or the trigger would outlive the test.
    RefuseInserts(QStringLiteral("photos"));
    TEnregPers f;
    f.PreparerAjout(true);
    const QString mat = f.EditMatricule->text();
    ChoisirCivilite(&f, QStringLiteral("Monsieur"));
    f.EditNom->setText(QStringLiteral("EKO"));
    f.BitBtnEnregistrerClick();
    // The next lines index the first message, so the test stops here when none was shown.
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_TRUE(DialogTest::Texts()[0].contains(QStringLiteral("refus du serveur")));
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = '%1'").arg(mat)), 0);
    EXPECT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1'").arg(mat)), 0);
    // Looks at both the connection and the data module's Tx, since a transaction left open by the
    // failed save would carry over into later work on the same connection.
    EXPECT_FALSE(TransactionOpen());
    // The form keeps what was typed.
    EXPECT_EQ(f.EditNom->text(), QStringLiteral("EKO"));
    // The number stays the same because nobody took it; compare the test where another person
    // holds it and a new one is proposed.
    EXPECT_EQ(f.EditMatricule->text(), mat);
}

// A01 is tied to a lesson and A02 to a subject, so both deletions are refused. B01 is tied to
// neither, but has an account and a photo row, which shows what a deletion does to each of them.
TEST_F(StaffRecordsTest, DeletionIsRefusedForATeacherOfALessonOrOfASubject)
{
    // The login is the matricule itself, which is how the account is found again below; etat goes
    // from '1' to '0' with the deletion.
    Exec(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, is_enseignant) VALUES('%1', NULL, '1', 'Zoa', '1')").arg(M("B01")));
    Exec(QStringLiteral("INSERT INTO classe_lecon(code_classe, matricule_enseignant) VALUES('6A', '%1')").arg(M("A01")));
    Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, enseignant) VALUES('6A', 'MATH', '%1')").arg(M("A02")));
    Exec(QStringLiteral("INSERT INTO photos(matricule, photo) VALUES('%1', NULL)").arg(M("B01")));
    TConsultationEnseignantForm list;
    list.Preparer(true);
    // Looks the row up by matricule at each call, so the test does not depend on row numbers that
    // change with the sorting or after a deletion.
    auto choisir = [&](const QString& mat) { list.DBGrid1->selectRow(int(Colonne(list.DBGrid1, 0).indexOf(mat))); };

    choisir(M("A01"));
    // No answer is queued and no question is expected: the refusal comes before the confirmation
    // is asked.
    list.BitBtnSupprimerClick();
    choisir(M("A02"));
    list.BitBtnSupprimerClick();
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'un cours.\r\n"
                                          "Bien vouloir annuler tous les cours en question via TALVEN TimeTable"),
                           QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'une matière "
                                          "(MATH en 6A).\r\nBien vouloir annuler tous les cours en question via TALVEN Duruzi")}));
    // No: nothing deleted.
    DialogTest::Reset();
    choisir(M("B01"));
    DialogTest::Answer(mrNo);
    list.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("personne")), 4);
    // The row chosen before the No is still selected, so the second click concerns the same
    // member.
    DialogTest::Answer(mrYes);
    list.BitBtnSupprimerClick();
    // The deletion names the staff member it took away, and the account it closed with him.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Confirmez-vous cette suppression?", "Confirmez-vous cette suppression?",
                           QStringLiteral("Le membre du personnel %1 -- ZOA a été supprimé ; son compte « %1 » a été fermé.").arg(M("B01"))}));
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous cette suppression?")), mrNo);
    for (const char* t : {"personne", "personnel"})
        EXPECT_EQ(Count(QLatin1String(t), QStringLiteral("mat = '%1'").arg(M("B01"))), 0) << t;
    // "none" means that the photo row itself is gone; "null" would mean a row left behind without
    // a picture.
    EXPECT_EQ(PhotoState(M("B01")), QStringLiteral("none"));
    // His account stays, closed: it can no longer log in.
    EXPECT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("login = '%1' AND etat = '0'").arg(M("B01"))), 1);
    EXPECT_FALSE(Colonne(list.DBGrid1, 0).contains(M("B01")));
    EXPECT_EQ(Count(QStringLiteral("personne")), 3);
}

TEST_F(StaffRecordsTest, TheListSearchesByNameOrMatriculeAndSortsByAClickedTitle)
{
    TConsultationEnseignantForm list;
    // Prepared with false, the list offers no addition although the staff right is held and the
    // year may be written; modification and deletion stay available.
    list.Preparer(false);
    EXPECT_FALSE(list.BitBtnNouveau->isEnabled());
    EXPECT_TRUE(list.BitBtnModifier->isEnabled());
    EXPECT_TRUE(list.BitBtnSupprimer->isEnabled());
    // Every staff member, the one without a department included, by surname.
    EXPECT_EQ(Colonne(list.DBGrid1, 1), (QStringList{"MBARGA", "N'DIAYE", "ORPHELIN", "ZOA"}));
    // These fields describe the selected row, here the first one, MBARGA. The grade is shown by
    // its code, the department and function by their names.
    EXPECT_EQ(list.EditDepartement->text(), QStringLiteral("Sciences"));
    EXPECT_EQ(list.EditGrade->text(), QStringLiteral("PLEG"));
    EXPECT_EQ(list.EditFonction->text(), QStringLiteral("Enseignant"));

    // The text must match from the start. Criterion 0 compares it with the surname, a blank and
    // the first names, so "MBARGA JEAN P" finds its member but "JEAN" does not. Criterion 1
    // compares it with the matricule: the prefix followed by A finds A01 and A02.
    const struct {
        int critere;
        QString texte;
        QStringList noms;
    } cases[] = {
        {0, QStringLiteral("MBARGA JEAN P"), {"MBARGA"}},  // surname, blank, first names
        {0, QStringLiteral("ZOA"), {"ZOA"}},              // no first names: the surname alone
        {0, QStringLiteral("JEAN"), {}},                  // first names alone do not match
        {0, QStringLiteral("N'D"), {"N'DIAYE"}},
        {1, M("A").toUpper(), {"MBARGA", "N'DIAYE"}},
        {1, M("B01"), {"ZOA"}},
    };
    for (const auto& c : cases) {
        list.SetItemIndex(c.critere);
        // Changing the criterion must clear the search left by the case before, or a surname would
        // be looked for among the matricules.
        EXPECT_TRUE(list.EditRecherche->text().isEmpty());
        list.EditRecherche->setText(c.texte);
        EXPECT_EQ(Colonne(list.DBGrid1, 1), c.noms) << c.texte.toStdString();
    }
    list.EditRecherche->clear();
    EXPECT_EQ(list.DBGrid1->rowCount(), 4);
    // The direction is shared by the columns and flips at each click, whichever title is clicked.
    // Descending by first name gives Sans, Jean Paul, Awa and then ZOA, whose first name is NULL.
    // The next click, on another title, therefore sorts ascending.
    list.DBGrid1TitleClick(QStringLiteral("prenom"));  // ASC -> DESC
    EXPECT_EQ(Colonne(list.DBGrid1, 1), (QStringList{"ORPHELIN", "MBARGA", "N'DIAYE", "ZOA"}));
    list.DBGrid1TitleClick(QStringLiteral("matricule"));  // another title flips again: ASC
    EXPECT_EQ(Colonne(list.DBGrid1, 0), (QStringList{M("A01"), M("A02"), M("B01"), M("C01")}));
    list.DBGrid1TitleClick(QStringLiteral("matricule"));
    EXPECT_EQ(Colonne(list.DBGrid1, 0), (QStringList{M("C01"), M("B01"), M("A02"), M("A01")}));

    // An empty list: modification and deletion say so.
    list.SetItemIndex(1);
    // A matricule starts with the digits of the year, so "XX" matches none and the grid is left
    // without a row to select.
    list.EditRecherche->setText(QStringLiteral("XX"));
    EXPECT_FALSE(list.PageControl1->isEnabled());
    list.BitBtnModifierClick();
    list.BitBtnSupprimerClick();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Vous devez sélectionner un personnel.", "Aucune ligne sélectionnée."}));
}

// The same form as from the list, with other defaults: no grade, no function and an empty status.
// Saving without filling them in must succeed, so these three are optional.
TEST_F(StaffRecordsTest, TheMainMenuAdditionStartsWithoutGradeOrFunction)
{
    DialogTest::OnForm(QStringLiteral("TEnregPers"), [&](QDialog* d) {
        auto* f = static_cast<TEnregPers*>(d);
        // -1 is no choice at all, while the function list stands on its empty entry 0. Both end as
        // NULL in the row.
        EXPECT_EQ(f->ComboBoxGrade->currentIndex(), -1);
        EXPECT_EQ(f->ComboBoxFonction->currentIndex(), 0);
        EXPECT_TRUE(f->ComboBoxStatut->currentText().isEmpty());
        ChoisirCivilite(f, QStringLiteral("Monsieur"));
        f->EditNom->setText(QStringLiteral("ESSOMBA"));
        f->BitBtnEnregistrerClick();
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierEnseignantNouveauMenuItem"), TMenuContext{}));
    // Looked up by surname, since the proposed matricule was not kept by the handler.
    EXPECT_EQ(Rows(QStringLiteral("SELECT E.id_grade IS NULL, E.id_fonction IS NULL, E.stat, P.typ FROM personne P "
                                  "JOIN personnel E ON E.mat = P.mat WHERE P.nom = 'ESSOMBA'")),
              (QList<QVariantList>{{1, 1, QString(), QStringLiteral("personnel")}}));
}

// The matricule is proposed when the form opens and not reserved, so another person can take it
// before the save. The save must then leave that person alone, propose another number and keep
// what was typed.
TEST_F(StaffRecordsTest, AMatriculeTakenMeanwhileIsReplacedAfterTheRefusedSave)
{
    TEnregPers f;
    f.PreparerAjout(true);
    const QString pris = f.EditMatricule->text();
    // Another workstation saves a person under the same matricule first.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, typ) VALUES('%1', 'AUTRE', 'personnel')").arg(pris));
    ChoisirCivilite(&f, QStringLiteral("Monsieur"));
    f.EditNom->setText(QStringLiteral("EKO"));
    f.BitBtnEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le matricule « %1 » est déjà celui de la personne AUTRE, enregistré sur "
                                                              "ce poste ou sur un autre. Rien n'a été enregistré : un autre matricule vous "
                                                              "est proposé, enregistrez à nouveau.")
                                                   .arg(pris)});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM personne WHERE mat = '%1'").arg(pris)).toString(), QStringLiteral("AUTRE"));
    // The staff row must not have been written either, as it would attach EKO's data to the person
    // AUTRE.
    EXPECT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1'").arg(pris)), 0);
    const QString libre = f.EditMatricule->text();
    EXPECT_NE(libre, pris);
    EXPECT_EQ(f.EditNom->text(), QStringLiteral("EKO"));
    DialogTest::Reset();
    // Nothing is typed again before this second save. It succeeds with "Monsieur EKO", so the
    // refused save kept the civility and the surname.
    f.BitBtnEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Le membre du personnel %1 -- Monsieur EKO a été enregistré, département « Lettres », sans photo.")
                              .arg(libre)});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM personne WHERE mat = '%1'").arg(libre)).toString(), QStringLiteral("EKO"));
}

// Deleting a staff member needs the right his modification needs, in a year that may be written.
// The grid's popup menu follows the buttons: in a year that may not be written its items that
// write, or open a form that writes, are greyed out; "Fermer" stays.
TEST_F(StaffRecordsTest, ThePopupItemsThatWriteAreDisabledInAYearThatMayNotBeWritten)
{
    Session().Droits = {QStringLiteral("GESTION_PERSONNEL")};
    // Each popup item is written as its text followed by its state, so one list comparison checks
    // the texts, their order and whether they are enabled.
    const struct {
        bool anneeModifiable;
        QStringList attendus;
    } cas[] = {{false, {"Nouveau inactif", "Modifier inactif", "Supprimer inactif", "Fermer actif"}},
               {true, {"Nouveau actif", "Modifier actif", "Supprimer actif", "Fermer actif"}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.anneeModifiable ? "année active" : "année passée");
        // Set before the menu call, because the list works out its buttons and popup items when it
        // opens. The two flags change together: false for both means neither the active year nor
        // the right to edit archives.
        Session().AnneeActive = c.anneeModifiable;  // a past year, without "Modifier les Archives"
        Session().CanEditArchive = c.anneeModifiable;
        DialogTest::Reset();
        QStringList items;
        int ouvertures = 0;
        DialogTest::OnForm(QStringLiteral("TConsultationEnseignantForm"), [&](QDialog* d) {
            auto* list = static_cast<TConsultationEnseignantForm*>(d);
            ++ouvertures;
            // Separators are skipped, since they have no text to compare.
            for (const QAction* a : list->PopupMenu1->actions())
                if (!a->isSeparator()) items << a->text() + (a->isEnabled() ? QStringLiteral(" actif") : QStringLiteral(" inactif"));
            // The buttons say the same.
            EXPECT_EQ(list->BitBtnNouveau->isEnabled(), c.anneeModifiable);
            EXPECT_EQ(list->BitBtnModifier->isEnabled(), c.anneeModifiable);
            EXPECT_EQ(list->BitBtnSupprimer->isEnabled(), c.anneeModifiable);
            return int(mrCancel);
        });
        ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("FichierEnseignantConsulterMenuItem"), TMenuContext{}));
        EXPECT_EQ(ouvertures, 1);
        EXPECT_EQ(items, c.attendus);
        EXPECT_TRUE(DialogTest::Texts().isEmpty());
    }
}

// Each refusal lacks one of the two conditions: first the right in a year that may be written,
// then the year with the right held. The last part meets both and deletes the same member, so the
// refusals cannot be due to the member itself.
TEST_F(StaffRecordsTest, DeletionNeedsTheStaffRightAndAYearThatMayBeWritten)
{
    const struct {
        QStringList droits;
        bool anneeModifiable;
    } refus[] = {{{}, true}, {{QStringLiteral("GESTION_PERSONNEL")}, false}};
    for (const auto& r : refus) {
        SCOPED_TRACE(r.droits.join(' ').toStdString() + (r.anneeModifiable ? " année active" : " année passée"));
        Session().Droits = r.droits;
        Session().AnneeActive = r.anneeModifiable;  // a past year, without "Modifier les Archives"
        Session().CanEditArchive = r.anneeModifiable;
        TConsultationEnseignantForm list;
        list.Preparer(false);
        EXPECT_FALSE(list.BitBtnSupprimer->isEnabled());
        DialogTest::Reset();
        // Calls the deletion directly, past the disabled button, to check that the function
        // refuses by itself, with one message and the row still there.
        EXPECT_FALSE(SupprimerPersonnel(M("B01")));
        EXPECT_EQ(DialogTest::Texts().size(), 1);
        EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = '%1'").arg(M("B01"))), 1);
    }
    // The loop ends on a year that may not be written, so the right and both year flags are set
    // again before the deletion that must succeed.
    Session().Droits = {QStringLiteral("GESTION_PERSONNEL")};
    Session().AnneeActive = true;
    Session().CanEditArchive = true;
    TConsultationEnseignantForm list;
    list.Preparer(false);
    EXPECT_TRUE(list.BitBtnSupprimer->isEnabled());
    DialogTest::Reset();
    EXPECT_TRUE(SupprimerPersonnel(M("B01")));
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = '%1'").arg(M("B01"))), 0);
}
