// The honour roll: the candidates of a level for a sequence, a term or the year (attending
// students at or above the minimum, in good standing when asked), the texts of each certificate in
// the language of the student's class, and the run of the dialog: one merged PDF in the folder
// chosen, one page per ticked student in the order of the list, each in its class's language.

#include "ResultsFixture.h"
#include "DernierMessage.h"

#include "DonneesTableauHonneur.h"
#include "ReportTypes.h"
#include "SaisieNombre.h"
#include "UnitCritereImpressionTableauHonneur.h"
#include "UnitEtatTableauHonneur.h"
#include "ObjectLists.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UnitParametres.h"
#include "UniteLibellesBulletin.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>

namespace {

class HonourRoll : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        AddLevel("N6", "Sixième", 1);
        AddLevel("N5", "Cinquième", 2);
        AddClass("6A", "N6", "FR", "Sixième A");
        AddClass("6E", "N6", "EN", "Form One E");
        AddClass("5A", "N5");
        Student("H1", "ABENA", "Alice", "6A", 15, "F");
        Student("H2", "BELLO", "Bruno", "6A", 12);
        Student("H3", "CHOUA", "Carl", "6A", 11.99);
        Student("H4", "DJOB", "Dan", "6A", 16, "M", "1");  // definitively excluded
        Student("H5", "EBODE", "Eve", "6A", 13, "F");
        Exec("UPDATE eleve SET en_regle = '0' WHERE mat = 'H5'");
        Student("E1", "ZANG", "Zoe", "6E", 14, "F");
        Student("E2", "YEBGA", "Yan", "6E", 12.5);
        // Enough certificates for the order of ten and more to show.
        for (int i = 1; i <= 9; ++i)
            Student(QStringLiteral("M%1").arg(i), QStringLiteral("NOM%1").arg(i), QStringLiteral("Pre%1").arg(i), "6E", 13 + i / 10.0);
        Student("K1", "KOUNA", "Karl", "5A", 18);  // another level
        // The town and the head's title unset: their defaults.
        Exec("DELETE FROM parametres WHERE nom IN ('TALVEN_SCHOOL_LOCATION', 'TALVEN_CHIEF_QUALITY')");
    }

    // A student with the same average for sequence 1, term 1 and the year (ranked).
    void Student(const QString& mat, const QString& nom, const QString& pnom, const QString& classe, double moyenne,
                 const QString& sexe = "M", const QString& exclu = "0")
    {
        AddStudent(mat, nom, pnom, classe, sexe, exclu);
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '1', %2, '1')").arg(mat).arg(moyenne));
        Exec(QStringLiteral("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('%1', '1', %2, '1')").arg(mat).arg(moyenne));
        Annual(mat, moyenne);
    }

    // Selects the French section, then the level.
    static void ChoisirNiveau(TFormCritereImpressionTableauHonneur* f, const QString& code)
    {
        for (int i = 0; i < f->ComboBoxSection->count(); ++i)
            if (const auto* s = ItemObjectAs<TCSection>(f->ComboBoxSection, i); s && s->GetId() == 1) f->ComboBoxSection->setCurrentIndex(i);
        for (int i = 0; i < f->ComboBoxNiveau->count(); ++i)
            if (const auto* n = ItemObjectAs<TCNiveau>(f->ComboBoxNiveau, i); n && n->GetCode() == code) f->ComboBoxNiveau->setCurrentIndex(i);
        ASSERT_EQ(ItemObjectAs<TCNiveau>(f->ComboBoxNiveau, f->ComboBoxNiveau->currentIndex())->GetCode(), code);
    }
    static QStringList Matricules(const QVector<TCandidatTableauHonneur>& v)
    {
        QStringList r;
        for (const auto& c : v) r << c.Matricule;
        return r;
    }

    const QStringList kNiveau6 = {"H1", "H2", "H5", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "E2", "E1"};
};

