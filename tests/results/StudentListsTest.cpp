// The student lists: the section, level, class, photo and new-student filters (the last against
// the previous year's database), the titles, the cascade of the lists of the dialog, the three
// layouts rendered to PDF and the workbook.

#include "ResultsFixture.h"

#include "DonneesListeEleves.h"
#include "IntervalleHorloge.h"
#include "UnitCriteImpressionListeDesELeves.h"
#include "UnitEtatListeElevePortraitSingleColumn.h"
#include "imp_listinsc_cls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// Checks the lists at three depths over one small seeded school: the query with its title, the
// dialog that gathers the criteria, and the printed pages and workbook that come out. SetUp seeds
// the students by matricule, and the tests state their expectations as ordered lists of those
// matricules, so both selection and sort order are compared. Liste calls the query directly with
// hand-made criteria, while the dialog tests move the combo boxes through Choisir and press the
// form's own button. The expected counts and texts below all rest on the rows seeded here, so a
// student added or altered in SetUp has to be followed through the tests.
class StudentLists : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        // The last argument puts Form 1 in section 2. The tests that set IdSection = 2 rely on it:
        // S5, in F1A, is then the one student found.
        AddLevel(QStringLiteral("F1"), QStringLiteral("Form 1"), 1, QString(), 2);
        AddClass(QStringLiteral("6A"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième A"));
        AddClass(QStringLiteral("6B"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième B"));
        AddClass(QStringLiteral("F1A"), QStringLiteral("F1"), QStringLiteral("EN"), QStringLiteral("Form 1 A"));
        // The explicit birth date lets the one-column layout be checked for its day-first form:
        // 2011-04-09 must print as 09/04/2011.
        AddStudent("S1", "ALIMA", "Rose", "6A", "F", "0", "2011-04-09");
        AddStudent("S2", "BIKO", "Jean", "6A");
        // S3 counts neither as a girl nor as a boy. With S1 and S5 as girls and S2 and S4 as boys,
        // the school's head count reads 2 + 2 + 1 = 5.
        AddStudent("S3", "CAMARA", "Issa", "6A", QString());  // sex unknown
        AddStudent("SX", "EXCLU", "Tom", "6A", "M", "1");     // excluded: never listed
        AddStudent("S4", "DIBONG", "Yves", "6B");
        AddStudent("S5", "EKANE", "Sarah", "F1A", "F");
        // The three updates cover the choice of the parent to print. S1 has a father and a mother
        // and prints the father, S4 has a mother and a tutor and prints the mother, S5 has a tutor
        // alone and prints the tutor. S2 and S3 have none of them and leave the cell empty.
        Exec("UPDATE eleve SET redoublant = '1', pere = 'ALIMA Père', mere = 'ALIMA Mère' WHERE mat = 'S1'");
        Exec("UPDATE eleve SET mere = 'DIBONG Mère', tuteur = 'Oncle' WHERE mat = 'S4'");
        // The NULL birth date and place of S5 are what the section test uses to see that such
        // cells print nothing.
        Exec("UPDATE eleve SET tuteur = 'EKANE Tuteur', dnais = NULL, lnais = NULL WHERE mat = 'S5'");
        // S1 owns a photo row whose picture is NULL and S2 one with some bytes, so a filter that
        // looked just for the presence of a row would wrongly drop S1 from the students without
        // photo.
        Exec("INSERT INTO photos(matricule, photo) VALUES('S1', NULL), ('S2', x'424d00')");
        Exec("INSERT INTO configuration(nom_fr, prefixe_qualite_responsable, qualite_responsable, localisation) "
             "VALUES('Lycée de Test', 'Le', 'Proviseur', 'Douala')");
    }
    // Goes back to the first record before reading, so the cursor may stand anywhere on entry; it
    // is left at the end. The order of the rows is kept, which makes a comparison of the result
    // check the sort too.
    static QStringList Mats(TDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) r << d.FieldByName(QStringLiteral("mat")).AsString();
        return r;
    }
    // Reads the whole result within one expression, so a test gets plain matricules and holds no
    // data set. The criteria are always run against the year of the fixture.
    QStringList Liste(const TCriteresListeEleves& c) { return Mats(*LireListeEleves(c, Year)); }

    // Matches the whole text, unlike a search by part. setCurrentIndex emits the change that the
    // dialog's cascade reacts to, but only when the index really changes: picking the current
    // entry again triggers nothing. The assertion leaves this helper, not the calling test.
    static void Choisir(QComboBox* liste, const QString& texte)
    {
        const int i = liste->findText(texte);
        ASSERT_GE(i, 0) << texte.toStdString();
        liste->setCurrentIndex(i);
    }
    static QStringList Items(QComboBox* liste)
    {
        QStringList r;
        for (int i = 0; i < liste->count(); ++i) r << liste->itemText(i);
        return r;
    }
};

} // namespace

