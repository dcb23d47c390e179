/*
 * Lays out the term card at A4 width and fits the page length to the number of subjects at each
 * run. The band heights are constants in pixels, used both to size the bands and to compute the
 * page, so the two stay in step. A run starts with the report handler, which resets the form,
 * chooses the language of the print date and sets the page size; subject lines, group lines and
 * the summary are then filled by their own handlers. Trimestre has to be set before the first run,
 * as the summary is filled only once until FormCreate clears its flag.
 */
#include "BulletinTrimestrielA4.h"

#include "BulletinBlocs.h"
#include "Database.h"
#include "UniteFunctionsBulletin.h"

namespace {
// Band heights in pixels at 96 dpi.
constexpr double kHeader = 230, kDetail = 25, kGroupe = 15, kResume = 300, kPied = 20;
} // namespace

// Gives the height in pixels that a card with NbLignes subjects needs. It comes down to 629 + 26 x
// NbLignes: 12 subjects need 629 + 312 = 941. A card with more than five groups has only the spare
// NbLignes + 4 pixels for its extra group lines of 15 pixels each; with 12 subjects that is 16,
// enough for a sixth group and no more.
double TFormBulletinTrimestrielA4::HauteurContenuPx(int NbLignes)
{
    // The fixed bands, the subject lines, room for five group lines, one pixel a line and four more.
    return kHeader + kPied + kResume + kDetail * NbLignes + 5 * kGroupe + NbLignes + 4;
}

// Turns that height into a page size in millimetres. For 12 subjects, 941 x 1123 / 424 / 10 gives
// about 249.2 mm; 19 subjects need 1123 pixels, about 297.4 mm, close to the length of an A4
// sheet. There is no upper limit, so 20 subjects give a page of about 304.3 mm, longer than A4.
// The width does not change.
QSizeF TFormBulletinTrimestrielA4::PageAjustee(int NbLignes)
{
    // Page length in tenths of a millimetre: height x 1123 / 424.
    return QSizeF(210.2, HauteurContenuPx(NbLignes) * 1123.0 / 424.0 / 10.0);
}

