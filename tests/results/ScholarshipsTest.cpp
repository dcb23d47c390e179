// The scholarship proposals (by general average, by subject) and the school's best students,
// printed and exported: only ranked students whose decision excludes none enter (a suspended
// student too, as the results lists count him; a definitively excluded one is left out by his
// decision); the
// general list is grouped per level of a section, never two levels of two sections together; the
// first places, counts, titles and workbook files; no work table is left on the server.

#include "ResultsFixture.h"

#include "BourseParMatiereU.h"
#include "DonneesBourses.h"
#include "ImPropositionBourseMoyenneGeneraleU.h"
#include "ListesBourses.h"
#include "NombreEleveBoursierU.h"
#include "PropositionDeBourseU.h"
#include "ReportTypes.h"
#include "SaisieNombre.h"
#include "UniteFonctionReport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QSpinBox>

#include <functional>

namespace {

class Scholarships : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        // A level of order 1 in each section, side by side once sorted: they must not merge.
        AddLevel("N6", "Sixième", 1, "absence_max = 20", 1);
        AddLevel("F1", "Form 1", 1, "absence_max = 20", 2);
        AddLevel("F2", "Form 2", 2, QString(), 2);
        AddClass("6A", "N6");
        AddClass("6B", "N6");
        AddClass("F1A", "F1", "EN");
        AddClass("F2A", "F2", "EN");
        AddStudent("A1", "ABENA", "Alice", "6A", "F");
        AddStudent("A2", "BELLO", "Bruno", "6B");
        AddStudent("A3", "CHOUA", "Carl", "6A");             // below the minimum
        AddStudent("A4", "DJOB", "Dan", "6A");               // excluded for conduct by the decision
        AddStudent("A5", "EBODE", "Eve", "6A", "F", "1");    // definitively excluded: his decision leaves him out
        AddStudent("A6", "FOUDA", "Fred", "6A", "M", "2");   // suspended since his averages: still counted
        AddStudent("A7", "GWET", "Gil", "6A");               // average not ranked
        AddStudent("B1", "HAMAN", "Hawa", "F1A", "F");
        AddStudent("B2", "IBRAHIM", "Ivo", "F1A");
        AddStudent("C1", "JOHN", "Jack", "F2A");
        Annual("A1", 15);
        Annual("A2", 12);
        Annual("A3", 9);
        Annual("A4", 18);
        BadConduct("A4");
        Annual("A5", 19);
        Exec("INSERT INTO sanction(typ, eleve, `sequence`, motif) VALUES('Exclusion définitive', 'A5', '3', 'Vol')");
        Annual("A6", 17.5);
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES('A7', 16.5, '0')");
        Annual("B1", 13);
        Annual("B2", 11);
        Annual("C1", 15);
        CapturePreviews();
    }

    // Six sequence marks of a subject for a student (dispense flag as given).
    void Marks(const QString& mat, const QString& classe, const QString& matiere, double note, int sequences = 6,
               const QString& dispense = "0")
    {
        Exec(QStringLiteral("INSERT IGNORE INTO matiere(code, lib) VALUES('%1', 'Libellé %2')").arg(matiere, matiere.left(20)));
        Exec(QStringLiteral("INSERT IGNORE INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) "
                            "VALUES('%1', '%2', 2, 1, 'P01')").arg(classe, matiere));
        for (int s = 1; s <= sequences; ++s)
            Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                                "VALUES('%1', '%2', '%3', %4, '%5', '1')").arg(mat, matiere).arg(s).arg(note).arg(dispense));
    }

    static QStringList Column(const TClientDataSet& d, const char* field)
    {
        QStringList r;
        TClientDataSet c;
        c.SetData(d.FieldNames(), d.Rows());
        for (c.First(); !c.Eof(); c.Next()) r << c.FieldByName(QLatin1String(field)).AsString();
        return r;
    }

    // No scholarship work table is left, on this connection or on the server.
    void ExpectNoWorkTable()
    {
        for (const QString& t : {NomTableBourseGenerale(), NomTableNotesAn(), NomTableBourseParMatiere(), NomTableLesPremiers()}) {
            TEntityQuery q(QStringLiteral("ProviderTest"), true);
            EXPECT_ANY_THROW(q.Open({"SELECT COUNT(*) FROM " + QuoteIdentifier(t)})) << t.toStdString();
        }
        QStringList noms;
        for (const QString& t : {NomTableBourseGenerale(), NomTableNotesAn(), NomTableBourseParMatiere(), NomTableLesPremiers()})
            noms << "'" + t.toLower() + "'";
        EXPECT_EQ(Count("information_schema.tables", "table_schema = '" + YearDb + "' AND LOWER(table_name) IN (" + noms.join(", ") + ")"), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }

    // Opens the scholarship dialog from the menu and lets `act` drive it.
    void Proposition(const std::function<void(TFormPropositionDeBourse*)>& act)
    {
        DialogTest::OnForm(QStringLiteral("TFormPropositionDeBourse"), [act](QDialog* d) {
            act(static_cast<TFormPropositionDeBourse*>(d));
            return int(mrClose);
        });
        Open(QStringLiteral("PropositionsDeBourseMenuItem"));
    }
    static void ChoisirMatiere(TFormPropositionDeBourse* f, const QString& code, int nombre)
    {
        f->RadioGroup1Items->button(1)->click();
        for (int i = 0; i < f->ComboBoxMatiere->count(); ++i)
            if (f->ComboBoxMatiere->itemText(i).contains(code)) f->ComboBoxMatiere->setCurrentIndex(i);
        f->JvValidateEditNombreEleve->setValue(nombre);
    }
};