TEST_F(StudentLists, FiltersNarrowTheAttendingStudents)
{
    TCriteresListeEleves c;
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S2", "S3", "S4", "S5"}));
    c.IdSection = 2;
    EXPECT_EQ(Liste(c), QStringList{"S5"});
    // Resetting the whole structure drops the section of the step before. Without it the level N6
    // would be combined with section 2 and match nobody.
    c = {};
    c.CodeNiveau = QStringLiteral("N6");
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S2", "S3", "S4"}));
    // The level is still set, so this step also shows that level and class combine: S4, in 6B,
    // goes out and the three of 6A stay.
    c.CodeClasse = QStringLiteral("6A");
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S2", "S3"}));
    c.SansPhoto = true;  // a photo row without picture counts as none
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S3"}));
    c = {};
    c.SansPhoto = true;
    // Over the whole school the filter must join two situations: S1 has a row without a picture,
    // while S3, S4 and S5 have no row at all. S2 alone is left out.
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S3", "S4", "S5"}));
    // The columns of the statement, in their order.
    EXPECT_EQ(LireListeEleves({}, Year)->FieldNames(),
              (QStringList{"id_section", "nom_section", "niveau", "mat", "nom", "pnom", "dnais", "tel", "lnais", "pere", "mere",
                           "tuteur", "tel", "classe", "sexe", "redoublant"}));
}

TEST_F(StudentLists, NewStudentsAreThoseThePreviousYearDidNotEnrol)
{
    TCriteresListeEleves c;
    // 3 selects the list of new students, the value the dialog also receives for it. With no
    // previous year's database there is nothing to subtract, hence the full list.
    c.DocumentToPrint = 3;
    // The school's first year: everyone is new.
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S2", "S3", "S4", "S5"}));
    const QString avant = AddYear(-1);
    EXPECT_EQ(AnneePrecedente(Year), avant);
    // S1 was in the same class last year and S4 in another one: both cease to be new, so the
    // comparison goes by matricule and not by class. ZZ exists only last year and must not appear,
    // since the list is drawn from the current year.
    Exec(QStringLiteral("INSERT INTO %1.eleve(mat, idclasse) VALUES('S1', '6A'), ('S4', '5A'), ('ZZ', '5A')")
             .arg(QuoteIdentifier(YearDatabaseName(avant))));
    EXPECT_EQ(Liste(c), (QStringList{"S2", "S3", "S5"}));
    // The class filter and the comparison of years apply together: 6A holds S1, S2 and S3, and S1
    // was enrolled before.
    c.CodeClasse = QStringLiteral("6A");
    EXPECT_EQ(Liste(c), (QStringList{"S2", "S3"}));
    // With document 0 the previous year's database still exists but plays no part, so S1 comes
    // back.
    c.DocumentToPrint = 0;
    EXPECT_EQ(Liste(c), (QStringList{"S1", "S2", "S3"}));
    // Both halves of the code go down by one. A text that has not this form gives an empty string,
    // which callers can test.
    EXPECT_EQ(AnneePrecedente(QStringLiteral("2019/2020")), QStringLiteral("2018/2019"));
    EXPECT_EQ(AnneePrecedente(QStringLiteral("xx")), QString());
}

