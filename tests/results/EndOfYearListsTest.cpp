// The end-of-year lists of a class and of a level (promoted, repeating, excluded, resigned
// students), printed and exported: each holds exactly the students its decision selects, with its
// columns, title and file name; the class-council decisions of a class; the criteria dialog of the
// levels ending with an exam.

#include "ResultsFixture.h"

#include "DecisionConseilDeClasse.h"
#include "FiltreExclusionPremiereterminaleU.h"
#include "ImprimeElevePromu.h"
#include "ListesFinAnnee.h"
#include "ReportTypes.h"

#include <QRadioButton>

namespace {

// Lists the matricules that SetUp registers, so that a PDF can be searched for students who must
// not be in it. A student added to SetUp has to be added here as well, or its presence in a list
// that should leave it out goes unnoticed by the PDF checks.
const QStringList kTous = {"PRO1", "PRO2", "RED1", "EXT1", "EXC1", "DEM1", "DEM2", "SUS1", "NOM1", "PRO3", "RED2"};

// The expected averages go through FormatMask like this rather than as literal text, so the checks
// do not fix how that function writes its decimals.
QString F2(double v) { return FormatMask(QStringLiteral("00.00"), v); }

// Sets up one level with two classes whose students cover each decision: average reached, average
// between the two limits, average too low, bad conduct, resignation, and resignation with bad
// conduct. The tests share these rows and derive their expected lists from the limits 8 and 10, so
// changing an average or a limit here moves students between lists in several tests at once.
class EndOfYear : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        // Level of order 2: admitted from 10, excluded below 8 and past 20 hours of unjustified absence.
        AddLevel(QStringLiteral("N5"), QStringLiteral("Cinquième"), 2,
                 QStringLiteral("moyenne_min = 8, moyenne_min_admi = 10, absence_max = 20"));
        AddClass(QStringLiteral("5A"), QStringLiteral("N5"));
        // The EN class gives the council decisions a second language: its students are expected to
        // read "Promoted to upper class" and "To repeat" where those of 5A read French texts.
        AddClass(QStringLiteral("5B"), QStringLiteral("N5"), QStringLiteral("EN"));
        // Day and month differ on purpose of the check below: 2010-02-03 must print as 03/02/2010,
        // so a swap of the two would show.
        AddStudent("PRO1", "ABENA", "Paul", "5A", "M", "0", "2010-02-03");
        AddStudent("PRO2", "BELLO", "Ada", "5A", "F");
        AddStudent("RED1", "CHOUA", "Eric", "5A");
        AddStudent("EXT1", "DJOB", "Marc", "5A");
        AddStudent("EXC1", "EBODE", "Luc", "5A");
        AddStudent("DEM1", "FOUDA", "Jean", "5A");
        AddStudent("DEM2", "FALL", "Awa", "5A", "F");
        AddStudent("SUS1", "GWET", "Rita", "5A", "F", "1");  // excluded during the year: still in the lists
        AddStudent("NOM1", "HAMAN", "Ali", "5A");             // in arrears, no annual average
        // NOM1 never gets an annual average, so it belongs to none of the lists and is also
        // missing from the council decisions of 5A.
        Exec("UPDATE eleve SET en_regle = '0' WHERE mat = 'NOM1'");
        AddStudent("PRO3", "IBRAHIM", "Sali", "5B");
        AddStudent("RED2", "JOHN", "Kate", "5B", "F");
        Annual("PRO1", 12.5);
        // Exactly the admission limit: PRO2 is expected among the promoted students, so the limit
        // of 10 is inclusive.
        Annual("PRO2", 10);
        // 9 lies between the exclusion limit of 8 and the admission limit of 10, which makes RED1
        // repeat; RED2 with 8.5 does the same in 5B.
        Annual("RED1", 9);
        Annual("EXT1", 6);
        // 14 would be enough to pass, but the bad conduct set on the next line moves EXC1 out of
        // the promoted list and into the excluded one.
        Annual("EXC1", 14);
        BadConduct("EXC1");
        // A negative average stands for a resigned student. It still counts as an annual average:
        // DEM1 and DEM2 appear in the council decisions, and the excluded list prints such an
        // average as "NC".
        Annual("DEM1", -1);
        Annual("DEM2", -1);
        // DEM2 is both resigned and of bad conduct, so it is expected in two lists, whereas DEM1,
        // who only resigned, stays out of the excluded one.
        BadConduct("DEM2");
        Annual("SUS1", 11);
        Annual("PRO3", 15);
        Annual("RED2", 8.5);
        CapturePreviews();
    }
    // The matricules printed by the last preview, in order.
    QStringList Printed() const { return Texts(Pages.last(), QStringLiteral("QRLabelMatricule")); }
};

} // namespace

