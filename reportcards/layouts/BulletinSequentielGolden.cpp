/*
 * Builds the sequence card of the Golden layout and fills it while the report runs. The
 * constructor lays out bands and labels once, then ties each band's BeforePrint to a method here.
 * During a run the report handler resets the form and fills the school header, the detail handler
 * writes the current record into the cell labels and calls Compter, the group footer handler
 * passes its labels to FermerGroupe, and the summary and page footer handlers finish the card. The
 * label pointers set in the constructor are shared by the handlers, and Sequence and Annee have to
 * be set before the run.
 */
#include "BulletinSequentielGolden.h"

#include "TALVENFonctionsU.h"
#include "UniteCCote.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UnitParametres.h"

#include <memory>

namespace {
// Heights in pixels, turned into millimetres by PxToMm when each band is added. kEntete has to
// hold the row of column titles, which starts at 202 and is 26 high: 202 + 26 = 228, two less than
// 230. kDetail is also handed to the cell helpers, so the band and its cells keep one height.
constexpr double kEntete = 230, kDetail = 25, kGroupe = 15, kResume = 275, kPied = 20;
} // namespace

TFormBulletinSequentielGolden::TFormBulletinSequentielGolden(QObject* owner)
    : TFormBulletinGolden(owner, QStringLiteral("FormBulletinSequentielGolden"), 3)
{
    TQuickRep* rep = QuickRepGolden;
    rep->ReportTitle = QStringLiteral("Bulletin séquentiel");
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), PxToMm(kEntete));
    GoldenEntete(header, {QStringLiteral("QRLabelRepublique"), QStringLiteral("QRLabelDeviseFr"), QStringLiteral("QRLabel61")}, true);

    // A group ends when groupe changes from one record to the next, so the records have to arrive
    // sorted by it; a group met twice would get two summary lines.
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(kDetail));
    // The last two numbers of an entry are left edge and width in pixels, and a column starts
    // where the previous one ends: 180 + 40 = 220, then 220 + 35 = 255. Cote is the exception: it
    // starts at 606, one pixel inside the column before it. The value labels below pick their
    // column by index, so inserting or moving an entry means renumbering every cols[n] after it.
    const QVector<TGoldenColonne> cols = {
        {"QRLabelMatieresEnseignantTitle", QString::fromUtf8("Matières"), "", "", 0, 180},
        {"QRLabelNotesTitle", "Notes", "", "", 180, 40, true},
        {"QRLabelCoefficientTitle", "Cf", "", "", 220, 35},
        {"QRLabelTotalTitle", "Total", "", "", 255, 40},
        {"QRLabelRangMatiereTitle", "Rg", "", "", 295, 40},
        {"QRLabelMoyenneClasseMatiereTitle", "M.Cla", "", "", 335, 40, true},
        {"QRLabelMinTitle", "Min", "", "", 375, 39},
        {"QRLabelMaxTitle", "Max", "", "", 414, 41},
        {"QRLabelCompetencesTitle", QString::fromUtf8("Compétences"), "", "", 455, 152},
        {"QRLabelCoteTilte", "Cote", "", "", 606, 40},
        {"QRLabelAppreciationTitle", QString::fromUtf8("Appréciation"), "", "", 646, 110},
    };
    GoldenColonnes(header, 202, 26, detail, kDetail, cols);
    // Subject and teacher share the first cell: the subject takes 0 to 13 and the teacher 12 to
    // 24, which just fits the 25 pixels of the band.
    MatiereQRLabel = GoldenTexte(detail, QStringLiteral("MatiereQRLabel"), 4, 0, 174, 13, {8, true});
    EnseignantQRLabel = GoldenTexte(detail, QStringLiteral("EnseignantQRLabel"), 6, 12, 172, 12, {6.5});
    NoteQRLabel = GoldenValeur(detail, QStringLiteral("NoteQRLabel"), cols[1], kDetail, {8, true, taCenter});
    CoefficientQRLabel = GoldenValeur(detail, QStringLiteral("CoefficientQRLabel"), cols[2], kDetail);
    TotalNoteCoefficieQRLabel = GoldenValeur(detail, QStringLiteral("TotalNoteCoefficieQRLabel"), cols[3], kDetail);
    RangMatiereQRLabel = GoldenValeur(detail, QStringLiteral("RangMatiereQRLabel"), cols[4], kDetail);
    MoyClasseQRLabel = GoldenValeur(detail, QStringLiteral("MoyClasseQRLabel"), cols[5], kDetail, {8, true, taCenter});
    MinClasseQRLabel = GoldenValeur(detail, QStringLiteral("MinClasseQRLabel"), cols[6], kDetail);
    MaxClasseQRLabel = GoldenValeur(detail, QStringLiteral("MaxClasseQRLabel"), cols[7], kDetail);
    QRLabelCompetences = GoldenTexte(detail, QStringLiteral("QRLabelCompetences"), 457, 2, 148, 21, {6.5});
    QRLabelCompetences->WordWrap = true;
    QRLabelCote = GoldenValeur(detail, QStringLiteral("QRLabelCote"), cols[9], kDetail, {8, true, taCenter});
    QRLabelMentionMatiere = GoldenValeur(detail, QStringLiteral("QRLabelMentionMatiere"), cols[10], kDetail, {7.5});
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    QRLabelMentionMatiere->TextMargin = 0.8;

    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), PxToMm(kGroupe));
    // Ties the band to the group, so that it prints when the group ends.
    group->FooterBand = pied;
    QRLabelGroupSummary = GoldenTexte(pied, QStringLiteral("QRLabelGroupSummary"), 6, 1, 90, 13, {8, true});
    GoldenChamp(pied, QStringLiteral("QRDBText6"), 96, 1, 40, 13, QStringLiteral("groupe"), {8, true});
    // The two sums are placed by hand under their columns: 222 to 253 lies inside the coefficient
    // column (220 to 255), and 257 to 293 inside the total column (255 to 295). Changing those
    // widths in cols does not move them.
    SommeGroupCoefQRLabel = GoldenTexte(pied, QStringLiteral("SommeGroupCoefQRLabel"), 222, 1, 31, 13, {8, true, taCenter});
    SommeQRLabel = GoldenTexte(pied, QStringLiteral("SommeQRLabel"), 257, 1, 36, 13, {8, true, taCenter});
    MoyenneGroupeQRLabel = GoldenTexte(pied, QStringLiteral("MoyenneGroupeQRLabel"), 556, 1, 198, 13, {8, true, taRightJustify});

    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), PxToMm(kResume));
    GoldenResumeSequence(resume);

    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), PxToMm(kPied));
    GoldenTexte(footer, QStringLiteral("QRLabelCopyRight"), 0, 3, 400, 13, {7});
    QRLabelFooterNote = GoldenTexte(footer, QStringLiteral("QRLabelFooterNote"), 406, 3, 350, 13, {7, false, taRightJustify});

    // The handlers capture this, so the report must not run once the form has been destroyed.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRepGoldenBeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    resume->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    footer->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
}