TFormBulletinTrimestrielA4::TFormBulletinTrimestrielA4(QObject* owner)
    : TFormBulletinBase(owner, QStringLiteral("FormBulletinTrimestrielA4"))
{
    TQuickRep* rep = QuickRep1;
    // Holds until the first run, when the report handler replaces it with the fitted size.
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poPortrait;
    PreparerRapportBulletin(rep, 8);
    rep->ReportTitle = QStringLiteral("Bulletin trimestriel");

    // Page header.
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), 0);
    // The band is added with height 0 and sized here in pixels. This has to come before
    // AjouterColonnes, which reads header->Height as the lower edge of the title row.
    header->SetHeightPx(kHeader);
    // The right block ends at 118.3 + 81.7 = 200.0, the width of the layout, and the logo is
    // centred on it: 85.5 plus half of 29.1 is about 100.
    TEnteteEcole e = EnteteEcoleTrimestre(0, 81.8, 118.3, 81.7);
    e.LogoGauche = 85.5;
    e.LogoCote = 29.1;
    AjouterEnteteEcole(header, e);
    // Centred on 74.1 to 123.6, wide enough for the longest title.
    AjouterTexte(header, QStringLiteral("QRLabelTitre"), 53.85, 29.6, 90.0, {10, true, taCenter, true});
    AjouterTexte(header, QStringLiteral("QRLabelClasse"), 1.1, 34.9, 31.2, {10, true});
    AjouterTexte(header, QStringLiteral("QRLabelEffectif"), 32.5, 34.9, 43.2, {10, true});
    AjouterTexte(header, QStringLiteral("QRLabelProfPrinc"), 75.9, 34.9, 93.0, {10, true});
    AjouterTexte(header, QStringLiteral("QRLabelMatricule"), 1.1, 41.8, 51.4, {12, true});
    AjouterTexte(header, QStringLiteral("QRLabelNomPrenom"), 52.7, 41.8, 116.2, {12, true});
    AjouterTexte(header, QStringLiteral("QRLabelDateNaissance"), 1.1, 49.5, 82.8, {10, true});
    AjouterTexte(header, QStringLiteral("RedoublantQRLabel"), 84.1, 48.9, 84.8, {10, true});
    // Starts at 169.1, just right of the text rows, which end at 168.9 (52.7 + 116.2 for the
    // name).
    AjouterImage(header, QStringLiteral("PhotoQRImage"), 169.1, 23.3, 29.1, true);

    // Subject lines.
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), 0);
    // Sized before the band is passed to AjouterColonnes and LignesDansCellule, so that both see
    // its final height.
    detail->SetHeightPx(kDetail);
    // Unlike the smaller term card, which lists both edges, this one gives a width for each
    // column, so changing one width moves the columns to its right. The flags go by position: the
    // fourth and eighth columns are marked, the same two as on the smaller card. The cells below
    // refer to the columns by index, so the order has to be kept.
    const QVector<TColonneBulletin> cols = ColonnesContigues({{QStringLiteral("QRLabelMatieresTitle"), 59.8},
                                                              {QStringLiteral("TitreNote1QRLabel"), 11.9},
                                                              {QStringLiteral("TitreNote2QRLabel"), 11.9},
                                                              {QStringLiteral("QRLabelMoyennesTitle"), 11.9},
                                                              {QStringLiteral("QRLabelCoefficientTitle"), 10.6},
                                                              {QStringLiteral("QRLabelTotalTitle"), 13.2},
                                                              {QStringLiteral("QRLabelRangMatiereTitle"), 10.6},
                                                              {QStringLiteral("QRLabelMoyenneClasseMatiereTitle"), 11.9},
                                                              {QStringLiteral("QRLabelMinTitle"), 11.9},
                                                              {QStringLiteral("QRLabelMaxTitle"), 11.9},
                                                              {QStringLiteral("QRLabelAppreciationTitle"), 37.0}},
                                                             {false, false, false, true, false, false, false, true}, 200.0);
    AjouterColonnes(header, 55.6, header->Height, detail, cols);
    const TStyleTexte centre{10, false, taCenter};
    // The subject name and the coefficient read their fields directly; the cells stored in Ligne
    // are filled by the detail handler.
    TQRDBText* matiere = AjouterValeurChamp(detail, QStringLiteral("QRDBTextLibMatiere"), cols[0], 0.1, QStringLiteral("lib"), {9});
    Ligne.Enseignant = AjouterValeur(detail, QStringLiteral("QRLabelEnseignant"), cols[0], 3.0, {9});
    // Needs both texts of the first cell, hence its place after them.
    Ligne.LignesMatiere = LignesDansCellule(matiere, Ligne.Enseignant, detail);
    Ligne.Note1 = AjouterValeur(detail, QStringLiteral("NoteSequence1QRLabel"), cols[1], 1.0, centre);
    Ligne.Note2 = AjouterValeur(detail, QStringLiteral("NoteSequence2QRLabel"), cols[2], 1.0, centre);
    Ligne.Note = AjouterValeur(detail, QStringLiteral("NoteTrimQRLabel"), cols[3], 1.0, centre);
    AjouterValeurChamp(detail, QStringLiteral("QRDBTextCoefficient"), cols[4], 1.0, QStringLiteral("coef"), centre, MasqueCoefficient());
    Ligne.Points = AjouterValeur(detail, QStringLiteral("PointTrimQRLabel"), cols[5], 1.0, centre);
    Ligne.Rang = AjouterValeur(detail, QStringLiteral("RangMatiereQRLabel"), cols[6], 1.0, centre);
    // The class average, lowest and highest mark print "00.00" whatever the exemption, a missing
    // figure (nobody marked in the subject) as 00.00: filled by the handler, as on the sequence card.
    Ligne.MoyClasse = AjouterValeur(detail, QStringLiteral("QRDBTextMoyenneClasseMatiere"), cols[7], 1.0, centre);
    Ligne.MinNote = AjouterValeur(detail, QStringLiteral("QRDBTextMinNote"), cols[8], 1.0, centre);
    Ligne.MaxNote = AjouterValeur(detail, QStringLiteral("QRDBTextMaxNote"), cols[9], 1.0, centre);
    Ligne.Appreciation = AjouterValeur(detail, QStringLiteral("AppreciationMatiereQRLabel"), cols[10], 1.0, {10});
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    Ligne.Appreciation->TextMargin = 0.8;

    // Group summary line, in the Standard fonts.
    TQRBand* footer = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), 0);
    footer->SetHeightPx(kGroupe);
    group->FooterBand = footer;
    const TStyleTexte groupe{8, true, taCenter};
    // The French text is only a starting value; the group handler replaces it before each group
    // line prints.
    QRLabel1 = AjouterTexte(footer, QStringLiteral("QRLabel1"), 1.1, 0.3, 23.0, groupe, QStringLiteral("Résumé  Groupe "));
    AjouterChamp(footer, QStringLiteral("QRDBTextGroupeMatiere"), 24.3, 0.3, 5.3, QStringLiteral("groupe"), groupe);
    // These positions are fixed by hand to fall under the coefficient and total columns, and do
    // not follow when a width in cols changes.
    CoefGroupQRLabel = AjouterTexte(footer, QStringLiteral("CoefGroupQRLabel"), 94.2, 0.3, 10.8, groupe);
    PointsGroupQRLabel = AjouterTexte(footer, QStringLiteral("PointsGroupQRLabel"), 105.3, 0.3, 12.7, groupe);
    MoyenneGroupQRLabel = AjouterTexte(footer, QStringLiteral("MoyenneGroupQRLabel"), 145.0, 0.3, 50.0, {8, true, taRightJustify});

    // Summary.
    TQRBand* s = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 0);
    s->SetHeightPx(kResume);
    // Positions in millimetres, in the order in which the structure declares its fields. The upper
    // boxes end at 41.0 and the lower row starts at 42.3. The lower boxes end at 79.1, just inside
    // the band: 300 pixels at 96 dpi are 79.4 mm. Lowering kResume means moving VisaBas and ParBas
    // up as well, and it also shortens the page computed by HauteurContenuPx.
    AjouterResumeTrimestriel(s, {.A4 = true, .Tete = 5.3,
                                 .DiscG = 1.1, .DiscD = 75.1, .DiscBas = 41.0, .CapG = 1.9, .CapSize = 8, .TitreDiscG = 3.4,
                                 .TitresG = {40.1, 52.2, 64.5}, .ReglesG = {39.6, 51.7, 64.0},
                                 .Lignes = {5.3, 9.76, 14.21, 18.67, 23.13, 27.59, 32.04, 36.5},
                                 .TravG = 75.4, .TravD = 117.7, .TCapG = 75.9, .TValG = 107.5, .TRegle = 107.0, .MoyG = 76.2,
                                 .MoySize = 12, .TLignes = {5.3, 10.3, 15.4, 20.4}, .MoyTops = {25.7, 31.0, 36.5},
                                 .ProfG = 118.0, .ProfD = 166.4, .PCapG = 119.1, .PValG = 156.0, .PRegle = 155.5, .FormG = 119.3,
                                 .FormTop = 33.3, .PLignes = {5.3, 9.78, 14.26, 18.74, 23.22, 27.7},
                                 .RapG = 166.7, .RapD = 200.0, .RapTextG = 168.3, .RapTops = {5.8, 10.8, 15.6, 20.6},
                                 .ExplG = 160.1, .ExplTop = 37.8,
                                 .Top2 = 42.3, .AppG = 0.8, .AppD = 67.5, .ObsG = 67.7, .ObsD = 132.6, .VisaG = 132.8, .VisaD = 200.0,
                                 .VisaBas = 79.1, .AppTops = {49.0, 53.5},
                                 .DateG = 133.3, .DateTop = 50.5, .DateSize = 8, .RespG = 168.0, .RespTop = 55.6, .SigG = 151.6,
                                 .SigTop = 63.0, .ParTop = 61.6, .ParBas = 79.1});

    // Page footer: the workstation's date and time, in the card's language (set at each run).
    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 0);
    pied->SetHeightPx(kPied);
    AjouterTrait(pied, QStringLiteral("QRShapePied"), 0, 0, 200);
    AjouterTexte(pied, QStringLiteral("QRLabelCopyRight"), 1.1, 1.0, 100.0, {6});
    // The inner single quotes mark literal text within the report expression, while DATE and TIME
    // are worked out when the footer prints. That is why this band needs no BeforePrint handler.
    QRPExpr1 = pied->AddExpr(QStringLiteral("QRPExpr1"), 141.6, 1.0, 56.8, 3.6, QStringLiteral("'Imprimé le : ' + DATE + ' à ' + TIME"));
    QRPExpr1->Font.Size = 8;
    QRPExpr1->Alignment = taCenter;

    // Connected after the labels have been created, because the handlers use their pointers
    // unchecked.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    footer->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    s->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    FormCreate();
}

