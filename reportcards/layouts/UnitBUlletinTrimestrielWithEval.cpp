/*
 * Builds a Golden term card whose rows show up to four evaluation marks, and fits its page to the
 * content. The caller sets the term, sequences, student and title lists, then calls
 * HideAndAdjustReport before the first run to drop unused columns and narrow the page. At the
 * start of a run the titles are written and the page length is computed from the dataset; each
 * subject row then looks up its evaluation marks. Titles and marks both take their columns from
 * Evaluations, which keeps a mark under its own title.
 */
#include "UnitBUlletinTrimestrielWithEval.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesNotesEvaluation.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UnitParametres.h"

#include <QSet>

namespace {
// Initial band heights in report pixels. The page length is later computed from the heights of the
// bands themselves, so a change here carries through to it.
constexpr double kEntete = 230, kDetail = 22, kGroupe = 15, kResume = 310, kPied = 15;
// 233.1 x 297.1 mm: 881 x 1123 report pixels.
constexpr double kLargeurPage = 233.1, kHauteurPage = 297.1;

// Components that HideAndAdjustReport shifts left, found by name. Anything added to the right of
// the evaluation columns has to be listed here, or it stays in place while its neighbours move; a
// name that matches no component is skipped without notice.
const char* const kColonnesADroite[] = {
    "QRShape12", "QRShape13", "QRShape14", "QRShape15", "QRShape16", "QRShape17", "QRShape18", "QRShape19", "QRShape10",
    "QRShape1", "QRShape2", "QRShape3", "QRShape4", "QRShape5", "QRShape6", "QRShape7", "QRShape8", "QRShape62",
    "QRLabelMoyennesTitle", "QRLabelCoefficientTitle", "QRLabelTotalTitle", "QRLabelRangMatiereTitle",
    "QRLabelMoyenneClasseMatiereTitle", "QRLabelMinTitle", "QRLabelMaxTitle", "QRLabelEnseignantTitle", "QRLabelAppreciationTitle",
    "NoteTrimQRLabel", "QRDBTextCoefficient", "PointTrimQRLabel", "RangMatiereQRLabel", "QRDBTextMoyenneClasseMatiere",
    "QRDBTextMinNote", "QRDBTextMaxNote", "QRLabelEnseignant", "QRLabelCompetences", "AppreciationMatiereQRLabel",
    "CoefGroupQRLabel", "PointsGroupQRLabel", "MoyenneGroupQRLabel",
    // The print date keeps to the right edge of the narrowed page.
    "QRLabelFooterNote",
};
// Title, title frame, cell, cell frame of each evaluation column.
const char* const kColonnesEvaluation[4][4] = {
    {"TitreNote1QRLabel", "QRShape47", "NoteSequence1QRLabel", "QRShape48"},
    {"TitreNote2QRLabel", "QRShape42", "NoteSequence2QRLabel", "QRShape46"},
    {"TitreNote3QRLabel", "QRShape20", "NoteSequence3QRLabel", "QRShape25"},
    {"TitreNote4QRLabel", "QRShape22", "NoteSequence4QRLabel", "QRShape26"},
};
} // namespace