TEST_F(EndOfYear, ClassListsPrintExactlyTheStudentsTheirDecisionSelects)
{
    // Matricules are expected in the order of the names, not of registration: DEM2 is FALL and
    // comes before DEM1, who is FOUDA. PRO3 and RED2 are absent because they belong to 5B.
    const struct {
        const char* item;
        QStringList attendus;
        QString titre;
    } cas[] = {
        {"ElevePromuParClasse", {"PRO1", "PRO2", "SUS1"}, "Liste des élèves promus en classe supérieure : Classe de 5A"},
        {"EleveRedoublantParClasse", {"RED1"}, "Liste des élèves redoublants : classe de 5A"},
        {"EleveExcluParClasse", {"EXT1", "EXC1", "DEM2"}, "Liste des élèves exclus : classe de 5A"},
        {"EleveDemissionaireParClasse", {"DEM2", "DEM1"}, "Liste des élèves démissionnaires : classe de 5A"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        const int avant = Pages.size();
        PickClass(QLatin1String(c.item), QStringLiteral("5A"));
        // Stops the test here when no preview came, because the checks below read Pages.last() and
        // would otherwise look at the list of the previous case.
        ASSERT_EQ(Pages.size(), avant + 1);
        EXPECT_EQ(Printed(), c.attendus);
        EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRLabel24")), QStringList{c.titre});
        // The PDF holds those students and none of the others; the class column stays empty.
        const QString pdf = LastPdf();
        // Found gets the same candidates for the PDF text and for the expected matricules, so a
        // student printed in excess fails the test just as a missing one does.
        EXPECT_EQ(Found(pdf, kTous), Found(c.attendus.join(' '), kTous));
        // Twenty characters reach three letters into the decision, for instance "Liste des élèves
        // pro" or "Liste des élèves exc", which is enough to tell the four lists apart. The
        // complete title is compared on the page model just above.
        EXPECT_TRUE(pdf.contains(c.titre.left(20))) << pdf.toStdString();
        for (const QString& classe : Texts(Pages.last(), QStringLiteral("QRLabelClasse"))) EXPECT_TRUE(classe.isEmpty());
        // value(0) gives an empty string when there is no such label, so this holds whether the
        // seventh heading is absent or blank.
        EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRLabelColonne7")).value(0), QString());
    }
    // The columns of the promoted list: number, matricule, name, sex, birth date, average.
    PickClass(QStringLiteral("ElevePromuParClasse"), QStringLiteral("5A"));
    // This reference points into Pages, and a further preview may move its elements. It must not
    // be used after the next PickClass, which is why the later checks call Pages.last() again.
    const TQRPageModel& m = Pages.last();
    EXPECT_EQ(Texts(m, "QRLabelNumero"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Texts(m, "QRLabelNom"), (QStringList{"ABENA Paul", "BELLO Ada", "GWET Rita"}));
    EXPECT_EQ(Texts(m, "QRLabelSexe"), (QStringList{"M", "F", "F"}));
    EXPECT_EQ(Texts(m, "QRLabelDateNaissance").value(0), QStringLiteral("03/02/2010"));
    EXPECT_EQ(Texts(m, "QRLabelMoyenne"), (QStringList{F2(12.5), F2(10), F2(11)}));
    for (const char* head : {"N°", "Matricule", "Nom(s) et Prénom(s)", "Sexe", "Né(e) le", "Moyenne"})
        EXPECT_TRUE(LastPdf().contains(QString::fromUtf8(head))) << head;
    // The excluded list: the reasons, "NC" for an unranked student, the note under the lines.
    PickClass(QStringLiteral("EleveExcluParClasse"), QStringLiteral("5A"));
    // Reasons add up, separated by commas: EXT1 has an average of 6, below 8; EXC1 has bad conduct
    // alone; DEM2 has bad conduct and its resignation.
    EXPECT_EQ(Texts(Pages.last(), "QRLabelMotif"),
              (QStringList{"Mauvais travail", "Mauvaise conduite", "Mauvaise conduite, Démissionnaire"}));
    EXPECT_EQ(Texts(Pages.last(), "QRLabelMoyenne"), (QStringList{F2(6), F2(14), "NC"}));
    EXPECT_TRUE(LastPdf().contains(QStringLiteral("*NC : Non Classé")));
    EXPECT_GT(Pages.last().PaperSize.width(), Pages.last().PaperSize.height()) << "landscape";
    // DialogTest::Texts() returns the texts of the message boxes, unlike Texts(page, name), which
    // returns those of a label. None may have appeared during all the prints of this test.
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();
}

// Runs the same four decisions over the whole level: students of 5A and 5B come together and the
// class column, blank in the lists of one class, is filled.
TEST_F(EndOfYear, LevelListsShowEachStudentsClass)
{
    // The entries of classes run parallel to those of attendus: the fourth promoted student, PRO3,
    // goes with the fourth class, 5B. A student added to one list needs its class at the same
    // place in the other.
    const struct {
        const char* item;
        QStringList attendus, classes;
        QString titre;
    } cas[] = {
        {"ElevePromuParNiveau", {"PRO1", "PRO2", "SUS1", "PRO3"}, {"5A", "5A", "5A", "5B"},
         "Liste des élèves promus en classe supérieure : Niveau Cinquième"},
        {"EleveRedoublantParNiveau", {"RED1", "RED2"}, {"5A", "5B"}, "Liste des élèves redoublants : Niveau Cinquième"},
        {"EleveExcluParNiveau", {"EXT1", "EXC1", "DEM2"}, {"5A", "5A", "5A"}, "Liste des élèves exclus : Niveau Cinquième"},
        {"EleveDemissionaireParNiveau", {"DEM2", "DEM1"}, {"5A", "5A"}, "Liste des élèves démissionnaires : Niveau Cinquième"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        // The level is picked by its code N5, while the printed title shows its name, Cinquième.
        PickLevel(QLatin1String(c.item), QStringLiteral("N5"));
        EXPECT_EQ(Printed(), c.attendus);
        EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRLabelClasse")), c.classes);
        EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRLabel24")), QStringList{c.titre});
        EXPECT_EQ(Found(LastPdf(), kTous), Found(c.attendus.join(' '), kTous));
        EXPECT_TRUE(LastPdf().contains(QStringLiteral("Classe")));
    }
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();
}

// Goes through the menu items again with the export box ticked, the third argument of PickClass
// and PickLevel, and reads the written workbooks back. The promoted, repeating and resigned lists
// start their rows at 5, the excluded ones at 4.
TEST_F(EndOfYear, ExportsHoldTheSameStudentsWithTheirColumnsAndFileNames)
{
    // File names carry the year as AnneeFichier writes it, whereas the titles inside the workbooks
    // use Year unchanged.
    const QString an = ListesFinAnnee::AnneeFichier(Year);
    // Titles are compared to the letter, case included: "Niveau N5" for the promoted students and
    // "NIVEAU N5" for the repeating ones. Unlike the printed lists, the exports name the level by
    // its code.
    const struct {
        bool classe;
        const char* item;
        QString fichier, titre;
        QStringList attendus;
    } cas[] = {
        {true, "ElevePromuParClasse", "Promus_" + an + "_5A",
         "LISTE DES ELEVES PROMUS EN CLASSE SUPPERIEURE POUR LE COMPTE DE L'ANNEE ACADEMIQUE " + Year + ", CLASSE DE 5A",
         {"PRO1", "PRO2", "SUS1"}},
        {true, "EleveRedoublantParClasse", "Redoublants_" + an + "_5A",
         "LISTE DES ELEVES REDOUBLANTS POUR LE COMPTE DE L'ANNEE ACADEMIQUE " + Year + ", CLASSE DE 5A", {"RED1"}},
        {false, "ElevePromuParNiveau", "Promus_" + an + "_N5",
         "LISTE DES ELEVES PROMUS EN CLASSE SUPPERIEURE POUR LE COMPTE DE L'ANNEE ACADEMIQUE " + Year + ", Niveau N5",
         {"PRO1", "PRO2", "SUS1", "PRO3"}},
        {false, "EleveRedoublantParNiveau", "Redoublants_" + an + "_N5",
         "LISTE DES ELEVES REDOUBLANTS POUR LE COMPTE DE L'ANNEE ACADEMIQUE " + Year + ", NIVEAU N5", {"RED1", "RED2"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        // Each case gets its own folder, so that the check of its files sees the workbook of this
        // case alone.
        const QString dossier = ExportFolder();
        if (c.classe) PickClass(QLatin1String(c.item), QStringLiteral("5A"), true);
        else PickLevel(QLatin1String(c.item), QStringLiteral("N5"), true);
        ASSERT_EQ(Files(dossier), QStringList{c.fichier + ".xlsx"});
        const QJsonObject feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath(c.fichier + ".xlsx")));
        EXPECT_EQ(feuille.value("title").toString(), c.fichier);
        EXPECT_EQ(ValueOf(feuille, "A1").toString(), c.titre);
        QStringList entetes;
        // Headings are on row 4, the title on A1. The column headed "A" completes "Né(e) le": it
        // holds the place of birth, as D5 shows further down.
        for (const char* col : {"A4", "B4", "C4", "D4", "E4", "F4", "G4"}) entetes << ValueOf(feuille, QLatin1String(col)).toString();
        EXPECT_EQ(entetes, (QStringList{"Matricule", "Noms et Prénoms", "Né(e) le", "A", "Sexe", "Classe", "Moyenne"}));
        EXPECT_EQ(ColumnA(feuille, 5), c.attendus);
    }
    // One row of the promoted students in full: the name, birthplace, class and average.
    const QJsonObject promus = SheetOf(DumpWorkbook(QDir(Dir.filePath("export1")).filePath("Promus_" + an + "_5A.xlsx")));
    // Row 5 is the first student, PRO1, in the workbook that the first case of the loop wrote.
    EXPECT_EQ(ValueOf(promus, "B5").toString(), QStringLiteral("ABENA Paul"));
    EXPECT_EQ(ValueOf(promus, "D5").toString(), QStringLiteral("Yaoundé"));
    EXPECT_EQ(ValueOf(promus, "F5").toString(), QStringLiteral("5A"));
    // The average leaves unformatted as 12.5, where the printed list passes it through the 00.00
    // mask.
    EXPECT_DOUBLE_EQ(ValueOf(promus, "G5").toDouble(), 12.5);

    // The excluded students: the decision list with its reasons.
    QString dossier = ExportFolder();
    PickClass(QStringLiteral("EleveExcluParClasse"), QStringLiteral("5A"), true);
    ASSERT_EQ(Files(dossier), QStringList{"EXCLUS_" + an + "_5A.xlsx"});
    QJsonObject feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath("EXCLUS_" + an + "_5A.xlsx")));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(), QStringLiteral("LISTE DES ELEVES EXCLUS : CLASSE DE 5A"));
    // This workbook has its first student on row 4 rather than 5, so the reason of EXT1 is read
    // from G4 below.
    EXPECT_EQ(ColumnA(feuille, 4), (QStringList{"EXT1", "EXC1", "DEM2"}));
    EXPECT_EQ(ValueOf(feuille, "G4").toString(), QStringLiteral("Mauvais travail"));
    dossier = ExportFolder();
    PickLevel(QStringLiteral("EleveExcluParNiveau"), QStringLiteral("N5"), true);
    ASSERT_EQ(Files(dossier), QStringList{"EXCLUS_" + an + "_N5.xlsx"});
    feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath("EXCLUS_" + an + "_N5.xlsx")));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(), QStringLiteral("LISTE DES ELEVES EXCLUS : NIVEAU N5"));

    // The resigned students: every student whose average is below 0, sorted on the full name.
    dossier = ExportFolder();
    PickClass(QStringLiteral("EleveDemissionaireParClasse"), QStringLiteral("5A"), true);
    ASSERT_EQ(Files(dossier), QStringList{"Demiss_" + an + "_5A.xlsx"});
    feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath("Demiss_" + an + "_5A.xlsx")));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(),
              "LISTE DES ELEVES DEMISSIONNAIRES POUR LE COMPTE DE L'ANNEE ACADEMIQUE " + Year + ", CLASSE DE 5A");
    // The resigned list has its own columns: the third is the sex, where the promoted and
    // repeating lists have the birth date.
    EXPECT_EQ(ValueOf(feuille, "C4").toString(), QStringLiteral("Sexe"));
    EXPECT_EQ(ColumnA(feuille, 5), (QStringList{"DEM2", "DEM1"}));
    dossier = ExportFolder();
    PickLevel(QStringLiteral("EleveDemissionaireParNiveau"), QStringLiteral("N5"), true);
    EXPECT_EQ(Files(dossier), QStringList{"Demiss_" + an + "_N5.xlsx"});

    // Nothing was printed; every export ended with the message naming its file.
    EXPECT_TRUE(Pages.isEmpty());
    for (const QString& t : DialogTest::Texts())
        EXPECT_TRUE(t.startsWith(QStringLiteral("Vos données ont été exportées")) || t.isEmpty()) << t.toStdString();
    // The lists of excluded students say so too, with what they hold and how many students.
    EXPECT_EQ(DialogTest::Texts().filter(QStringLiteral("\r\nLISTE DES ELEVES EXCLUS : CLASSE DE 5A (3 élève(s)).")).size(), 1)
        << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    // The text stops at the opening bracket, so the number of students is fixed for the message of
    // the class alone, where 3 stands for EXT1, EXC1 and DEM2.
    EXPECT_EQ(DialogTest::Texts().filter(QStringLiteral("\r\nLISTE DES ELEVES EXCLUS : NIVEAU N5 (")).size(), 1);
}