TEST_F(StudentLists, TitlesFollowTheNarrowestChoice)
{
    // The labels of section, level and class are filled in on each call, even when the matching
    // code is empty. A title without a label therefore proves that the code or the section number
    // decides, not the label.
    const auto titre = [](int doc, const char* t, int section, const char* niveau, const char* classe, bool photo = false) {
        TCriteresListeEleves c;
        c.DocumentToPrint = doc;
        c.Titre = QString::fromUtf8(t);
        c.IdSection = section;
        c.LibelleSection = QStringLiteral("Francophone");
        c.CodeNiveau = QLatin1String(niveau);
        c.NomNiveau = QStringLiteral("Sixième");
        c.CodeClasse = QLatin1String(classe);
        c.LibelleClasse = QStringLiteral("Sixième A");
        c.SansPhoto = photo;
        return TitreListeEleves(c);
    };
    // Class wins over level, and level over section. A title of blanks counts as empty and takes
    // the default of its document ("Liste provisoire des élèves" for 0, "Liste des nouveaux
    // élèves" for 3), and " Mes élèves " loses its outer blanks. The uneven spacing, such as
    // "classe de :6A" or the two blanks before "dans", is part of the expected text.
    const struct {
        QString obtenu, attendu;
    } cas[] = {
        {titre(0, "Liste des élèves", 1, "N6", "6A"), "Liste des élèves en classe de : 6A - Sixième A"},
        {titre(0, "  ", 1, "N6", "6A"), "Liste provisoire des élèves en classe de : 6A - Sixième A"},
        {titre(3, "Liste des élèves", 0, "", "6A"), "Liste des élèves en classe de :6A - Sixième A"},
        {titre(3, "", 0, "", "6A"), "Liste des nouveaux élèves en classe de :6A - Sixième A"},
        {titre(0, " Mes élèves ", 1, "N6", ""), "Mes élèves dans le niveau : N6 - Sixième"},
        {titre(0, "", 1, "N6", ""), "Liste provisoire des élèves dans le niveau : N6 - Sixième"},
        {titre(3, "T", 1, "N6", ""), "T dans le niveau :N6 - Sixième"},
        {titre(3, "", 1, "N6", ""), "Liste des nouveaux élèves  dans le niveau :N6 - Sixième"},
        {titre(0, "T", 1, "", ""), "T de la section : Francophone"},
        {titre(0, "", 1, "", ""), "Liste provisoire des élèves de la section : Francophone"},
        {titre(3, "T", 1, "", ""), "T dans la section : Francophone"},
        {titre(3, "", 1, "", ""), "Liste des nouveaux élèves dans la section : Francophone"},
        {titre(0, "T", 0, "", ""), "T"},
        {titre(0, "", 0, "", ""), "Liste provisoire des élèves"},
        {titre(3, "T", 0, "", ""), "T"},
        {titre(3, "", 0, "", ""), "Liste des nouveaux élèves"},
        {titre(0, "", 0, "", "", true), "Liste provisoire des élèves : Elèves sans photo"},
    };
    for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu);
}