TEST_F(Scholarships, TheListsHoldOnlyRankedStudentsTheDecisionKeeps)
{
    // General average from 10: A3 is below, A4 and A5 excluded by their decisions, A7 is not
    // ranked; A6, suspended since, is counted as the results lists count him.
    auto general = LireBoursiersMoyenneGenerale(10);
    EXPECT_EQ(Column(*general, "mat"), (QStringList{"A6", "A1", "A2", "B1", "B2", "C1"}));
    EXPECT_EQ(Column(*general, "groupe"), (QStringList{"1|N6", "1|N6", "1|N6", "2|F1", "2|F1", "2|F2"}));
    EXPECT_EQ(Column(*general, "noms").first(), "FOUDA Fred");
    EXPECT_EQ(Column(*LireBoursiersMoyenneGenerale(13), "mat"), (QStringList{"A6", "A1", "B1", "C1"}));
    EXPECT_TRUE(LireBoursiersMoyenneGenerale(20)->IsEmpty());

    // The best students: the best averages of those same students; equal averages at the
    // second place do not add a third.
    EXPECT_EQ(Column(*LirePremiers(3), "mat"), (QStringList{"A6", "A1", "C1"}));
    EXPECT_EQ(Column(*LirePremiers(2), "mat"), (QStringList{"A6", "A1"}));
    EXPECT_EQ(Column(*LirePremiers(2), "note"), (QStringList{"17.5", "15"}));
    EXPECT_TRUE(LirePremiers(0)->IsEmpty());

    // By subject: the excluded and unranked students' marks do not count, the suspended one's
    // do; a student missing one sequence has no annual mark; a dispensed mark is no candidate.
    for (const char* m : {"A4", "A5", "A6", "A7"}) Marks(m, "6A", "MATH", 19);
    Marks("A1", "6A", "MATH", 14);
    Marks("A2", "6B", "MATH", 16, 5);
    Marks("B1", "F1A", "MATH", 12);
    Marks("B2", "F1A", "MATH", 0, 6, "1");
    Marks("C1", "F2A", "MATH", 14);
    auto matiere = LireBoursiersParMatiere("MATH", 5);
    EXPECT_EQ(Column(*matiere, "mat"), (QStringList{"A6", "A1", "C1", "B1"}));
    EXPECT_EQ(Column(*LireBoursiersParMatiere("MATH", 1), "mat"), QStringList{"A6"});
    ExpectNoWorkTable();
}