// The rightmost column, the group average and the footer note all end at pixel 838 (753 + 85, 640
// + 198, 488 + 350). The last two are in kColonnesADroite as well, so the common right edge
// survives the narrowing.
TFormBUlletinTrimestrielWithEval::TFormBUlletinTrimestrielWithEval(QObject* owner)
    : TFormBulletinGolden(owner, QStringLiteral("FormBUlletinTrimestrielWithEval"), 5)
{
    TQuickRep* rep = QuickRepGolden;
    rep->ReportTitle = QStringLiteral("Bulletin trimestriel");
    rep->Page.PaperSize = psCustom;
    // Starting size for a card with all four evaluation columns. HideAndAdjustReport reduces the
    // width, and each run replaces the length.
    rep->Page.SetCustomSize(kLargeurPage, kHauteurPage);
    rep->Page.SetMargins(5, 5, 5, 5);
    PageHeaderBand1 = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), PxToMm(kEntete));
    GoldenEntete(PageHeaderBand1, {QStringLiteral("QRLabel13"), QStringLiteral("QRLabel14"), QStringLiteral("QRLabel16")}, false);

    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    DetailBand1 = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(kDetail));
    // The evaluation columns start at 121, 161, 201 and 241 and the average at 281, a regular step
    // of 40 pixels. HideAndAdjustReport relies on that step: removing one column and moving the
    // rest by 40 closes the gap exactly. The cells below choose their column by index in this
    // table.
    const QVector<TGoldenColonne> cols = {
        {"QRLabelMatieresTitle", QString::fromUtf8("Matières"), "QRShape11", "QRShape9", 4, 118},
        {"TitreNote1QRLabel", "Eval1", "QRShape47", "QRShape48", 121, 40},
        {"TitreNote2QRLabel", "Eval2", "QRShape42", "QRShape46", 161, 40},
        {"TitreNote3QRLabel", "Eval3", "QRShape20", "QRShape25", 201, 40},
        {"TitreNote4QRLabel", "Eval4", "QRShape22", "QRShape26", 241, 40},
        {"QRLabelMoyennesTitle", "Moy", "QRShape12", "QRShape2", 281, 40, true},
        {"QRLabelCoefficientTitle", "Cf", "QRShape13", "QRShape1", 321, 30},
        {"QRLabelTotalTitle", "Total", "QRShape14", "QRShape3", 350, 45},
        {"QRLabelRangMatiereTitle", "Rg", "QRShape15", "QRShape4", 394, 30},
        {"QRLabelMoyenneClasseMatiereTitle", "M.Cla", "QRShape16", "QRShape5", 423, 40, true},
        {"QRLabelMinTitle", "Min", "QRShape17", "QRShape6", 463, 40},
        {"QRLabelMaxTitle", "Max", "QRShape18", "QRShape7", 502, 40},
        {"QRLabelEnseignantTitle", "Enseignant", "QRShape10", "QRShape62", 541, 215},
        {"QRLabelAppreciationTitle", QString::fromUtf8("Appréciation"), "QRShape19", "QRShape8", 753, 85},
    };
    GoldenColonnes(PageHeaderBand1, 202, 26, DetailBand1, kDetail, cols);
    // Evaluation titles are longer than the period names: smaller, on two lines when needed.
    for (int c = 1; c <= 4; ++c) {
        // The titles are found by the names given in cols, and the result is used without a test,
        // so GoldenColonnes must have created them first. At 203 with a height of 24 they stay
        // inside the title row, which runs from 202 to 228.
        auto* titre = PageHeaderBand1->Report()->Find<TQRLabel>(QStringLiteral("TitreNote%1QRLabel").arg(c));
        titre->Font.Size = 6.5;
        titre->WordWrap = true;
        titre->SetTopPx(203);
        titre->SetHeightPx(24);
    }
    QRDBTextLibMatiere = GoldenChamp(DetailBand1, QStringLiteral("QRDBTextLibMatiere"), 8, 4, 112, 13, QStringLiteral("lib"), {8, true});
    // No member keeps these four labels; DetailBand1BeforePrint finds them again by the same name
    // pattern, so the two patterns must agree.
    for (int c = 1; c <= 4; ++c)
        GoldenValeur(DetailBand1, QStringLiteral("NoteSequence%1QRLabel").arg(c), cols[c], kDetail);
    NoteTrimQRLabel = GoldenValeur(DetailBand1, QStringLiteral("NoteTrimQRLabel"), cols[5], kDetail, {8, true, taCenter});
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextCoefficient"), cols[6], kDetail, QStringLiteral("coef"), {8, false, taCenter},
                      MasqueCoefficient());
    PointTrimQRLabel = GoldenValeur(DetailBand1, QStringLiteral("PointTrimQRLabel"), cols[7], kDetail);
    RangMatiereQRLabel = GoldenValeur(DetailBand1, QStringLiteral("RangMatiereQRLabel"), cols[8], kDetail);
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextMoyenneClasseMatiere"), cols[9], kDetail, QStringLiteral("moyclasse"),
                      {8, true, taCenter}, QStringLiteral("00.00"));
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextMinNote"), cols[10], kDetail, QStringLiteral("minNote"), {8, false, taCenter},
                      QStringLiteral("00.00"));
    GoldenValeurChamp(DetailBand1, QStringLiteral("QRDBTextMaxNote"), cols[11], kDetail, QStringLiteral("maxNote"), {8, false, taCenter},
                      QStringLiteral("00.00"));
    QRLabelEnseignant = GoldenTexte(DetailBand1, QStringLiteral("QRLabelEnseignant"), 550, 4, 204, 13, {7});
    // Lies over the teacher's label in the same column until DisposerCompetences arranges them at
    // the first run.
    QRLabelCompetences = GoldenTexte(DetailBand1, QStringLiteral("QRLabelCompetences"), 543, 2, 208, 20, {6.5});
    QRLabelCompetences->WordWrap = true;
    AppreciationMatiereQRLabel = GoldenValeur(DetailBand1, QStringLiteral("AppreciationMatiereQRLabel"), cols[13], kDetail, {7.5});
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    AppreciationMatiereQRLabel->TextMargin = 0.8;

    QRBand1 = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), PxToMm(kGroupe));
    // Ties the footer to the group, whose rows must come sorted by groupe for each group to close
    // once.
    group->FooterBand = QRBand1;
    QRLabelGroupSummary = GoldenTexte(QRBand1, QStringLiteral("QRLabelGroupSummary"), 6, 1, 90, 13, {8, true});
    GoldenChamp(QRBand1, QStringLiteral("QRDBTextGroupeMatiere"), 96, 1, 40, 13, QStringLiteral("groupe"), {8, true});
    CoefGroupQRLabel = GoldenTexte(QRBand1, QStringLiteral("CoefGroupQRLabel"), 320, 1, 30, 13, {8, true, taCenter});
    PointsGroupQRLabel = GoldenTexte(QRBand1, QStringLiteral("PointsGroupQRLabel"), 350, 1, 45, 13, {8, true, taCenter});
    MoyenneGroupQRLabel = GoldenTexte(QRBand1, QStringLiteral("MoyenneGroupQRLabel"), 640, 1, 198, 13, {8, true, taRightJustify});

    SummaryBand1 = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), PxToMm(kResume));
    GoldenResumeTrimestre(SummaryBand1);

    PageFooterBand1 = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), PxToMm(kPied));
    GoldenTexte(PageFooterBand1, QStringLiteral("QRLabelCopyRight"), 0, 1, 400, 13, {7});
    QRLabelFooterNote = GoldenTexte(PageFooterBand1, QStringLiteral("QRLabelFooterNote"), 488, 1, 350, 13, {7, false, taRightJustify});

    // These lambdas hold a bare this: the form has to stay alive while its report can still run.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRepGoldenBeforePrint(); };
    DetailBand1->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    QRBand1->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    SummaryBand1->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    PageFooterBand1->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
    FormCreate();
}

