// The nominal lists of exam candidates: the candidates read, the line limit per page and the
// signature lines, the summary's figures and its blocks left out, the BEPC layout, and the two
// print dialogs (page model and PDF text).

#include "DonneesExamens.h"
#include "ExamsFixture.h"
#include "ReportPreview.h"
#include "UnitClasseSerie.h"
#include "UnitImprimeBordereauExamen.h"
#include "UnitImprimeBordereauExamenBEPC.h"
#include "UnitParamImprimeCandidatExamen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QButtonGroup>
#include <QSpinBox>
#include <QTest>

namespace {
// Expected summary figures, tallied while the test data is created, so the report is compared with
// counts taken independently of its own code. An F suffix marks the girls among a count; boys are
// obtained by subtraction.
struct Figures {
    int filles = 0, garcons = 0, aptes = 0, aptesF = 0, inaptes = 0, inaptesF = 0;
    // Number of candidates per test code, for the first and second test. QMap's operator[] creates
    // an absent code at 0, so the ++ in SetUp needs no earlier insertion.
    QMap<QString, int> ef1, ef2;
};
} // namespace

// Fixture for the lists and their dialogs. SetUp stores the candidates and tallies them in F; Fill
// loads a report directly, while Preview goes through a dialog and returns the text of the PDF.
class CandidateListsTest : public ExamsTest {
protected:
    // 45 candidates of the BAC, series A4, in class TA: odd numbers girls; EPS by thirds "A",
    // "", "I"; the first test D, M, E, none in turn; the second P, T, S, I, none. Beside them an
    // excluded candidate and one who owes fees.
    void SetUp() override
    {
        ExamsTest::SetUp();
        const QStringList eps{QStringLiteral("A"), QString(), QStringLiteral("I")};
        const QStringList ef1{QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("E"), QString()};
        const QStringList ef2{QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I"), QString()};
        for (int i = 1; i <= 45; ++i) {
            // Numbers are padded to two digits (C01 to C45), so sorting them as text gives the
            // same order as sorting them as numbers.
            const QString mat = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            const bool fille = i % 2 == 1;
            AddStudent({mat, QStringLiteral("TA"), QStringLiteral("CANDIDAT%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Prenom"),
                        fille ? QStringLiteral("F") : QStringLiteral("M")});
            // The cycles of 3, 4 and 5 share no factor, so no combination of codes repeats within
            // 45 candidates. The cycle of 4 keeps step with the odd/even sexes: "D" and "E" fall
            // on girls only, "M" on boys only.
            const QString e = eps[(i - 1) % 3], t1 = ef1[(i - 1) % 4], t2 = ef2[(i - 1) % 5];
            AddCandidacy(mat, 2, 2, e, t1, t2);
            (fille ? F.filles : F.garcons)++;
            // The comma operator keeps both updates under the one if. Adding the bool adds 1 for a
            // girl and 0 for a boy.
            if (e == QLatin1String("A")) F.aptes++, F.aptesF += fille;
            if (e == QLatin1String("I")) F.inaptes++, F.inaptesF += fille;
            F.ef1[t1]++;
            F.ef2[t2]++;
        }
        // Apart from the exclusion, X1 resembles a candidate whose fees are settled, so he tests
        // the exclusion alone. R1 below tests the fees alone.
        AddStudent({QStringLiteral("X1"), QStringLiteral("TA"), QStringLiteral("EXCLU"), QStringLiteral("Paul"), QStringLiteral("M"),
                    QStringLiteral("1"), QStringLiteral("1")});
        AddCandidacy(QStringLiteral("X1"), 2, 2);
        AddStudent({QStringLiteral("R1"), QStringLiteral("TA"), QStringLiteral("RETARD"), QStringLiteral("Luc"), QStringLiteral("M"),
                    QStringLiteral("0")});
        AddCandidacy(QStringLiteral("R1"), 2, 2);
        // The headers take the school's name and codes from this row; the expected texts such as
        // "CODE S/CENTRE : C45" depend on it.
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr, code_etablissement, code_centre, region, departement) "
                            "VALUES ('Lycée de Nkol', 'E123', 'C45', 'Centre', 'Mfoundi')"));
    }
    // Loads a report without its dialog: reads the candidates of one exam and series, then fills
    // the header. With enRegle false, candidates who owe fees are read too. Only the numbers 1 and
    // 2 are told apart here: 1 gives "BEPC" or "ALL", any other value "BAC" or "A4".
    void Fill(TBordereauCandidats& b, bool enRegle = true, int examen = 2, int serie = 2)
    {
        const TCExamen e(examen, examen == 1 ? QStringLiteral("BEPC") : QStringLiteral("BAC"));
        const TCSerie s(serie, serie == 1 ? QStringLiteral("ALL") : QStringLiteral("A4"));
        // release() gives up the unique ownership, so the report's list holds plain pointers and
        // nothing in this function deletes the candidates.
        for (auto& c : LireCandidatsExamen(e, s, enRegle, false)) b.ListeCandidat << c.release();
        b.PrintHeader(&e, &s);
    }
    // Counts candidate lines page by page through the name label, which prints once per candidate;
    // header and summary lines do not enter the count.
    static QList<int> LinesPerPage(const TQRPageModel& m)
    {
        QList<int> out;
        for (const TQRPreparedPage& p : m.Pages) out << int(p.FindAll(QStringLiteral("QRLabelNom")).size());
        return out;
    }
    // Reads a label on the last page, where the summary prints. An absent label gives "<absent>",
    // so a failed comparison tells it apart from a label printed with empty text.
    static QString Text(const TQRPageModel& m, const QString& name)
    {
        const TQRPageItem* item = m.Pages.last().Find(name);
        return item ? item->Text : QStringLiteral("<absent>");
    }
    // Runs a dialog's print action and returns the text of the PDF saved from its preview, or an
    // empty string if no preview opened or no report was made. The report pointer is taken by
    // reference because the action itself sets it; a copy would still hold the value from before
    // the print.
    QString Preview(TBordereauCandidats*& bordereau, const std::function<void()>& imprimer, const QString& nom)
    {
        const QString path = Dir.filePath(nom);
        bool vu = false;
        // The handler has to be in place before the print starts, since it runs while the preview
        // is open. The PDF is saved there, as long as the preview exists.
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
            vu = true;
            static_cast<TQRPreview*>(d)->SaveAsPdf(path);
            return int(mrOk);
        });
        imprimer();
        return vu && bordereau ? PdfText(path) : QString();
    }
    Figures F;
};

