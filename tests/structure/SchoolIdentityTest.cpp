// School identity settings: the configuration row, its checks and its pictures.

#include "DbTest.h"
#include "LoginState.h"
#include "ParametresEtablissementU.h"
#include "QuestionFermeture.h"
#include "UnitParametres.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {
// A BMP picture of 8 by 8 pixels, padded with zero bytes to the given size when one is given.
void EcrireBmp(const QString& chemin, QColor couleur, qint64 taille = 0)
{
    // The picture is one plain colour, so reading the single pixel (0, 0) later is enough to tell
    // which file a box or a database column holds.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(couleur);
    ASSERT_TRUE(image.save(chemin, "BMP"));
    // The zero bytes go after the pixel data, where they change the file's size but not the
    // picture: the first test still reads red from a file padded to the limit.
    if (taille > 0) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // A size smaller than the bare picture would give QByteArray a negative length. A failed
        // ASSERT leaves this helper, not the test that called it.
        ASSERT_GE(taille, f.size());
        f.write(QByteArray(int(taille - f.size()), '\0'));
    }
}

// Gives the form a set of values that passes the save's checks. The French name is left alone, and
// the English name carries outer spaces so that the saved row shows whether they were trimmed.
void Remplir(TParametresEtablissementF& f)
{
    f.EditNomEtablissementAnglais->setText(QStringLiteral(" Akwa High School "));
    f.EditDeviseFrancias->setText(QStringLiteral("Travail"));
    f.EditDeviseAnglais->setText(QStringLiteral("Work"));
    f.EditLocalisation->setText(QStringLiteral("Akwa"));
    f.EditTelephone->setText(QStringLiteral("699 00 00 00"));
    f.EditAdresse->setText(QStringLiteral("Rue 1"));
    f.EditVille->setText(QStringLiteral("Douala"));
    // On a combo box that is not editable, setCurrentText selects an entry with this exact text
    // and does nothing when there is none, so the text must match the form's list.
    f.ComboBoxPrefixeRegion->setCurrentText(QStringLiteral("de l'"));
    f.EditRegionFr->setText(QStringLiteral("Littoral"));
    f.ComboBoxQualiteResponsableEtablissement->setCurrentText(QStringLiteral("Principal"));
    f.EditCodeEtablissement->setText(QStringLiteral("LYC001"));
    // 10 and 25 differ from the form's defaults (8 and 30) and from the row of the second test (9
    // and 22), so a saved age can be told from a loaded one.
    f.JvValidateEditAgeMin->setValue(10);
    f.JvValidateEditAgeMax->setValue(25);
}
} // namespace

// GoogleTest builds a new fixture for each test, so the picture files written through Fichier are
// separate for each test and go away with the temporary directory.
class SchoolIdentityTest : public DbTest {
protected:
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has ended the test early, so the trigger cannot stay
        // on the table and refuse later updates. IF EXISTS covers the tests that never create it.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_identite"));
        DbTest::TearDown();
    }
    QTemporaryDir dossier;
    QString Fichier(const QString& nom) const { return dossier.filePath(nom); }
};