void TFormBulletinSequentielGolden::QuickRepGoldenBeforePrint()
{
    // Comes first, before any subject line is counted, so that a second run of the same form does
    // not start from the state the first one left.
    RemettreAZero();
    const auto l = [this](const char* n) { return QuickRepGolden->Find<TQRLabel>(QString::fromLatin1(n)); };
    // The header labels are found by name because the form keeps no pointers to them; renaming one
    // in the layout means renaming it here.
    InitBulletinGoldenHeader(true, QuickRepGolden->Find<TQRImage>(QStringLiteral("QRImageLogoEtablissement")),
                             l("QRLabelNomEtablissementFrancais"), l("QRLabelNomEtablissementAnglais"), l("QRLabelDeviseFrancais"),
                             l("QRLabelDeviseAnglais"), l("QRLabelBoitePostaleTelephoneVilleFrancais"),
                             l("QRLabelBoitePostaleTelephoneVilleAnglais"), l("QRLabelAnneeScolaireFrancais"), Annee, LangueCarte());
}

void TFormBulletinSequentielGolden::DetailBand1BeforePrint()
{
    const QString tiret = QStringLiteral("--");
    const QString langue = LangueCarte();
    MatiereQRLabel->Caption = Texte("lib");
    // The teacher's line follows the setting, as on the other cards.
    EnseignantQRLabel->Caption = DisplayLecturerName ? EnseignantLigne() : QString();
    const bool dispense = Texte("dispense") == QStringLiteral("1");
    const double note = Nombre("note");
    NoteQRLabel->Caption = NoteOuTiret("note", "dispense", tiret);
    CoefficientQRLabel->Caption = Texte("coef").isEmpty() ? QString() : FormatMask(MasqueCoefficient(), Nombre("coef"));
    // Points are mark times coefficient, for instance 12.5 x 3 = 37.5. An exempted subject gets
    // dashes instead of a product.
    TotalNoteCoefficieQRLabel->Caption = dispense ? tiret : GoldenNote(note * Nombre("coef"));
    RangMatiereQRLabel->Caption = dispense ? tiret : Texte("rang");
    // The three class figures do not depend on the student, so an exemption leaves them printed.
    MoyClasseQRLabel->Caption = GoldenNote(Nombre("moyClasse"));
    MinClasseQRLabel->Caption = GoldenNote(Nombre("minNote"));
    MaxClasseQRLabel->Caption = GoldenNote(Nombre("maxNote"));
    QRLabelCompetences->Caption = CompetencesLigne(QStringLiteral("0"), Sequence);
    // Tests the printed rank rather than the exemption flag, so both an exempted subject and a
    // record whose rang field already holds "--" are shown as not ranked.
    if (RangMatiereQRLabel->Caption == tiret) {
        QRLabelMentionMatiere->Caption = GetLibNonClasse(Texte("code_langue"));
        QRLabelCote->Caption = QStringLiteral("NC");
    } else {
        QRLabelMentionMatiere->Caption = AppreciationLigne(note, langue);
        // The label still holds the letter of the previous subject line. Without this clear, a
        // negative mark or a mark with no grade found would print that old letter.
        QRLabelCote->Caption.clear();
        if (note >= 0) {
            // The object returned belongs to this code, and the unique_ptr deletes it after the
            // line is filled. The result may be null, in which case the cell stays empty.
            const std::unique_ptr<TCCote> c(TCCote::GetCCote(note, langue, Annee));
            if (c) QRLabelCote->Caption = c->GetCote();
        }
    }
    // Runs once for every subject line, whichever branch was taken above.
    Compter();
}

void TFormBulletinSequentielGolden::QRBand1BeforePrint()
{
    // Runs after the last subject line of a group, when Compter has been called for each of its
    // lines.
    FermerGroupe(SommeGroupCoefQRLabel, SommeQRLabel, MoyenneGroupeQRLabel, QRLabelGroupSummary, pgPeriode);
}

void TFormBulletinSequentielGolden::SummaryBand1BeforePrint()
{
    // Sequence is kept as text and converted here, at each run, so a value changed between two
    // runs is picked up.
    RemplirResumeGolden(QuickRepGolden, 0, NumeroPeriodeGolden(Sequence), QStringLiteral("Golden"));
}

void TFormBulletinSequentielGolden::PageFooterBand1BeforePrint()
{
    PiedDePage(QRLabelFooterNote);
}
