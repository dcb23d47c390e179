// The class-council minutes printed from the menu: statistics, summary, rows, pages, warnings.

#include "MinutesFixture.h"

#include "ImprimePV.h"
#include "Imp_PVU.h"
#include "MenuRegistry.h"
#include "PdfMots.h"
#include "ReportRender.h"
#include "UniteFonctionReport.h"
#include "UniteLibellesBulletin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>

#include <map>

namespace {
struct Mark {
    const char* eleve;
    double note;
    bool dispense;
};
} // namespace

class ClassCouncilMinutesTest : public MinutesTest {
protected:
    // Opens the dialog from the menu, picks kind, class, period and options, prints.
    void Imprimer(int kind, const QString& classe, int periode, bool enRegle = false, int tri = 0)
    {
        CapturePreview(Dir.filePath(QStringLiteral("pv.pdf")));
        DialogTest::OnForm(QStringLiteral("TFormImprimePV"), [=](QDialog* d) {
            auto* f = static_cast<TFormImprimePV*>(d);
            f->RadioGroup1->button(kind)->click();
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, classe));
            EXPECT_GE(f->ComboBoxClasse->currentIndex(), 0);
            if (kind != 2) f->ComboBoxSequence->setCurrentIndex(periode);
            f->CheckBoxEleveEnRegle->setChecked(enRegle);
            f->RadioGroupTris->button(tri)->click();
            f->BitBtn1Click();
            return int(mrCancel);
        });
        ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("EtaEtImpressionPVTrimestrielMenuItem"), TMenuContext{}));
    }

    // Class PV1: subjects ANG (2), FRAN (3), HIST (1), MATH (4); six students, marks of sequence 1.
    void SeedPV1()
    {
        AddClass(QStringLiteral("PV1"));
        AddSubject("PV1", "MATH", 4);
        AddSubject("PV1", "FRAN", 3);
        AddSubject("PV1", "ANG", 2);
        AddSubject("PV1", "HIST", 1);
        AddStudent("S1", "ALPHA", "PV1");
        AddStudent("S2", "BRAVO", "PV1");
        AddStudent("S3", "CHARLIE", "PV1");
        AddStudent("S4", "DELTA", "PV1");
        AddStudent("S5", "ECHO", "PV1", false);
        AddStudent("S6", "FOXTROT", "PV1");
        for (const auto& [matiere, marks] : Marks)
            for (const Mark& m : marks) SeqMark(QLatin1String(m.eleve), matiere, "1", m.note, m.dispense);
        SeqAverage("S1", "1", 14.5);
        SeqAverage("S2", "1", 11);
        SeqAverage("S3", "1", 11);
        SeqAverage("S4", "1", 12.25);
        SeqAverage("S5", "1", 9.75);
        SeqAverage("S6", "1", -1, false);
        // An absence and a permanent exclusion of sequence 1.
        Exec(QStringLiteral("INSERT INTO absenceelv(heures, justifie, eleve, `sequence`) VALUES(8, 2, 'S2', '1')"));
        Exec(QStringLiteral("INSERT INTO sanction(typ, eleve, `sequence`, nbjours) VALUES('Exclusion définitive', 'S3', '1', 0)"));
    }

    std::map<QString, std::vector<Mark>> Marks{
        {"ANG", {{"S1", 13, false}, {"S2", -1, true}, {"S3", 9, false}, {"S4", 16, false}, {"S5", 11, false}, {"S6", 12, false}}},
        {"FRAN", {{"S1", 11, false}, {"S2", 9.5, false}, {"S3", 14, false}, {"S4", 6, false}, {"S5", 10, false}, {"S6", 7, false}}},
        {"HIST", {{"S1", -1, true}, {"S2", -1, true}, {"S3", -1, true}, {"S4", -1, true}, {"S5", -1, true}, {"S6", -1, true}}},
        {"MATH", {{"S1", 15, false}, {"S2", 12, false}, {"S3", 8, false}, {"S4", 12.5, false}, {"S5", 18, false}, {"S6", -1, true}}},
    };
};