// A workbook that no student enters is not written: the user is told so, and no empty list of
// matricules reaches the server.
TEST_F(EndOfYear, AnExportWithNoStudentIsSkippedWithAMessage)
{
    AddClass(QStringLiteral("5C"), QStringLiteral("N5"));
    AddStudent("SEUL", "SEUL", "Redoublant", "5C");
    // With 9, the class's sole student repeats, which leaves the promoted and the excluded exports
    // of 5C empty and the repeating one with one row.
    Annual("SEUL", 9);
    for (const char* item : {"ElevePromuParClasse", "EleveExcluParClasse"}) {
        SCOPED_TRACE(item);
        // Forgets the messages of the previous item, since the comparison below expects the list
        // to hold this export's message and no other.
        DialogTest::Reset();
        const QString dossier = ExportFolder();
        PickClass(QLatin1String(item), QStringLiteral("5C"), true);
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Il n'y a aucun élève à exporter."});
        EXPECT_TRUE(Files(dossier).isEmpty());
    }
    DialogTest::Reset();
    // Called just to offer a new folder for the last export; its path is not needed because the
    // message is what gets checked.
    ExportFolder();
    PickClass(QStringLiteral("EleveRedoublantParClasse"), QStringLiteral("5C"), true);
    EXPECT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts().value(0).startsWith(QStringLiteral("Vos données ont été exportées")));
}

