// The student ID cards: the picker driven offscreen and the cards read on the page model and in
// the PDF saved from the preview.

#include "StudentFixture.h"

#include "CarteScolaireStandardU.h"
#include "GlyphesDessines.h"
#include "ListeVide.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "SelectEleve.h"
#include "UniteCEleve.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString BmpHex(QColor colour)
{
    QImage image(12, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "BMP");
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

} // namespace

class IdCards : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        // Eleven students of 5A with a photo row (C05's photo is null), one more without a photo row.
        QStringList personnes, eleves, photos;
        for (int i = 1; i <= 11; ++i) {
            const QString mat = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            personnes << QStringLiteral("('%1', 'Nom%1', 'Pre%1', 'CM', '6%1', NULL, 'élève')").arg(mat);
            eleves << QStringLiteral("('%1', 'M', '5A', 'admin', '0', '1', '0', 'Pere%1', NULL, '2090-01-%2', 'Kribi')")
                          .arg(mat)
                          .arg(i, 2, 10, QLatin1Char('0'));
            photos << QStringLiteral("('%1', %2)").arg(mat, i == 5 ? QStringLiteral("NULL") : BmpHex(QColor(10 * i, 0, 0)));
        }
        Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES %1;"
                            "INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES ('C99', 'Nom99', 'Sans photo', 'CM', 'élève');"
                            "INSERT INTO eleve (mat, sexe, idclasse, enregistre_par, redoublant, en_regle, exclu, pere, mere, dnais, lnais) "
                            "VALUES %2, ('C99', 'F', '5A', 'admin', '0', '1', '0', NULL, NULL, NULL, NULL);"
                            "INSERT INTO photos (matricule, photo) VALUES %3, ('E1', %4), ('E2', NULL), ('E5', %4);"
                            "UPDATE eleve SET en_regle = '0' WHERE mat = 'C11';"
                            "INSERT INTO configuration (nom_fr) VALUES ('Lycée de Kribi')")
                 .arg(personnes.join(", "), eleves.join(", "), photos.join(", "), BmpHex(Qt::green)));
    }
    static QStringList Items(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text().section(QLatin1Char(' '), 0, 0);
        return out;
    }
    static void Check(QListWidget* l, const QString& mat)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(mat + ' ')) l->item(i)->setCheckState(Qt::Checked);
    }
    static QString PdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(IdCards, PickerFiltersMovesAndNeverListsAChosenStudentTwice)
{
    TSelectEleveForm f;
    f.Preparer();
    // A level, every class: attending students in good standing, with a photo or without one
    // (O'Neil has no photo row).
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Sixième"));
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), 0);
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", kOdd, "E5"}));
    EXPECT_EQ(f.CheckListBoxAvailable->item(0)->text(), QStringLiteral("%1 - %2").arg("E1", -7).arg("Abena Luc", -60));
    EXPECT_EQ(f.LabelTotal->text(), "Total : 3");
    f.CheckBoxElevesEnRegleUniquement->click();
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", "E2", kOdd, "E5"}));
    // The photo box keeps those whose photo is stored as soon as it is ticked, and gives the others
    // back as soon as it is unticked.
    f.CheckBoxEleveAvecPhotos->click();
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", "E5"}));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième A"));
    EXPECT_EQ(Items(f.CheckListBoxAvailable), QStringList{"E1"});
    f.CheckBoxEleveAvecPhotos->click();
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", "E2", kOdd}));

    // A class of twelve: every one listed, C99 without a photo row and C05 with a null photo too;
    // the photo box leaves those two out.
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Cinquième"));
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), 0);
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 12);
    EXPECT_TRUE(Items(f.CheckListBoxAvailable).contains("C99"));
    EXPECT_EQ(f.LabelTotal->text(), "Total : 12");
    f.CheckBoxEleveAvecPhotos->setChecked(true);
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Cinquième A"));
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 10);
    EXPECT_FALSE(Items(f.CheckListBoxAvailable).contains("C99"));
    EXPECT_FALSE(Items(f.CheckListBoxAvailable).contains("C05"));
    f.CheckBoxEleveAvecPhotos->setChecked(false);
    f.ComboBoxClasse->setCurrentIndex(0);
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 12);
    f.EditMatricule->setText("c1");
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"C10", "C11"}));
    f.EditMatricule->clear();
    f.EditNom->setText("PreC0");
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 9);
    f.EditNom->setText("%");  // a wildcard typed is a plain character
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 0);
    f.EditNom->clear();

    Check(f.CheckListBoxAvailable, "C03");
    Check(f.CheckListBoxAvailable, "C01");
    EXPECT_EQ(f.LabelSelection->text(), "Sélection : 2");
    EXPECT_EQ(f.CheckBoxSelectAllAvailable->checkState(), Qt::PartiallyChecked);
    f.ButtonDown->click();
    EXPECT_EQ(Items(f.CheckListBoxSelected), (QStringList{"C01", "C03"}));
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 10);
    // A refresh never lists them again.
    f.CheckBoxElevesEnRegleUniquement->click();
    EXPECT_FALSE(Items(f.CheckListBoxAvailable).contains("C01"));
    f.CheckBoxSelectAllAvailable->click();
    EXPECT_EQ(f.LabelSelection->text(), "Sélection : 9");
    f.CheckBoxSelectAllAvailable->click();
    EXPECT_EQ(f.LabelSelection->text(), "Sélection : 0");
    Check(f.CheckListBoxSelected, "C01");
    f.ButtonUp->click();
    EXPECT_EQ(Items(f.CheckListBoxSelected), QStringList{"C03"});
    EXPECT_EQ(Items(f.CheckListBoxAvailable).last(), "C01");
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