// With no row to read, Charger must fall back on its defaults, and the save must create the row
// rather than update one.
TEST_F(SchoolIdentityTest, SavesIntoAnEmptyConfigurationTableWithThePictures)
{
    TParametresEtablissementF form;
    form.Charger();
    EXPECT_EQ(form.EditSession->text(), Year);
    EXPECT_EQ(form.JvValidateEditAgeMin->value(), 8);
    EXPECT_EQ(form.JvValidateEditAgeMax->value(), 30);
    EXPECT_EQ(form.ComboBoxCiviliteResponsableEtablissement->currentText(), QStringLiteral("Mr."));
    EXPECT_FALSE(form.Logo().isNull());  // the blank picture
    Remplir(form);

    EcrireBmp(Fichier(QStringLiteral("logo.BMP")), Qt::red, TailleMaximaleImageBmp);  // exactly 512 Ko, upper-case extension
    // The path is set before the click, because the click handler asks for the file and uses the
    // answer before it returns.
    DialogTest::AnswerPath(Fichier(QStringLiteral("logo.BMP")));
    form.ButtonChargerLogoClick();
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();
    EXPECT_EQ(form.Logo().pixelColor(0, 0), QColor(Qt::red));
    // Removing it asks first, "Non" the default; "Non" keeps it.
    DialogTest::Answer(mrNo);
    form.ButtonSupprimerLogoClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Confirmez-vous la suppression du logo?")});
    // Defaut gives the button preselected for that question, which is separate from the answer
    // given: both are mrNo here, while the archived-year test answers mrYes against the same
    // default.
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous la suppression du logo?")), mrNo);
    EXPECT_EQ(form.Logo().pixelColor(0, 0), QColor(Qt::red));
    // Clears the recorded question, since the check after the save compares the complete list of
    // texts and expects one entry.
    DialogTest::Reset();

    form.ButtonEnregistrerClick();
    // For which year, and the school and its head as the documents name them.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Les paramètres de l'établissement sont enregistrés pour l'année scolaire %1 : "
                                                              "nom en anglais « Akwa High School », ville « Douala », responsable : Mr. "
                                                              "(Principal).")
                                                   .arg(Year)});
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    // CONCAT_WS skips NULL columns, so a column left NULL would shorten the string and fail the
    // comparison. "Le" was not typed: the save adds this prefix to go with "Principal".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', nom_en, devise_fr, ville, prefixe_region, region, qualite_responsable, "
                                    "prefixe_qualite_responsable, code_etablissement, age_min, age_max) FROM configuration"))
                  .toString(),
              QStringLiteral("Akwa High School|Travail|Douala|de l'|Littoral|Principal|Le|LYC001|10|25"));
    // The stored bytes are decoded and a pixel compared, so the test does not depend on how the
    // picture is encoded in the column.
    const QImage logo = TParametre::BlobToPicture(Scalar(QStringLiteral("SELECT logo FROM configuration")).toByteArray());
    EXPECT_EQ(logo.pixelColor(0, 0), QColor(Qt::red));
    // The signature box held the blank picture: it is stored as such.
    EXPECT_FALSE(TParametre::BlobToPicture(Scalar(QStringLiteral("SELECT signature_responsable FROM configuration")).toByteArray()).isNull());
    // One journal row for the save.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(libelle) FROM journal")).toString(),
              QStringLiteral("Modification des paramètres de l'établissement (année scolaire %1)").arg(Year));
}