// A sheet is named after its file, cut to the 31 characters a sheet name may have, without the
// characters it may not hold; the file keeps its whole name.
TEST_F(EndOfYear, SheetNamesOfLongCodesAreCutTo31Characters)
{
    // The slash is the point of this code: the file name turns it into an underscore, while the
    // sheet name drops it.
    AddClass(QStringLiteral("TLE-C/ALLEMAND1"), QStringLiteral("N5"));
    AddStudent("LONG", "LONG", "Nom", "TLE-C/ALLEMAND1");
    Annual("LONG", 9);
    const QString dossier = ExportFolder();
    PickClass(QStringLiteral("EleveRedoublantParClasse"), QStringLiteral("TLE-C/ALLEMAND1"), true);
    const QString fichier = "Redoublants_" + ListesFinAnnee::AnneeFichier(Year) + "_TLE-C_ALLEMAND1.xlsx";
    ASSERT_EQ(Files(dossier), QStringList{fichier});
    const QJsonObject feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath(fichier)));
    // The prefix takes 12 characters and the ending 15, 27 together, so a year of more than four
    // characters brings the cut into play. The slash goes before the cut: cutting first would
    // leave the name one character short whenever the slash falls within the first 31.
    const QString nom = ("Redoublants_" + ListesFinAnnee::AnneeFichier(Year) + "_TLE-CALLEMAND1").left(31);
    EXPECT_EQ(feuille.value("title").toString(), nom);
    EXPECT_EQ(ColumnA(feuille, 5), QStringList{"LONG"});
}