// The photo and standing boxes, clicked with the mouse, change the list at once; an empty list
// while the class has students says why: what the boxes keep out, or every student chosen already.
TEST_F(IdCards, TheBoxesNarrowTheListAtOnceAndTheEmptiedListSaysWhy)
{
    Exec(QStringLiteral("DELETE FROM photos WHERE matricule IN ('E1', 'E5')"));
    TSelectEleveForm f;
    f.Preparer();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Sixième"));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième A"));
    ASSERT_TRUE(f.CheckBoxElevesEnRegleUniquement->isChecked());
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", kOdd}));
    auto cliquer = [](QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->rect().center()); };
    const QString chargerOuDecocher = QStringLiteral(" n'a de photo : décochez « Uniquement les élèves ayant une photo » pour les "
                                                     "lister, ou chargez leurs photos dans Scolarité > Élève > Charger les photos.");

    // Ticked: nobody of the class has a photo; how many students there are is said.
    cliquer(f.CheckBoxEleveAvecPhotos);
    ASSERT_TRUE(f.CheckBoxEleveAvecPhotos->isChecked());
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 0);
    EXPECT_EQ(f.LabelTotal->text(), "Total : 0");
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), QStringLiteral("Aucun des 2 élèves en règle de cette classe") + chargerOuDecocher);
    cliquer(f.CheckBoxElevesEnRegleUniquement);
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 0);
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), QStringLiteral("Aucun des 3 élèves de cette classe") + chargerOuDecocher);
    // Every class of the level.
    f.ComboBoxClasse->setCurrentIndex(0);
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), QStringLiteral("Aucun des 4 élèves de ce niveau") + chargerOuDecocher);
    // One photo stored: its student is listed at the next refresh.
    Exec(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES ('E5', %1)").arg(BmpHex(Qt::blue)));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième B"));
    EXPECT_EQ(Items(f.CheckListBoxAvailable), QStringList{"E5"});
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), QString());

    // Unticked: the whole class back at once.
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième A"));
    cliquer(f.CheckBoxEleveAvecPhotos);
    ASSERT_FALSE(f.CheckBoxEleveAvecPhotos->isChecked());
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", "E2", kOdd}));
    EXPECT_EQ(f.LabelTotal->text(), "Total : 3");

    // Every student already chosen.
    f.CheckBoxSelectAllAvailable->click();
    f.ButtonDown->click();
    EXPECT_EQ(f.CheckListBoxSelected->count(), 3);
    cliquer(f.CheckBoxElevesEnRegleUniquement);
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 0);
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable),
              QStringLiteral("Tous les élèves de cette classe sont déjà dans la liste des cartes à générer, en dessous."));
    f.CheckBoxSelectAllSelected->click();
    f.ButtonUp->click();

    // Nobody in good standing.
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '0' WHERE idclasse = '6A'"));
    cliquer(f.CheckBoxElevesEnRegleUniquement);
    cliquer(f.CheckBoxElevesEnRegleUniquement);
    ASSERT_TRUE(f.CheckBoxElevesEnRegleUniquement->isChecked());
    EXPECT_EQ(f.CheckListBoxAvailable->count(), 0);
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable),
              QStringLiteral("Aucun élève de cette classe n'est en règle : décochez « Elèves en règle uniquement » pour les lister."));

    // A class without any student says where students are enrolled; a search, that nothing answers.
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Form 1"));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Form 1 A"));
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), QStringLiteral("Aucun élève : inscrivez-en dans Scolarité > Élève > Nouveau."));
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Sixième"));
    f.EditNom->setText("Zzz");
    EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), QStringLiteral("Rien ne répond à la recherche « Zzz »."));
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
}