// Rearms the competences arrangement and the summary but leaves colonnesAjustees_ alone, since the
// shift and narrowing of the columns are relative and must not be applied twice.
void TFormBUlletinTrimestrielWithEval::FormCreate()
{
    ReportPrint = false;
    SummaryBandPrint = false;
    DisplayCompetencesOnReport = CompetencesSurBulletin();
}

void TFormBUlletinTrimestrielWithEval::AvertirEvaluationsOmises(int NbEvaluations)
{
    // Silent up to four evaluations, so a caller can pass any count without testing it first.
    if (NbEvaluations <= NbColonnesEvaluation) return;
    MessageDlg(QString::fromUtf8("Ce trimestre compte %1 évaluations : le bulletin n'a que quatre colonnes d'évaluation. "
                                 "Seules les quatre premières y sont imprimées, les suivantes sont omises.")
                   .arg(NbEvaluations),
               TMsgDlgType::mtWarning, mbOK);
}

void TFormBUlletinTrimestrielWithEval::HideAndAdjustReport(int nb_eval)
{
    // The moves below subtract from current positions and from the current page width, so a second
    // call would shift the columns and narrow the page again. The flag is set before the work and
    // also covers the warning, which therefore appears at most once per instance through this
    // method.
    if (colonnesAjustees_) return;
    colonnesAjustees_ = true;
    // With more than four evaluations all the columns are in use, so nothing is hidden or moved. A
    // batch that has already warned the user clears SignalerEvaluationsOmises.
    if (nb_eval > NbColonnesEvaluation) {
        if (SignalerEvaluationsOmises) AvertirEvaluationsOmises(nb_eval);
        return;
    }
    // A negative count is treated as zero, which hides all four columns.
    const int visibles = std::max(nb_eval, 0);
    if (visibles == NbColonnesEvaluation) return;
    for (int c = visibles; c < NbColonnesEvaluation; ++c) {
        // In a row of kColonnesEvaluation, entries 0 and 2 are labels and entries 1 and 3 are
        // frames, hence the two hiding functions.
        for (int i : {0, 2}) HideReportLabel(QuickRepGolden->FindComponent(QString::fromLatin1(kColonnesEvaluation[c][i])));
        for (int i : {1, 3}) HideReportShape(QuickRepGolden->Find<TQRShape>(QString::fromLatin1(kColonnesEvaluation[c][i])));
    }
    // For two evaluations, columns 3 and 4 are hidden and s is 40 x 2 = 80: the average moves from
    // 281 to 201, and the page loses 80 pixels, about 21 mm of its 233.1.
    const double s = 40.0 * (NbColonnesEvaluation - visibles);
    for (const char* n : kColonnesADroite)
        if (TQRComponent* c = QuickRepGolden->FindComponent(QString::fromLatin1(n))) c->SetLeftPx(c->LeftPx() - s);
    QuickRepGolden->Page.Width -= PxToMm(s);
}

