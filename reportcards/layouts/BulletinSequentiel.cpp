/*
 * Lays out and fills the report card of one sequence on a 160 x 243 mm page. The constructor
 * places every band and label in millimetres and keeps pointers to the line, group and footer
 * labels whose text changes during printing. The report then drives the filling through the
 * BeforePrint handlers hooked up at the end of the constructor: a reset at the start of a run,
 * then subject lines, group footers, the summary and the page footer. Sequence has to be set
 * before a run starts, because the summary handler reads it.
 */
#include "BulletinSequentiel.h"

#include "BulletinBlocs.h"
#include "TALVENFonctionsU.h"
#include "UniteLibellesBulletin.h"

namespace {
// Millimetres. These heights decide how many subjects fit on the page: with three groups, 52.9 +
// 63.5 + 4.0 + 3 x 4.0 = 132.4, which leaves 110.6 of the 243 before margins, or 19 lines of 5.8.
constexpr double kHeader = 52.9, kDetail = 5.8, kGroupe = 4.0, kResume = 63.5, kPied = 4.0;
// Only the page footer rule uses this width. The columns, the title and the summary frames carry
// their own right edges near 150, so a new width has to be carried into them by hand.
constexpr double kLargeur = 150;
} // namespace

TFormBulletinSequentiel::TFormBulletinSequentiel(QObject* owner)
    : TFormBulletinBase(owner, QStringLiteral("FormBulletinSequentiel"))
{
    TQuickRep* rep = QuickRep1;
    rep->Page.SetCustomSize(160, 243);
    PreparerRapportBulletin(rep, 8);
    rep->ReportTitle = QStringLiteral("Bulletin séquentiel");

    // Page header.
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), kHeader);
    TEnteteEcole e;
    e.GaucheFr = 0.3;
    e.LargeurFr = 71.4;
    e.GaucheEn = 78.6;
    e.LargeurEn = 71.4;
    // One top for each of the seven lines of the school header. The copy below takes its length
    // from this array, so e.Tops must have room for all its entries.
    const double tops[7] = {2.1, 5.3, 7.7, 11.1, 14.6, 17.2, 20.9};
    std::copy(std::begin(tops), std::end(tops), e.Tops);
    // The French lines get names but no text here, so they keep the texts TEnteteEcole starts
    // with; only the English texts are set.
    e.NomsFr[0] = QStringLiteral("QRLabelTitre1FR");
    e.NomsFr[1] = QStringLiteral("QRLabelTitre2FR");
    e.NomsFr[2] = QStringLiteral("QRLabelTitre3FR");
    e.NomsEn[0] = QStringLiteral("QRLabel66");
    e.NomsEn[1] = QStringLiteral("QRLabel67");
    e.NomsEn[2] = QStringLiteral("QRLabel68");
    e.TextesEn[0] = QStringLiteral("REPUBLIC OF CAMEROON");
    e.TextesEn[1] = QStringLiteral("Peace-Work-Fatherland");
    e.TextesEn[2] = QStringLiteral("MINISTRY OF SECONDARY EDUCATION");
    // Centres the logo on the 150 mm layout: 64.3 + 21.2 / 2 = 74.9.
    e.LogoGauche = 64.3;
    e.LogoCote = 21.2;
    AjouterEnteteEcole(header, e);
    AjouterTexte(header, QStringLiteral("QRLabelTitre"), 0.3, 27.8, 149.4, {10, true, taCenter});
    AjouterTexte(header, QStringLiteral("QRLabelClasse"), 0.8, 33.9, 28.5, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelEffectif"), 29.6, 33.9, 24.3, {8, true});
    // The identity texts stop short of the photo, which starts at 128.1: this one ends at 54.2 +
    // 73.5 = 127.7. The photo itself ends at 25.4 + 21.2 = 46.6, above the column titles at 47.6.
    AjouterTexte(header, QStringLiteral("QRLabelProfPrinc"), 54.2, 33.9, 73.5, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelMatricule"), 0.5, 37.8, 28.6, {8, true});
    AjouterTexte(header, QStringLiteral("QRLabelNomPrenom"), 29.4, 37.8, 98.4, {9, true});
    AjouterTexte(header, QStringLiteral("QRLabelDateNaissance"), 0.5, 42.3, 66.0, {8, true});
    AjouterTexte(header, QStringLiteral("RedoublantQRLabel"), 66.9, 42.3, 60.8, {8, true});
    AjouterImage(header, QStringLiteral("PhotoQRImage"), 128.1, 25.4, 21.2, true);

    // Subject lines, grouped by `groupe`.
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kDetail);
    // Left and right edge of each column. Neighbours overlap slightly (45.0 against 44.7) so that
    // their frames meet without a gap. The values below pick their column by index, so inserting
    // one shifts all the cols[n] after it.
    const QVector<TColonneBulletin> cols = {
        {QStringLiteral("QRLabelMatieresTitle"), 0, 45.0},
        {QStringLiteral("QRLabelNotesTitle"), 44.7, 54.0, true},
        {QStringLiteral("QRLabelCoefficientTitle"), 53.7, 60.8},
        {QStringLiteral("QRLabelTotalTitle"), 60.6, 71.2},
        {QStringLiteral("QRLabelRangMatiereTitle"), 70.9, 78.8},
        {QStringLiteral("QRLabelMoyenneClasseMatiereTitle"), 77.8, 87.1, true},
        {QStringLiteral("QRLabelMinTitle"), 86.8, 96.1},
        {QStringLiteral("QRLabelMaxTitle"), 95.5, 105.6},
        {QStringLiteral("QRLabelAppreciationTitle"), 105.0, 150.0},
    };
    AjouterColonnes(header, 47.6, kHeader, detail, cols);
    Ligne.Matiere = AjouterValeur(detail, QStringLiteral("MatiereQRLabel"), cols[0], 0.2);
    Ligne.Enseignant = AjouterValeur(detail, QStringLiteral("EnseignantQRLabel"), cols[0], 2.9, {7});
    // Needs both labels already placed, since it works from the subject, the teacher under it and
    // the band that holds them.
    Ligne.LignesMatiere = LignesDansCellule(Ligne.Matiere, Ligne.Enseignant, detail);
    Ligne.Note = AjouterValeur(detail, QStringLiteral("NoteQRLabel"), cols[1], 1.0, {8, true, taRightJustify});
    Ligne.Coefficient = AjouterValeur(detail, QStringLiteral("CoefficientQRLabel"), cols[2], 1.0, {8, false, taCenter});
    Ligne.Points = AjouterValeur(detail, QStringLiteral("TotalNoteCoefficieQRLabel"), cols[3], 1.0, {8, false, taCenter});
    Ligne.Rang = AjouterValeur(detail, QStringLiteral("RangMatiereQRLabel"), cols[4], 1.0, {8, false, taCenter});
    Ligne.MoyClasse = AjouterValeur(detail, QStringLiteral("MoyClasseQRLabel"), cols[5], 1.0, {8, false, taCenter});
    Ligne.MinNote = AjouterValeur(detail, QStringLiteral("MinClasseQRLabel"), cols[6], 1.0, {8, false, taCenter});
    Ligne.MaxNote = AjouterValeur(detail, QStringLiteral("MaxClasseQRLabel"), cols[7], 1.0, {8, false, taCenter});
    Ligne.Appreciation = AjouterValeur(detail, QStringLiteral("QRLabelMentionMatiere"), cols[8], 1.0);
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    Ligne.Appreciation->TextMargin = 0.8;

    // Group summary line.
    TQRBand* footer = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), kGroupe);
    // Ties the band to the group, so that it prints when that group ends.
    group->FooterBand = footer;
    AjouterTrait(footer, QStringLiteral("QRShape10"), 0.8, 0, 134.9);
    QRLabelGroupSummary = AjouterTexte(footer, QStringLiteral("QRLabelGroupSummary"), 0, 0.3, 23.0, {8, true, taCenter});
    AjouterChamp(footer, QStringLiteral("QRDBText6"), 25.4, 0.3, 5.3, QStringLiteral("groupe"), {8, true, taCenter});
    // The group sums stand under the columns they add up: this label covers 54.0 to 59.8 inside
    // the coefficient column (53.7 to 60.8), the next one 61.1 to 70.4 inside the total column
    // (60.6 to 71.2).
    SommeGroupCoefQRLabel = AjouterTexte(footer, QStringLiteral("SommeGroupCoefQRLabel"), 54.0, 0.3, 5.8, {8, true, taCenter});
    SommeQRLabel = AjouterTexte(footer, QStringLiteral("SommeQRLabel"), 61.1, 0.3, 9.3, {8, true, taCenter});
    MoyenneGroupeQRLabel = AjouterTexte(footer, QStringLiteral("MoyenneGroupeQRLabel"), 105.0, 0.3, 44.8, {8, true, taRightJustify});

    // Summary.
    TQRBand* s = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), kResume);
    // Designated initialisers must follow the order in which the structure declares its members.
    // VisaBas and ParBas repeat the value of kResume, so the three change together.
    AjouterResumeSequentiel(s, {.Tete = 5.3, .HautBas = 27.0,
                                .DiscG = 0, .DiscD = 48.7, .CapG1 = 0.8, .ValG1 = 22.0, .CapG2 = 26.8, .ValG2 = 43.1, .CapSize = 6,
                                .Lignes = {7.4, 12.4, 17.2, 22.5},
                                .TravG = 49.5, .TravD = 85.7, .PointsG = 50.3, .CoefG = 68.0, .CapTop = 7.7, .TotTop = 13.0,
                                .MoyG = 50.3, .MoySize = 10, .MoyTops = {17.5, 22.2, 27.0},
                                .ProfG = 89.7, .ProfD = 150.0, .PCap1 = 90.2, .PVal1 = 110.9, .PCap2 = 120.9, .PVal2 = 138.4,
                                .PTops = {7.7, 14.0, 20.6},
                                .ExplG = 1.3, .ExplTop = 27.3,
                                .Top2 = 31.8, .AppG = 0, .AppD = 45.0, .ObsG = 46.0, .ObsD = 90.5, .VisaG = 91.8, .VisaD = 149.7,
                                .VisaBas = 63.5, .AppTops = {38.1, 41.5},
                                .DateTop = 39.2, .DateSize = 8, .RespG = 99.2, .RespTop = 43.7, .SigG = 108.5, .SigTop = 47.9,
                                .ParTop = 47.6, .ParBas = 63.5});

    // Page footer.
    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), kPied);
    AjouterTrait(pied, QStringLiteral("QRShape42"), 0, 0, kLargeur);
    AjouterTexte(pied, QStringLiteral("QRLabelCopyRight"), 1.1, 0.8, 85.0, {6});
    // Right-aligned at 149.5; wide enough for the whole date line.
    QRLabelFooterNote = AjouterTexte(pied, QStringLiteral("QRLabelFooterNote"), 96.5, 0.8, 53.0, {6, false, taRightJustify});

    // The handlers leave the bool argument unnamed and therefore cannot hold a band back. They
    // capture this, so the form must stay alive as long as the report can run.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    footer->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    s->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
}