// With the photo box ticked, a search that students answer, none of them with a photo, says so and
// how many they are, not that nobody answers or that nobody is enrolled; the standing box alike.
TEST_F(IdCards, ASearchAnsweredByStudentsWithoutAPhotoSaysHowManyAndThatNoneHasOne)
{
    Exec(QStringLiteral("DELETE FROM photos WHERE matricule = 'E1'"));
    TSelectEleveForm f;
    f.Preparer();
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Sixième"));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième A"));
    f.CheckBoxEleveAvecPhotos->click();
    ASSERT_TRUE(f.CheckBoxEleveAvecPhotos->isChecked());
    ASSERT_TRUE(f.CheckBoxElevesEnRegleUniquement->isChecked());
    const QString decocher = QStringLiteral("décochez « Uniquement les élèves ayant une photo »");
    const QString charger = QStringLiteral("Scolarité > Élève > Charger les photos.");
    const struct {
        const char *matricule, *nom;
        bool uneClasse;
        QString attendu;
    } cas[] = {
        // E1 alone, in good standing, without a photo.
        {"E1", "", true,
         QStringLiteral("L'élève en règle de cette classe qui répond à la recherche « E1 » n'a pas de photo : %1 pour le lister, ou "
                        "chargez sa photo dans %2")
             .arg(decocher, charger)},
        // E1 and E'4\ in good standing (E2 is not, E3 is excluded), neither with a photo.
        {"E", "", true,
         QStringLiteral("Aucun des 2 élèves en règle de cette classe qui répondent à la recherche « E » n'a de photo : %1 pour les "
                        "lister, ou chargez leurs photos dans %2")
             .arg(decocher, charger)},
        {"", "Abena", true,
         QStringLiteral("L'élève en règle de cette classe qui répond à la recherche « Abena » n'a pas de photo : %1 pour le lister, "
                        "ou chargez sa photo dans %2")
             .arg(decocher, charger)},
        // Every class of the level.
        {"E1", "", false,
         QStringLiteral("L'élève en règle de ce niveau qui répond à la recherche « E1 » n'a pas de photo : %1 pour le lister, ou "
                        "chargez sa photo dans %2")
             .arg(decocher, charger)},
        {"", "Bella", true,
         QStringLiteral("Aucun élève de cette classe qui répond à la recherche « Bella » n'est en règle : décochez « Elèves en règle "
                        "uniquement » pour les lister.")},
        {"Zzz", "", true, QStringLiteral("Rien ne répond à la recherche « Zzz ».")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu.toStdString());
        f.ComboBoxClasse->setCurrentIndex(c.uneClasse ? f.ComboBoxClasse->findText("Sixième A") : 0);
        f.EditMatricule->setText(QString::fromUtf8(c.matricule));
        f.EditNom->setText(QString::fromUtf8(c.nom));
        EXPECT_EQ(f.CheckListBoxAvailable->count(), 0);
        EXPECT_EQ(ListeVide::Indication(f.CheckListBoxAvailable), c.attendu);
    }
    // Unticked, the students answering the search are listed.
    f.EditNom->clear();
    f.EditMatricule->setText(QStringLiteral("E"));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText("Sixième A"));
    f.CheckBoxEleveAvecPhotos->click();
    EXPECT_EQ(Items(f.CheckListBoxAvailable), (QStringList{"E1", kOdd}));
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
}

