/*
 * Builds the Golden term card in code and fills it while the report runs. The constructor lays out
 * the bands, takes the column positions from one table and attaches the handlers that the report
 * calls during a run. A run starts with RemettreAZero and, the first time, the arrangement of the
 * competences; the subject rows are then written and counted one by one, the group footers are
 * closed after their rows, and the summary and page footer complete the card. The flags cleared by
 * FormCreate keep the once-only steps from being repeated on a later run.
 */
#include "BulletinTrimestrielGolden.h"

#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UnitParametres.h"

namespace {
// Band heights in report pixels, converted by PxToMm when the band is added. The column titles
// start at 202 and are 26 high, so they end at 228, inside the 230 of the header. kDetail is also
// the height given to the row's cells, so band and cells change together.
constexpr double kEntete = 230, kDetail = 22, kGroupe = 15, kResume = 310, kPied = 15;
} // namespace

TFormBulletinTrimestrielGolden::TFormBulletinTrimestrielGolden(QObject* owner)
    : TFormBulletinGolden(owner, QStringLiteral("FormBulletinTrimestrielGolden"), 5)
{
    TQuickRep* rep = QuickRepGolden;
    rep->ReportTitle = QStringLiteral("Bulletin trimestriel");
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), PxToMm(kEntete));
    GoldenEntete(header, {QStringLiteral("QRLabel13"), QStringLiteral("QRLabel14"), QStringLiteral("QRLabel16")}, false);

    // A group ends when the value of groupe changes from one row to the next, so the rows must
    // come sorted by it; scattered rows of one group would print several footers.
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    DetailBand1 = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(kDetail));
    // Left edge and width are the last two numbers, in pixels. A column starts a pixel or more
    // before the previous one ends, so their frames meet: the marks of Seq1 run from 121 to 161
    // and Seq2 starts at 160. The cells below pick their column by index, so inserting an entry
    // shifts the cols[n] that follow.
    const QVector<TGoldenColonne> cols = {
        {"QRLabelMatieresTitle", QString::fromUtf8("Matières"), "QRShape11", "QRShape9", 4, 118},
        {"TitreNote1QRLabel", "Seq1", "QRShape47", "QRShape48", 121, 40},
        {"TitreNote2QRLabel", "Seq2", "QRShape42", "QRShape46", 160, 40},
        {"QRLabelMoyennesTitle", "Moy", "QRShape12", "QRShape2", 199, 40, true},
        {"QRLabelCoefficientTitle", "Cf", "QRShape13", "QRShape1", 238, 30},
        {"QRLabelTotalTitle", "Total", "QRShape14", "QRShape3", 267, 45},
        {"QRLabelRangMatiereTitle", "Rg", "QRShape15", "QRShape4", 311, 30},
        {"QRLabelMoyenneClasseMatiereTitle", "M.Cla", "QRShape16", "QRShape5", 340, 40, true},
        {"QRLabelMinTitle", "Min", "QRShape17", "QRShape6", 379, 40},
        {"QRLabelMaxTitle", "Max", "QRShape18", "QRShape7", 418, 40},
        {"QRLabelEnseignantTitle", "Enseignant", "QRShape10", "QRShape62", 457, 215},
        {"QRLabelAppreciationTitle", QString::fromUtf8("Appréciation"), "QRShape19", "QRShape8", 669, 85},
    };
    GoldenColonnes(header, 202, 26, DetailBand1, kDetail, cols);
    QRDBTextLibMatiere = GoldenChamp(DetailBand1, QStringLiteral("QRDBTextLibMatiere"), 8, 4, 112, 13, QStringLiteral("lib"), {8, true});
    NoteSequence1QRLabel = GoldenValeur(DetailBand1, QStringLiteral("NoteSequence1QRLabel"), cols[1], kDetail);
    NoteSequence2QRLabel = GoldenValeur(DetailBand1, QStringLiteral("NoteSequence2QRLabel"), cols[2], kDetail);
    NoteTrimQRLabel = GoldenValeur(DetailBand1, QStringLiteral("NoteTrimQRLabel"), cols[3], kDetail, {8, true, taCenter});
    // Coefficient, class average, lowest and highest marks are bound to dataset fields and need no
    // handler; the plain labels of the row are written in DetailBand1BeforePrint.
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextCoefficient"), cols[4], kDetail, QStringLiteral("coef"), {8, false, taCenter},
                      MasqueCoefficient());
    PointTrimQRLabel = GoldenValeur(DetailBand1, QStringLiteral("PointTrimQRLabel"), cols[5], kDetail);
    RangMatiereQRLabel = GoldenValeur(DetailBand1, QStringLiteral("RangMatiereQRLabel"), cols[6], kDetail);
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextMoyenneClasseMatiere"), cols[7], kDetail, QStringLiteral("moyclasse"),
                      {8, true, taCenter}, QStringLiteral("00.00"));
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextMinNote"), cols[8], kDetail, QStringLiteral("minNote"), {8, false, taCenter},
                      QStringLiteral("00.00"));
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextMaxNote"), cols[9], kDetail, QStringLiteral("maxNote"), {8, false, taCenter},
                      QStringLiteral("00.00"));
    // The teacher sits in the teacher column; with the competences shown it moves under the subject.
    // Left of the appreciation column's line (669).
    QRLabelEnseignant = GoldenTexte(DetailBand1, QStringLiteral("QRLabelEnseignant"), 466, 4, 201, 13, {7});
    // Shares the teacher's column with QRLabelEnseignant, which covers almost the same area;
    // DisposerCompetences settles the places of the two before the first row.
    QRLabelCompetences = GoldenTexte(DetailBand1, QStringLiteral("QRLabelCompetences"), 459, 2, 208, 20, {6.5});
    QRLabelCompetences->WordWrap = true;
    AppreciationMatiereQRLabel = GoldenValeur(DetailBand1, QStringLiteral("AppreciationMatiereQRLabel"), cols[11], kDetail, {7.5});
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    AppreciationMatiereQRLabel->TextMargin = 0.8;

    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), PxToMm(kGroupe));
    group->FooterBand = pied;
    QRLabelGroupSummary = GoldenTexte(pied, QStringLiteral("QRLabelGroupSummary"), 6, 1, 90, 13, {8, true});
    GoldenChamp(pied, QStringLiteral("QRDBTextGroupeMatiere"), 96, 1, 40, 13, QStringLiteral("groupe"), {8, true});
    // Group totals stand under their columns: the coefficient from 240 to 266 within Cf (238 to
    // 268), the points from 269 to 310 within Total (267 to 312). The average is right-aligned to
    // 754, the right edge of the appreciation column (669 + 85).
    CoefGroupQRLabel = GoldenTexte(pied, QStringLiteral("CoefGroupQRLabel"), 240, 1, 26, 13, {8, true, taCenter});
    PointsGroupQRLabel = GoldenTexte(pied, QStringLiteral("PointsGroupQRLabel"), 269, 1, 41, 13, {8, true, taCenter});
    MoyenneGroupQRLabel = GoldenTexte(pied, QStringLiteral("MoyenneGroupQRLabel"), 556, 1, 198, 13, {8, true, taRightJustify});

    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), PxToMm(kResume));
    GoldenResumeTrimestre(resume);

    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), PxToMm(kPied));
    GoldenTexte(footer, QStringLiteral("QRLabelCopyRight"), 0, 1, 400, 13, {7});
    QRLabelFooterNote = GoldenTexte(footer, QStringLiteral("QRLabelFooterNote"), 406, 1, 350, 13, {7, false, taRightJustify});

    // The handlers capture this, so the form must outlive any run of its report.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRepGoldenBeforePrint(); };
    DetailBand1->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    resume->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    footer->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
    FormCreate();
}