// Resets at the start of a run and not in the constructor, so that a second run of the same form
// does not begin with the sums of the first.
void TFormBulletinSequentiel::QuickRep1BeforePrint()
{
    RemettreAZero();
}

void TFormBulletinSequentiel::DetailBand1BeforePrint()
{
    // Reads the current row into a local line first, then writes it to the labels in one go, so
    // the labels are replaced together for each subject.
    const TLigneBulletin l = LigneCourante(QStringLiteral("--"), false);
    Ligne.Afficher(l);
}

void TFormBulletinSequentiel::QRBand1BeforePrint()
{
    // Set at print time because the wording follows the language of the card, which the
    // constructor does not ask for.
    QRLabelGroupSummary->Caption = GetLibResumeGroupe(LangueCarte());
    FermerGroupe(SommeGroupCoefQRLabel, SommeQRLabel, MoyenneGroupeQRLabel, false);
}

void TFormBulletinSequentiel::SummaryBand1BeforePrint()
{
    // Sequence is plain text that the constructor leaves empty; whatever the caller has put there
    // by now is what the summary is built for.
    RemplirResume(0, Sequence);
}

void TFormBulletinSequentiel::PageFooterBand1BeforePrint()
{
    // Asked again for each page footer, so the time may differ between the pages of a long card.
    QRLabelFooterNote->Caption = GetLibDateImpression(LangueCarte(), GetServerDateTime());
}