TEST_F(Scholarships, TheGeneralReportPrintsOneLevelOfOneSectionPerPage)
{
    Proposition([](TFormPropositionDeBourse* f) {
        EXPECT_TRUE(f->JvValidateEditMoyenneMin->isVisibleTo(f));
        EXPECT_FALSE(f->ComboBoxMatiere->isVisibleTo(f));
        EXPECT_DOUBLE_EQ(f->JvValidateEditMoyenneMin->value(), 10);
        f->BitBtn1->click();
    });
    ASSERT_EQ(Pages.size(), 1);
    const TQRPageModel& m = Pages.last();
    ASSERT_EQ(m.Pages.size(), 3);
    const struct {
        QString titre;
        QStringList matricules, numeros;
        QString effectif;
    } attendus[] = {
        {"Proposition de bourse Niveau : Sixième", {"A6", "A1", "A2"}, {"1", "2", "3"}, "1 Fille(s) et 2 Garçon(s)"},
        {"Proposition de bourse Niveau : Form 1", {"B1", "B2"}, {"1", "2"}, "1 Fille(s) et 1 Garçon(s)"},
        {"Proposition de bourse Niveau : Form 2", {"C1"}, {"1"}, "0 Fille(s) et 1 Garçon(s)"},
    };
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const TQRPreparedPage& page = m.Pages[p];
        QStringList mats, nums;
        for (const TQRPageItem* it : page.FindAll("QRLabelMatricule")) mats << it->Text;
        for (const TQRPageItem* it : page.FindAll("QRLabelNumero")) nums << it->Text;
        ASSERT_TRUE(page.Find("QRLabelTitre"));
        EXPECT_EQ(page.Find("QRLabelTitre")->Text, attendus[p].titre);
        EXPECT_EQ(mats, attendus[p].matricules);
        EXPECT_EQ(nums, attendus[p].numeros);
        ASSERT_TRUE(page.Find("QRLabelEffectif"));
        EXPECT_EQ(page.Find("QRLabelEffectif")->Text, attendus[p].effectif);
    }
    QStringList notes;
    for (double n : {17.5, 15.0, 12.0, 13.0, 11.0, 15.0}) notes << FormatMask("00.00", n);
    EXPECT_EQ(Texts(m, "QRLabelNote"), notes);
    EXPECT_TRUE(LastPdf().contains("ABENA Alice"));
    ExpectNoWorkTable();

    // Nobody reaches the minimum: the message, no report.
    Proposition([](TFormPropositionDeBourse* f) {
        f->JvValidateEditMoyenneMin->setValue(19.5);
        f->BitBtn1->click();
    });
    EXPECT_EQ(Pages.size(), 1);
    EXPECT_TRUE(DialogTest::Texts().contains("Il n'y a pas de boursier"));
    ExpectNoWorkTable();
}