TEST_F(ClassCouncilMinutesTest, SequenceMinutesFiguresMatchTheMarks)
{
    SeedPV1();
    Imprimer(0, QStringLiteral("PV1"), 0);
    ASSERT_EQ(Previews, 1);
    EXPECT_TRUE(DialogTest::Unexpected().empty());
    for (const TQRPreparedPage& page : Pages.Pages) EXPECT_EQ(TextesIlliblesOuBarres(page), QStringList());
    EXPECT_EQ(Text("TitreQRLabel"), QStringLiteral("Procès verbal Séquentiel N°:1, classe de : Classe PV1"));
    EXPECT_EQ(Text("ProfPrincipalQRLabel"), QStringLiteral("Professeur Titulaire : TITULAIRE Jean / Tel : 699000000"));

    // Per-subject statistics computed here from the marks: the average over the marks not
    // dispensed, the deviation over the marks of at least 0 divided by their number.
    const QStringList ordre{"ANG", "FRAN", "HIST", "MATH"};
    for (int k = 0; k < ordre.size(); ++k) {
        SCOPED_TRACE(ordre[k].toStdString());
        std::vector<double> notes;
        double somme = 0;
        int comptees = 0, admis = 0;
        for (const Mark& m : Marks[ordre[k]]) {
            if (m.note >= 0) notes.push_back(m.note);
            if (m.note >= 0 && !m.dispense) {
                somme += m.note;
                ++comptees;
            }
            if (m.note >= 10) ++admis;
        }
        const QString n = QString::number(k + 1);
        EXPECT_EQ(Text("QRLabelMatiere" + n), ordre[k]);
        if (comptees == 0) {
            for (const char* c : {"MinNoteQRLabel", "MaxNoteQRLabel", "AvgNoteQRLabel", "ETNoteQRLabel", "TauxRNoteQRLabel"})
                EXPECT_EQ(Text(QLatin1String(c) + n), QString());
            continue;
        }
        const double moy = somme / comptees;
        EXPECT_EQ(Text("MinNoteQRLabel" + n), F2(*std::min_element(notes.begin(), notes.end())));
        EXPECT_EQ(Text("MaxNoteQRLabel" + n), F2(*std::max_element(notes.begin(), notes.end())));
        EXPECT_EQ(Text("AvgNoteQRLabel" + n), F2(moy));
        EXPECT_EQ(Text("ETNoteQRLabel" + n), F2(Deviation(notes, moy)));
        EXPECT_EQ(Text("TauxRNoteQRLabel" + n), F2(admis * 100.0 / notes.size()));
    }
    // MATH has a dispensed row: dividing by every row would print a smaller deviation.
    EXPECT_NE(Text("ETNoteQRLabel4"), F2(Deviation({15, 12, 8, 12.5, 18}, 13.1) * std::sqrt(5.0 / 6.0)));

    // Summary over the ranked averages of at least 0: 14.5, 12.25, 11, 11, 9.75.
    const std::vector<double> moys{14.5, 12.25, 11, 11, 9.75};
    const double m = 58.5 / 5;
    EXPECT_EQ(Text("TauxQRLabel"), QStringLiteral("Taux R. ") + F2(80) + QStringLiteral("% -- (Moyenne Min = ") + F2(10) + ")");
    EXPECT_EQ(Text("TauxReussiteQRLabel").right(QStringLiteral(">=10 :4 soit ").size() + 6), QStringLiteral(">=10 :4 soit ") + F2(80) + "%");
    EXPECT_TRUE(Text("TableauHQRLabel").endsWith(QStringLiteral(" (>=12 et < 13) : 1 soit ") + F2(20) + "%"));
    EXPECT_TRUE(Text("EncouragementQRLabel").endsWith(QStringLiteral(" (>=13 et < 14) : 0 soit ") + F2(0) + "%"));
    EXPECT_TRUE(Text("FelicitationQRLabel").endsWith(QStringLiteral(" (>= 14) : 1 soit ") + F2(20) + "%"));
    EXPECT_TRUE(Text("MoyClasseEcartTypeQRLabel").contains(F2(m))) << Text("MoyClasseEcartTypeQRLabel").toStdString();
    EXPECT_TRUE(Text("MoyClasseEcartTypeQRLabel").endsWith(F2(Deviation(moys, m))));
    EXPECT_TRUE(Text("MoyPremierDernierQRLabel").contains(F2(14.5) + "/20"));
    EXPECT_TRUE(Text("MoyPremierDernierQRLabel").endsWith(F2(9.75) + "/20"));
    EXPECT_EQ(Text("AvgMoyenneQRLabel"), F2(m));
    EXPECT_EQ(Text("ETMoyenneQRLabel"), F2(Deviation(moys, m)));
    EXPECT_EQ(Text("TauxRMoyenneQRLabel"), F2(80));

    // Rows in alphabetical order: ties print "ex", the unranked row "NC", dispensed cells "---".
    EXPECT_EQ(Texts("NomQRLabel"), (QStringList{"ALPHA P", "BRAVO P", "CHARLIE P", "DELTA P", "ECHO P", "FOXTROT P"}));
    EXPECT_EQ(Texts("RangQRLabel"), (QStringList{"1", "3ex", "3ex", "2", "5", "NC"}));
    EXPECT_EQ(Texts("MoyenneQRLabel"), (QStringList{F2(14.5), F2(11), F2(11), F2(12.25), F2(9.75), "NC"}));
    EXPECT_EQ(Texts("ApreciationQRLabel").last(), QStringLiteral("NC"));
    EXPECT_EQ(Texts("QRLabelNote4"), (QStringList{F2(15), F2(12), F2(8), F2(12.5), F2(18), "---"}));
    EXPECT_EQ(Texts("QRLabelNote1")[1], QStringLiteral("---"));
    // Discipline: 6 unjustified hours give a warning; the excluded student's row number is grey.
    EXPECT_EQ(Texts("AbsenceQRLabel")[1], QStringLiteral("6"));
    EXPECT_EQ(Texts("AvertissementQRLabel")[1], QStringLiteral("O"));
    QVector<QColor> fonds;
    for (const TQRPageItem* it : Pages.Pages[0].FindAll(QStringLiteral("QRSysData1"))) fonds << it->Background;
    ASSERT_EQ(fonds.size(), 6);
    EXPECT_EQ(fonds[2], QColor(128, 128, 128));
    EXPECT_EQ(fonds[0], QColor(Qt::white));
    EXPECT_TRUE(Text("TotalAbsenceNJQRLabel").endsWith(QStringLiteral("6H")));
    EXPECT_TRUE(Text("TotalAbsenceJQRLabel").endsWith(QStringLiteral("2H")));

    // The PDF holds the same figures.
    const QString pdf = PdfText(Dir.filePath(QStringLiteral("pv.pdf")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("3ex"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Procès verbal Séquentiel N°:1")));
}

TEST_F(ClassCouncilMinutesTest, LongNamesAndSubjectHeadingsStayInsideTheirCells)
{
    // A name of 68 characters, subject codes wider than their column, in a French and an English
    // class.
    const QString nom = QString::fromUtf8("MBARGA ATANGANA ESSOMBA NDJOMO TCHOUPOSS");  // + " P" from the fixture
    const QString long68 = nom + QString::fromUtf8(" Marie-Claire Éléonore Aïcha");
    ASSERT_EQ(long68.size(), 68);
    for (const char* langue : {"FR", "EN"}) {
        SCOPED_TRACE(langue);
        const QString classe = QStringLiteral("PV%1").arg(QLatin1String(langue));
        AddClass(classe, QLatin1String(langue));
        for (const char* m : {"HISTGEO", "PHYSCHIMIE", "MATH"}) AddSubject(classe, QLatin1String(m), 2);
        const QString mat = QStringLiteral("L%1").arg(QLatin1String(langue));
        AddStudent(mat, nom, classe);
        Exec(QStringLiteral("UPDATE personne SET pnom = '%1' WHERE mat = '%2'").arg(QString::fromUtf8("Marie-Claire Éléonore Aïcha"), mat));
        AddStudent(mat + QStringLiteral("2"), QStringLiteral("BREF"), classe);
        for (const QString& e : {mat, mat + QStringLiteral("2")}) {
            for (const char* m : {"HISTGEO", "PHYSCHIMIE", "MATH"}) SeqMark(e, QLatin1String(m), "1", 12.5);
            SeqAverage(e, "1", 12.5);
        }
        Previews = 0;
        const QString pdf = Dir.filePath(QStringLiteral("long-%1.pdf").arg(QLatin1String(langue)));
        CapturePreview(pdf);
        DialogTest::OnForm(QStringLiteral("TFormImprimePV"), [=](QDialog* d) {
            auto* f = static_cast<TFormImprimePV*>(d);
            f->RadioGroup1->button(0)->click();
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, classe));
            f->ComboBoxSequence->setCurrentIndex(0);
            f->BitBtn1Click();
            return int(mrCancel);
        });
        ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("EtaEtImpressionPVTrimestrielMenuItem"), TMenuContext{}));
        ASSERT_EQ(Previews, 1) << DialogTest::Texts().join('|').toStdString();
        EXPECT_TRUE(Texts("NomQRLabel").contains(long68)) << Texts("NomQRLabel").join('|').toStdString();
        // Every text of the page readable, inside its box and between the lines of its cell: the
        // name's column widens for the long name rather than print it under the readable size.
        EXPECT_EQ(TextesIlliblesOuBarres(Pages.Pages[0]), QStringList());
        for (const TQRPageItem* i : Pages.Pages[0].FindAll(QStringLiteral("NomQRLabel")))
            if (i->Text == long68) EXPECT_GT(i->Rect.width(), PxToMm(192));
        for (const char* h : {"QRLabelMatiere1", "QRLabelMatiere2", "QRLabelMatiere3", "QRLabel56"})
            EXPECT_GT(Pages.Pages[0].Find(QLatin1String(h))->TextMargin, 0) << h;
        // The PDF prints every word of the name and of the headings inside their boxes.
        const auto mots = MotsPdf(pdf);
        ASSERT_FALSE(mots.isEmpty());
        for (const TQRPageItem* i : Pages.Pages[0].FindAll(QStringLiteral("NomQRLabel")))
            EXPECT_TRUE(MotsHorsDeLaBoite(*i, mots[0]).isEmpty())
                << i->Text.toStdString() << ": " << MotsHorsDeLaBoite(*i, mots[0]).join(' ').toStdString() << " size " << i->Font.Size
                << (i->WordWrap ? " wrapped" : "");
        for (const char* h : {"QRLabelMatiere1", "QRLabelMatiere2", "QRLabelMatiere3", "QRLabel56"}) {
            const TQRPageItem* i = Pages.Pages[0].Find(QLatin1String(h));
            EXPECT_TRUE(MotsHorsDeLaBoite(*i, mots[0]).isEmpty()) << h << " " << i->Text.toStdString();
        }
        DialogTest::Reset();
    }
}

