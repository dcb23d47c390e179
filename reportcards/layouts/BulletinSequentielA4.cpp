/*
 * Lays out and fills the one-sequence report card on A4 portrait paper, over a width of 200 mm.
 * Band heights are given in pixels while positions inside the bands are in millimetres, so each
 * band is added with height 0 and sized straight afterwards. The constructor keeps the labels that
 * change and hooks up the handlers; during a run the report resets the sums, shows one line per
 * subject, closes each group, then fills the summary and the page footer. Sequence must be set
 * before the run, as the summary depends on it.
 */
#include "BulletinSequentielA4.h"

#include "BulletinBlocs.h"
#include "TALVENFonctionsU.h"
#include "UniteLibellesBulletin.h"

namespace {
// Band heights in pixels at 96 dpi.
constexpr double kHeader = 230, kDetail = 25, kGroupe = 15, kResume = 275, kPied = 20;
} // namespace

// The fixed bands take 230 + 275 + 20 = 525 of the page's 1122 pixels (297 mm at 96 dpi). With
// three group lines of 15, about 552 remain before margins, enough for 22 subject lines of 25.
TFormBulletinSequentielA4::TFormBulletinSequentielA4(QObject* owner)
    : TFormBulletinBase(owner, QStringLiteral("FormBulletinSequentielA4"))
{
    TQuickRep* rep = QuickRep1;
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poPortrait;
    PreparerRapportBulletin(rep, 10);
    rep->ReportTitle = QStringLiteral("Bulletin séquentiel");

    // Page header.
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), 0);
    // 230 pixels are 60.9 mm (230 x 25.4 / 96). The height has to be set before the column titles
    // are added, because they read it back from the band.
    header->SetHeightPx(kHeader);
    TEnteteEcole e;
    e.GaucheFr = 0.3;
    e.LargeurFr = 86.7;
    e.GaucheEn = 119.3;
    e.LargeurEn = 80.7;
    // Each line a line's height of its font under the previous one (3.75 mm after a 9-point line,
    // 3.0 mm after a 7-point one, 4.2 mm after the name in 10 points), the last ending above the
    // photo.
    const double tops[7] = {0.2, 3.95, 6.95, 10.7, 14.9, 17.9, 21.65};
    std::copy(std::begin(tops), std::end(tops), e.Tops);
    // Names and texts stay in step by index, three of each. They go through fromLatin1, which is
    // right for these unaccented strings; an accented letter in a UTF-8 source would come out as
    // two wrong characters.
    const char* fr[3] = {"QRLabel59", "QRLabel60", "QRLabel61"};
    const char* en[3] = {"QRLabel66", "QRLabel67", "QRLabel68"};
    const char* texteFr[3] = {"REPUBLIQUE DU CAMEROUN", "Paix-Travail-Patrie", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"};
    const char* texteEn[3] = {"REPUBLIC OF CAMEROON", "Peace-Work-Fatherland", "MINISTRY OF SECONDARY EDUCATION"};
    for (int i = 0; i < 3; ++i) {
        e.NomsFr[i] = QString::fromLatin1(fr[i]);
        e.NomsEn[i] = QString::fromLatin1(en[i]);
        e.TextesFr[i] = QString::fromLatin1(texteFr[i]);
        e.TextesEn[i] = QString::fromLatin1(texteEn[i]);
    }
    e.Size = 9;
    e.SizeNom = 10;
    // Puts the middle of the logo at 85.5 + 29.1 / 2 = 100.05, the centre of the 200 mm layout.
    e.LogoGauche = 85.5;
    e.LogoCote = 29.1;
    AjouterEnteteEcole(header, e);
    // Centred on 75.4 to 123.6, wide enough for the longest title; its accents under the logo.
    AjouterTexte(header, QStringLiteral("QRLabelTitre"), 54.5, 29.4, 90.0, {10, true, taCenter, true});
    // Shared by the identity texts except the student's name, which is one point larger. The
    // widths keep them left of the photo at 169.1: the longest ones end at 168.4.
    const TStyleTexte gras{8, true};
    AjouterTexte(header, QStringLiteral("QRLabelClasse"), 0.8, 35.7, 28.5, gras);
    AjouterTexte(header, QStringLiteral("QRLabelEffectif"), 29.6, 35.7, 18.5, gras);
    AjouterTexte(header, QStringLiteral("QRLabelProfPrinc"), 48.4, 35.7, 120.0, gras);
    AjouterTexte(header, QStringLiteral("QRLabelMatricule"), 0.5, 42.9, 28.6, gras);
    AjouterTexte(header, QStringLiteral("QRLabelNomPrenom"), 29.4, 42.9, 139.0, {9, true});
    AjouterTexte(header, QStringLiteral("QRLabelDateNaissance"), 0.5, 48.7, 66.0, gras);
    AjouterTexte(header, QStringLiteral("RedoublantQRLabel"), 66.9, 48.7, 100.0, gras);
    // Ends at 25.4 + 29.1 = 54.5, just above the column titles at 55.6; a larger photo would run
    // into them.
    AjouterImage(header, QStringLiteral("PhotoQRImage"), 169.1, 25.4, 29.1, true);

    // Subject lines.
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), 0);
    detail->SetHeightPx(kDetail);
    // Widths here, not edges: ColonnesContigues works out the positions. The nine widths add up to
    // 202.1 for a layout of 200.0, so a change to one column has to be balanced in another. The
    // flags follow the column order and mark the mark and class average columns; the last three
    // columns have none.
    const QVector<TColonneBulletin> cols = ColonnesContigues({{QStringLiteral("QRLabelMatieresTitle"), 67.2},
                                                              {QStringLiteral("QRLabelNotesTitle"), 11.9},
                                                              {QStringLiteral("QRLabelCoefficientTitle"), 10.6},
                                                              {QStringLiteral("QRLabelTotalTitle"), 13.2},
                                                              {QStringLiteral("QRLabelRangMatiereTitle"), 10.6},
                                                              {QStringLiteral("QRLabelMoyenneClasseMatiereTitle"), 11.9},
                                                              {QStringLiteral("QRLabelMinTitle"), 11.9},
                                                              {QStringLiteral("QRLabelMaxTitle"), 11.9},
                                                              {QStringLiteral("QRLabelAppreciationTitle"), 52.9}},
                                                             {false, true, false, false, false, true}, 200.0);
    // Takes the bottom of the titles from the band itself, since kHeader is in pixels and this
    // call expects millimetres like the 55.6 before it.
    AjouterColonnes(header, 55.6, header->Height, detail, cols);
    const TStyleTexte centre{10, false, taCenter};
    Ligne.Matiere = AjouterValeur(detail, QStringLiteral("MatiereQRLabel"), cols[0], 0.1, {10});
    // The teacher starts 3.5 mm below the subject and has 3.0 mm left in the 6.6 mm band, the
    // height of one 7-point line. A lower start or a larger font would leave the cell.
    Ligne.Enseignant = AjouterValeur(detail, QStringLiteral("EnseignantQRLabel"), cols[0], 3.6, {7});
    Ligne.LignesMatiere = LignesDansCellule(Ligne.Matiere, Ligne.Enseignant, detail);
    // Set 0.3 mm lower than its neighbours because its font is smaller (8 points against 10),
    // which keeps it level with them in the middle of the line.
    Ligne.Note = AjouterValeur(detail, QStringLiteral("NoteQRLabel"), cols[1], 1.3, {8, true, taCenter});
    Ligne.Coefficient = AjouterValeur(detail, QStringLiteral("CoefficientQRLabel"), cols[2], 1.0, centre);
    Ligne.Points = AjouterValeur(detail, QStringLiteral("TotalNoteCoefficieQRLabel"), cols[3], 1.0, centre);
    Ligne.Rang = AjouterValeur(detail, QStringLiteral("RangMatiereQRLabel"), cols[4], 1.0, centre);
    Ligne.MoyClasse = AjouterValeur(detail, QStringLiteral("MoyClasseQRLabel"), cols[5], 1.0, centre);
    Ligne.MinNote = AjouterValeur(detail, QStringLiteral("MinClasseQRLabel"), cols[6], 1.0, centre);
    Ligne.MaxNote = AjouterValeur(detail, QStringLiteral("MaxClasseQRLabel"), cols[7], 1.0, centre);
    Ligne.Appreciation = AjouterValeur(detail, QStringLiteral("MentionQRLabel"), cols[8], 1.0, {10});
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    Ligne.Appreciation->TextMargin = 0.8;

    // Group summary line, in the Standard fonts.
    TQRBand* footer = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), 0);
    footer->SetHeightPx(kGroupe);
    // Without this link the band would not belong to the `groupe` group and would not close it.
    group->FooterBand = footer;
    const TStyleTexte groupe{8, true, taCenter};
    AjouterTrait(footer, QStringLiteral("QRShape10"), 0.8, 0, 134.9);
    // This caption only holds the place: the footer handler replaces it each time a group closes.
    QRLabel1 = AjouterTexte(footer, QStringLiteral("QRLabel1"), 0, 0.3, 23.0, groupe, QStringLiteral("Résumé  Groupe "));
    AjouterChamp(footer, QStringLiteral("QRDBText6"), 25.4, 0.3, 5.3, QStringLiteral("groupe"), groupe);
    // Starts at 67.2 + 11.9 = 79.1, the widths of the subject and mark columns, so the sum falls
    // under the coefficients. These positions are fixed numbers and do not follow a change in the
    // column widths.
    SommeGroupCoefQRLabel = AjouterTexte(footer, QStringLiteral("SommeGroupCoefQRLabel"), 79.1, 0.3, 9.5, groupe);
    SommeQRLabel = AjouterTexte(footer, QStringLiteral("SommeQRLabel"), 89.2, 0.3, 12.9, groupe);
    MoyenneGroupeQRLabel = AjouterTexte(footer, QStringLiteral("MoyenneGroupeQRLabel"), 141.3, 0.3, 50.0, {8, true, taRightJustify});

    // Summary.
    TQRBand* s = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 0);
    s->SetHeightPx(kResume);
    // Every bottom edge must stay within the 72.8 mm of the band (275 pixels); the lowest,
    // VisaBas, is at 71.7. In the lower row the frames overlap by 0.3 (68.8 against 68.5, 134.4
    // against 134.1) so that their borders join.
    AjouterResumeSequentiel(s, {.Tete = 6.9, .HautBas = 31.0,
                                .DiscG = 0, .DiscD = 86.0, .CapG1 = 0.8, .ValG1 = 45.8, .CapG2 = 54.2, .ValG2 = 79.6, .CapSize = 8,
                                .Lignes = {7.4, 12.4, 17.2, 22.5},
                                .TravG = 86.3, .TravD = 131.5, .PointsG = 90.5, .CoefG = 113.2, .CapTop = 7.7, .TotTop = 13.0,
                                .MoyG = 87.6, .MoySize = 10, .MoyTops = {17.5, 22.2, 27.0},
                                .ProfG = 131.8, .ProfD = 200.0, .PCap1 = 132.3, .PVal1 = 153.2, .PCap2 = 165.9, .PVal2 = 186.8,
                                .PTops = {7.7, 14.0, 20.6},
                                .ExplG = 1.3, .ExplTop = 27.3,
                                .Top2 = 31.8, .AppG = 0, .AppD = 68.8, .ObsG = 68.5, .ObsD = 134.4, .VisaG = 134.1, .VisaD = 200.0,
                                .VisaBas = 71.7, .AppTops = {39.0, 43.0},
                                .DateTop = 39.7, .DateSize = 10, .RespG = 168.0, .RespTop = 45.0, .SigG = 153.2, .SigTop = 52.1,
                                .ParTop = 49.5, .ParBas = 71.4});

    // Page footer.
    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 0);
    pied->SetHeightPx(kPied);
    AjouterTrait(pied, QStringLiteral("QRShape42"), 0, 0, 200);
    AjouterTexte(pied, QStringLiteral("QRLabelCopyRight"), 1.1, 1.0, 100.0, {6});
    QRLabelFooterNote = AjouterTexte(pied, QStringLiteral("QRLabelFooterNote"), 139.8, 1.0, 60.0, {6, false, taRightJustify});

    // Hooked up last, once the labels the handlers write to exist. Each closure holds this, so the
    // report must not run after the form is gone.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    footer->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    s->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
}