TEST_F(Scholarships, BestMarksOfASubjectAndBestStudentsNameTheFirstPlaces)
{
    Marks("A1", "6A", "MATH", 16);
    Marks("B1", "F1A", "MATH", 16);
    Marks("C1", "F2A", "MATH", 12.5);
    Proposition([](TFormPropositionDeBourse* f) {
        ChoisirMatiere(f, "MATH", 5);
        EXPECT_TRUE(f->ComboBoxMatiere->isVisibleTo(f));
        EXPECT_EQ(f->Label1->text(), "Nombre d'élève à primer :");
        f->BitBtn1->click();
    });
    ASSERT_EQ(Pages.size(), 1);
    TQRPageModel m = Pages.last();
    EXPECT_EQ(Texts(m, "QRLabelTitreGroupe"), QStringList{"Les 3 meilleures notes en MATH de l'établissement"});
    EXPECT_EQ(Texts(m, "QRLabelMatricule"), (QStringList{"A1", "B1", "C1"}));
    EXPECT_EQ(Texts(m, "QRLabelEffectif"), QStringList{"2 Fille(s) et 1 Garçon(s)"});
    EXPECT_EQ(Texts(m, "QRLabelPremier"),
              QStringList{"Premier(s) de l'établissement : ABENA Alice, HAMAN Hawa -- Note :" + FormatMask("00.00", 16) + "/20"});

    // One place: the singular title.
    Proposition([](TFormPropositionDeBourse* f) {
        ChoisirMatiere(f, "MATH", 1);
        f->BitBtn1->click();
    });
    ASSERT_EQ(Pages.size(), 2);
    EXPECT_EQ(Texts(Pages.last(), "QRLabelTitreGroupe"), QStringList{"La première note en MATH de l'établissement"});

    // The best students: N = 1, then N = 0 (an empty list under its title).
    const auto premiers = [this](int n) {
        DialogTest::OnForm(QStringLiteral("TFormNombreEleveBoursier"), [n](QDialog* d) {
            auto* f = static_cast<TFormNombreEleveBoursier*>(d);
            f->JvValidateEditNombreEleve->setValue(n);
            f->BitBtn1->click();
            return int(mrClose);
        });
        Open(QStringLiteral("Lespremiersdeltablissement1"));
    };
    premiers(2);
    ASSERT_EQ(Pages.size(), 3);
    m = Pages.last();
    EXPECT_EQ(Texts(m, "QRLabelTitreGroupe"), QStringList{"Les 2 premiers de l'établissement"});
    EXPECT_EQ(Texts(m, "QRLabelNoteMoyenne"), QStringList{"Moyenne"});
    EXPECT_EQ(Texts(m, "QRLabelMatricule"), (QStringList{"A6", "A1"}));
    EXPECT_EQ(Texts(m, "QRLabelPremier"),
              QStringList{"Premier(s) de l'établissement : FOUDA Fred -- Moyenne :" + FormatMask("00.00", 17.5) + "/20"});
    premiers(1);
    EXPECT_EQ(Texts(Pages.last(), "QRLabelTitreGroupe"), QStringList{"Le premier de l'établissement"});
    premiers(0);
    ASSERT_EQ(Pages.size(), 5);
    EXPECT_EQ(Texts(Pages.last(), "QRLabelTitreGroupe"), QStringList{"Les 0 premiers de l'établissement"});
    EXPECT_TRUE(Texts(Pages.last(), "QRLabelMatricule").isEmpty());
    ExpectNoWorkTable();

    // No subject to choose: the warning, nothing built.
    Exec("DELETE FROM notes_sequentielles");
    Exec("DELETE FROM classe_matiere");
    Exec("DELETE FROM matiere");
    DialogTest::Reset();
    CapturePreviews();
    Proposition([](TFormPropositionDeBourse* f) {
        f->RadioGroup1Items->button(1)->click();
        f->BitBtn1->click();
        f->BitBtn3->click();
    });
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Veuillez sélectionner une matière.", "Veuillez sélectionner une matière."}));
}

TEST_F(Scholarships, WorkbooksHoldTheListsUnderTheirFileNames)
{
    const QString an = QString(Year).replace('/', '_');
    QString dossier = ExportFolder();
    Proposition([](TFormPropositionDeBourse* f) { f->BitBtn3->click(); });
    ASSERT_EQ(Files(dossier), QStringList{"LISTE_BOURSIERS_" + an + ".xlsx"});
    QJsonObject feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath("LISTE_BOURSIERS_" + an + ".xlsx")));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(), "PROPOSITION DE BOURSE ANNEE ACADEMIQUE " + Year);
    QStringList entetes;
    for (const char* col : {"A4", "B4", "C4", "D4", "E4", "F4", "G4", "H4", "I4"}) entetes << ValueOf(feuille, QLatin1String(col)).toString();
    EXPECT_EQ(entetes, (QStringList{"Section", "Niveau", "Matricule", "Noms et Prénoms", "Moyenne", "Classe", "Sexe", "Né(e) Le", "A"}));
    QStringList matricules;
    for (int r = 5; r <= 10; ++r) matricules << ValueOf(feuille, QStringLiteral("C%1").arg(r)).toString();
    EXPECT_EQ(matricules, (QStringList{"A6", "A1", "A2", "B1", "B2", "C1"}));
    EXPECT_EQ(ValueOf(feuille, "B8").toString(), "Form 1");
    EXPECT_TRUE(ValueOf(feuille, "C11").isNull() || ValueOf(feuille, "C11").isUndefined());
    ExpectNoWorkTable();

    // By subject, with a subject code long enough to pass the 31 characters of a sheet name.
    const QString code = "EDUCATION_ARTISTIQUE_ET_CULTURELLE";
    Marks("A1", "6A", code, 15);
    Marks("C1", "F2A", code, 17);
    dossier = ExportFolder();
    Proposition([code](TFormPropositionDeBourse* f) {
        ChoisirMatiere(f, code, 10);
        f->BitBtn3->click();
    });
    const QString fichier = "BOURSIERS_" + code + "_" + an;
    ASSERT_EQ(Files(dossier), QStringList{fichier + ".xlsx"});
    feuille = SheetOf(DumpWorkbook(QDir(dossier).filePath(fichier + ".xlsx")));
    EXPECT_EQ(feuille.value("title").toString(), fichier.left(31));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(), "LES 2 MEILLEURES NOTES EN Libellé " + code.left(20) + " DE L'ETABLISSEMENT");
    EXPECT_EQ(ColumnA(feuille, 5), (QStringList{"C1", "A1"}));
    EXPECT_DOUBLE_EQ(ValueOf(feuille, "C5").toDouble(), 17);
    ExpectNoWorkTable();
}

