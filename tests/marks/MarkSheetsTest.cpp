// The mark sheets (printed layouts and the class list a marks import reads back), the marks
// statement of one student opened from the student picker, and the carry-over of marks; the
// printouts are read back from their PDF with pdftotext.

#include "MarksEntryFixture.h"

#include "../workbook/SpreadsheetReader.h"

#include "ApercuTexte.h"

#include "Dialogs.h"
#include "DonneesImportationNotes.h"
#include "DonneesBordereaux.h"
#include "DonneesReconductionNotes.h"
#include "FichenotesU.h"
#include "MarksMenu.h"
#include "MiseEnPageBordereau.h"
#include "listinscU.h"
#include "MenuRegistry.h"
#include "ParamBordereauNoteU.h"
#include "PdfMots.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "TransfererNoteU.h"
#include "ReportPreview.h"
#include "UniteCDevoir.h"
#include "WorkbookReader.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString PdfTexte(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class MarkSheetsTest : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().CanEditArchive = true;
        // The carrying over's menu item needs "Reconduire une note".
        Session().Droits = {QStringLiteral("NOTE_MODIFICATION"), QStringLiteral("NOTE_RECONDUCTION")};
        Exec("UPDATE personne SET nom = 'BELLA' WHERE mat = 'A'");
        Exec("UPDATE personne SET nom = 'ABENA' WHERE mat = 'B'");
        Exec("UPDATE personne SET nom = 'ZANGA' WHERE mat = 'C'");
        Exec("UPDATE personne SET nom = 'MBARGA' WHERE mat = 'N'");
        Exec("UPDATE eleve SET sexe = 'F' WHERE mat = 'N'");
    }

    // Runs the dialog on class 6B (or the class given) with the layout and sort given; the text of
    // the sheet previewed (its pages in Modele).
    QString Bordereau(int format, int critere1 = 0, int sens1 = 0, int critere2 = 0, int sens2 = 0, bool enRegle = false,
                      const QString& classe = QStringLiteral("Classe 6B"))
    {
        TParamBordereauNoteForm f;
        f.Preparer();
        f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(classe, Qt::MatchContains));
        f.FormatBordereau->button(format)->setChecked(true);
        f.ComboBoxCritere1->setCurrentIndex(critere1);
        f.ComboBoxSens1->setCurrentIndex(sens1);
        f.ComboBoxCritere2->setCurrentIndex(critere2);
        f.ComboBoxSens2->setCurrentIndex(sens2);
        f.CheckBoxFiltre->setChecked(enRegle);
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("bordereau.pdf"));
        QFile::remove(path);
        Modele = {};
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
            Modele = static_cast<TQRPreview*>(d)->Pages();
            static_cast<TQRPreview*>(d)->SaveAsPdf(path);
            return int(mrOk);
        });
        f.BitBtn1Click();
        return PdfTexte(path);
    }

    // The matricules of the sheet's lines, in print order ("N° mat" at the start of a line).
    static QStringList Lignes(const QString& texte)
    {
        QStringList l;
        static const QRegularExpression ligne(QStringLiteral("^\\s*\\d+\\s+([ABCDNX])\\s"), QRegularExpression::MultilineOption);
        for (auto it = ligne.globalMatch(texte); it.hasNext();) l << it.next().captured(1);
        return l;
    }

    // The lines of a sheet per subject for each of the three subjects of 6B.
    static QStringList ParMatiere(const QStringList& lignes) { return lignes + lignes + lignes; }

    QTemporaryDir dir_;
    TQRPageModel Modele;
};