void TFormBulletinTrimestrielA4::FormCreate()
{
    // Lets the next run fill the summary again; without a call to this method, later runs of the
    // form keep the first captions.
    SummaryBandPrint = false;
}

void TFormBulletinTrimestrielA4::QuickRep1BeforePrint()
{
    // Starts the run from a clean state, before the first subject line is read. The summary flag
    // is not touched here.
    RemettreAZero();
    QRPExpr1->SetExpression(CarteEnAnglais() ? QStringLiteral("'Printed on : ' + DATE + ' at ' + TIME")
                                             : QStringLiteral("'Imprimé le : ' + DATE + ' à ' + TIME"));
    // The page fitted to the subject lines of this run. No print range is kept with the layout:
    // a card that runs to a second page is printed whole.
    const QSizeF page = PageAjustee(QuickRep1->DataSet ? QuickRep1->DataSet->RecordCount() : 0);
    // Has to be done here, before the first page is laid out, and again at each run, since the
    // next student may have more or fewer subjects.
    QuickRep1->Page.SetCustomSize(page.width(), page.height());
}

void TFormBulletinTrimestrielA4::DetailBand1BeforePrint()
{
    // Builds the values of the current record first, then writes them all to the labels, so no
    // cell keeps the text of the previous subject.
    const TLigneBulletin l = LigneCourante(QStringLiteral("---"), true);
    Ligne.Afficher(l);
}

void TFormBulletinTrimestrielA4::QRBand1BeforePrint()
{
    // Set for each group, so the caption follows the language of the card in print rather than the
    // French text given at construction.
    QRLabel1->Caption = ResumeGroupeA4();
    FermerGroupe(CoefGroupQRLabel, PointsGroupQRLabel, MoyenneGroupQRLabel, true);
}

void TFormBulletinTrimestrielA4::SummaryBand1BeforePrint()
{
    // The band prints even when this returns early; it then shows what the first run wrote.
    if (SummaryBandPrint) return;
    RemplirResume(1, Trimestre);
    // Comes after the filling, so an exception in RemplirResume leaves the flag clear and the next
    // run fills the band.
    SummaryBandPrint = true;
}
