/*
 * Builds the term card on its small page and fills it band by band as the report runs. The
 * constructor places everything in millimetres, gathers the labels of the subject line in Ligne
 * and hooks the handlers to the bands. For each record the detail handler takes the values from
 * LigneCourante and lets Ligne write them into the labels; the group footer then closes the group.
 * Trimestre has to be set before the first run, because SummaryBandPrint lets the summary be
 * filled only once until FormCreate clears it.
 */
#include "BulletinTrimestriel.h"

#include "BulletinBlocs.h"
#include "TALVENFonctionsU.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"

namespace {
// Band heights in millimetres. Header, summary and page footer take 50.3 + 72.8 + 4.0 = 127.1 of
// the 243 mm page, which leaves 115.9 before margins. With three group lines (12.0) that is room
// for 17 subject lines of 5.8 at most, so a taller band soon pushes a card onto a second page.
constexpr double kHeader = 50.3, kDetail = 5.8, kGroupe = 4.0, kResume = 72.8, kPied = 4.0;
} // namespace

TFormBulletinTrimestriel::TFormBulletinTrimestriel(QObject* owner)
    : TFormBulletinBase(owner, QStringLiteral("FormBulletinTrimestriel"))
{
    TQuickRep* rep = QuickRep1;
    rep->Page.SetCustomSize(160, 243);
    PreparerRapportBulletin(rep, 8);
    rep->ReportTitle = QStringLiteral("Bulletin trimestriel");

    // Page header.
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), kHeader);
    // The two text blocks end at the edge of a 150 mm wide layout: 78.6 + 71.4 = 150.0. The logo
    // is centred on it: 64.3 plus half of 21.2 gives 74.9.
    TEnteteEcole e = EnteteEcoleTrimestre(0.3, 71.4, 78.6, 71.4);
    e.LogoGauche = 64.3;
    e.LogoCote = 21.2;
    AjouterEnteteEcole(header, e);
    // Centred on 44.5 to 94.0, wide enough for the longest title.
    AjouterTexte(header, QStringLiteral("QRLabelTitre"), 24.25, 25.9, 90.0, {10, true, taCenter, true});
    AjouterTexte(header, QStringLiteral("QRLabelClasse"), 1.1, 31.0, 28.2, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelEffectif"), 29.6, 31.0, 21.0, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelProfPrinc"), 50.8, 31.0, 76.9, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelMatricule"), 1.1, 36.0, 28.2, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelNomPrenom"), 29.6, 36.0, 98.2, {9, true});
    AjouterTexte(header, QStringLiteral("QRLabelDateNaissance"), 1.1, 40.7, 65.5, {8, true});
    AjouterTexte(header, QStringLiteral("RedoublantQRLabel"), 66.9, 40.2, 60.8, {8, true});
    // The photo starts at 128.1, so the texts beside it have to end before that: the name line,
    // for example, stops at 29.6 + 98.2 = 127.8.
    AjouterImage(header, QStringLiteral("PhotoQRImage"), 128.1, 23.3, 21.2, true);

    // Subject lines.
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kDetail);
    // Each entry gives left and right edge, not a width. Neighbours overlap by 0.2 to 0.5 mm (the
    // first ends at 32.3, the second starts at 32.0), so when an edge moves, the facing edge of
    // the next column has to move with it. The order matters too, as the cells below refer to
    // columns by index.
    const QVector<TColonneBulletin> cols = {
        {QStringLiteral("QRLabelMatieresTitle"), 1.1, 32.3},
        {QStringLiteral("TitreNote1QRLabel"), 32.0, 42.6},
        {QStringLiteral("TitreNote2QRLabel"), 42.3, 52.9},
        {QStringLiteral("QRLabelMoyennesTitle"), 52.7, 63.3, true},
        {QStringLiteral("QRLabelCoefficientTitle"), 63.0, 70.9},
        {QStringLiteral("QRLabelTotalTitle"), 70.6, 82.5},
        {QStringLiteral("QRLabelRangMatiereTitle"), 82.3, 90.2},
        {QStringLiteral("QRLabelMoyenneClasseMatiereTitle"), 90.0, 100.6, true},
        {QStringLiteral("QRLabelMinTitle"), 100.3, 110.9},
        {QStringLiteral("QRLabelMaxTitle"), 110.6, 121.2},
        {QStringLiteral("QRLabelAppreciationTitle"), 120.7, 149.8},
    };
    // The titles fill the bottom of the header, from 45.0 down to kHeader, and the same column
    // list serves the detail band, which keeps titles and cells aligned.
    AjouterColonnes(header, 45.0, kHeader, detail, cols);
    const TStyleTexte centre{8, false, taCenter};
    // Subject name and coefficient are bound to the fields lib and coef and follow the current
    // record on their own. The other cells are plain labels that stay unchanged until
    // Ligne.Afficher writes to them.
    TQRDBText* matiere = AjouterValeurChamp(detail, QStringLiteral("QRDBTextLibMatiere"), cols[0], 0.2, QStringLiteral("lib"));
    Ligne.Enseignant = AjouterValeur(detail, QStringLiteral("QRLabelEnseignant"), cols[0], 2.9, {7});
    // Takes both texts of the first cell, so it has to come after the two have been created.
    Ligne.LignesMatiere = LignesDansCellule(matiere, Ligne.Enseignant, detail);
    Ligne.Note1 = AjouterValeur(detail, QStringLiteral("NoteSequence1QRLabel"), cols[1], 1.0, centre);
    Ligne.Note2 = AjouterValeur(detail, QStringLiteral("NoteSequence2QRLabel"), cols[2], 1.0, centre);
    Ligne.Note = AjouterValeur(detail, QStringLiteral("NoteTrimQRLabel"), cols[3], 1.0, {8, true, taCenter});
    AjouterValeurChamp(detail, QStringLiteral("QRDBTextCoefficient"), cols[4], 1.0, QStringLiteral("coef"), centre, MasqueCoefficient());
    Ligne.Points = AjouterValeur(detail, QStringLiteral("PointTrimQRLabel"), cols[5], 1.0, centre);
    Ligne.Rang = AjouterValeur(detail, QStringLiteral("RangMatiereQRLabel"), cols[6], 1.0, centre);
    // The class average, lowest and highest mark print "00.00" whatever the exemption, a missing
    // figure (nobody marked in the subject) as 00.00: filled by the handler, as on the sequence card.
    Ligne.MoyClasse = AjouterValeur(detail, QStringLiteral("QRDBTextMoyenneClasseMatiere"), cols[7], 0.8, {9, true, taCenter});
    Ligne.MinNote = AjouterValeur(detail, QStringLiteral("QRDBTextMinNote"), cols[8], 1.0, centre);
    Ligne.MaxNote = AjouterValeur(detail, QStringLiteral("QRDBTextMaxNote"), cols[9], 1.0, centre);
    Ligne.Appreciation = AjouterValeur(detail, QStringLiteral("AppreciationMatiereQRLabel"), cols[10], 1.0);
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    Ligne.Appreciation->TextMargin = 0.8;

    // Group summary line (no rule).
    TQRBand* footer = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), kGroupe);
    group->FooterBand = footer;
    QRLabelGroupSummary = AjouterTexte(footer, QStringLiteral("QRLabelGroupSummary"), 1.1, 0.3, 23.0, {8, true, taCenter});
    AjouterChamp(footer, QStringLiteral("QRDBTextGroupeMatiere"), 24.3, 0.3, 5.3, QStringLiteral("groupe"), {8, true, taCenter});
    // Set by hand under the columns they sum up: 63.2 to 69.0 lies within the coefficient column
    // (63.0 to 70.9), and 71.2 to 82.3 within the total column (70.6 to 82.5).
    CoefGroupQRLabel = AjouterTexte(footer, QStringLiteral("CoefGroupQRLabel"), 63.2, 0.3, 5.8, {8, true, taCenter});
    PointsGroupQRLabel = AjouterTexte(footer, QStringLiteral("PointsGroupQRLabel"), 71.2, 0.3, 11.1, {8, true, taCenter});
    MoyenneGroupQRLabel = AjouterTexte(footer, QStringLiteral("MoyenneGroupQRLabel"), 104.5, 0.3, 45.0, {8, true, taRightJustify});

    // Summary.
    TQRBand* s = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), kResume);
    // Positions are in millimetres from the top left of the band. The upper boxes end at 40.8 and
    // the lower row starts at 41.0; the lower boxes end at 72.8, which is kResume, so a change of
    // band height also concerns VisaBas and ParBas. Side by side, each box starts just after the
    // one before it ends, as with 48.7 and 49.5. Designated initializers have to stay in the order
    // in which the structure declares its fields.
    AjouterResumeTrimestriel(s, {.A4 = false, .Tete = 5.0,
                                 .DiscG = 1.1, .DiscD = 48.7, .DiscBas = 40.8, .CapG = 1.6, .CapSize = 6, .TitreDiscG = 3.4,
                                 .TitresG = {22.2, 31.2, 40.2}, .ReglesG = {21.2, 30.4, 39.4},
                                 .Lignes = {5.0, 9.5, 14.0, 18.5, 22.5, 27.0, 31.5, 36.0},
                                 .TravG = 49.5, .TravD = 80.2, .TCapG = 50.0, .TValG = 66.1, .TRegle = 65.6, .MoyG = 50.0,
                                 .MoySize = 10, .TLignes = {5.0, 10.1, 15.1, 20.1}, .MoyTops = {25.4, 30.7, 35.7},
                                 .ProfG = 81.2, .ProfD = 113.2, .PCapG = 82.3, .PValG = 102.1, .PRegle = 101.6, .FormG = 81.2,
                                 .FormTop = 32.5, .PLignes = {5.0, 9.5, 14.0, 18.5, 23.0, 27.5},
                                 .RapG = 114.3, .RapD = 149.8, .RapTextG = 115.0, .RapTops = {5.8, 10.8, 15.6, 20.6},
                                 .ExplG = 115.6, .ExplTop = 37.0,
                                 .Top2 = 41.0, .AppG = 0.8, .AppD = 46.3, .ObsG = 46.8, .ObsD = 91.8, .VisaG = 92.1, .VisaD = 149.8,
                                 .VisaBas = 72.8, .AppTops = {47.4, 51.1},
                                 .DateG = 93.4, .DateTop = 49.2, .DateSize = 8, .RespG = 113.0, .RespTop = 66.1, .SigG = 108.7,
                                 .SigTop = 56.6, .ParTop = 57.1, .ParBas = 72.8});

    // Page footer.
    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), kPied);
    AjouterTrait(pied, QStringLiteral("QRShapePied"), 0, 0, 150);
    AjouterTexte(pied, QStringLiteral("QRLabelCopyRight"), 1.1, 0.8, 85.0, {6});
    QRLabelFooterNote = AjouterTexte(pied, QStringLiteral("QRLabelFooterNote"), 86.8, 0.8, 62.7, {6, false, taRightJustify});

    // Hooked up once all labels exist, since the handlers use the pointers without testing them.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    footer->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    s->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
    FormCreate();
}