TEST_F(MarkSheetsTest, PrintedSheetsListTheClassInTheChosenOrderWithTheirColumns)
{
    // Default layout: by name, the excluded student left out, one "Note" column.
    QString t = Bordereau(0);
    EXPECT_EQ(Lignes(t), ParMatiere({"B", "A", "N", "C"}));
    EXPECT_TRUE(t.contains(QStringLiteral("Bordereau de notes SEQUENCE 1"))) << t.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Matricule\\s+Nom\\(s\\) et Prénom\\(s\\)\\s+Sexe\\s+Note")).match(t).hasMatch());
    // Girls first, each group by name descending.
    EXPECT_EQ(Lignes(Bordereau(0, 1, 0, 1, 1)), ParMatiere({"C", "N", "A", "B"}));
    // In good standing only.
    EXPECT_EQ(Lignes(Bordereau(0, 0, 0, 0, 0, true)), ParMatiere({"B", "A", "C"}));
    // Landscape: the subjects of the class head the columns.
    t = Bordereau(1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Matière :\\s+ANG\\s+FRAN\\s+MATH")).match(t).hasMatch()) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("classe de Classe 6B")));
    EXPECT_EQ(Lignes(t), (QStringList{"B", "A", "N", "C"}));
    // The year: six sequence columns (the short word of the parameters, "SEQ"); the evaluation sheet: A, CC, DH, Moy.
    t = Bordereau(2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("SEQ1\\s+SEQ2\\s+SEQ3\\s+SEQ4\\s+SEQ5\\s+SEQ6")).match(t).hasMatch())
        << t.toStdString();
    Exec("UPDATE eleve SET dnais = '2010-03-04', lnais = 'Ebolowa' WHERE mat = 'B'");
    t = Bordereau(3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Né\\(e\\) le\\s+A\\s+CC\\s+DH\\s+Moy")).match(t).hasMatch()) << t.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("1 B\\s+ABENA PrenomB\\s+M\\s+04/03/2010\\s*\\n\\s*Ebolowa")).match(t).hasMatch())
        << t.toStdString();
    EXPECT_EQ(Lignes(t), ParMatiere({"B", "A", "N", "C"}));
}

TEST_F(MarkSheetsTest, TheSheetsPerSubjectNameEachSubjectAndItsTeacher)
{
    Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'NGONO', 'Paul'), ('PFRAN', 'ATANGANA', NULL)");
    TQRPageModel m;
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&m](QDialog* d) {
        m = static_cast<TQRPreview*>(d)->Pages();
        return int(mrOk);
    });
    TParamBordereauNoteForm f;
    f.Preparer();
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
    // A page per subject, by code: its subject, its teacher (none known for ANG), its lines from 1.
    const QStringList attendus[] = {{"Libellé ANG", ""}, {"Libellé FRAN", "ATANGANA"}, {"Libellé MATH", "NGONO Paul"}};
    for (const int format : {0, 2, 3}) {
        f.FormatBordereau->button(format)->setChecked(true);
        m = TQRPageModel();
        f.BitBtn1Click();
        ASSERT_EQ(m.PageCount(), 3) << format;
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(QStringLiteral("format %1 page %2").arg(format).arg(p).toStdString());
            const TQRPreparedPage& page = m.Pages[p];
            const auto texte = [&page](const char* nom) {
                const TQRPageItem* i = page.Find(QLatin1String(nom));
                return i ? i->Text : QString();  // an empty text is left out of the page
            };
            EXPECT_EQ(texte("QRLabelMatiere"), attendus[p][0]);
            EXPECT_EQ(texte("QRLabelEnseignant"), attendus[p][1]);
            EXPECT_EQ(texte("QRLabel17"), QStringLiteral("Classe 6B"));
            QStringList numeros, mats;
            for (const TQRPageItem* i : page.FindAll(QStringLiteral("QRLabelNumero"))) numeros << i->Text;
            for (const TQRPageItem* i : page.FindAll(QStringLiteral("QRDBText1"))) mats << i->Text;
            EXPECT_EQ(numeros, (QStringList{"1", "2", "3", "4"}));
            EXPECT_EQ(mats, (QStringList{"B", "A", "N", "C"}));
            EXPECT_NE(page.Find(QStringLiteral("QRLabel1")), nullptr);  // each subject's pass-rate block
        }
    }
    // A class without subjects has no sheet per subject.
    Exec("DELETE FROM classe_matiere WHERE classe = '6B'");
    DialogTest::Reset();
    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune matière n'est enseignée dans cette classe."});
}

TEST_F(MarkSheetsTest, AClassWithoutStudentsIsRefused)
{
    Exec("UPDATE eleve SET exclu = '1' WHERE idclasse = '6B'");
    DialogTest::Reset();
    Bordereau(0);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Il n'y a aucun élève inscrit dans cette classe."});
}

TEST_F(MarkSheetsTest, MissingChoicesAreRefusedBeforeAnythingIsRead)
{
    struct Cas {
        bool sansClasse, sansSequence, excel;
        QString message;
    };
    const std::vector<Cas> cas{{true, false, false, "Veuillez sélectionner une classe classe."},
                               {true, false, true, "Veuillez sélectionner une classe classe."},
                               {false, true, false, "Veuillez sélectionner une séquence."}};
    for (const Cas& c : cas) {
        TParamBordereauNoteForm f;
        f.Preparer();
        f.ComboBoxClasse->setCurrentIndex(c.sansClasse ? -1 : f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
        if (c.sansSequence) f.ComboBoxSequence->setCurrentIndex(-1);
        f.CheckBoxBordereauExcel->setChecked(c.excel);
        DialogTest::Reset();
        f.BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message}) << c.message.toStdString();
    }
}

