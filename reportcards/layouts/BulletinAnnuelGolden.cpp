/*
 * Lays out the annual report card for a variable number of periods and fills it while it prints.
 * The base constructor turns a TGeometrie into bands, columns and labels, then connects four
 * handlers: one at the start of the report, one for each subject row, one for the group footer and
 * one for the summary. Header and row cells are placed from one column list, so they stay aligned.
 * The derived form supplies only the measurements for six periods and the averaging method.
 */
#include "BulletinAnnuelGolden.h"

#include "UniteFonctionReport.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UnitParametres.h"

namespace {
// Band heights in pixels, converted by PxToMm when the bands are created. kDetail also sets the
// height of the row's cells and of the subject lines, so those follow when it changes.
constexpr double kEntete = 230, kDetail = 22, kGroupe = 15, kResume = 315, kPied = 20;
} // namespace

// G is read only during construction, and nbPeriodes_ is what the handlers use later, so a
// temporary will do, as the derived form passes. G.Periodes and NoteSequence are indexed from 0 to
// NbPeriodes - 1 and have to hold that many entries.
TFormBulletinAnnuelGoldenBase::TFormBulletinAnnuelGoldenBase(QObject* owner, const QString& name, const TGeometrie& G)
    : TFormBulletinGolden(owner, name, 3), nbPeriodes_(G.NbPeriodes)
{
    TQuickRep* rep = QuickRepGolden;
    rep->ReportTitle = QStringLiteral("Bulletin annuel");
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), PxToMm(kEntete));
    GoldenEntete(header, {QStringLiteral("QRLabel13"), QStringLiteral("QRLabel14"), QStringLiteral("QRLabel16")}, false);

    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(kDetail));
    // The subject column takes index 0, so that period p stands at cols[p] with no shift. The
    // cells created further down rely on this.
    QVector<TGoldenColonne> cols = {{"QRLabelMatieresTitle", QString::fromUtf8("Matières"), "", "", 4, 217}};
    for (int p = 1; p <= G.NbPeriodes; ++p)
        cols.append({QStringLiteral("TitreNote%1QRLabel").arg(p), G.MotPeriode + QString::number(p), QString(),
                     G.CadreNote.isEmpty() ? QString() : G.CadreNote + QString::number(p), G.Periodes[p - 1], G.LargeurPeriode});
    // Index of the first column after the periods, 7 when there are six. It has to be taken before
    // the next columns are appended; the cells below then use k for the average up to k + 7 for
    // the appreciation, so reordering this list means renumbering them.
    const int k = int(cols.size());
    cols += QVector<TGoldenColonne>{
        {"QRLabelMoyennesTitle", "Moy", "", "", G.Moy[0], G.Moy[1], true},
        {"QRLabelCoefficientTitle", "Cf", "", "", G.Coef[0], G.Coef[1]},
        {"QRLabelTotalTitle", "Total", "", "", G.Total[0], G.Total[1]},
        {"QRLabelRangMatiereTitle", "Rg", "", "", G.Rang[0], G.Rang[1]},
        {"QRLabelMoyenneClasseMatiereTitle", "M.Cla", "", "", G.MCla[0], G.MCla[1], true},
        {"QRLabelMinTitle", "Min", "", "", G.Min[0], G.Min[1]},
        {"QRLabelMaxTitle", "Max", "", "", G.Max[0], G.Max[1]},
        {"QRLabelAppreciationTitle", QString::fromUtf8("Appréciation"), "", "", G.App[0], G.App[1]},
    };
    GoldenColonnes(header, 202, 26, detail, kDetail, cols);
    TQRDBText* matiere = GoldenChamp(detail, QStringLiteral("QRDBTextLibMatiere"), 8, 1, 207, 12, QStringLiteral("lib"), {8, true});
    // The teacher's line sits under the subject in the same 22-pixel row, starting at 11.
    // LignesMatiere receives both lines and a height of 22 + 1 - 2 = 21 pixels to arrange them in.
    QRLabelEnseignant = GoldenTexte(detail, QStringLiteral("QRLabelEnseignant"), 10, 11, 205, 11, {6});
    // Inside the rules (2 pixels) of the subject's cell, one pixel taller than the row.
    LignesMatiere = TLignesMatiere(matiere, QRLabelEnseignant, PxToMm(kDetail + 1 - 2));
    // The array counts from 0, the columns and label names from 1: period 3 is NoteSequence[2],
    // named NoteSequence3QRLabel, in cols[3].
    for (int p = 1; p <= G.NbPeriodes; ++p)
        NoteSequence[p - 1] = GoldenValeur(detail, QStringLiteral("NoteSequence%1QRLabel").arg(p), cols[p], kDetail, {7.5, false, taCenter});
    NoteAnnuelleQRLabel = GoldenValeur(detail, QStringLiteral("NoteAnnuelleQRLabel"), cols[k], kDetail, {7.5, true, taCenter});
    // Coefficient, class average, minimum and maximum are bound to a field with a display mask, so
    // DetailBand1BeforePrint has nothing to do for them. The cells kept in members are the ones it
    // fills.
    GoldenValeurChamp(detail, QStringLiteral("QRDBTextCoefficient"), cols[k + 1], kDetail, QStringLiteral("coef"), {7.5, false, taCenter},
                      MasqueCoefficient());
    PointAnnuelQRLabel = GoldenValeur(detail, QStringLiteral("PointAnnuelQRLabel"), cols[k + 2], kDetail, {7.5, false, taCenter});
    RangMatiereQRLabel = GoldenValeur(detail, QStringLiteral("RangMatiereQRLabel"), cols[k + 3], kDetail, {7.5, false, taCenter});
    GoldenValeurChamp(detail, QStringLiteral("QRDBTextMoyenneClasseMatiere"), cols[k + 4], kDetail, QStringLiteral("moyclasse"),
                      {7.5, true, taCenter}, QStringLiteral("00.00"));
    GoldenValeurChamp(detail, QStringLiteral("QRDBTextMinNote"), cols[k + 5], kDetail, QStringLiteral("minNote"), {7.5, false, taCenter},
                      QStringLiteral("00.00"));
    GoldenValeurChamp(detail, QStringLiteral("QRDBTextMaxNote"), cols[k + 6], kDetail, QStringLiteral("maxNote"), {7.5, false, taCenter},
                      QStringLiteral("00.00"));
    AppreciationMatiereQRLabel = GoldenValeur(detail, QStringLiteral("AppreciationMatiereQRLabel"), cols[k + 7], kDetail, {7});
    // Its first letter clear of the rules on its left (the neighbouring cell's line stands inside its cell).
    AppreciationMatiereQRLabel->TextMargin = 0.8;

    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), PxToMm(kGroupe));
    group->FooterBand = pied;
    QRLabelGroupSummary = GoldenTexte(pied, QStringLiteral("QRLabelGroupSummary"), 6, 1, 90, 13, {8, true});
    GoldenChamp(pied, QStringLiteral("QRDBTextGroupeMatiere"), 96, 1, 40, 13, QStringLiteral("groupe"), {8, true});
    // The group's coefficient and points take the left edge and width of their columns, so each
    // total stands under the figures it sums up whatever the geometry.
    CoefGroupQRLabel = GoldenTexte(pied, QStringLiteral("CoefGroupQRLabel"), G.Coef[0], 1, G.Coef[1], 13, {7.5, true, taCenter});
    PointsGroupQRLabel = GoldenTexte(pied, QStringLiteral("PointsGroupQRLabel"), G.Total[0], 1, G.Total[1], 13, {7.5, true, taCenter});
    MoyenneGroupQRLabel =
        GoldenTexte(pied, QStringLiteral("MoyenneGroupQRLabel"), 556, 1, 198, 13, {8, true, taRightJustify}, QStringLiteral("Moyenne "));

    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), PxToMm(kResume));
    GoldenResumeAnnuel(resume, G.NbPeriodes, G.MotPeriode);

    // The print date: the workstation's clock, in the card's language.
    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), PxToMm(kPied));
    GoldenTexte(footer, QStringLiteral("QRLabelCopyRight"), 0, 3, 400, 13, {7});
    // DATE and TIME are evaluated by the report, the quoted parts are fixed text. The French
    // wording is only a start: QuickRepGoldenBeforePrint sets the expression again once the card's
    // language is known. 406 + 350 = 756 is also where the appreciation column of the six-period
    // form ends.
    auto* date = footer->AddExpr(QStringLiteral("QRPExpr1"), PxToMm(406), PxToMm(3), PxToMm(350), PxToMm(13),
                                 QString::fromUtf8("'Imprimé le : ' + DATE + ' à ' + TIME"));
    date->Font.Size = 7;
    date->Alignment = taRightJustify;

    // The handlers are connected last, when the labels they write to exist. They capture this, so
    // the form has to outlive the printing, and they leave the bool argument as it comes.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRepGoldenBeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    resume->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
}