TEST_F(ClassCouncilMinutesTest, DisciplineTotalsEachStandInTheirOwnRoom)
{
    SeedPV1();
    Imprimer(0, QStringLiteral("PV1"), 0);
    ASSERT_EQ(Previews, 1);
    const TQRPreparedPage& page = Pages.Pages.last();
    // The block at the right of the class summary: the totals, then the legend.
    QVector<const TQRPageItem*> bloc;
    for (const char* nom : {"TotalAbsenceJQRLabel", "TotalAbsenceNJQRLabel", "TotalCDQRLabel", "QRShape1", "QRLabel48"}) {
        const TQRPageItem* i = page.Find(QLatin1String(nom));
        ASSERT_TRUE(i) << nom;
        bloc << i;
    }
    // The warned and blamed students and the detention hours (S2's six unjustified hours make a
    // warning), each a text of its own.
    for (const QString& texte : {QStringLiteral("1 Avertissements"), QStringLiteral("0 Blâmes"), QStringLiteral("0H de Consigne")}) {
        const TQRPageItem* trouve = nullptr;
        for (const TQRPageItem& i : page.Items)
            if (i.Kind == TQRPageItem::ikText && i.Text == texte) trouve = &i;
        EXPECT_TRUE(trouve) << texte.toStdString() << " in " << Text("TotalCDQRLabel").toStdString();
        if (trouve) bloc << trouve;
    }
    for (int a = 0; a < bloc.size(); ++a) {
        EXPECT_TRUE(QRTextFitsItem(*bloc[a])) << bloc[a]->Name.toStdString();
        for (int b = a + 1; b < bloc.size(); ++b)
            EXPECT_FALSE(bloc[a]->Rect.intersects(bloc[b]->Rect)) << bloc[a]->Name.toStdString() << " / " << bloc[b]->Name.toStdString();
    }
    const QString pdf = PdfText(Dir.filePath(QStringLiteral("pv.pdf")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Avertissements0"))) << pdf.toStdString();
}

TEST_F(ClassCouncilMinutesTest, GoodStandingAndOrderFilterRowsButNotRanks)
{
    SeedPV1();
    Imprimer(0, QStringLiteral("PV1"), 0, true, 1);
    ASSERT_EQ(Previews, 1);
    // ECHO (not in good standing) is gone from the rows and the statistics; ranks still count him.
    EXPECT_EQ(Texts("NomQRLabel"), (QStringList{"ALPHA P", "DELTA P", "BRAVO P", "CHARLIE P", "FOXTROT P"}));
    EXPECT_EQ(Texts("RangQRLabel"), (QStringList{"1", "2", "3ex", "3ex", "NC"}));
    EXPECT_EQ(Text("MaxNoteQRLabel4"), F2(15));  // ECHO's 18 in MATH left out
    EXPECT_EQ(Text("AvgMoyenneQRLabel"), F2(48.75 / 4));
}

TEST_F(ClassCouncilMinutesTest, TermAndAnnualMinutesReadTheirMarks)
{
    AddClass(QStringLiteral("PV2"));
    AddSubject("PV2", "MATH", 4);
    AddStudent("T1", "ALPHA", "PV2");
    AddStudent("T2", "BRAVO", "PV2");
    AddStudent("T3", "CHARLIE", "PV2");
    // Six sequences; term 2 is sequences 3 and 4.
    const double notes[3][6] = {{10, 12, 14, 16, 8, 9}, {6, 8, 9, 11, 12, 13}, {15, 15, -1, 17, 10, 10}};
    const char* mats[] = {"T1", "T2", "T3"};
    for (int e = 0; e < 3; ++e)
        for (int s = 0; s < 6; ++s) SeqMark(QLatin1String(mats[e]), "MATH", QString::number(s + 1), notes[e][s], notes[e][s] < 0);
    const double terme[3] = {15, 10, 17};  // mean of the marks of sequences 3 and 4 not dispensed
    for (int e = 0; e < 3; ++e)
        Exec(QStringLiteral("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('%1', '2', %2, '1')").arg(QLatin1String(mats[e])).arg(terme[e]));
    Imprimer(1, QStringLiteral("PV2"), 1);
    ASSERT_EQ(Previews, 1);
    EXPECT_EQ(Text("TitreQRLabel"), QStringLiteral("Procès verbal Trimestriel N° 2, classe de Classe PV2"));
    EXPECT_EQ(Texts("QRLabelNote1"), (QStringList{F2(15), F2(10), F2(17)}));
    EXPECT_EQ(Text("AvgNoteQRLabel1"), F2(14));
    EXPECT_EQ(Text("ETNoteQRLabel1"), F2(Deviation({15, 10, 17}, 14)));
    EXPECT_EQ(Text("MinNoteQRLabel1"), F2(10));

    // The year: annual marks are the means of the six sequences; BRAVO has no annual average
    // (stored -1, unranked) and is judged on that, not on 0, so his row number stays white.
    const double annuel[3] = {69.0 / 6, 59.0 / 6, 67.0 / 5};
    AddStudent("T4", "DELTA", "PV2");
    Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES('T1', 11.5, '1'), ('T2', -1, '0'), ('T3', 13.4, '1'), ('T4', 5, '1')");
    Exec("UPDATE niveau SET moyenne_min = 8 WHERE code = 'N1'");
    {
        // With this level an average of 0 would exclude him.
        bool exclusion = false;
        QString motif, decision;
        CalculDecisionEleve(QStringLiteral("PV2"), QStringLiteral("FR"), QStringLiteral("T2"), QStringLiteral("###"), 0, exclusion, motif, decision);
        ASSERT_TRUE(exclusion) << decision.toStdString();
    }
    Pages = {};
    Imprimer(2, QStringLiteral("PV2"), 0);
    ASSERT_EQ(Previews, 2);
    EXPECT_EQ(Text("TitreQRLabel"), QStringLiteral("Procès verbal Annuel, classe de Classe PV2"));
    EXPECT_EQ(Texts("QRLabelNote1"), (QStringList{F2(annuel[0]), F2(annuel[1]), F2(annuel[2]), QString()}));
    EXPECT_EQ(Texts("RangQRLabel"), (QStringList{"2", "NC", "1", "3"}));
    QVector<QColor> fonds;
    for (const TQRPageItem* it : Pages.Pages[0].FindAll(QStringLiteral("QRSysData1"))) fonds << it->Background;
    ASSERT_EQ(fonds.size(), 4);
    EXPECT_EQ(fonds[0], QColor(Qt::white));
    EXPECT_EQ(fonds[1], QColor(Qt::white));
    // DELTA's 5 is under the level's minimum: his decision excludes him.
    EXPECT_EQ(fonds[3], QColor(128, 128, 128));
}

TEST_F(ClassCouncilMinutesTest, PagesFollowThePagePlan)
{
    AddClass(QStringLiteral("PG"));
    AddSubject("PG", "MATH", 1);
    // 70 students: rows 1-31, 32-62, 63-70 with the summary; 74: 31 and 43 rows; 20: 19 and 1.
    const struct {
        int eleves;
        QVector<int> pages;
    } cas[] = {{70, {31, 31, 8}}, {74, {31, 43}}, {20, {19, 1}}, {19, {19}}};
    int fait = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.eleves);
        Exec("DELETE FROM moyenne_seq");
        for (int i = fait; i < c.eleves; ++i) AddStudent(QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("NOM%1").arg(i, 3, 10, QLatin1Char('0')), "PG");
        fait = std::max(fait, c.eleves);
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) SELECT mat, '1', 10, '1' FROM eleve WHERE idclasse = 'PG' ORDER BY mat LIMIT %1").arg(c.eleves));
        const int avant = Previews;
        Pages = {};
        Imprimer(0, QStringLiteral("PG"), 0);
        ASSERT_EQ(Previews, avant + 1);
        QVector<int> lignes;
        for (int p = 0; p < Pages.PageCount(); ++p) {
            const int n = int(Pages.Pages[p].FindAll(QStringLiteral("MatriculeQRLabel")).size());
            if (n > 0) lignes << n;
        }
        EXPECT_EQ(lignes, c.pages);
        // The summary prints on the last page.
        EXPECT_TRUE(Pages.Pages.last().Find(QStringLiteral("TauxQRLabel")) != nullptr);
    }
}