TEST_F(MarkSheetsTest, OnlyStudentsInGoodStandingOnEveryLayoutAndTheExcelList)
{
    for (int format = 0; format < 4; ++format) {
        const auto fois = [format](const QStringList& l) { return format != 1 ? ParMatiere(l) : l; };
        EXPECT_EQ(Lignes(Bordereau(format, 0, 0, 0, 0, true)), fois({"B", "A", "C"})) << format;
        EXPECT_EQ(Lignes(Bordereau(format)), fois({"B", "A", "N", "C"})) << format;
    }
    for (const bool enRegle : {true, false}) {
        TParamBordereauNoteForm f;
        f.Preparer();
        f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
        f.CheckBoxFiltre->setChecked(enRegle);
        f.CheckBoxBordereauExcel->setChecked(true);
        const QString sousDossier = enRegle ? QStringLiteral("enregle") : QStringLiteral("tous");
        ASSERT_TRUE(QDir(dir_.path()).mkpath(sousDossier));
        DialogTest::AnswerPath(QDir(dir_.path()).filePath(sousDossier));
        f.BitBtn1Click();
        const QString path = QDir(dir_.path()).filePath(sousDossier + QStringLiteral("/LISTE_ELEVES_6B.xlsx"));
        ASSERT_TRUE(QFile::exists(path));
        const QByteArray lu = RunPython({path}, "import sys, openpyxl\n"
                                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                "print(' '.join(str(r[0].value) for r in ws.iter_rows(min_row=1, max_col=1) if r[0].value is not None))\n");
        EXPECT_EQ(QString::fromUtf8(lu).trimmed(), enRegle ? QStringLiteral("B A C") : QStringLiteral("B A N C"));
    }
}

// The list exported to a folder that does not take it: one message, a warning in French naming the
// file, the folder and why (never the workbook library's English, never "Une erreur est survenue"),
// and no file.
TEST_F(MarkSheetsTest, TheExcelListToAFolderThatCannotBeWrittenSaysOnceWhereAndWhy)
{
    TParamBordereauNoteForm f;
    f.Preparer();
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
    f.CheckBoxBordereauExcel->setChecked(true);
    const QString dossier = QDir(dir_.path()).filePath(QStringLiteral("absent"));
    DialogTest::Reset();
    DialogTest::AnswerPath(dossier);
    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Impossible d'enregistrer le classeur « LISTE_ELEVES_6B.xlsx » dans le dossier « %1 ».\n"
                                         "Le dossier n'existe pas.")
                              .arg(QDir::toNativeSeparators(dossier))});
    ASSERT_FALSE(DialogTest::Messages().empty());
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
    EXPECT_FALSE(QFileInfo::exists(dossier));
}

TEST_F(MarkSheetsTest, TheLandscapeSheetHeadsAtMostSeventeenSubjectColumns)
{
    // 12 subjects: 12 codes then the empty heads; 20 subjects: the first 17 by code.
    AddStudent("D", "6C");
    for (int n = 2; n <= 20; ++n) AddSubject("6C", QStringLiteral("S%1").arg(n, 2, 10, QLatin1Char('0')), 1);
    auto tetes = [](const QString& t) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Matière :([^\n]*)")).match(t);
        return m.hasMatch() ? m.captured(1).simplified() : QStringLiteral("?");
    };
    Exec("DELETE FROM classe_matiere WHERE classe = '6C' AND matiere > 'S12'");
    QString t = Bordereau(1, 0, 0, 0, 0, false, QStringLiteral("Classe 6C"));
    EXPECT_EQ(tetes(t), QStringLiteral("FRAN S02 S03 S04 S05 S06 S07 S08 S09 S10 S11 S12")) << t.toStdString();
    for (int n = 13; n <= 20; ++n) AddSubject("6C", QStringLiteral("S%1").arg(n), 1);
    t = Bordereau(1, 0, 0, 0, 0, false, QStringLiteral("Classe 6C"));
    EXPECT_EQ(tetes(t), QStringLiteral("FRAN S02 S03 S04 S05 S06 S07 S08 S09 S10 S11 S12 S13 S14 S15 S16 S17")) << t.toStdString();
    EXPECT_EQ(Lignes(t), QStringList{"D"});
    // A class without subjects.
    Exec("DELETE FROM classe_matiere WHERE classe = '6C'");
    DialogTest::Reset();
    Bordereau(1, 0, 0, 0, 0, false, QStringLiteral("Classe 6C"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune matière n'est enseignée dans cette classe."});
}

TEST_F(MarkSheetsTest, TheSchoolBlockOfEachLayout)
{
    Exec("INSERT INTO configuration(nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville) "
         "VALUES('LYCEE DE NKOL', 'NKOL HIGH SCHOOL', 'Discipline', 'Discipline EN', '812', '699001', 'Mbalmayo')");
    SetParam("TALVEN_HEADER_TILTE_1_FR", "REPUBLIQUE AUTRE");
    SetParam("TALVEN_SCHOOL_NAME_EN", "NKOL PARAM SCHOOL");
    SetParam("TALVEN_SCHOOL_POBOX", "77");
    struct Cas {
        int format;
        QStringList lignes;  // beside the national lines
    };
    const QString y = Year;
    const std::vector<Cas> cas{
        // The default sheet: the French name from the configuration row, the rest from the parameters.
        {0, {"LYCEE DE NKOL", "NKOL PARAM SCHOOL", "B.P. 77 Tél.", "P.O. Box 77 Phone", "Année scolaire: " + y, "Academic year: " + y,
             "Année scolaire :" + y, "Classe 6B"}},
        // The other three: the configuration row.
        {1, {"LYCEE DE NKOL", "NKOL HIGH SCHOOL", "B.P. 812 Tél. 699001 Mbalmayo", "PO Box 812 Phone 699001 Mbalmayo",
             "Année scolaire: " + y, "Academic year: " + y}},
        {2, {"LYCEE DE NKOL", "NKOL HIGH SCHOOL", "B.P. 812 Tél. 699001 Mbalmayo", "PO Box 812 Phone 699001 Mbalmayo",
             "Année scolaire: " + y, "School year: " + y, "Année scolaire :" + y, "Bordereau annuel de notes"}},
        {3, {"LYCEE DE NKOL", "NKOL HIGH SCHOOL", "B.P. 812 Tél. 699001 Mbalmayo", "PO Box 812 Phone 699001 Mbalmayo",
             "Année scolaire: " + y, "School year: " + y, "Bordereau de notes SEQUENCE 1"}},
    };
    for (const Cas& c : cas) {
        const QString t = Bordereau(c.format);
        for (const QString& l : QStringList{"REPUBLIQUE DU CAMEROUN", "Paix-Travail-Patrie", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES",
                                            "REPUBLIC OF CAMEROON", "Peace-Work-Fatherland", "MINISTRY OF SECONDARY EDUCATION",
                                            LIBELLE_PRODUIT_NOTES, "Imprimé le "} + c.lignes)
            EXPECT_TRUE(t.contains(l)) << c.format << " " << l.toStdString() << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("REPUBLIQUE AUTRE"))) << c.format;
    }
}