TEST_F(CandidateListsTest, WithALimitOfTwentyFortyFiveCandidatesFillPagesOfTwentyTwentyAndFive)
{
    TFormImprimeBordereauExamen b;
    Fill(b);
    ASSERT_EQ(b.ListeCandidat.size(), 45);  // neither the excluded candidate nor the one who owes fees
    b.Limite_Number_Line_Per_Page = true;
    b.NB_LIGNE_PAR_PAGE = 20;
    for (int run = 0; run < 2; ++run) {  // a print from the preview runs the report again
        const TQRPageModel m = b.QuickRep1->Prepare();
        // The extra parentheses are needed: without them the macro would split its arguments at
        // the commas inside the braces. The second run must give the same pages, so no row count
        // may carry over from the first.
        EXPECT_EQ(LinesPerPage(m), (QList<int>{20, 20, 5}));
        // The signature lines on the first page only.
        for (int p = 0; p < m.PageCount(); ++p) {
            EXPECT_EQ(m.Pages[p].Find(QStringLiteral("QRLabelSignatureEtablissement")) != nullptr, p == 0) << p;
            EXPECT_EQ(m.Pages[p].Find(QStringLiteral("QRLabelSignatureCentre")) != nullptr, p == 0) << p;
            EXPECT_EQ(m.Pages[p].Find(QStringLiteral("QRLabelPage"))->Text, QStringLiteral("Page : %1/............").arg(p + 1));
        }
        // Row numbers continue across pages: the fifth line of page 3 is number 45, not 5.
        EXPECT_EQ(m.Pages[2].FindAll(QStringLiteral("QRSysDataNumero")).last()->Text, QStringLiteral("45"));
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelTotal")), QStringLiteral("Nombre de candidat(s) : 45"));
        // Of the numbers 1 to 45, 23 are odd and 22 even: 23 girls and 22 boys.
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelTotalFilleGarcon")),
                  QStringLiteral("Soit %1 Fille(s) et %2 Garçon(s)").arg(F.filles).arg(F.garcons));
        // "A" falls on candidates 1, 4, 7, ... 43: 15 in all, of whom 8 have odd numbers, leaving
        // 7 boys.
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelTotalApte")),
                  QStringLiteral("%1 Candidat(s) Apte(s), %2 Fille(s) et %3 Garçon(s)").arg(F.aptes).arg(F.aptesF).arg(F.aptes - F.aptesF));
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelTotalInapte")),
                  QStringLiteral("%1 Candidat(s) Inapte(s), %2 Fille(s) et %3 Garçon(s)")
                      .arg(F.inaptes)
                      .arg(F.inaptesF)
                      .arg(F.inaptes - F.inaptesF));
        EXPECT_EQ(F.aptes + F.inaptes, 30);  // the empty EPS codes count neither way
        // "I" is both an EPS code and a code of the second test. The two are counted apart: 15
        // unfit candidates, but 9 for QRLabelNbInformatique.
        const struct {
            const char* label;
            int total;
        } tests[] = {{"QRLabelNbDessin", F.ef1["D"]},   {"QRLabelNbMusique", F.ef1["M"]},    {"QRLabelNbESF", F.ef1["E"]},
                     {"QRLabelNbChimie", F.ef2["P"]},   {"QRLabelNbPhysique", F.ef2["T"]},   {"QRLabelNbSVT", F.ef2["S"]},
                     {"QRLabelNbInformatique", F.ef2["I"]}};
        for (const auto& t : tests) {
            const QString cell = Text(m, QLatin1String(t.label));
            // The " (" after the number stops a total from matching the start of a longer one, as
            // 1 would match "11".
            EXPECT_TRUE(cell.startsWith(QStringLiteral("%1 (").arg(t.total))) << t.label << " " << cell.toStdString();
        }
        // Drawing: candidates 1, 5, 9, ... 45: twelve, of odd numbers only.
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbDessin")), QStringLiteral("12 (12F et 0M)"));
    }

    // Without the limit the signature lines print on every page.
    b.Limite_Number_Line_Per_Page = false;
    const TQRPageModel m = b.QuickRep1->Prepare();
    // Without the limit the page count depends on the room available, so only a minimum is
    // checked. A second page is needed for the signature check below to prove anything.
    EXPECT_GE(m.PageCount(), 2);
    int lignes = 0;
    for (const TQRPreparedPage& p : m.Pages) {
        lignes += int(p.FindAll(QStringLiteral("QRLabelNom")).size());
        EXPECT_NE(p.Find(QStringLiteral("QRLabelSignatureEtablissement")), nullptr);
    }
    // Every candidate still prints once: none is lost or repeated at a page break.
    EXPECT_EQ(lignes, 45);
}