// Separates the two refusals: a class without averages gives an error box, a level without
// averages a warning. In both cases nothing may be printed.
TEST_F(EndOfYear, ListsStopWhenTheAnnualAveragesAreMissing)
{
    AddClass(QStringLiteral("5D"), QStringLiteral("N5"));
    AddStudent("SANS", "SANS", "Moyenne", "5D");
    for (const char* item : {"ElevePromuParClasse", "EleveRedoublantParClasse", "EleveExcluParClasse", "EleveDemissionaireParClasse",
                             "Dcisionduconseildeclasse1"}) {
        SCOPED_TRACE(item);
        DialogTest::Reset();
        // Capturing is set up again after each Reset; pages captured earlier stay in Pages, so the
        // emptiness checked after the loop covers all the items.
        CapturePreviews();
        PickClass(QLatin1String(item), QStringLiteral("5D"));
        // The message for the excluded students ends without the full stop that the four others
        // have, and the comparison is exact.
        const QString attendu = QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe") +
                                (QLatin1String(item) == QLatin1String("EleveExcluParClasse") ? QString() : QStringLiteral("."));
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages()[0].text, attendu);
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    }
    EXPECT_TRUE(Pages.isEmpty());

    // A level without any annual average: the warning for the promoted, repeating and excluded
    // students; the resigned students print an empty list.
    AddLevel(QStringLiteral("N3"), QStringLiteral("Troisième"), 4);
    AddClass(QStringLiteral("3A"), QStringLiteral("N3"));
    AddStudent("TROIS", "TROIS", "Sans", "3A");
    for (const char* item : {"ElevePromuParNiveau", "EleveRedoublantParNiveau", "EleveExcluParNiveau"}) {
        SCOPED_TRACE(item);
        DialogTest::Reset();
        CapturePreviews();
        PickLevel(QLatin1String(item), QStringLiteral("N3"));
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Les moyennes annuelles des élèves ne sont pas encore calculées dans ce Niveau"});
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    }
    EXPECT_TRUE(Pages.isEmpty());
    PickLevel(QStringLiteral("EleveDemissionaireParNiveau"), QStringLiteral("N3"));
    // Needed before Printed(), which reads the last captured preview. The list itself has no rows
    // but keeps its headings and title.
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_TRUE(Printed().isEmpty());
    EXPECT_TRUE(LastPdf().contains(QStringLiteral("Nom(s) et Prénom(s)")));
    EXPECT_TRUE(LastPdf().contains(QStringLiteral("Liste des élèves démissionnaires : Niveau Troisième")));
}