TEST_F(MarkSheetsTest, TheDivisionWordsOfTheTitlesAndTheYearColumns)
{
    // Without the parameters: "SEQUENCE" and "SEQ."; otherwise their texts as they stand.
    Exec("DELETE FROM parametres WHERE nom IN ('REPORT_SCHOOL_YEAR_DIVISION_LONG_FR', 'REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR')");
    EXPECT_TRUE(Bordereau(0).contains(QStringLiteral("Bordereau de notes SEQUENCE 1")));
    QString t = Bordereau(2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("SEQ\\.1\\s+SEQ\\.2\\s+SEQ\\.3\\s+SEQ\\.4\\s+SEQ\\.5\\s+SEQ\\.6")).match(t).hasMatch())
        << t.toStdString();
    SetParam("REPORT_SCHOOL_YEAR_DIVISION_LONG_FR", "EVALUATION");
    SetParam("REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", "Ev ");
    EXPECT_TRUE(Bordereau(3).contains(QStringLiteral("Bordereau de notes EVALUATION 1")));
    t = Bordereau(2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Ev 1\\s+Ev 2\\s+Ev 3\\s+Ev 4\\s+Ev 5\\s+Ev 6")).match(t).hasMatch()) << t.toStdString();
}

TEST_F(MarkSheetsTest, TheBlankSheetWithoutItsSexColumnAsTheClassPickerOpensIt)
{
    TTriBordereau tri;
    const std::unique_ptr<TClientDataSet> eleves = LireElevesBordereau(QStringLiteral("6B"), false, tri);
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("fiche.pdf"));
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        static_cast<TQRPreview*>(d)->SaveAsPdf(path);
        return int(mrOk);
    });
    for (const bool avecSexe : {false, true}) {
        QFile::remove(path);
        TFichenotes f;
        f.SetDataSet(eleves.get(), avecSexe);
        f.TitreQRLabel->Caption += QStringLiteral("2");
        f.QRLabel17->Caption = QStringLiteral("Classe 6B");
        f.Remplir(Year);
        f.QuickRep1->PreviewModal();
        const QString t = PdfTexte(path);
        EXPECT_TRUE(t.contains(QStringLiteral("Bordereau de notes séquence 2"))) << t.toStdString();
        EXPECT_EQ(Lignes(t), (QStringList{"B", "A", "N", "C"}));
        const bool sexe = QRegularExpression(QStringLiteral("ABENA PrenomB\\s+M\\s*\\n")).match(t).hasMatch();
        EXPECT_EQ(sexe, avecSexe) << t.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("ABENA PrenomB\\s*\\n")).match(t).hasMatch() || avecSexe) << t.toStdString();
    }
}