TEST_F(CandidateListsTest, UntickedBlocksLeaveOnlyTheCandidateLines)
{
    TFormImprimeBordereauExamen b;
    Fill(b, false);
    EXPECT_EQ(b.ListeCandidat.size(), 46);  // the candidate who owes fees too; never the excluded one
    b.Afficher_Effectif_Total = b.Afficher_Stat_EPS = b.Afficher_Stat_EF = false;
    const TQRPageModel m = b.QuickRep1->Prepare();
    // Collects the names of summary labels that still show something, so one failure lists them
    // all. A label that is absent and one printed empty both count as left out.
    QStringList restes;
    for (const QString& n : {QStringLiteral("QRLabelTotal"), QStringLiteral("QRLabelTotalFilleGarcon"), QStringLiteral("QRLabelTotalApte"),
                             QStringLiteral("QRLabelTotalInapte")})
        if (const TQRPageItem* item = m.Pages.last().Find(n); item && !item->Text.isEmpty()) restes << n;
    // Checked first because an empty list would let the loop below pass without examining a label.
    ASSERT_EQ(b.LabelsStatEF.size(), 15);
    for (const TQRLabel* l : b.LabelsStatEF) {
        const TQRPageItem* item = m.Pages.last().Find(l->objectName());
        // A cell without text can still draw its border, so the frame must be gone too.
        if (item && (!item->Text.isEmpty() || item->Frame.Any())) restes << l->objectName();
    }
    EXPECT_TRUE(restes.isEmpty()) << restes.join(' ').toStdString();
    int lignes = 0;
    for (const TQRPreparedPage& p : m.Pages) lignes += int(p.FindAll(QStringLiteral("QRLabelNom")).size());
    EXPECT_EQ(lignes, 46);
}