// One form serves the whole test, and its steps build on each other: the loaded ages serve the age
// check, and the row left unchanged by the refused save serves the rollback check.
TEST_F(SchoolIdentityTest, RefusedPicturesAndChecks)
{
    // The ages 9 and 22 are not the defaults, so finding 9 in the form proves that it came from
    // the row. The doubled quote is SQL's way of writing one apostrophe.
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr, devise_fr, devise_en, localisation, telephone, adresse, ville, age_min, age_max) "
                        "VALUES('Lycée d''Akwa', 'Travail', 'Work', 'Akwa', '699', 'Rue 1', 'Douala', 9, 22)"));
    TParametresEtablissementF form;
    form.Charger();
    EXPECT_EQ(form.EditNomEtablissementFrancais->text(), QStringLiteral("Lycée d'Akwa"));
    EXPECT_TRUE(form.EditNomEtablissementFrancais->isReadOnly());
    EXPECT_EQ(form.JvValidateEditAgeMin->value(), 9);
    // Taken before a file is chosen: this is the picture that each refusal below must bring back.
    const QImage logoInitial = form.Logo();

    // One byte over the limit. With the file of exactly the limit accepted in the first test, this
    // fixes the boundary as inclusive.
    EcrireBmp(Fichier(QStringLiteral("grand.bmp")), Qt::blue, TailleMaximaleImageBmp + 1);
    EcrireBmp(Fichier(QStringLiteral("bon.bmp")), Qt::green);
    // A real picture with the wrong format and extension; faux.bmp below is the reverse, the right
    // extension without a picture inside. Both must get the format refusal.
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::green);
    ASSERT_TRUE(png.save(Fichier(QStringLiteral("image.png")), "PNG"));
    QFile faux(Fichier(QStringLiteral("faux.bmp")));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("pas une image");
    faux.close();

    // What the logo must be is said where it is chosen, and by each refusal.
    const auto legende = form.findChild<QLabel*>(QStringLiteral("LabelLogo"));
    ASSERT_TRUE(legende);
    EXPECT_EQ(legende->text(), QStringLiteral("Logo (BMP, 512 Ko au plus) : "));
    // Beside the signature too, as the manual says.
    const auto legendeSignature = form.findChild<QLabel*>(QStringLiteral("LabelSignature"));
    ASSERT_TRUE(legendeSignature);
    EXPECT_EQ(legendeSignature->text(), QStringLiteral("Signature (BMP, 512 Ko au plus) : "));
    EXPECT_EQ(form.ButtonChargerLogo->toolTip(), QStringLiteral("Le logo est une image BMP (extension .bmp) de 512 Ko au plus."));
    EXPECT_EQ(form.Button1->toolTip(), QStringLiteral("La signature est une image BMP (extension .bmp) de 512 Ko au plus."));
    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez choisir une image BMP (extension .bmp) de 512 Ko au plus.");
    const QString taille = QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
    // An empty refus means the file is accepted. bon.bmp comes first so that the box holds a green
    // picture when grand.bmp is refused, which makes the return to the initial logo visible.
    const struct {
        const char* fichier;
        QString refus;
    } cas[] = {{"bon.bmp", QString()}, {"grand.bmp", taille}, {"image.png", format}, {"faux.bmp", format}};
    for (const auto& c : cas) {
        DialogTest::Reset();
        DialogTest::AnswerPath(Fichier(QString::fromLatin1(c.fichier)));
        form.ButtonChargerLogoClick();
        EXPECT_EQ(DialogTest::Texts(), c.refus.isEmpty() ? QStringList() : QStringList{c.refus}) << c.fichier;
        // A refused file puts the school's logo back rather than keeping the picture before it.
        EXPECT_EQ(form.Logo() == logoInitial, !c.refus.isEmpty()) << c.fichier;
        DialogTest::Reset();
        DialogTest::AnswerPath(Fichier(QString::fromLatin1(c.fichier)));
        // The signature button goes through the same four files and must give the same refusals as
        // the logo.
        form.Button1Click();
        EXPECT_EQ(DialogTest::Texts(), c.refus.isEmpty() ? QStringList() : QStringList{c.refus}) << c.fichier;
    }

    // Empty texts are no refusal (the wizard requires only the French name); the ages are.
    DialogTest::Reset();
    form.EditDeviseFrancias->setText(QStringLiteral("  "));
    form.EditLocalisation->clear();
    form.EditAdresse->clear();
    // The minimum is still the 9 loaded from the row, so the ages are 9 and 9: equal is not
    // strictly greater, and the save is refused. The blank texts set above must add no message.
    form.JvValidateEditAgeMax->setValue(9);
    form.ButtonEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Âge minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 et l'âge maximal "
                                         "doit être strictement supérieur à l'âge minimal.")});
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT age_max FROM configuration")).toInt(), 22);

    // A valid session is four digits, a slash and four digits, the second year being the first
    // plus one: 2019 + 1 = 2020 passes, 2021 does not. A fifth digit, a letter, a sign or an empty
    // text is refused.
    const struct {
        const char* session;
        bool ok;
    } sessions[] = {{"2019/2020", true}, {"2019/2021", false}, {"2019-2020", false}, {"2019/20200", false},
                    {"20a9/2010", false}, {"+019/2020", false}, {"", false}};
    for (const auto& s : sessions) EXPECT_EQ(CheckSession(QString::fromLatin1(s.session)), s.ok) << s.session;

    // A failed update is rolled back, the form stays open.
    Exec(QStringLiteral("CREATE TRIGGER refus_identite BEFORE UPDATE ON configuration FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'mise à jour refusée'"));
    // Puts valid ages back (10 and 25), so that the save gets past the age check and reaches the
    // UPDATE that the trigger refuses.
    Remplir(form);
    DialogTest::Reset();
    form.ButtonEnregistrerClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    // Only the start is compared, as the text after the line break depends on the server's error.
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ville FROM configuration")).toString(), QStringLiteral("Douala"));
    // The form held 25 at the time of the save, so 22 here shows that the typed values did not
    // reach the row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT age_max FROM configuration")).toInt(), 22);
}

TEST_F(SchoolIdentityTest, AnArchivedYearShowsTheSettingsWithoutSaving)
{
    // The right is withdrawn before the form is built and loaded, so the state of the buttons
    // after Charger reflects it.
    Session().CanEditArchive = false;
    TParametresEtablissementF form;
    form.Charger();
    for (QPushButton* b : {form.ButtonEnregistrer, form.ButtonChargerLogo, form.ButtonSupprimerLogo}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.Button2->isEnabled());
    // Removing the signature asks first and changes only the box.
    DialogTest::Answer(mrYes);
    form.Button2Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Confirmez-vous la suppression de la signature?")});
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous la suppression de la signature?")), mrNo);
    // The table was empty at the start and must still be: neither loading the form nor removing
    // the signature writes a row.
    EXPECT_EQ(Count(QStringLiteral("configuration")), 0);
}