TEST_F(ClassCouncilMinutesTest, MoreThanTwentySubjectsAreNamedBeforePrinting)
{
    AddClass(QStringLiteral("BIG"));
    for (int i = 1; i <= 22; ++i) AddSubject("BIG", QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    AddStudent("B1", "ALPHA", "BIG");
    SeqAverage("B1", "1", 12);
    SeqMark("B1", "M21", "1", 14);
    Imprimer(0, QStringLiteral("BIG"), 0);
    ASSERT_EQ(Previews, 1);
    const QStringList t = DialogTest::Texts();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains(QStringLiteral("M21, M22"))) << t[0].toStdString();
    EXPECT_EQ(Text("QRLabelMatiere20"), QStringLiteral("M20"));
    // Twenty columns: the average column starts at 1050 and the page is 1368 pixels wide.
    EXPECT_NEAR(Pages.Pages[0].Find(QStringLiteral("EMoyenneQRLabel"))->Rect.left() - Pages.Pages[0].Find(QStringLiteral("QRLabelMatiere1"))->Rect.left(),
                PxToMm(1050 - 270), 1e-6);
    EXPECT_NEAR(Pages.PaperSize.width(), PxToMm(1368), 0.5);
    EXPECT_EQ(TextesIlliblesOuBarres(Pages.Pages[0]), QStringList());
}