void TFormBulletinAnnuelGoldenBase::QuickRepGoldenBeforePrint()
{
    RemettreAZero();
    // Found by name and skipped when absent or of another type. Only "EN" gives English here;
    // another code keeps the French wording.
    if (auto* date = qobject_cast<TQRExpr*>(QuickRepGolden->FindComponent(QStringLiteral("QRPExpr1"))))
        date->SetExpression(LangueCarte() == QStringLiteral("EN") ? QStringLiteral("'Printed on : ' + DATE + ' at ' + TIME")
                                                                   : QString::fromUtf8("'Imprimé le : ' + DATE + ' à ' + TIME"));
}

// Runs for each subject row and rewrites each of its labels, so nothing from the previous row
// stays. Compter comes last, once the row's captions are set.
void TFormBulletinAnnuelGoldenBase::DetailBand1BeforePrint()
{
    const QString tiret = QStringLiteral("---");
    // An empty caption, and not the previous teacher's name, when names are switched off.
    // LignesMatiere holds this label, so its caption is set before Disposer is called.
    QRLabelEnseignant->Caption = DisplayLecturerName ? EnseignantLigne() : QString();
    LignesMatiere.Disposer();
    for (int p = 1; p <= nbPeriodes_; ++p) {
        // The field names are built from the period: 3 gives "note3" and "dispense3". They are
        // held in variables because constData points into them during the call.
        const QByteArray note = "note" + QByteArray::number(p), dispense = "dispense" + QByteArray::number(p);
        NoteSequence[p - 1]->Caption = NoteOuTiret(note.constData(), dispense.constData(), tiret);
    }
    NoteAnnuelleQRLabel->Caption = NoteOuTiret("note", "dispense", tiret);
    // Only the exact text "1" counts as exempt. The row then shows dashes for points and rank and
    // "Non classé" or its English form as appreciation; otherwise points are mark times
    // coefficient, 12.5 with coefficient 4 making 50.
    const bool dispense = Texte("dispense") == QStringLiteral("1");
    const double note = Nombre("note");
    PointAnnuelQRLabel->Caption = dispense ? tiret : GoldenNote(note * Nombre("coef"));
    RangMatiereQRLabel->Caption = dispense ? tiret : Texte("rang");
    AppreciationMatiereQRLabel->Caption = dispense ? GetLibNonClasse(Texte("code_langue")) : AppreciationLigne(note, Texte("code_langue"));
    Compter();
}