// Joins the two lists, first sequence first, and cuts the result to the number of columns. With
// three titles in the first list and two in the second, columns 1 to 3 come from sequence 1,
// column 4 from sequence 2, and the last title is dropped. A null list counts as empty.
QVector<std::pair<QString, int>> TFormBUlletinTrimestrielWithEval::Evaluations() const
{
    QVector<std::pair<QString, int>> r;
    if (ListeEvaluations1)
        for (const QString& t : *ListeEvaluations1) r.append({t, 1});
    if (ListeEvaluations2)
        for (const QString& t : *ListeEvaluations2) r.append({t, 2});
    if (r.size() > NbColonnesEvaluation) r.resize(NbColonnesEvaluation);
    return r;
}

void TFormBUlletinTrimestrielWithEval::QuickRepGoldenBeforePrint()
{
    RemettreAZero();
    // The competences are arranged on the first run only, and before the page length is computed,
    // because that computation reads the height of the detail band.
    if (!ReportPrint) {
        DisposerCompetences(DisplayCompetencesOnReport, DetailBand1, QRDBTextLibMatiere, QRLabelEnseignant, QRLabelCompetences,
                            {"QRShape1", "QRShape2", "QRShape3", "QRShape4", "QRShape5", "QRShape6", "QRShape7", "QRShape8",
                             "QRShape9", "QRShape62"});
        ReportPrint = true;
    }
    // Column titles: the evaluation titles of the first sequence, then of the second.
    const auto evaluations = Evaluations();
    // Titles are rewritten on each run from the current lists. One whose left edge is at 3000
    // pixels or beyond is passed over.
    for (int i = 0; i < evaluations.size(); ++i)
        if (auto* t = QuickRepGolden->Find<TQRLabel>(QStringLiteral("TitreNote%1QRLabel").arg(i + 1)))
            if (t->LeftPx() < 3000) t->Caption = evaluations[i].first;
    // The page fits the card: two spare subject lines and five group lines at least.
    int lignes = 0;
    // Distinct group names, each of which will print one footer. Without a dataset or a groupe
    // field the set stays empty and the minimum of five footers applies.
    QSet<QString> groupes;
    if (TDataSet* d = QuickRepGolden->DataSet) {
        lignes = d->RecordCount();
        const TField g = d->FindField(QStringLiteral("groupe"));
        if (g.IsValid())
            for (d->First(); !d->Eof(); d->Next()) groupes.insert(d->FindField(QStringLiteral("groupe")).AsString());
        // Counting the groups leaves the dataset at its end; it goes back to the first record so
        // that the rows can be printed from the start.
        d->First();
    }
    // With the initial band heights, 10 subjects in 3 groups need 12 x 22 + 310 + 230 + 15 + 5 x
    // 15 = 894 pixels. The margins are added afterwards, in millimetres.
    const double hauteur = (lignes + 2) * DetailBand1->HeightPx() + SummaryBand1->HeightPx() + PageHeaderBand1->HeightPx() +
                           PageFooterBand1->HeightPx() + std::max<qsizetype>(5, groupes.size()) * QRBand1->HeightPx();
    // Assigned afresh rather than adjusted, so repeated runs do not accumulate and a longer or
    // shorter subject list gets its own length.
    QuickRepGolden->Page.Length = PxToMm(hauteur) + QuickRepGolden->Page.TopMargin + QuickRepGolden->Page.BottomMargin;
}