// "Enregistrer en PDF" of the preview says what the file holds (which minutes, which class, how
// many students), how many pages, its name and its folder; a cancelled or failed save says no such thing.
TEST_F(ClassCouncilMinutesTest, SavingTheMinutesAsPdfSaysWhatTheFileHoldsAndWhereItIs)
{
    SeedPV1();
    int pages = 0;
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        auto* bouton = d->findChild<QAbstractButton*>(QStringLiteral("ButtonSavePdf"));
        EXPECT_NE(bouton, nullptr);
        if (!bouton) return int(mrCancel);
        for (int i = 0; i < 3; ++i) bouton->click();  // saved, cancelled, failed
        pages = static_cast<TQRPreview*>(d)->Pages().PageCount();
        return int(mrOk);
    });
    DialogTest::OnForm(QStringLiteral("TFormImprimePV"), [](QDialog* d) {
        auto* f = static_cast<TFormImprimePV*>(d);
        f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QStringLiteral("PV1")));
        f->CheckBoxEleveEnRegle->setChecked(true);
        f->BitBtn1Click();
        return int(mrCancel);
    });
    DialogTest::AnswerPath(Dir.filePath(QStringLiteral("pv-sequence-1")));
    DialogTest::AnswerPath(QString());
    DialogTest::AnswerPath(Dir.filePath(QStringLiteral("absent/pv.pdf")));
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("EtaEtImpressionPVTrimestrielMenuItem"), TMenuContext{}));
    ASSERT_GT(pages, 0);
    ASSERT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("pv-sequence-1.pdf"))));
    const QStringList textes = DialogTest::Texts();
    ASSERT_EQ(textes.size(), 2) << textes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textes[0], QStringLiteral("Procès-verbal séquentiel n° 1 de la classe Classe PV1 (PV1) : 5 élève(s) en règle.\r\n"
                                        "%1 page(s) enregistrée(s) dans le fichier « pv-sequence-1.pdf » du dossier « %2 ».")
                             .arg(pages)
                             .arg(QDir::toNativeSeparators(QDir(Dir.path()).absolutePath())));
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtInformation);
    // The failed save: its error only.
    EXPECT_TRUE(textes[1].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"))) << textes[1].toStdString();
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtError);
}