void TFormBulletinTrimestriel::FormCreate()
{
    // Opens the summary for filling again. Calling this method between two runs makes the next run
    // fill the band anew.
    SummaryBandPrint = false;
}

void TFormBulletinTrimestriel::QuickRep1BeforePrint()
{
    // Runs at the start of each run and leaves SummaryBandPrint as it is.
    RemettreAZero();
}

void TFormBulletinTrimestriel::DetailBand1BeforePrint()
{
    // The text "--" is what this card passes for cells without a figure; the A4 card passes three
    // dashes.
    const TLigneBulletin l = LigneCourante(QStringLiteral("--"), true);
    Ligne.Afficher(l);
}

void TFormBulletinTrimestriel::QRBand1BeforePrint()
{
    // The caption is set for each group because its language comes from the card being printed,
    // which the constructor does not look at.
    QRLabelGroupSummary->Caption = GetLibResumeGroupe(LangueCarte());
    FermerGroupe(CoefGroupQRLabel, PointsGroupQRLabel, MoyenneGroupQRLabel, false);
}

void TFormBulletinTrimestriel::SummaryBand1BeforePrint()
{
    // Returning early does not hide the band: it still prints, with the captions already in its
    // labels.
    if (SummaryBandPrint) return;
    RemplirResume(1, Trimestre);
    // Set only after the filling has finished, so if RemplirResume throws, the next run tries
    // again.
    SummaryBandPrint = true;
}

void TFormBulletinTrimestriel::PageFooterBand1BeforePrint()
{
    // Uses the server's clock, not the workstation's. The time is read for each page footer, so
    // two pages of one card can differ by a minute.
    QRLabelFooterNote->Caption = GetLibDateImpression(LangueCarte(), GetServerDateTime());
}