TEST_F(MarkSheetsTest, TheExcelListFilledInAndImportedBackStoresItsMarks)
{
    TParamBordereauNoteForm f;
    f.Preparer();
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
    f.CheckBoxBordereauExcel->setChecked(true);
    EXPECT_FALSE(f.ComboBoxSequence->isEnabled());
    EXPECT_FALSE(f.ComboBoxCritere1->isEnabled());
    f.ComboBoxCritere1->setCurrentIndex(1);  // ignored by the list
    DialogTest::AnswerPath(dir_.path());
    f.BitBtn1Click();
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("LISTE_ELEVES_6B.xlsx"));
    ASSERT_TRUE(QFile::exists(path));
    // The teacher types the marks in column D.
    const QByteArray lu = RunPython({path}, "import sys, openpyxl\n"
                                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                            "ws = wb.active\n"
                                            "marks = {'A': 12.5, 'B': 8, 'C': -1, 'N': 17}\n"
                                            "for row in ws.iter_rows(min_row=1, max_col=3):\n"
                                            "    if row[0].value is None: break\n"
                                            "    print('%s|%s|%s' % tuple(c.value for c in row))\n"
                                            "    ws.cell(row=row[0].row, column=4, value=marks[row[0].value])\n"
                                            "wb.save(sys.argv[1])\n");
    EXPECT_EQ(QString::fromUtf8(lu).trimmed().split(QLatin1Char('\n')),
              (QStringList{"B|ABENA|PrenomB", "A|BELLA|PrenomA", "N|MBARGA|PrenomN", "C|ZANGA|PrenomC"}));
    TCDevoir devoir(math.toInt(), QStringLiteral("Devoir 1"), 100);
    TParamsImportNotes p;
    p.Classe = QStringLiteral("6B");
    p.Matiere = QStringLiteral("MATH");
    p.LibelleMatiere = QStringLiteral("Mathématiques");
    p.Sequence = QStringLiteral("1");
    p.Devoir = &devoir;
    p.Devoirs = {&devoir};
    p.Fichier = path;
    TWorkbookSession session;
    const TBilanImportNotes b = ImporterNotes(p, session);
    EXPECT_EQ(b.Ajoutees, 4);
    EXPECT_EQ(Notes(math), (QStringList{"A 12.5 100", "B 8 100", "C -1 0", "N 17 100"}));
    EXPECT_EQ(Scalar("SELECT libelle FROM journal").toString(),
              QStringLiteral("[Excel] Ajout des notes de : Mathématiques--6B--1 : [B,A,N,C]"));
}