TEST_F(HonourRoll, TheListHoldsTheAttendingStudentsOfTheLevelFromTheMinimum)
{
    const struct {
        int type, periode;
        double min;
        bool enRegle;
        QStringList attendus;
    } cas[] = {
        {thSequence, 1, 12, false, kNiveau6},
        {thSequence, 1, 12, true, QStringList(kNiveau6).filter(QRegularExpression("^(?!H5$)"))},
        {thSequence, 2, 0, false, {}},  // no average for sequence 2
        {thTrimestre, 1, 13.5, false, {"H1", "M5", "M6", "M7", "M8", "M9", "E1"}},
        {thAnnuel, 0, 14, false, {"H1", "E1"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.type * 100 + c.min);
        TCritereTableauHonneur k{"N6", c.type, c.periode, c.min, c.enRegle};
        EXPECT_EQ(Matricules(LireCandidatsTableauHonneur(k)), c.attendus);
    }
    TCandidatTableauHonneur ligne{"H1", "ABENA", "Alice", "6A"};
    EXPECT_EQ(LigneCandidatTableauHonneur(ligne), QStringLiteral("H1      - ") + QStringLiteral("ABENA Alice").leftJustified(60));
}

TEST_F(HonourRoll, EachCertificateSpeaksTheLanguageOfItsClass)
{
    const QVector<TCandidatTableauHonneur> eleves{{"H1", "ABENA", "Alice", "6A"}, {"E1", "ZANG", "Zoe", "6E"}, {"E2", "YEBGA", "Yan", "6E"}};
    const QDate conseil(2031, 6, 20);
    // Sequence: the same period text in both languages; 14 (the default) gives the congratulations.
    auto c = LireCertificatsTableauHonneur({"N6", thSequence, 1, 12, false}, eleves, conseil);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].CodeLangue, "FR");
    EXPECT_EQ(c[0].MentionSpeciale, "Félicitations");
    EXPECT_EQ(c[1].MentionSpeciale, "Highly commendable");  // 14, the minimum itself
    EXPECT_EQ(c[2].MentionSpeciale, "Commendable");
    EXPECT_EQ(c[0].SessionExamen, "Sequence 1");
    EXPECT_EQ(c[1].SessionExamen, "Sequence 1");
    EXPECT_EQ(c[0].Moyenne, FormatMask("00.00", 15) + "/20");
    EXPECT_EQ(c[0].NomEleve, "ABENA Alice");
    EXPECT_EQ(c[0].NonCodeClasse, "Sixième A");
    EXPECT_EQ(c[0].DateConseilCLasse, "20/06/2031");
    EXPECT_TRUE(c[0].DateSignature.isEmpty());
    EXPECT_EQ(c[0].VilleEtablissement, "Ville/City");
    // Rank in the class out of its attending students.
    EXPECT_EQ(c[1].Rang, GetLibRang("EN", 1, 1, 11));
    EXPECT_EQ(c[2].Rang, GetLibRang("EN", 11, 1, 11));

    // Term and year; a higher congratulations minimum turns 15 into encouragements.
    TParametre::Update(Year, "REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH", "15,5", "essai", "CH", QImage());
    c = LireCertificatsTableauHonneur({"N6", thTrimestre, 1, 12, false}, eleves, conseil);
    EXPECT_EQ(c[0].SessionExamen, "Trimestre 1");
    EXPECT_EQ(c[1].SessionExamen, "Term 1");
    EXPECT_EQ(c[0].MentionSpeciale, "Encouragements");
    c = LireCertificatsTableauHonneur({"N6", thAnnuel, 0, 12, false}, eleves, conseil);
    EXPECT_EQ(c[0].SessionExamen, "Année scolaire " + Year);
    EXPECT_EQ(c[1].SessionExamen, "School year " + Year);

    // A minimum that is no number (its save refuses one: kept from before, or written by another
    // program) stops the batch; so does a student without an average.
    Exec("UPDATE parametres SET valeur_text = 'beaucoup' WHERE nom = 'REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH'");
    EXPECT_ANY_THROW(LireCertificatsTableauHonneur({"N6", thSequence, 1, 12, false}, eleves, conseil));
    TParametre::Update(Year, "REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH", "14", "essai", "CH", QImage());
    EXPECT_ANY_THROW(LireCertificatsTableauHonneur({"N6", thSequence, 2, 12, false}, eleves, conseil));
}