TEST_F(ClassCouncilMinutesTest, RefusalsStopBeforeAnyPrint)
{
    AddClass(QStringLiteral("VIDE"));
    Imprimer(0, QStringLiteral("VIDE"), 0);
    EXPECT_EQ(Previews, 0);
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Aucune matière n'est enseignée dans cette classe.")});
}

TEST_F(ClassCouncilMinutesTest, CaptionsInTheSchoolLanguageAppreciationsInTheClassLanguage)
{
    AddClass(QStringLiteral("PVE"), QStringLiteral("EN"));
    AddSubject("PVE", "MATH", 1);
    AddStudent("E1", "ALPHA", "PVE");
    AddStudent("E2", "BRAVO", "PVE");
    SeqAverage("E1", "1", 14.5);
    SeqAverage("E2", "1", 9);
    Exec("DELETE FROM appreciations");
    Exec("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) VALUES('VG', 'Very good', (SELECT id FROM langue WHERE code = 'EN'), 14, 16, '0')");
    Imprimer(0, QStringLiteral("PVE"), 0);
    ASSERT_EQ(Previews, 1);
    EXPECT_TRUE(Text("TauxQRLabel").startsWith(QStringLiteral("Taux R. "))) << Text("TauxQRLabel").toStdString();
    EXPECT_TRUE(Text("TitreQRLabel").startsWith(QStringLiteral("Procès verbal")));
    const QStringList apr = Texts("ApreciationQRLabel");
    ASSERT_EQ(apr.size(), 2);
    // The band's code: its label "Very good" does not hold in the cell (the fixed code of 14.5 is "G").
    EXPECT_EQ(apr[0], QStringLiteral("VG"));
    EXPECT_EQ(apr[1], GetCodeAppreciation(QStringLiteral("EN"), 9));
    EXPECT_NE(apr[1], GetCodeAppreciation(QStringLiteral("FR"), 9));

    // A school whose default language is English gets English captions.
    Exec("UPDATE parametres SET valeur_text = 'EN' WHERE nom = 'TALVEN_SCHOOL_DEFAULT_LANGUAGE'");
    Imprimer(0, QStringLiteral("PVE"), 0);
    ASSERT_EQ(Previews, 2);
    EXPECT_TRUE(Text("TitreQRLabel").startsWith(QStringLiteral("Sequential report"))) << Text("TitreQRLabel").toStdString();
    EXPECT_TRUE(Text("ProfPrincipalQRLabel").startsWith(QStringLiteral("Head Teacher: ")));
}