TEST_F(MarkSheetsTest, TheStatementShowsTheStudentsMarksPerSequence)
{
    Exec("UPDATE notes_sequentielles SET note = 12.5, dispense = '0' WHERE eleve = 'A' AND matiere = 'MATH'");
    Exec("UPDATE notes_sequentielles SET note = 0, dispense = '1' WHERE eleve = 'A' AND matiere = 'FRAN'");
    Exec("UPDATE notes_sequentielles SET note = 9.75, dispense = '0' WHERE eleve = 'A' AND matiere = 'ANG'");
    Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('A', '1', 11.6, '1')");
    Exec("INSERT INTO notes_sequentielles VALUES('A', 'MATH', '2', 14, '0', '1')");
    Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('A', '2', -1, '1')");
    Exec("INSERT INTO notes_sequentielles VALUES('A', 'MATH', '3', 15, '0', '1')");  // no average: not shown
    const QString path = QDir(dir_.path()).filePath(QStringLiteral("releve.pdf"));
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        Modele = static_cast<TQRPreview*>(d)->Pages();
        static_cast<TQRPreview*>(d)->SaveAsPdf(path);
        return int(mrOk);
    });
    TMenuContext context;
    context.Params = {{"Matricule", "A"}, {"Nom", "BELLA"}, {"Prenom", "PrenomA"}, {"CodeClasse", "6B"},
                      {"DateNaissance", QDate(2010, 3, 4)}, {"LieuNaissance", "Ebolowa"}};
    DonnerTousLesDroits();
    RegisterMarksForms();
    TListInsc::RattacherAuMenu();  // the picker's modes open under their menu items' rights
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("TListInsc.Appel8"), context));
    const QString t = PdfTexte(path);
    EXPECT_TRUE(t.contains(QStringLiteral("Nom(s) et Prénom(s) : BELLA PrenomA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Matricule : A - Classe de : 6B")));
    EXPECT_TRUE(t.contains(QStringLiteral("Né(e) le : 04/03/2010 A Ebolowa")));
    auto ligne = [&](const QString& motif) { return QRegularExpression(motif).match(t).hasMatch(); };
    EXPECT_TRUE(ligne(QStringLiteral("Libellé ANG\\s+2\\s+09.75"))) << t.toStdString();
    EXPECT_TRUE(ligne(QStringLiteral("Libellé FRAN\\s+3\\s+--")));
    EXPECT_TRUE(ligne(QStringLiteral("Libellé MATH\\s+4\\s+12.50")));
    EXPECT_TRUE(ligne(QStringLiteral("Moyenne Séquence 1:\\s+11.60/20")));
    EXPECT_TRUE(ligne(QStringLiteral("Libellé MATH\\s+4\\s+14.00")));
    EXPECT_TRUE(ligne(QStringLiteral("Moyenne Séquence 2:\\s+Non Classé\\(e\\)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Séquence 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("Séquence 3")));
    // The school block's lines stay whole inside their boxes, the ministry's smaller.
    ASSERT_GT(Modele.PageCount(), 0);
    for (const TQRPageItem& i : Modele.Pages[0].Items)
        if (i.Kind == TQRPageItem::ikText) EXPECT_TRUE(QRTextFitsItem(i)) << i.Name.toStdString() << " « " << i.Text.toStdString() << " »";
    const TQRPageItem* ministere = Modele.Pages[0].Find(QStringLiteral("QRLabelTitre3FR"));
    ASSERT_TRUE(ministere);
    EXPECT_EQ(ministere->Text, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
    EXPECT_LT(ministere->Font.Size, 9);
}

TEST_F(MarkSheetsTest, CarryingOverCopiesCountedMarksWithTheTargetWeight)
{
    // Source: MATH "Devoir 1" of sequence 1; A counted, B dispensed, C a placeholder (weight 0).
    Mark("A", math, 12);
    Mark("B", math, -1);
    Mark("C", math, 0, 0);
    const QString cible = AddSetup("6B", "MATH", "2", {{"Composition", 100}}).first();
    const TDevoirDesigne source{"MATH", "Mathématiques", "1", "Devoir 1"};
    const TDevoirDesigne vers{"MATH", "Mathématiques", "2", "Composition"};
    TBilanReconduction bilan;
    EXPECT_EQ(ReconduireNotes("6B", source, vers, &bilan), QString());
    EXPECT_EQ(Notes(cible), (QStringList{"A 12 100", "B -1 0", "C -1 0"}));
    EXPECT_EQ(bilan.Notes, 3);
    EXPECT_EQ(bilan.Dispenses, 2);
    // Refusals, nothing written: the same target again, the source as target, a source without marks.
    EXPECT_EQ(ReconduireNotes("6B", source, vers), QStringLiteral("La note de Mathématiques pour la séquence 2 est déjà saisie"));
    EXPECT_EQ(ReconduireNotes("6B", source, source), QStringLiteral("La note de Mathématiques pour la séquence 1 est déjà saisie"));
    const TDevoirDesigne vide{"ANG", "Anglais", "1", "Devoir 1"};
    EXPECT_EQ(ReconduireNotes("6B", vide, vers), QStringLiteral("La note de Anglais pour la séquence 1 n'est pas encore saisie"));
    EXPECT_EQ(Count("note"), 6);
    // A target of two assignments: B, now dispensed from it, gets weight 100 on his other mark.
    Mark("A", fran[0], 10);
    Mark("B", fran[0], 8);
    EXPECT_EQ(ReconduireNotes("6B", source, {"FRAN", "Français", "1", "Devoir 2"}), QString());
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 12 60", "B -1 0", "C -1 0"}));
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 10 40", "B 8 100"}));
    EXPECT_EQ(Count("journal"), 0);
    // The copies leave the sequence marks to their computation: the fixture's rows as they were.
    EXPECT_EQ(Count("notes_sequentielles", "note <> 0 OR dispense <> '1' OR valide <> '0'"), 0);
    EXPECT_EQ(Count("notes_sequentielles"), 12);
}

TEST_F(MarkSheetsTest, TheCarryOverFormCopiesWhatItsListsShowAndWarnsOtherwise)
{
    Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
    Exec("UPDATE niveau SET id_section = 1");
    const QStringList cible = AddSetup("6B", "MATH", "2", {{"Interrogation", 40}, {"Composition", 60}});
    TTransfererNote f;
    f.Preparer();
    EXPECT_EQ(f.ComboBoxSection->currentIndex(), -1);
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), -1);
    EXPECT_EQ(f.ComboBoxSequence1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f.ComboBoxSequence2->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f.ComboBoxMatiere1->count(), 0);
    f.BitBtnTransferer->click();  // nothing chosen: no marks to copy
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
    EXPECT_EQ(f.ComboBoxMatiere1->count(), 3);
    EXPECT_EQ(f.ComboBoxMatiere2->count(), 3);
    EXPECT_EQ(f.ComboBoxMatiere1->currentIndex(), -1);
    EXPECT_EQ(f.ComboBoxDevoir1->count(), 0);
    f.ComboBoxMatiere1->setCurrentIndex(f.ComboBoxMatiere1->findText(QStringLiteral("Libellé MATH")));
    EXPECT_EQ(f.ComboBoxDevoir1->currentText(), QStringLiteral("Devoir 1"));
    f.BitBtnTransferer->click();  // MATH has no mark yet
    Mark("A", math, 12);
    Mark("B", math, -1);
    f.BitBtnTransferer->click();  // no target chosen
    f.ComboBoxMatiere2->setCurrentIndex(f.ComboBoxMatiere2->findText(QStringLiteral("Libellé MATH")));
    f.ComboBoxSequence2->setCurrentIndex(f.ComboBoxSequence2->findText(QStringLiteral("2")));
    // The target's assignments by title, the first selected.
    QStringList titres;
    for (int i = 0; i < f.ComboBoxDevoir2->count(); ++i) titres << f.ComboBoxDevoir2->itemText(i);
    EXPECT_EQ(titres, (QStringList{"Composition", "Interrogation"}));
    EXPECT_EQ(f.ComboBoxDevoir2->currentIndex(), 0);
    f.BitBtnTransferer->click();  // copied: one box says what
    f.BitBtnTransferer->click();  // again: the target has its marks
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"La note de  pour la séquence 1 n'est pas encore saisie",
                                                "La note de Libellé MATH pour la séquence 1 n'est pas encore saisie",
                                                "Aucune évaluation de destination sélectionnée.",
                                                "2 note(s) reconduite(s) pour les élèves de la classe 6B :\r\n"
                                                "de Libellé MATH, séquence 1, devoir « Devoir 1 »\r\n"
                                                "en Libellé MATH, séquence 2, devoir « Composition ».\r\n"
                                                "Dont 1 dispense(s), qui restent des dispenses.\r\n"
                                                "Calculez à nouveau les notes séquentielles de la séquence 2 pour qu'elles en tiennent compte.",
                                                "La note de Libellé MATH pour la séquence 2 est déjà saisie"}));
    for (const auto& m : DialogTest::Messages())
        EXPECT_EQ(m.type, m.text.contains("reconduite(s)") ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning);
    EXPECT_EQ(Notes(cible[1]), (QStringList{"A 12 60", "B -1 0"}));
    EXPECT_EQ(Notes(cible[0]), QStringList());
    EXPECT_EQ(Count("journal"), 0);
}