TEST_F(StudentLists, TheDialogsListsCascadeAsTheUserChooses)
{
    TFormCriteImpressionListeDesELeves f;
    // Fills the lists and the defaults without running the form modally, so the test can move the
    // widgets one at a time and look at the state between two moves.
    f.Preparer(QStringLiteral("LISTE DES NOUVEAUX ELEVES"), 3);
    EXPECT_EQ(f.Label4->text(), QStringLiteral("LISTE DES NOUVEAUX ELEVES"));
    EXPECT_EQ(f.EditTitre->text(), QStringLiteral("Liste des élèves"));
    EXPECT_EQ(f.RadioGroupFormatEtatItems->checkedId(), 0);
    EXPECT_TRUE(f.CheckBox1->isChecked());
    // Anglophone comes first although its section number is 2: the entries follow their names and
    // not their numbers.
    EXPECT_EQ(Items(f.ComboBoxSection), (QStringList{"Toutes les sections", "Anglophone", "Francophone"}));
    EXPECT_EQ(Items(f.ComboBoxNiveau).value(0), QStringLiteral("Tous les niveaux"));
    EXPECT_EQ(Items(f.ComboBoxClasse).value(0), QStringLiteral("Toutes les classes"));
    // Four entries: the "all" line and the three classes 6A, 6B and F1A, whatever their section.
    EXPECT_EQ(Items(f.ComboBoxClasse).size(), 4);

    // A level reloads the classes; "Tous les niveaux" only goes back to the first class.
    Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
    EXPECT_EQ(Items(f.ComboBoxClasse), (QStringList{"Toutes les classes", "Sixième A", "Sixième B"}));
    Choisir(f.ComboBoxClasse, QStringLiteral("Sixième B"));
    Choisir(f.ComboBoxNiveau, QStringLiteral("Tous les niveaux"));
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), 0);
    // Three entries and not four: going back to all levels keeps the classes of Sixième in the
    // list, without F1A.
    EXPECT_EQ(Items(f.ComboBoxClasse).size(), 3);

    // A section reloads only the levels: the class chosen before stays, and outside the section
    // nobody matches.
    Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
    Choisir(f.ComboBoxClasse, QStringLiteral("Sixième A"));
    Choisir(f.ComboBoxSection, QStringLiteral("Anglophone"));
    EXPECT_EQ(Items(f.ComboBoxNiveau), (QStringList{"Tous les niveaux", "Form 1"}));
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Sixième A"));
    // The criteria now join section 2 with class 6A, which no student satisfies. The dialog must
    // answer with its message; the single text compared next also shows that no other box came
    // before.
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun élève ne respecte ces critères."});
    Choisir(f.ComboBoxSection, QStringLiteral("Toutes les sections"));
    EXPECT_EQ(f.ComboBoxNiveau->currentIndex(), 0);
    // Going back to all sections puts the level list on its first line but leaves it with the
    // levels of the Anglophone section, so Sixième is not offered here.
    EXPECT_EQ(Items(f.ComboBoxNiveau), (QStringList{"Tous les niveaux", "Form 1"}));
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Sixième A"));
}