// A word wider than its column at the row's size is printed smaller, never under the readable
// size: an appreciation that does not hold in its 30-pixel cell at that size ("Insuffisant",
// "Below average") prints its band's code, a long matricule or subject code widens its column. Its
// row keeps the height of the others; every text stays between the lines of its cell, the
// headings after the subjects too (the subject row's cells of the columns without a subject used to
// cross them).
TEST_F(ClassCouncilMinutesTest, AWordWiderThanItsCellIsPrintedSmallerOrInItsShortForm)
{
    const struct {
        const char *langue, *mat;
        double moyenne;
        const char *appreciation, *imprime;
    } cas[] = {
        {"FR", "24LYC0000000001", 8.5, "Insuffisant", "Ins"}, {"FR", "R2", 9.5, "Médiocre", "Me"},
        {"FR", "R3", 18.5, "Excellent", "Ex"},              {"FR", "R4", 12.5, "Assez bien", "AB"},
        {"FR", "R5", 7.5, "Faible", "Faible"},               {"FR", "R6", 15, "Bien", "Bien"},
        {"EN", "R7", 9, "Below average", "BA"},              {"EN", "R8", 14.5, "Good", "Good"},
    };
    for (const char* langue : {"FR", "EN"}) {
        AddClass(QStringLiteral("AP%1").arg(QLatin1String(langue)), QLatin1String(langue));
        AddSubject(QStringLiteral("AP%1").arg(QLatin1String(langue)), "MATHEMATIQUES", 2);
    }
    for (const auto& c : cas) {
        const QString classe = QStringLiteral("AP%1").arg(QLatin1String(c.langue));
        AddStudent(QLatin1String(c.mat), QStringLiteral("NOM%1").arg(QLatin1String(c.mat)), classe);
        SeqMark(QLatin1String(c.mat), "MATHEMATIQUES", "1", c.moyenne);
        SeqAverage(QLatin1String(c.mat), "1", c.moyenne);
    }
    const double hauteurLigne = PxToMm(16);
    for (const char* langue : {"FR", "EN"}) {
        SCOPED_TRACE(langue);
        Pages = {};
        Imprimer(0, QStringLiteral("AP%1").arg(QLatin1String(langue)), 0);
        ASSERT_EQ(Pages.PageCount(), 1);
        const TQRPreparedPage& page = Pages.Pages[0];
        EXPECT_EQ(TextesIlliblesOuBarres(page), QStringList());
        const QVector<const TQRPageItem*> appreciations = page.FindAll(QStringLiteral("ApreciationQRLabel"));
        const QVector<const TQRPageItem*> moyennes = page.FindAll(QStringLiteral("MoyenneQRLabel"));
        ASSERT_EQ(appreciations.size(), moyennes.size());
        int vus = 0;
        for (const auto& c : cas) {
            if (qstrcmp(c.langue, langue) != 0) continue;
            SCOPED_TRACE(c.appreciation);
            const TQRPageItem* item = appreciations.value(vus);
            const TQRPageItem* moyenne = moyennes.value(vus);
            ++vus;
            ASSERT_TRUE(item && moyenne);
            EXPECT_EQ(item->Text, QString::fromUtf8(c.imprime));
            // The label whole when it holds at the readable size, its code when it does not.
            TQRFont plusPetite = item->Font;
            plusPetite.Size = QRMinReadableSize;
            const bool tient = QRMeasureText(plusPetite, QString::fromUtf8(c.appreciation), 0, false).width() <= item->Rect.width();
            EXPECT_EQ(tient, qstrcmp(c.appreciation, c.imprime) == 0);
            // The cell keeps the row's height and the row's line.
            EXPECT_NEAR(item->Rect.height(), hauteurLigne, 1e-6);
            EXPECT_NEAR(item->Rect.top(), moyenne->Rect.top(), 1e-6);
        }
        EXPECT_EQ(vus, appreciations.size());
        // The subject's code in its heading, the long matricule in its cell: whole, their columns
        // widened.
        QVector<const TQRPageItem*> mots{page.Find(QStringLiteral("QRLabelMatiere1"))};
        for (const TQRPageItem* m : page.FindAll(QStringLiteral("MatriculeQRLabel")))
            if (m->Text.size() > 10) mots << m;
        ASSERT_EQ(mots.size(), qstrcmp(langue, "FR") == 0 ? 2 : 1);
        ASSERT_TRUE(mots[0]);
        EXPECT_EQ(mots[0]->Text, QStringLiteral("MATHEMATIQUES"));
        EXPECT_GT(mots[0]->Rect.width(), PxToMm(39));
        if (mots.size() > 1) {
            EXPECT_EQ(mots[1]->Text, QStringLiteral("24LYC0000000001"));
            EXPECT_GT(mots[1]->Rect.width(), PxToMm(44));
        }
        // The rows follow one another at the same pitch.
        for (int i = 1; i < moyennes.size(); ++i)
            EXPECT_NEAR(moyennes[i]->Rect.top() - moyennes[i - 1]->Rect.top(), hauteurLigne, 1e-6);
        // The PDF prints each appreciation, the code and the matricule whole inside their cells,
        // and the headings after the subjects.
        const auto pdf = MotsPdf(Dir.filePath(QStringLiteral("pv.pdf")));
        ASSERT_FALSE(pdf.isEmpty());
        QVector<const TQRPageItem*> entetes;
        for (const char* e : {"EMoyenneQRLabel", "ERangQRLabel", "EApreciationQRLabel", "EBlameQRLabel", "EAgeQRLabel"})
            entetes << page.Find(QLatin1String(e));
        for (const TQRPageItem* i : appreciations + mots + entetes) {
            ASSERT_TRUE(i);
            EXPECT_EQ(MotsHorsDeLaBoite(*i, pdf[0]), QStringList()) << i->Text.toStdString();
        }
    }
}