TEST_F(CandidateListsTest, TheBepcLayoutCountsOnlyItsOwnCodes)
{
    AddStudent({QStringLiteral("B1"), QStringLiteral("3A"), QStringLiteral("ABENA"), QStringLiteral("Marie"), QStringLiteral("F")});
    AddStudent({QStringLiteral("B2"), QStringLiteral("3A"), QStringLiteral("BELLO"), QStringLiteral("Paul"), QStringLiteral("M")});
    AddStudent({QStringLiteral("B3"), QStringLiteral("3B"), QStringLiteral("CHOUPO"), QStringLiteral("Eric"), QStringLiteral("X")});
    AddCandidacy(QStringLiteral("B1"), 1, 1, QStringLiteral("A"), QStringLiteral("DES"));
    AddCandidacy(QStringLiteral("B2"), 1, 1, QStringLiteral("I"), QStringLiteral("MUS"));
    AddCandidacy(QStringLiteral("B3"), 1, 1, QString(), QStringLiteral("D"));  // a code of the other exams

    TFormImprimeBordereauExamenBEPC bepc;
    // The 45 candidates from SetUp sit exam 2, so only B1, B2 and B3 are read.
    Fill(bepc, true, 1, 1);
    const TQRPageModel m = bepc.QuickRep1->Prepare();
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTotal")), QStringLiteral("Nombre de candidat(s) : 3"));
    // B3's sex is neither: he is counted in the total only.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTotalFilleGarcon")), QStringLiteral("Soit 1 Fille(s) et 1 Garçon(s)"));
    // B1's "DES" is the one code counted; had B3's "D" been accepted, the total would be 2.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbDessin")), QStringLiteral("1 (1F et 0M)"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbMusique")), QStringLiteral("1 (0F et 1M)"));
    // The session is the second year of the school year, as the "2019/2020" case at the end shows.
    const QString session = QString::number(FirstYear + 1);
    EXPECT_EQ(m.Pages[0].Find(QStringLiteral("QRLabelSession"))->Text, QStringLiteral("SESSION : ") + session);
    EXPECT_EQ(m.Pages[0].Find(QStringLiteral("QRLabelSessionPiedDePage"))->Text, QStringLiteral("Session ") + session);
    EXPECT_EQ(m.Pages[0].Find(QStringLiteral("QRLabelCentre"))->Text, QStringLiteral("CODE S/CENTRE : C45"));
    EXPECT_EQ(m.Pages[0].Find(QStringLiteral("QRLabeleTABLISSEMENT"))->Text, QStringLiteral("CODE ETAB./SCHOOL CODE : E123"));
    EXPECT_EQ(bepc.LabelsStatEF.size(), 5);

    // The general layout over BEPC candidates counts none of their tests.
    TFormImprimeBordereauExamen general;
    Fill(general, true, 1, 1);
    const TQRPageModel g = general.QuickRep1->Prepare();
    // The total can exceed girls plus boys: B3 adds 1 to it but, with sex "X", to neither part.
    EXPECT_EQ(Text(g, QStringLiteral("QRLabelNbDessin")), QStringLiteral("1 (0F et 0M)"));  // B3's "D" only
    EXPECT_EQ(Text(g, QStringLiteral("QRLabelNbMusique")), QStringLiteral("0 (0F et 0M)"));

    EXPECT_EQ(AnneeSession(QStringLiteral("2019/2020")), QStringLiteral("2020"));
}

TEST_F(CandidateListsTest, AllCandidatesDialogChecksThenPrintsTheGeneralList)
{
    ASSERT_TRUE(MenuRegistry::IsRegistered(QStringLiteral("EtatImpressionImprimerTouslescandidatsExamen")));
    TClasseSerie f;
    ASSERT_TRUE(f.Preparer());
    EXPECT_TRUE(f.CheckBoxAppercu->isChecked());
    EXPECT_FALSE(f.JvValidateEditNbLigneParPage->isEnabled());
    // The BEPC has no candidate yet.
    EXPECT_EQ(Shown([&] { f.Button1Click(); }),
              QStringList{"Aucun élève candidat à cet examen.\r\nBV saisir les fiches si cela n'a pas encore été fait"});
    f.ComboBoxExamen->setCurrentIndex(f.ComboBoxExamen->findText(QStringLiteral("BAC")));
    EXPECT_EQ(f.ComboBoxSerie->currentText(), QStringLiteral("A4"));
    f.CheckBoxNBPligneParPage->setChecked(true);
    EXPECT_TRUE(f.JvValidateEditNbLigneParPage->isEnabled());
    // 0 lines typed: refused by the print, the field showing again the 20 it held.
    f.JvValidateEditNbLigneParPage->selectAll();
    // The field held 20 and its text is selected, so the typed 0 replaces it instead of being
    // added to it.
    QTest::keyClicks(f.JvValidateEditNbLigneParPage, QStringLiteral("0"));
    EXPECT_EQ(f.JvValidateEditNbLigneParPage->value(), 0);
    EXPECT_EQ(Shown([&] { f.Button1Click(); }), QStringList{"Le nombre de lignes par page est incorrect."});
    // The refusal comes before any report is created, so the pointer is still null.
    EXPECT_EQ(f.Bordereau, nullptr);
    EXPECT_EQ(f.JvValidateEditNbLigneParPage->value(), 20);

    f.JvValidateEditNbLigneParPage->setValue(20);
    const QString t = Preview(f.Bordereau, [&] { f.Button1Click(); }, QStringLiteral("tous.pdf"));
    ASSERT_FALSE(t.isEmpty());
    for (const QString& attendu :
         {QStringLiteral("BORDEREAU NOMINATIF DES CANDIDATS"), QStringLiteral("ETABLISSEMENT : Lycée de Nkol"),
          QStringLiteral("EXAMEN : BAC"), QStringLiteral("SERIE/SPECIALITE : A4"),
          QStringLiteral("SESSION : %1").arg(FirstYear + 1), QStringLiteral("CANDIDAT45 Prenom"),
          QStringLiteral("Nombre de candidat(s) : 45"), QStringLiteral("Page : 3/............")})
        EXPECT_TRUE(t.contains(attendu)) << attendu.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("EXCLU")));
    EXPECT_FALSE(t.contains(QStringLiteral("RETARD")));
    // The line limit is ticked, so the signature lines appear on the first of the three pages
    // only.
    EXPECT_EQ(t.count(QStringLiteral("Chef d'Etablissement")), 1);
    // Counts pages by form feeds, whether or not the last page ends with one: two feeds between
    // three pages give 2 + 1, and a closing feed gives 3 + 0.
    EXPECT_EQ(t.count(QStringLiteral("\f")) + (t.endsWith(QLatin1Char('\f')) ? 0 : 1), 3);
}