// A text longer than its cell on a sheet (a long name, the ministry's line of the school block, a
// long class or subject label) is printed whole in a smaller size, never under the readable size
// (a long name goes on two lines of its cell), inside its cell, and the line
// keeps its height: on each layout of the sheets dialog and on the blank sheet of the class picker.
TEST_F(MarkSheetsTest, LongTextsArePrintedWholeAndSmallerInsideTheirCells)
{
    const QString nom = QStringLiteral("MBARGA ATANGANA ESSOMBA NDJOMO");
    const QString pnom = QString::fromUtf8("Marie-Claire Éléonore Aïcha Nkoulou");
    const QString complet = nom + QLatin1Char(' ') + pnom;
    ASSERT_EQ(complet.size(), 66);
    Exec(QStringLiteral("UPDATE personne SET nom = '%1', pnom = '%2' WHERE mat = 'A'").arg(nom, pnom));
    const QString classe = QString::fromUtf8("Sixième bilingue scientifique section A2");
    const QString matiere = QString::fromUtf8("Éducation à la citoyenneté et la morale");
    ASSERT_LE(classe.size(), 40);
    ASSERT_LE(matiere.size(), 40);
    Exec(QStringLiteral("UPDATE classe SET lib = '%1' WHERE code = '6B'").arg(classe));
    Exec(QStringLiteral("UPDATE matiere SET lib = '%1' WHERE code = 'MATH'").arg(matiere));
    Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'NGUEMA MBARGA ATANGANA ESSOMBA', 'Jean-Pierre Emmanuel Marie')");

    // The blank sheet of the class picker, previewed as the dialog's sheets are.
    const QString fiche = QDir(dir_.path()).filePath(QStringLiteral("fiche.pdf"));
    const auto ficheVierge = [&](TDataSet* eleves) {
        Modele = {};
        QFile::remove(fiche);
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
            Modele = static_cast<TQRPreview*>(d)->Pages();
            static_cast<TQRPreview*>(d)->SaveAsPdf(fiche);
            return int(mrOk);
        });
        TFichenotes f;
        f.SetDataSet(eleves, true);
        f.QRLabel17->Caption = classe;
        f.Remplir(Year);
        f.QuickRep1->PreviewModal();
    };
    const struct {
        int format;  // the dialog's layout; -1: the blank sheet of the class picker
        const char* nom;
        bool parMatiere;
    } cas[] = {{0, "QRExprNoms", true}, {1, "NomQRLabel", false}, {2, "QRExprNoms", true}, {3, "QRExprNoms", true},
               {-1, "QRExprNoms", false}};
    TTriBordereau tri;
    const std::unique_ptr<TClientDataSet> eleves = LireElevesBordereau(QStringLiteral("6B"), false, tri);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.format);
        if (c.format >= 0) Bordereau(c.format, 0, 0, 0, 0, false, classe);
        else ficheVierge(eleves.get());
        const QString path = QDir(dir_.path()).filePath(c.format >= 0 ? QStringLiteral("bordereau.pdf") : QStringLiteral("fiche.pdf"));
        ASSERT_GT(Modele.PageCount(), 0);
        const TQRPreparedPage& page = Modele.Pages[0];
        // Every text of the sheet whole and inside its box.
        QStringList textes;
        for (const TQRPreparedPage& p : Modele.Pages)
            for (const TQRPageItem& i : p.Items) {
                if (i.Kind != TQRPageItem::ikText || i.Text.isEmpty()) continue;
                textes << i.Text;
                EXPECT_TRUE(QRTextFitsItem(i)) << i.Name.toStdString() << " « " << i.Text.toStdString() << " » " << i.Font.Size;
                EXPECT_GE(i.Font.Size, QRMinReadableSize) << i.Name.toStdString() << " « " << i.Text.toStdString() << " »";
                EXPECT_FALSE(i.Text.endsWith(QChar(0x2026))) << i.Name.toStdString() << " « " << i.Text.toStdString() << " »";
            }
        // The long name: whole, smaller, in a box of the lines' height.
        const TQRPageItem* ligne = nullptr;
        const TQRPageItem* autre = nullptr;
        for (const TQRPageItem* i : page.FindAll(QLatin1String(c.nom))) (i->Text == complet ? ligne : autre) = i;
        ASSERT_TRUE(ligne && autre);
        EXPECT_LT(ligne->Font.Size, autre->Font.Size);
        EXPECT_NEAR(ligne->Rect.height(), autre->Rect.height(), 1e-6);
        // The frames of its line as high as those of the others.
        QVector<double> hauteurs;
        for (const TQRPageItem* f : page.FindAll(QStringLiteral("QRShapeCadre1"))) hauteurs << f->Rect.height();
        ASSERT_GE(hauteurs.size(), 4);
        for (double h : hauteurs) EXPECT_NEAR(h, hauteurs[0], 1e-6);
        // The ministry's line of the school block, and the class and subject labels, whole.
        const TQRPageItem* ministere = page.Find(QStringLiteral("QRLabelTitre3FR"));
        ASSERT_TRUE(ministere);
        EXPECT_EQ(ministere->Text, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
        EXPECT_LT(ministere->Font.Size, 9);
        EXPECT_TRUE(textes.contains(classe) || !textes.filter(QStringLiteral("classe de ") + classe).isEmpty())
            << textes.join('|').toStdString();
        if (c.parMatiere) EXPECT_TRUE(textes.contains(matiere)) << textes.join('|').toStdString();
        // The PDF prints the words of the name and of the ministry's line inside their boxes.
        const auto mots = MotsPdf(path);
        ASSERT_FALSE(mots.isEmpty());
        for (const TQRPageItem* i : {ligne, ministere}) EXPECT_EQ(MotsHorsDeLaBoite(*i, mots[0]), QStringList()) << i->Name.toStdString();
    }
}