TEST_F(HonourRoll, TheCertificatePrintsItsCaptionsInItsLanguage)
{
    TFormtEtatTableauHonneur etat;
    TCertificatTableauHonneur c;
    c.CodeLangue = "EN";
    c.AnneeScolaire = Year;
    c.NomEleve = "ZANG Zoe";
    c.SessionExamen = "Term 2";
    c.TypeSession = thTrimestre;
    c.VilleEtablissement = "Bafoussam";
    etat.Affecter(c);
    etat.printCertificate();
    TQRPageModel m = etat.QuickRep1->Prepare();
    ASSERT_EQ(m.Pages.size(), 1);
    EXPECT_EQ(Texts(m, "QRLabelTitre"), QStringList{"HONOUR AWARD CERTIFICATE"});
    EXPECT_EQ(Texts(m, "QRLabelObtenue"), QStringList{"obtained at the end of the "});
    EXPECT_EQ(Texts(m, "QRLabelFaitA"), QStringList{"Done at Bafoussam, on the "});
    EXPECT_EQ(Texts(m, "QRLabelSignature3"), QStringList{"The Principal"});
    EXPECT_EQ(Texts(m, "QRLabelTitre1EN"), QStringList{"REPUBLIC OF CAMEROON"});
    c.CodeLangue = "FR";
    c.TypeSession = thSequence;
    etat.Affecter(c);
    etat.printCertificate();
    m = etat.QuickRep1->Prepare();
    EXPECT_EQ(Texts(m, "QRLabelTitre"), QStringList{"TABLEAU D'HONNEUR"});
    EXPECT_EQ(Texts(m, "QRLabelObtenue"), QStringList{"obtenue au terme de la "});
    EXPECT_EQ(Texts(m, "QRLabelFaitA"), QStringList{"Fait à Bafoussam, le "});
    EXPECT_EQ(Texts(m, "QRLabelSignature3"), QStringList{"Le Proviseur"});
    // The page: 210 x 148 mm.
    const QSizeF page = etat.QuickRep1->Page.PaperSizeMm();
    EXPECT_DOUBLE_EQ(page.width(), 210);
    EXPECT_DOUBLE_EQ(page.height(), 148);
}

TEST_F(HonourRoll, ARunWritesOneMergedFileOnePagePerTickedStudentInListOrder)
{
    const QString dossier = ExportFolder();
    QStringList liste;
    DialogTest::OnForm(QStringLiteral("TFormCritereImpressionTableauHonneur"), [&liste](QDialog* d) {
        auto* f = static_cast<TFormCritereImpressionTableauHonneur*>(d);
        EXPECT_DOUBLE_EQ(f->JvValidateEdit1->value(), 12);
        EXPECT_EQ(f->ComboBoxSequenceTrimestre->count(), 6);
        ChoisirNiveau(f, "N6");
        // Nothing ticked: the warning.
        f->BitBtn1->click();
        f->DateTimePickerDateConseilDeClasse->setDate(QDate(2031, 6, 20));
        f->CheckBoxElevesSelectionner->click();  // ticks every student
        EXPECT_EQ(f->CheckBoxElevesSelectionner->checkState(), Qt::Checked);
        f->CheckListBoxEleves->item(1)->setCheckState(Qt::Unchecked);  // BELLO left out
        EXPECT_EQ(f->CheckBoxElevesSelectionner->checkState(), Qt::PartiallyChecked);
        for (int i = 0; i < f->CheckListBoxEleves->count(); ++i)
            if (f->CheckListBoxEleves->item(i)->checkState() == Qt::Checked) liste << f->CheckListBoxEleves->item(i)->text().left(7).trimmed();
        f->BitBtn1->click();
        EXPECT_FALSE(f->FichierResultat.isEmpty());
        // A new minimum rebuilds the list and unticks everything.
        f->JvValidateEdit1->setValue(14);
        EXPECT_EQ(f->CheckListBoxEleves->count(), 2);
        EXPECT_EQ(f->CheckBoxElevesSelectionner->checkState(), Qt::Unchecked);
        return int(mrClose);
    });
    DialogTest::Answer(mrYes);
    Open(QStringLiteral("MenuItemTableauHonneu"));
    EXPECT_TRUE(DialogTest::Texts().contains("Vous devez sélectionner au moins un élève."));
    EXPECT_EQ(liste.size(), 13);
    // One box says how many certificates of which level and period went into which file and
    // folder, for whom: twenty names at most.
    QStringList lignes{QStringLiteral("13 tableau(x) d'honneur du niveau « Sixième », séquence 1, enregistré(s) dans le fichier "
                                      "« TH_SEQUENCE_1_N6.pdf » du dossier « %1 » :")
                           .arg(QDir::toNativeSeparators(QDir(dossier).absolutePath()))};
    const QMap<QString, QString> eleves{{"H1", "ABENA Alice (Sixième A)"}, {"H5", "EBODE Eve (Sixième A)"},
                                        {"E1", "ZANG Zoe (Form One E)"}, {"E2", "YEBGA Yan (Form One E)"}};
    for (const QString& m : liste) lignes << m + " - " + eleves.value(m, QStringLiteral("NOM%1 Pre%1 (Form One E)").arg(m.mid(1)));
    EXPECT_EQ(DialogTest::Texts().last(), lignes.join(QStringLiteral("\r\n")));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);

    ASSERT_EQ(Files(dossier), QStringList{"TH_SEQUENCE_1_N6.pdf"});
    const QString texte = PdfText(QDir(dossier).filePath("TH_SEQUENCE_1_N6.pdf"));
    QStringList pages = texte.split('\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    ASSERT_EQ(pages.size(), liste.size());
    // In list order (ten and more), each in its class's language.
    const QMap<QString, QString> noms{{"H1", "ABENA Alice"}, {"H5", "EBODE Eve"}, {"E1", "ZANG Zoe"}, {"E2", "YEBGA Yan"}};
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(liste[i].toStdString());
        const QString nom = noms.value(liste[i], QStringLiteral("NOM%1 Pre%1").arg(liste[i].mid(1)));
        EXPECT_TRUE(pages[i].contains(nom)) << pages[i].toStdString();
        const bool anglais = liste[i].startsWith('E') || liste[i].startsWith('M');
        EXPECT_EQ(pages[i].contains("HONOUR AWARD CERTIFICATE"), anglais);
        EXPECT_EQ(pages[i].contains("TABLEAU D'HONNEUR"), !anglais);
        EXPECT_TRUE(pages[i].contains("Sequence 1"));
        EXPECT_TRUE(pages[i].contains("20/06/2031"));
    }
    EXPECT_FALSE(texte.contains("BELLO"));
    // The work folder went with the merge.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"TH_SEQUENCE_1_N6*"}, QDir::Dirs).isEmpty());
}