// The levels that end with the Probatoire (order 6) and the Baccalauréat (order 7).
TEST_F(EndOfYear, ExamLevelsSplitTheExcludedStudentsThroughTheCriteriaDialog)
{
    // The exam row comes first because both levels below refer to it through examen = 1.
    Exec("INSERT INTO examens(num, nom) VALUES(1, 'BAC')");
    // Two levels of one name, as a year made before the schema held level names unique may hold.
    Exec("ALTER TABLE niveau DROP INDEX uq_niveau_nom");
    AddLevel(QStringLiteral("TL"), QStringLiteral("Terminale"), 7, QStringLiteral("examen = 1, ex_req_pro = '1', moyenne_min = 8"));
    AddLevel(QStringLiteral("TL2"), QStringLiteral("Terminale"), 7, QStringLiteral("examen = 1, ex_req_pro = '1', moyenne_min = 8, absence_max = 20"), 2);
    Exec("UPDATE niveau SET absence_max = 20 WHERE code = 'TL'");
    AddClass(QStringLiteral("TA"), QStringLiteral("TL"));
    AddClass(QStringLiteral("TB"), QStringLiteral("TL2"));
    AddStudent("TCON", "TALLA", "Conduite", "TA");
    AddStudent("TTRA", "TAMBA", "Travail", "TA");
    AddStudent("TBON", "TANGA", "Bon", "TA");
    AddStudent("TCO2", "TCHOU", "Conduite", "TB");
    // The averages are chosen against the limit of 8: TCON and TCO2 have enough but behaved badly,
    // TTRA with 6 falls short, and TBON with 13 is excluded for neither reason.
    Annual("TCON", 13);
    BadConduct("TCON");
    Annual("TTRA", 6);
    Annual("TBON", 13);
    Annual("TCO2", 12);
    BadConduct("TCO2");

    // The promoted students of such a level: nothing at all.
    PickLevel(QStringLiteral("ElevePromuParNiveau"), QStringLiteral("TL"));
    EXPECT_TRUE(DialogTest::Messages().empty());
    EXPECT_TRUE(Pages.isEmpty());

    // The excluded students of the level: the dialog, one list per press, found by the level name
    // (both levels named "Terminale" together).
    QString legende;
    // The handler has to be registered before the menu item opens the dialog, and it runs while
    // the dialog is open. That is why the caption is copied to legende there and compared once the
    // dialog has closed.
    DialogTest::OnForm(QStringLiteral("TFormFiltreExclusionPremiereterminale"), [&legende](QDialog* d) {
        auto* f = static_cast<TFormFiltreExclusionPremiereterminale*>(d);
        legende = f->windowTitle();
        EXPECT_FALSE(f->ParClasse);
        EXPECT_EQ(f->OrdreNiveau, 7);
        // The first choice is already ticked when the dialog opens, so the first press prints the
        // conduct list without a click on a button.
        EXPECT_TRUE(static_cast<QRadioButton*>(f->RadioGroup1Items->button(0))->isChecked());
        f->BitBtn1->click();
        f->RadioGroup1Items->button(1)->click();
        f->BitBtn1->click();
        return int(mrClose);
    });
    PickLevel(QStringLiteral("EleveExcluParNiveau"), QStringLiteral("TL"), true);
    EXPECT_TRUE(legende.endsWith(QStringLiteral("Critère d'impression des élèves exclu")));
    ASSERT_EQ(Pages.size(), 2);
    // TCON belongs to TL and TCO2 to TL2; both are printed because the dialog looks the level up
    // by the name they share.
    EXPECT_EQ(Texts(Pages[0], "QRLabelMatricule"), (QStringList{"TCON", "TCO2"}));
    EXPECT_EQ(Texts(Pages[0], "QRLabel24"), QStringList{"Liste des élèves exclus : Niveau Terminale"});
    EXPECT_EQ(Texts(Pages[1], "QRLabelMatricule"), QStringList{"TTRA"});
    EXPECT_EQ(Texts(Pages[1], "QRLabel24"),
              QStringList{"Liste des élèves exclus en cas d'échec au Baccalauréat : Niveau Terminale"});
    EXPECT_EQ(Texts(Pages[1], "QRLabelClasse"), QStringList{"TA"});

    // A class of such a level goes through the dialog even with the export box ticked.
    DialogTest::OnForm(QStringLiteral("TFormFiltreExclusionPremiereterminale"), [&legende](QDialog* d) {
        auto* f = static_cast<TFormFiltreExclusionPremiereterminale*>(d);
        legende = f->windowTitle();
        EXPECT_TRUE(f->ParClasse);
        EXPECT_EQ(f->Classe, QStringLiteral("TA"));
        f->RadioGroup1Items->button(1)->click();
        f->BitBtn1->click();
        return int(mrClose);
    });
    PickClass(QStringLiteral("EleveExcluParClasse"), QStringLiteral("TA"), true);
    EXPECT_TRUE(legende.endsWith(QStringLiteral("Critère d'impression des élèves exclu")));
    EXPECT_TRUE(DialogTest::PathCaptions().isEmpty()) << "no workbook asked for";
    ASSERT_EQ(Pages.size(), 3);
    EXPECT_EQ(Texts(Pages[2], "QRLabelMatricule"), QStringList{"TTRA"});
    EXPECT_EQ(Texts(Pages[2], "QRLabel24"),
              QStringList{"Liste des élèves exclus en cas d'échec au Baccalauréat : classe de TA"});
    EXPECT_TRUE(PdfText(Pdfs[2]).contains(QStringLiteral("TAMBA Travail")));

    // Order 6: the Probatoire; the repeating students are titled after the exam.
    Exec("UPDATE niveau SET ordre = 6 WHERE code IN ('TL', 'TL2')");
    // The title needs just the order and the level name, so the dialog is built directly and never
    // shown.
    TFormFiltreExclusionPremiereterminale dialogue;
    dialogue.OrdreNiveau = 6;
    dialogue.Niveau = QStringLiteral("Terminale");
    EXPECT_EQ(dialogue.Titre(1), QStringLiteral("Liste des élèves exclus en cas d'échec au Probatoire : Niveau Terminale"));
    PickLevel(QStringLiteral("EleveRedoublantParNiveau"), QStringLiteral("TL"));
    EXPECT_EQ(Texts(Pages.last(), "QRLabel24"),
              QStringList{"Liste des élèves redoublants en cas d'échec au Probatoire : Niveau Terminale"});
    // TBON has 13 and good conduct, so it repeats if it fails the exam. The three others are left
    // out, being excluded for conduct or for an average under 8.
    EXPECT_EQ(Texts(Pages.last(), "QRLabelMatricule"), QStringList{"TBON"});

    // A level name without any average: the plain message, nothing printed.
    DialogTest::Reset();
    CapturePreviews();
    TFormFiltreExclusionPremiereterminale vide;
    vide.Niveau = QStringLiteral("Inconnu");
    vide.OrdreNiveau = 7;
    vide.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les moyennes annuelles des élèves ne sont pas encore calculées dans ce Niveau"});
    // Pages still holds the earlier captures, two from the level, one from the class and one for
    // the repeating students, so 4 means this last call added none.
    EXPECT_EQ(Pages.size(), 4);
}