// Clears what the previous run accumulated before any line is shown; otherwise printing after a
// preview would count the subjects twice.
void TFormBulletinSequentielA4::QuickRep1BeforePrint()
{
    RemettreAZero();
}

void TFormBulletinSequentielA4::DetailBand1BeforePrint()
{
    // Passes a three-dash text where the 160 x 243 mm card passes two; the line is then shown
    // through the label set filled in the constructor.
    const TLigneBulletin l = LigneCourante(QStringLiteral("---"), false);
    Ligne.Afficher(l);
}

void TFormBulletinSequentielA4::QRBand1BeforePrint()
{
    QRLabel1->Caption = ResumeGroupeA4();
    // The last argument is true here and false on the smaller card, so a change to how
    // FermerGroupe treats it affects the two cards differently.
    FermerGroupe(SommeGroupCoefQRLabel, SommeQRLabel, MoyenneGroupeQRLabel, true);
}

void TFormBulletinSequentielA4::SummaryBand1BeforePrint()
{
    // Runs after the last group has closed, so the groups are already complete when the summary is
    // filled.
    RemplirResume(0, Sequence);
}

void TFormBulletinSequentielA4::PageFooterBand1BeforePrint()
{
    // The date comes from GetServerDateTime and not from the workstation clock, and the language
    // from the card.
    QRLabelFooterNote->Caption = GetLibDateImpression(LangueCarte(), GetServerDateTime());
}