TEST_F(IdCards, ElevenStudentsGiveTwoPagesFilledColumnFirstAndANullPhotoGetsTheDefault)
{
    Exec("UPDATE parametres SET valeur_text = 'L''' WHERE nom = 'TALVEN_CHIEF_QUALITY_PREFIX';"
         "UPDATE parametres SET valeur_text = 'M.' WHERE nom = 'TALVEN_CHIEF_CIVILITY';"
         "UPDATE parametres SET valeur_text = 'Eba Paul' WHERE nom = 'TALVEN_CHIEF_NAME';"
         "UPDATE parametres SET valeur_text = 'Principal' WHERE nom = 'TALVEN_CHIEF_QUALITY'");
    TSelectEleveForm f;
    f.PhotoParDefaut = QImage(8, 8, QImage::Format_RGB32);
    f.PhotoParDefaut.fill(Qt::blue);
    f.LogoAccueil = QImage(5, 5, QImage::Format_RGB32);
    f.LogoAccueil.fill(Qt::yellow);
    f.Preparer();
    f.ButtonTransferer->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Vous devez sélectionner au moins un élève."});
    DialogTest::Reset();

    f.CheckBoxElevesEnRegleUniquement->click();
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Cinquième"));
    f.EditMatricule->setText("C0");
    f.CheckBoxSelectAllAvailable->click();
    f.ButtonDown->click();
    f.EditMatricule->setText("C1");
    f.CheckBoxSelectAllAvailable->click();
    f.ButtonDown->click();
    ASSERT_EQ(f.CheckListBoxSelected->count(), 11);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("cartes.pdf");
    TQRPageModel m;
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        auto* p = static_cast<TQRPreview*>(d);
        m = p->Pages();
        DialogTest::AnswerPath(pdf);
        p->SaveAsPdf();  // "Enregistrer en PDF"
        return int(mrOk);
    });
    f.ButtonTransferer->click();
    // The file saved says for whom the cards are, how many pages, in which file and folder.
    QStringList lignes{QStringLiteral("Cartes d'identité scolaires de 11 élève(s), année %1 :").arg(Year)};
    for (int i = 1; i <= 11; ++i) lignes << QStringLiteral("C%1 - NomC%1 PreC%1").arg(i, 2, 10, QLatin1Char('0'));
    const QFileInfo fichier(pdf);
    lignes << QStringLiteral("2 page(s) enregistrée(s) dans le fichier « cartes.pdf » du dossier « %1 ».")
                  .arg(QDir::toNativeSeparators(fichier.absolutePath()));
    EXPECT_EQ(DialogTest::Texts(), QStringList{lignes.join(QStringLiteral("\r\n"))});
    ASSERT_EQ(m.PageCount(), 2);
    // Five cards down the left column, then five down the right one, then one on the next page.
    QStringList noms;
    QList<QPointF> coins;
    for (const TQRPreparedPage& p : m.Pages)
        for (const TQRPageItem* it : p.FindAll("QRLabelNom")) {
            noms << it->Text;
            coins << it->Rect.topLeft() - QPointF(43.1, 19.1);
        }
    EXPECT_EQ(noms, (QStringList{"NomC01", "NomC02", "NomC03", "NomC04", "NomC05", "NomC06", "NomC07", "NomC08", "NomC09", "NomC10", "NomC11"}));
    ASSERT_EQ(coins.size(), 11);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(coins[i].x(), i < 5 ? 10.0 : 115.0, 0.2) << i;
        EXPECT_NEAR(coins[i].y(), 10.0 + 55.0 * (i % 5), 0.2) << i;
    }
    EXPECT_NEAR(coins[10].x(), 10.0, 0.2);
    EXPECT_NEAR(coins[10].y(), 10.0, 0.2);

    // Each card its own photo; C05's null photo prints the default picture.
    QList<QRgb> couleurs;
    for (const TQRPreparedPage& p : m.Pages)
        for (const TQRPageItem* it : p.FindAll("PhotoQRImage")) couleurs << it->Image.pixel(0, 0);
    ASSERT_EQ(couleurs.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(couleurs[i], i == 4 ? QColor(Qt::blue).rgb() : QColor(10 * (i + 1), 0, 0).rgb()) << i;

    const TQRPreparedPage& p1 = m.Pages[0];
    EXPECT_EQ(p1.Find("QRLabelSchoolName")->Text, "Lycée de Kribi");
    EXPECT_EQ(p1.Find("QRLabelSchoolNameEn")->Text, "");  // no English name: its line stays blank
    EXPECT_EQ(p1.Find("QRLabelSIC")->Text, "CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD");
    EXPECT_EQ(p1.Find("QRLabelSchoolYear")->Text, Year);
    EXPECT_EQ(p1.Find("QRLabelTitre2EN")->Text, "Peace-Work-Fatherland");
    EXPECT_EQ(p1.Find("QRLabelLeResponsable")->Text, "L'Principal");
    EXPECT_EQ(p1.Find("QRLabelNomResponsable")->Text, "M. Eba Paul");
    EXPECT_EQ(p1.Find("QRLabelDnais")->Text, "01/01/2090");
    EXPECT_EQ(p1.Find("QRLabelSexe")->Text, "Masculin");
    EXPECT_EQ(p1.Find("QRLabelParentAndContact")->Text, "PereC01/6C01");
    EXPECT_EQ(p1.Find("QRImageLogo")->Image.pixel(0, 0), QColor(Qt::yellow).rgb());  // the main window's logo
    EXPECT_EQ(p1.Find("SignatureQRImage"), nullptr);

    const QString text = PdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    EXPECT_EQ(text.count("CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD"), 11);
    EXPECT_TRUE(text.contains("NomC11"));
}