// Fills one subject row: the term figures through the shared helpers, then one lookup per
// evaluation column. The lookups are repeated for every row, so their number is subjects times
// evaluations.
void TFormBUlletinTrimestrielWithEval::DetailBand1BeforePrint()
{
    const QString tiret = QStringLiteral("--");
    QRLabelEnseignant->Caption = DisplayLecturerName ? EnseignantLigne() : QString();
    NoteTrimQRLabel->Caption = NoteOuTiret("note", "dispense", tiret);
    FinirLigneTrimestre(PointTrimQRLabel, RangMatiereQRLabel, QRLabelCompetences, AppreciationMatiereQRLabel,
                        DisplayCompetencesOnReport, Trimestre, tiret);

    // The student's mark in each evaluation of the subject.
    const auto evaluations = Evaluations();
    for (int c = 0; c < evaluations.size(); ++c) {
        auto* cellule = QuickRepGolden->Find<TQRLabel>(QStringLiteral("NoteSequence%1QRLabel").arg(c + 1));
        if (!cellule) continue;
        // A mark is identified by evaluation title, student, sequence, class and subject. The
        // number kept beside the title selects the sequence, so equal titles in both sequences
        // still lead to different lookups.
        const TNoteEvaluation note = LireNoteEvaluation({evaluations[c].first, Matricule,
                                                         evaluations[c].second == 1 ? Sequence1 : Sequence2, CodeClasse(),
                                                         Texte("codeMatiere")});
        if (note.Nombre == 1) {
            // A single record prints its mark only if the mark is not negative and its Proportion
            // is not zero; a mark of 12 with Proportion 0 shows "--", as does a mark of -1.
            cellule->Caption = note.Note >= 0 && note.Proportion != 0 ? GoldenNote(note.Note) : tiret;
        } else {
            // With no record, or several, the cell is left blank. It has to be cleared explicitly,
            // or the mark of the previous subject would be printed again.
            cellule->Caption.clear();
            if (note.Nombre > 1 && evaluations[c].second == 1) MessageDlg(QStringLiteral("Plus de deux notes"), TMsgDlgType::mtInformation, mbOK);
        }
    }
    // Counts the row once, outside the evaluation loop, whatever the number of evaluations.
    Compter();
}

void TFormBUlletinTrimestrielWithEval::QRBand1BeforePrint()
{
    // Runs after the rows of the group have been through Compter, and closes the group on the
    // term's figures, not on the evaluation marks.
    FermerGroupe(CoefGroupQRLabel, PointsGroupQRLabel, MoyenneGroupQRLabel, QRLabelGroupSummary, pgPeriode);
}

void TFormBUlletinTrimestrielWithEval::SummaryBand1BeforePrint()
{
    // Filled once per instance; a later run keeps these captions although its titles, marks and
    // page length are worked out again.
    if (SummaryBandPrint) return;
    RemplirResumeGolden(QuickRepGolden, 1, NumeroPeriodeGolden(Trimestre), QStringLiteral("Standard"));
    SummaryBandPrint = true;
}

void TFormBUlletinTrimestrielWithEval::PageFooterBand1BeforePrint()
{
    PiedDePage(QRLabelFooterNote);
}