// The group's name is the only field of this footer; the other four labels are handed to
// FermerGroupe when the group ends, with pgAnnuel to tell it which card this is.
void TFormBulletinAnnuelGoldenBase::QRBand1BeforePrint()
{
    FermerGroupe(CoefGroupQRLabel, PointsGroupQRLabel, MoyenneGroupQRLabel, QRLabelGroupSummary, pgAnnuel);
}

// Takes one of two paths by school year. Earlier years only have captions replaced, each time the
// band prints; from 2019/2020 on RemplirResumeGolden fills the summary under the SummaryBandPrint
// flag.
void TFormBulletinAnnuelGoldenBase::SummaryBand1BeforePrint()
{
    if (Annee < QStringLiteral("2019/2020")) {
        // Earlier school years keep the caption set of their time.
        const QString l = LangueCarte();
        const auto set = [this](const char* n, const QString& t) { SetLabelCaption(QuickRepGolden, QString::fromLatin1(n), t); };
        set("QRLabelDiscipline", GetLibDiscipline(l));
        set("QRLabelStudentWork", GetLibTravailEleve(l));
        set("QRLabelAppreciationTravail", GetLibAppreciationsTravail(l));
        set("QRLabelVisaHeadmaster", GetLibVisaChef(l));
        set("QRLabelVisaHeadTeacher", GetLibVisaProfPrincipal(l));
        for (const auto& [nom, libelle] : GetLibsLignesDiscipline(l)) set(nom, libelle);
        // Another code than "FR" gets English for the captions below, whereas those set above
        // follow each routine's own fallback. Six periods are named "Sequence 1 :" and so on, any
        // other number "Term 1".
        const bool fr = l == QStringLiteral("FR");
        set("QRLabelMoyenneSurVingt", fr ? QStringLiteral("Moyenne/20") : QStringLiteral("Average/20"));
        set("QRLabelDecisionConseilDeClasse",
            fr ? QString::fromUtf8("Décision du conseil de classe") : QStringLiteral("Decision of the class council"));
        // The period captions of the design, in English on an English card.
        if (!fr)
            for (int p = 1; p <= nbPeriodes_; ++p)
                SetLabelCaption(QuickRepGolden, QStringLiteral("LibMoy%1QRLabel").arg(p),
                                (nbPeriodes_ == 6 ? QStringLiteral("Sequence %1 :") : QStringLiteral("Term %1")).arg(p));
        // Moved 800 pixels to the left, off the page, so the message does not show while the
        // component stays in the report.
        if (auto* message = QuickRepGolden->FindComponent(QStringLiteral("MessageQRLabel"))) message->SetLeftPx(-800);
        return;
    }
    // Keeps the summary from being filled twice if the band's handler runs again; the flag is set
    // only after the filling has returned.
    if (SummaryBandPrint) return;
    RemplirResumeGolden(QuickRepGolden, 2, 0, QStringLiteral("Golden"));
    SummaryBandPrint = true;
}

// ---------------------------------------------------------------------------------------------

TFormBulletinAnnuelGolden::TFormBulletinAnnuelGolden(QObject* owner)
    : TFormBulletinAnnuelGoldenBase(owner, QStringLiteral("FormBulletinAnnuelGolden"),
                                    {6, QStringLiteral("Seq"), QString(), {216, 252, 288, 324, 360, 396}, 37,
                                     {432, 37}, {468, 27}, {494, 43}, {536, 30}, {565, 37}, {601, 35}, {635, 35}, {669, 87}})
{
    // Set after the base constructor has run, so the layout cannot depend on it. In the
    // measurements above each cell from the first period on starts one pixel before the previous
    // one ends, 396 + 37 = 433 against 432, so neighbours share a rule; a change of width has to
    // shift all that follow.
    AlgoMoyenne = METHODE_MOYENNE_PAR_PERIODE;
}