TEST_F(CandidateListsTest, TickedCandidatesPrintInTheChosenLayout)
{
    ASSERT_TRUE(MenuRegistry::IsRegistered(QStringLiteral("EtatImpressionImprimerCandidatSelectionneExamen")));
    TFormParamImprimeCandidatExamen f;
    ASSERT_TRUE(f.Preparer());
    EXPECT_EQ(f.CheckListBoxCandidatExamen->count(), 0);  // the BEPC has no candidate
    EXPECT_EQ(Shown([&] { f.BitBtnImprimerClick(); }), QStringList{"Aucun candidat sélectionné.\r\nBV Sélectionner les candidats"});

    f.ComboBoxExamen->setCurrentIndex(f.ComboBoxExamen->findText(QStringLiteral("BAC")));
    // Choosing the exam refills the list, which leaves out the excluded candidate and the one who
    // owes fees.
    ASSERT_EQ(f.CheckListBoxCandidatExamen->count(), 45);
    EXPECT_TRUE(f.CheckListBoxCandidatExamen->item(0)->text().startsWith(QStringLiteral("C01     - CANDIDAT01 Prenom")));
    f.CheckBoxElevesSelectionner->click();
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 45"));
    EXPECT_EQ(f.NBCandidatSelectionne(), 45);
    f.CheckListBoxCandidatExamen->item(0)->setCheckState(Qt::Unchecked);
    // One line unticked out of 45 puts the "all" box in its middle state, neither ticked nor
    // empty.
    EXPECT_EQ(f.CheckBoxElevesSelectionner->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 44"));

    // The BEPC layout over the 44 ticked candidates: their first test counts only as "DES"/"MUS".
    f.RadioGroupFormatItems->button(1)->setChecked(true);
    const QString t = Preview(f.Bordereau, [&] { f.BitBtnImprimerClick(); }, QStringLiteral("bepc.pdf"));
    ASSERT_FALSE(t.isEmpty());
    ASSERT_NE(dynamic_cast<TFormImprimeBordereauExamenBEPC*>(f.Bordereau), nullptr);
    EXPECT_EQ(f.Bordereau->ListeCandidat.size(), 44);
    EXPECT_FALSE(t.contains(QStringLiteral("CANDIDAT01 ")));
    EXPECT_TRUE(t.contains(QStringLiteral("Nombre de candidat(s) : 44")));
    EXPECT_TRUE(t.contains(QStringLiteral("CODE ETAB./SCHOOL CODE : E123")));
    EXPECT_TRUE(t.contains(QStringLiteral("0 (0F et 0M)")));

    // Unticking every line empties the selection.
    f.CheckBoxElevesSelectionner->setCheckState(Qt::Checked);
    // The box was partly ticked, and a click from that state would tick it. Setting it to Checked
    // first makes this click clear it, and every line with it.
    f.CheckBoxElevesSelectionner->click();
    EXPECT_EQ(f.NBCandidatSelectionne(), 0);
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 0"));
}