// Clearing both flags makes the next run arrange the competences and fill the summary again. The
// setting is read here, so a caller that wants another choice sets DisplayCompetencesOnReport
// after construction and before the first run.
void TFormBulletinTrimestrielGolden::FormCreate()
{
    ReportPrint = false;
    SummaryBandPrint = false;
    DisplayCompetencesOnReport = CompetencesSurBulletin();
}

void TFormBulletinTrimestrielGolden::QuickRepGoldenBeforePrint()
{
    RemettreAZero();
    // The arrangement works on the labels and on the twelve cell frames of the row, which keep
    // their new places between runs; the flag keeps it from being applied to an already arranged
    // row.
    if (!ReportPrint) {
        DisposerCompetences(DisplayCompetencesOnReport, DetailBand1, QRDBTextLibMatiere, QRLabelEnseignant, QRLabelCompetences,
                            {"QRShape1", "QRShape2", "QRShape3", "QRShape4", "QRShape5", "QRShape6", "QRShape7", "QRShape8",
                             "QRShape9", "QRShape46", "QRShape48", "QRShape62"});
        ReportPrint = true;
    }
}

void TFormBulletinTrimestrielGolden::DetailBand1BeforePrint()
{
    const QString tiret = QStringLiteral("--");
    // Written for every row, even when empty, because a label keeps its caption from the previous
    // row.
    QRLabelEnseignant->Caption = DisplayLecturerName ? EnseignantLigne() : QString();
    NoteSequence1QRLabel->Caption = NoteOuTiret("note1", "dispense1", tiret);
    NoteSequence2QRLabel->Caption = NoteOuTiret("note2", "dispense2", tiret);
    NoteTrimQRLabel->Caption = NoteOuTiret("note", "dispense", tiret);
    FinirLigneTrimestre(PointTrimQRLabel, RangMatiereQRLabel, QRLabelCompetences, AppreciationMatiereQRLabel,
                        DisplayCompetencesOnReport, Trimestre, tiret);
    // Called once per subject row, after its cells are written, so that the group footer and the
    // summary come after the count of their rows.
    Compter();
}

void TFormBulletinTrimestrielGolden::QRBand1BeforePrint()
{
    FermerGroupe(CoefGroupQRLabel, PointsGroupQRLabel, MoyenneGroupQRLabel, QRLabelGroupSummary, pgPeriode);
}

void TFormBulletinTrimestrielGolden::SummaryBand1BeforePrint()
{
    // RemplirResumeGolden is skipped once it has run, so data changed between two runs of the same
    // instance does not reach the summary.
    if (SummaryBandPrint) return;
    RemplirResumeGolden(QuickRepGolden, 1, NumeroPeriodeGolden(Trimestre), QStringLiteral("Standard"));
    SummaryBandPrint = true;
}

void TFormBulletinTrimestrielGolden::PageFooterBand1BeforePrint()
{
    PiedDePage(QRLabelFooterNote);
}