TEST_F(HonourRoll, NoLevelIsSaidWhenPrintingNotAtOpening)
{
    // Every level in a section of its own, after the sections the form opens on.
    Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(3, 'TC', 'Technique', 1)");
    Exec("UPDATE niveau SET id_section = 3");
    QStringList aLOuverture;
    int eleves = -1;
    DialogTest::OnForm(QStringLiteral("TFormCritereImpressionTableauHonneur"), [&](QDialog* d) {
        auto* f = static_cast<TFormCritereImpressionTableauHonneur*>(d);
        aLOuverture = DialogTest::Texts();
        eleves = f->CheckListBoxEleves->count();
        f->BitBtn1->click();
        return int(mrClose);
    });
    Open(QStringLiteral("MenuItemTableauHonneu"));
    EXPECT_EQ(aLOuverture, QStringList());
    EXPECT_EQ(eleves, 0);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun niveau sélectionné."});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
}

TEST_F(HonourRoll, ARefusedRunCreatesNothing)
{
    const QString dossier = ExportFolder();
    DialogTest::Reset();
    CapturePreviews();
    DialogTest::AnswerPath(QString());  // the folder choice cancelled
    DialogTest::OnForm(QStringLiteral("TFormCritereImpressionTableauHonneur"), [](QDialog* d) {
        auto* f = static_cast<TFormCritereImpressionTableauHonneur*>(d);
        ChoisirNiveau(f, "N6");
        f->RadioGroupTypeTableauHonneurItems->button(1)->click();
        EXPECT_EQ(f->ComboBoxSequenceTrimestre->count(), 3);
        f->CheckBoxElevesSelectionner->click();
        f->BitBtn1->click();  // refused confirmation
        f->BitBtn1->click();  // cancelled folder
        return int(mrClose);
    });
    DialogTest::Answer(mrNo);
    DialogTest::Answer(mrYes);
    Open(QStringLiteral("MenuItemTableauHonneu"));
    EXPECT_TRUE(DialogTest::Texts().contains("Impossible d'ouvrir le répertoire sélectionné."));
    EXPECT_TRUE(Files(dossier).isEmpty());
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"TH_TRIMESTRE_1_N6*"}, QDir::Dirs).isEmpty());
}

} // namespace