TEST_F(StudentLists, EachLayoutRendersToPdf)
{
    // Modal previews are collected in Pages and Pdfs instead of waiting for a user. The preview
    // that does not block is not collected, which is why four prints give three entries.
    CapturePreviews();
    // The handler has to be registered before the menu item is opened, because the dialog is modal
    // and Open returns only once the handler has given its result.
    DialogTest::OnForm(QStringLiteral("TFormCriteImpressionListeDesELeves"), [&](QDialog* d) {
        auto* f = static_cast<TFormCriteImpressionListeDesELeves*>(d);
        EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("Sélectionner une classe")));
        // Two columns, the whole school: the modal preview.
        f->BitBtn1->click();
        // Two columns, one class: a preview that leaves the dialog free.
        Choisir(f->ComboBoxNiveau, QStringLiteral("Sixième"));
        Choisir(f->ComboBoxClasse, QStringLiteral("Sixième A"));
        f->BitBtn1->click();
        // One column, one class, then one level.
        f->RadioGroupFormatEtatItems->button(1)->click();
        // Fills Pages[1], the class in one column. After the class list goes back to all classes
        // the level Sixième is still chosen, so the next click prints that level into Pages[2].
        f->BitBtn1->click();
        Choisir(f->ComboBoxClasse, QStringLiteral("Toutes les classes"));
        f->BitBtn1->click();
        return int(mrClose);
    });
    // The place and the workstation's date of the printing.
    TIntervalleHorloge impression(TIntervalleHorloge::Poste);
    Open(QStringLiteral("ScolariteImprimerListeDesElevesInscritsMenuItem"));
    impression.Fermer();
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();
    ASSERT_EQ(Pages.size(), 3);
    const QStringList lieux = impression.Textes(
        [](const QDateTime& t) { return QStringLiteral("Douala le ") + QLocale().toString(t.date(), QLocale::ShortFormat); });

    // The school in two columns: number, matricule, name, sex and class; the head count.
    TQRPageModel m = Pages[0];
    EXPECT_EQ(Texts(m, "QRLabel1"), QStringList{"Liste des élèves"});
    EXPECT_EQ(Texts(m, "QRDBText1"), (QStringList{"S1", "S2", "S3", "S4", "S5"}));
    EXPECT_EQ(Texts(m, "QRDBText3"), (QStringList{"6A", "6A", "6A", "6B", "F1A"}));
    // The text is compared to the character: this layout has no blank after the comma, whereas the
    // one of a single class below has one.
    EXPECT_EQ(Texts(m, "QRLabelEffectif"), QStringList{"Effectif : 5  Soit 2 Fille(s),2 Garçon(s) et 1 Non Identifié(s)"});
    EXPECT_TRUE(EstLUn(Texts(m, "QRLabelLocalisation").join(QLatin1Char('|')), lieux));  // once
    EXPECT_EQ(Texts(m, "QRLabelResponsable"), QStringList{"Le Proviseur"});
    QString pdf = PdfText(Pdfs[0]);
    for (const char* t : {"REPUBLIQUE DU CAMEROUN", "Lycée de Test", "Matricule", "EKANE Sarah", "Non Identifié(s)", "Le Proviseur"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(pdf.contains(QStringLiteral("EXCLU")));

    // The class in two columns: shown without blocking the dialog; its head count on a page of
    // its own.
    TQRPreview* apercu = nullptr;
    // The free preview is not in Pages, so it is looked for among the windows still open. It must
    // be read before the fixture closes them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TQRPreview*>(w)) apercu = p;
    ASSERT_TRUE(apercu);
    m = apercu->Pages();
    EXPECT_EQ(Texts(m, "QRLabel1"), QStringList{"Liste des élèves en classe de : 6A - Sixième A"});
    EXPECT_EQ(Texts(m, "QRDBText1"), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(Texts(m, "QRExprNom"), (QStringList{"ALIMA Rose", "BIKO Jean", "CAMARA Issa"}));
    EXPECT_EQ(Texts(m, "QRLabelEffectif"), QStringList{"Effectif : 3  Soit 1 Fille(s), 1 Garçon(s) et 1 Non Identifié(s)"});
    // The head count takes a second page although three students fit on the first, so the first
    // page is checked to hold rows and no count.
    ASSERT_EQ(m.PageCount(), 2);
    EXPECT_TRUE(m.Pages[0].FindAll(QStringLiteral("QRLabelEffectif")).isEmpty());
    EXPECT_TRUE(m.Pages[0].Find(QStringLiteral("QRDBText1")));
    // The preview writes its own file here, since the capture made no PDF for it.
    apercu->SaveAsPdf(Dir.filePath(QStringLiteral("classe.pdf")));
    pdf = PdfText(Dir.filePath(QStringLiteral("classe.pdf")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Sex")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Effectif : 3")));

    // One column, one class: the class column hidden; one level: shown.
    m = Pages[1];
    EXPECT_EQ(Texts(m, "QRLabelMatricule"), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(Texts(m, "QRLabelRedoublant"), QStringList{"O"});  // empty cells print nothing
    EXPECT_EQ(Texts(m, "QRLabelParent").value(0), QStringLiteral("ALIMA Père"));
    EXPECT_EQ(Texts(m, "QRLabelDateNaissance").value(0), QStringLiteral("09/04/2011"));
    EXPECT_EQ(Texts(m, "QRLabelContact").value(0), QStringLiteral("6990S1"));
    EXPECT_TRUE(Texts(m, "QRLabelClasse").isEmpty());
    EXPECT_TRUE(Texts(m, "QRLabelColonne10").isEmpty());
    // 3 students but 1 boy and 1 girl: S3, of unknown sex, enters the total and neither of the two
    // parts.
    EXPECT_EQ(Texts(m, "QRLabelEffectif"), QStringList{"3"});
    EXPECT_EQ(Texts(m, "QRLabelGarcons"), QStringList{"1"});
    EXPECT_EQ(Texts(m, "QRLabelFilles"), QStringList{"1"});
    EXPECT_EQ(Texts(m, "QRLabelRedoublants"), QStringList{"1"});
    m = Pages[2];
    EXPECT_EQ(Texts(m, "QRLabel1"), QStringList{"Liste des élèves dans le niveau : N6 - Sixième"});
    EXPECT_EQ(Texts(m, "QRLabelClasse"), (QStringList{"6A", "6A", "6A", "6B"}));
    // Four rows but two texts, because S2 and S3 have no parent and an empty cell is not reported.
    // A comparison by row number would therefore be wrong.
    EXPECT_EQ(Texts(m, "QRLabelParent"), (QStringList{"ALIMA Père", "DIBONG Mère"}));
    pdf = PdfText(Pdfs[2]);
    for (const char* t : {"STATISTIQUES", "Redoublants", "Parents", "Contact", "Classe", "DIBONG Mère", "6B"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
}

TEST_F(StudentLists, OneColumnOfASectionShowsTheTutorAndEmptyCells)
{
    // The form is fed directly, without the dialog, so its type of list and its data set have to
    // be set by hand before Prepare.
    TFormEtatListeElevePortraitSingleColumn form;
    TCriteresListeEleves c;
    c.IdSection = 2;
    form.typeliste = 2;
    form.SetDataSet(LireListeEleves(c, Year));
    const TQRPageModel m = form.QuickRep1->Prepare();
    EXPECT_EQ(Texts(m, "QRLabelParent"), QStringList{"EKANE Tuteur"});
    EXPECT_TRUE(Texts(m, "QRLabelDateNaissance").isEmpty());
    EXPECT_TRUE(Texts(m, "QRLabelLieuNaissance").isEmpty());
    EXPECT_EQ(Texts(m, "QRLabelClasse"), QStringList{"F1A"});
}

TEST_F(StudentLists, TheWorkbookHoldsEveryColumnUnderTheTitle)
{
    const QString dossier = ExportFolder();
    TFormCriteImpressionListeDesELeves f;
    f.Preparer(QStringLiteral("LISTE DES ELEVES"), 0);
    Choisir(f.ComboBoxNiveau, QStringLiteral("Sixième"));
    // An empty title makes the workbook carry the default one, which is then completed by the
    // level as in the printed list.
    f.EditTitre->clear();
    // The same button now exports instead of previewing; Pages must therefore stay empty at the
    // end.
    f.CheckBoxExportToExcel->setChecked(true);
    f.BitBtn1->click();
    const QStringList fichiers = Files(dossier);
    ASSERT_EQ(fichiers.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^LISTE_\\d{17}_\\d{3}\\.xlsx$")).match(fichiers[0]).hasMatch()) << fichiers[0].toStdString();
    const QJsonObject feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath(fichiers[0])));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(), QStringLiteral("Liste provisoire des élèves dans le niveau : N6 - Sixième"));
    // Headings stand in row 4 in the order of the statement's columns: mat is the fourth, hence D,
    // and redoublant the sixteenth, hence P.
    EXPECT_EQ(ValueOf(feuille, "D4").toString(), QStringLiteral("mat"));
    EXPECT_EQ(ValueOf(feuille, "P4").toString(), QStringLiteral("redoublant"));
    QStringList mats;
    // Data start under the headings, so the four students of Sixième fill rows 5 to 8. The empty
    // D9 shows that no fifth one was written.
    for (int r = 5; r <= 8; ++r) mats << ValueOf(feuille, QStringLiteral("D%1").arg(r)).toString();
    EXPECT_EQ(mats, (QStringList{"S1", "S2", "S3", "S4"}));
    EXPECT_TRUE(ValueOf(feuille, "D9").isNull());
    EXPECT_TRUE(Pages.isEmpty());
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Vos données ont été exportées")));
}