// The preview draws a long name that the sheet prints smaller as the PDF prints it: whole, inside
// its cell, at actual size and at the other zooms (it lays the text out as the PDF's measures do,
// not with the coarser ones of the screen).
TEST_F(MarkSheetsTest, ThePreviewDrawsAShrunkLongNameWholeAtEveryZoom)
{
    const QString nom = QStringLiteral("MBARGA ATANGANA ESSOMBA NDJOMO");
    const QString pnom = QString::fromUtf8("Marie-Claire Éléonore Aïcha Nkoulou");
    Exec(QStringLiteral("UPDATE personne SET nom = '%1', pnom = '%2' WHERE mat = 'A'").arg(nom, pnom));
    const QString complet = nom + QLatin1Char(' ') + pnom;
    for (const auto& [format, champ] : {std::pair<int, const char*>{0, "QRExprNoms"}, {1, "NomQRLabel"}}) {
        SCOPED_TRACE(format);
        Bordereau(format);
        ASSERT_GT(Modele.PageCount(), 0);
        const TQRPageItem* ligne = nullptr;
        for (const TQRPageItem* i : Modele.Pages[0].FindAll(QLatin1String(champ)))
            if (i->Text == complet) ligne = i;
        ASSERT_TRUE(ligne);
        ASSERT_LT(ligne->Font.Size, 9);  // printed smaller than the sheet's 9 points
        ASSERT_TRUE(QRTextFitsItem(*ligne));
        for (double zoom : {1.0, 0.8, 1.25, 2.0}) {
            SCOPED_TRACE(zoom);
            const TTexteApercu a = TexteALApercu(Modele, *ligne, zoom);
            EXPECT_TRUE(a.Entier) << "cut by its box at " << ligne->Font.Size << " points";
            ASSERT_FALSE(a.Encre.isEmpty());
            // Its ink between the lines of its cell, as in the PDF: every inked pixel reaches into the box.
            EXPECT_GT(a.Encre.left() + 1, a.Boite.left()) << "box from " << a.Boite.left();
            EXPECT_LT(a.Encre.right(), a.Boite.right()) << "box to " << a.Boite.right();
        }
    }
}