// Prints the decisions of two classes from one opening of the class dialog, and compares them with
// the averages and conduct set up rather than with what the decision table holds.
TEST_F(EndOfYear, CouncilDecisionsAreComputedAtPrintTime)
{
    // A stored row that contradicts the average of 12.5. If the print read this table, PRO1 would
    // show this text, which the PDF check at the end rules out.
    Exec("INSERT INTO decision(mat, decision, motif, moyenne) VALUES ('PRO1', 'décision stockée', '', 1)");
    bool exportCache = false;
    DialogTest::OnForm(QStringLiteral("TSelectCls"), [&exportCache](QDialog* d) {
        auto* p = static_cast<TSelectCls*>(d);
        // Read inside the handler, while the dialog exists: the export box must be hidden for this
        // menu item.
        exportCache = p->CheckBoxExportVersExcel->isHidden();
        p->DBGrid1DblClick(RowOf(p->ClientDataSet1.get(), QStringLiteral("5A")));
        p->DBGrid1DblClick(RowOf(p->ClientDataSet1.get(), QStringLiteral("5B")));
        return int(mrClose);
    });
    Open(QStringLiteral("Dcisionduconseildeclasse1"));
    EXPECT_TRUE(exportCache);
    ASSERT_EQ(Pages.size(), 2);
    EXPECT_EQ(Texts(Pages[0], "QRLabel24"), QStringList{"Décision du conseil de classe de 5A"});
    // Every student of the class with an annual average, by name; the excluded student too.
    EXPECT_EQ(Texts(Pages[0], "QRLabelMatricule"),
              (QStringList{"PRO1", "PRO2", "RED1", "EXT1", "EXC1", "DEM2", "DEM1", "SUS1"}));
    // A decision can combine two parts: EXC1 passes with 14 and is excluded for conduct, so both
    // are written in one sentence. DEM2 shows its exclusion with two reasons, DEM1 the resignation
    // alone.
    EXPECT_EQ(Texts(Pages[0], "QRLabelDecision"),
              (QStringList{"Promu(e) en classe supérieure", "Promu(e) en classe supérieure", "Redouble", "Exclu(e) pour : Mauvais travail",
                           "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite",
                           "Exclu(e) pour : Mauvaise conduite, Démissionnaire", "Démissionnaire", "Promu(e) en classe supérieure"}));
    EXPECT_EQ(Texts(Pages[1], "QRLabelDecision"), (QStringList{"Promoted to upper class", "To repeat"}));
    const QString pdf = PdfText(Pdfs[0]);
    EXPECT_FALSE(pdf.contains(QStringLiteral("stockée")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("ABENA Paul")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Décision")));
    EXPECT_GT(Pages[0].PaperSize.width(), Pages[0].PaperSize.height()) << "landscape";
}

// Printing again from the preview reads the students and their decisions again.
TEST_F(EndOfYear, EachRunOfAListReadsTheDatabaseAgain)
{
    // Built without the class dialog: setting ParClasse, TypeEtat and Perimetre is enough for
    // Prepare to lay the list out.
    TFormImprimeElevePromu form;
    form.ParClasse = true;
    form.TypeEtat = 1;
    form.Perimetre = TPerimetreFinAnnee::DeClasse(QStringLiteral("5A"));
    EXPECT_EQ(Texts(form.QuickRep1->Prepare(), "QRLabelMatricule"), (QStringList{"PRO1", "PRO2", "SUS1"}));
    Exec("UPDATE moyenne_an SET moyenne = 7 WHERE eleve = 'PRO2'");
    Exec("UPDATE moyenne_an SET moyenne = 10.5 WHERE eleve = 'RED1'");
    // PRO2 at 7 has dropped under 8 and leaves the list, while RED1 at 10.5 has passed 10 and
    // enters it, between the names ABENA and GWET.
    EXPECT_EQ(Texts(form.QuickRep1->Prepare(), "QRLabelMatricule"), (QStringList{"PRO1", "RED1", "SUS1"}));
    // Type 2 selects the repeating students. None is left in 5A: no average lies from 8 up to 10
    // after the two updates.
    form.TypeEtat = 2;
    EXPECT_TRUE(Texts(form.QuickRep1->Prepare(), "QRLabelMatricule").isEmpty());
}

// A list of a level reads its students and computes their decisions class by class: the number of
// statements does not grow with the number of students.
TEST_F(EndOfYear, ALevelListReadsAFewStatementsPerClass)
{
    // Counts the statements sent by Prepare alone: the counter is read after the form is built,
    // and a new form is used at each call so that nothing kept by a former one lowers the figure.
    const auto statements = [](const QString& niveau) {
        TFormImprimeElevePromu form;
        form.Perimetre = TPerimetreFinAnnee::DeNiveau(niveau);
        const qint64 avant = TSQLConnection::StatementsSent();
        form.QuickRep1->Prepare();
        return TSQLConnection::StatementsSent() - avant;
    };
    // Both levels have four classes, with 12 students in NP and 160 in NG, so a difference in
    // statements can come from the number of students alone.
    for (const auto& [niveau, eleves] : {std::pair{QStringLiteral("NP"), 3}, std::pair{QStringLiteral("NG"), 40}}) {
        AddLevel(niveau, niveau, 3);
        for (int c = 0; c < 4; ++c) {
            const QString classe = niveau + QString::number(c);
            AddClass(classe, niveau);
            for (int e = 0; e < eleves; ++e) {
                const QString mat = classe + QLatin1Char('_') + QString::number(e);
                AddStudent(mat, mat, QStringLiteral("P"), classe);
                Annual(mat, 6 + e % 10);
            }
        }
    }
    // This first run is thrown away, so that statements sent once and for all do not burden the
    // smaller level and upset the comparison.
    statements(QStringLiteral("NP"));
    const qint64 petit = statements(QStringLiteral("NP"));
    const qint64 grand = statements(QStringLiteral("NG"));
    EXPECT_EQ(petit, grand);
    // Allows eight statements for each of the four classes and four for the level, 36 in all.
    EXPECT_LE(grand, 4 * 8 + 4);
}