// The lists hold and order the averages and marks as they print: two values closer than 1e-9 are
// equal (both print alike, their students follow by name, the first places go by that order), and
// a value a rounding error under a half hundredth prints as that half rounded up, as everywhere
// else (12.004999999999997 prints 12.01, never 12.00).
TEST_F(Scholarships, TiedAveragesAndMarksAreJudgedAsTheyPrint)
{
    const auto annuelle = [this](const char* mat, double v) {
        Exec(QStringLiteral("UPDATE moyenne_an SET moyenne = %1 WHERE eleve = '%2'").arg(QString::number(v, 'g', 17), QLatin1String(mat)));
    };
    // BELLO (A2) and ABENA (A1) tie at the top; CHOUA (A3) prints 12.01 above a minimum of 12.01.
    annuelle("A2", 18.005);
    annuelle("A1", 18.004999999999997);
    annuelle("A3", 12.004999999999997);
    ASSERT_EQ(Scalar("SELECT COUNT(DISTINCT moyenne) FROM moyenne_an WHERE eleve IN ('A1', 'A2')").toInt(), 2);
    auto general = LireBoursiersMoyenneGenerale(12.01);
    EXPECT_EQ(Column(*general, "mat"), (QStringList{"A1", "A2", "A6", "A3", "B1", "C1"}));
    EXPECT_EQ(Column(*general, "moyenne"), (QStringList{"18.01", "18.01", "17.5", "12.01", "13", "15"}));
    // The first place: ABENA, the first of the two by name, with the average as it prints.
    EXPECT_EQ(Column(*LirePremiers(1), "mat"), QStringList{"A1"});
    EXPECT_EQ(Column(*LirePremiers(1), "note"), QStringList{"18.01"});
    EXPECT_EQ(Column(*LirePremiers(2), "mat"), (QStringList{"A1", "A2"}));

    // By subject: the annual marks of HAMAN (B1) and ABENA (A1) tie; the first place goes to ABENA.
    const auto notes = [this](const char* mat, const char* classe, double v) {
        Marks(QLatin1String(mat), QLatin1String(classe), "MATH", 0);
        Exec(QStringLiteral("UPDATE notes_sequentielles SET note = %1 WHERE eleve = '%2' AND matiere = 'MATH'")
                 .arg(QString::number(v, 'g', 17), QLatin1String(mat)));
    };
    notes("B1", "F1A", 16.005);
    notes("A1", "6A", 16.004999999999997);
    notes("C1", "F2A", 12.5);
    auto matiere = LireBoursiersParMatiere("MATH", 5);
    EXPECT_EQ(Column(*matiere, "mat"), (QStringList{"A1", "B1", "C1"}));
    EXPECT_EQ(Column(*matiere, "note"), (QStringList{"16.01", "16.01", "12.5"}));
    EXPECT_EQ(Column(*LireBoursiersParMatiere("MATH", 1), "mat"), QStringList{"A1"});
    ExpectNoWorkTable();
}

} // namespace