TEST_F(IdCards, ParentsLineJoinsWhatIsKnown)
{
    const struct { const char *pere, *mere, *tel, *attendu; } cases[] = {
        {"Paul", "Marie", "699", "Paul/Marie/699"}, {"", "Marie", "", "Marie"},
        {"", "", "699", "699"}, {"", "", "", ""}, {"Paul", "", "699", "Paul/699"}};
    for (const auto& c : cases) {
        const TCPersonne p("M1", "N", "P", "CM", c.tel, "");
        const TCEleve e(&p, "", c.pere, c.mere, "", "6A", "Masculin", QDate(), TField());
        EXPECT_EQ(TCarteScolaireStandard::ParentsEtContact(e), QString::fromUtf8(c.attendu)) << c.attendu;
    }
}

// A card drawn as the paper shows it, for a student with a photo and one without (the default
// picture in its place): no glyph under the logo nor under any other picture, each text inside its
// box, no two texts touching; the school's names, French and a 69-character English one, each whole
// on its own line of their band (fitted as every printed text is).
TEST_F(IdCards, TextsStandClearOfTheLogoAndTheSchoolNamesFitTheirBand)
{
    const QString nomEn = QStringLiteral("Government Bilingual High School of Mvog-Betsi, Mefou-Afamba Division");
    ASSERT_EQ(nomEn.size(), 69);
    Exec(QStringLiteral("REPLACE INTO parametres(nom, valeur_text, type_param) VALUES('TALVEN_SCHOOL_NAME_EN', '%1', 'LOV')").arg(nomEn));
    Exec("UPDATE configuration SET nom_fr = 'Lycée Bilingue de Mvog-Betsi'");
    Exec("UPDATE eleve SET lnais = 'Sangmélima-Ville (Dja-et-Lobo)', dnais = '2009-12-28', sexe = 'F' WHERE mat IN ('C01', 'C05')");
    Exec("UPDATE personne SET nom = 'Mbarga-Ondoua Essomba', pnom = 'Marie-Thérèse Gwladys' WHERE mat IN ('C01', 'C05')");
    TSelectEleveForm f;
    f.PhotoParDefaut = QImage(8, 8, QImage::Format_RGB32);
    f.PhotoParDefaut.fill(Qt::blue);
    f.LogoAccueil = QImage(5, 5, QImage::Format_RGB32);
    f.LogoAccueil.fill(Qt::darkGreen);
    f.Preparer();
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Cinquième"));
    for (const char* mat : {"C01", "C05"}) {
        f.EditMatricule->setText(QLatin1String(mat));
        Check(f.CheckListBoxAvailable, QLatin1String(mat));
        f.ButtonDown->click();
    }
    ASSERT_EQ(f.CheckListBoxSelected->count(), 2);
    TQRPageModel m;
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        m = static_cast<TQRPreview*>(d)->Pages();
        return int(mrOk);
    });
    f.ButtonTransferer->click();
    ASSERT_EQ(m.PageCount(), 1);
    const TQRPreparedPage& page = m.Pages[0];
    ASSERT_EQ(page.FindAll("QRImageLogo").size(), 2);
    for (const TQRPageItem* logo : page.FindAll("QRImageLogo")) EXPECT_EQ(logo->Kind, TQRPageItem::ikImage);
    const QList<QRgb> photos = {page.FindAll("PhotoQRImage").value(0)->Image.pixel(0, 0), page.FindAll("PhotoQRImage").value(1)->Image.pixel(0, 0)};
    EXPECT_EQ(photos[1], QColor(Qt::blue).rgb());  // C05 has no photo
    EXPECT_NE(photos[0], QColor(Qt::blue).rgb());

    const QVector<TTexteDessine> textes = GlyphesDessines(page);
    EXPECT_EQ(GlyphesSousUneImage(textes, page).join('\n').toStdString(), "");
    EXPECT_EQ(GlyphesHorsDeLeurBoite(textes).join('\n').toStdString(), "");
    EXPECT_EQ(TextesQuiSeTouchent(textes, 0.1).join('\n').toStdString(), "");
    int noms = 0;
    for (const TTexteDessine& t : textes) {
        if (!t.Item->Name.startsWith(QLatin1String("QRLabelSchoolName"))) continue;
        ++noms;
        EXPECT_EQ(t.Item->Text, t.Item->Name.endsWith(QLatin1String("En")) ? nomEn : QStringLiteral("Lycée Bilingue de Mvog-Betsi"));
        EXPECT_GE(t.Item->Font.Size, QRMinReadableSize);
        QRectF encre;
        for (const QRectF& g : t.Glyphes) encre |= g;
        EXPECT_GE(encre.top(), t.Item->Rect.top() - 0.05);
        EXPECT_LE(encre.bottom(), t.Item->Rect.bottom() + 0.05) << "inside its band";
    }
    EXPECT_EQ(noms, 4) << "both names on both cards";
}