// Ordered by average, two averages closer than 1e-9 are equal: they share their rank and their
// students follow by name, in both directions; averages that print alike but differ more keep
// their order.
TEST_F(ClassCouncilMinutesTest, TiedAveragesFollowByNameInBothOrders)
{
    AddClass(QStringLiteral("EXA"));
    AddSubject("EXA", "MATH", 1);
    const struct {
        const char *mat, *nom;
        double moyenne;
        bool classe;
    } eleves[] = {
        {"A1", "ATEBA", 12.0225, true},           {"Z1", "ZOA", 12.022499999999997, true},  // equal, 12.02
        {"B1", "BIYA", 14.022499999999997, true}, {"Y1", "YEBGA", 14.0225, true},           // equal, 14.02
        {"C1", "COLLINS", 12.004, true},          {"X1", "XENA", 12.001, true},             // both 12.00, not equal
        {"N1", "NANA", -1, false},
    };
    for (const auto& e : eleves) {
        AddStudent(QLatin1String(e.mat), QLatin1String(e.nom), QStringLiteral("EXA"));
        // Every digit of the average, as a computation leaves it.
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '1', %2, '%3')")
                 .arg(QLatin1String(e.mat), QString::number(e.moyenne, 'g', 17))
                 .arg(e.classe ? 1 : 0));
    }
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT moyenne) FROM moyenne_seq WHERE eleve IN ('A1', 'Z1', 'B1', 'Y1')")).toInt(), 4);
    const struct {
        int tri;
        QStringList noms, moyennes, rangs;
    } cas[] = {
        {1,
         {"BIYA P", "YEBGA P", "ATEBA P", "ZOA P", "COLLINS P", "XENA P", "NANA P"},
         {F2(14.02), F2(14.02), F2(12.02), F2(12.02), F2(12), F2(12), "NC"},
         {"1ex", "1ex", "3ex", "3ex", "5", "6", "NC"}},
        {2,
         {"NANA P", "XENA P", "COLLINS P", "ATEBA P", "ZOA P", "BIYA P", "YEBGA P"},
         {"NC", F2(12), F2(12), F2(12.02), F2(12.02), F2(14.02), F2(14.02)},
         {"NC", "6", "5", "3ex", "3ex", "1ex", "1ex"}},
        {0,
         {"ATEBA P", "BIYA P", "COLLINS P", "NANA P", "XENA P", "YEBGA P", "ZOA P"},
         {F2(12.02), F2(14.02), F2(12), "NC", F2(12), F2(14.02), F2(12.02)},
         {"3ex", "1ex", "5", "NC", "6", "1ex", "3ex"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tri);
        Pages = {};
        Imprimer(0, QStringLiteral("EXA"), 0, false, c.tri);
        EXPECT_EQ(Texts("NomQRLabel"), c.noms);
        EXPECT_EQ(Texts("MoyenneQRLabel"), c.moyennes);
        EXPECT_EQ(Texts("RangQRLabel"), c.rangs);
    }
}
