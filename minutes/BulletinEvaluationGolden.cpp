/*
 * Lays out a student's marks statement and fills it while it prints. The constructor creates named
 * labels and hooks a handler to each event; the handlers then find the labels by name in the
 * report. Each detail row adds to the running sums of its group, the group footer prints them,
 * moves them into the general totals and clears them, and the summary uses those totals. The
 * class, the year and the dataset must therefore be set before printing starts.
 */
#include "BulletinEvaluationGolden.h"

#include "Database.h"
#include "BulletinGoldenCommun.h"
#include "EnteteBilingue.h"
#include "TALVENFonctionsU.h"
#include "UniteCAppreciation.h"
#include "UniteCClasse.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "ReglesParametres.h"
#include "UnitParametres.h"

#include <memory>

namespace {

const QColor GrisClair(220, 220, 220);

// Positions and sizes come in pixels and are converted to millimetres here, so callers must not
// convert them first. Direct AddImage and AddShape calls don't pass through here and convert their
// own.
TQRLabel* Cellule(TQRBand* band, const QString& name, double x, double y, double w, double h, const QString& caption = QString(),
                  TAlignment a = taCenter, double size = 8, bool bold = false)
{
    TQRLabel* l = band->AddLabel(name, PxToMm(x), PxToMm(y), PxToMm(w), PxToMm(h), caption);
    l->Alignment = a;
    l->Font.Size = size;
    l->Font.Bold = bold;
    l->FitText = true;  // a long name is printed smaller, never past its box
    return l;
}

// Returns the label it was given, so it can wrap a Cellule call and the result can still be
// changed.
TQRLabel* Encadre(TQRLabel* l, double pen = 1)
{
    l->Frame.SetAll(true);
    l->Frame.Width = pen;
    return l;
}

// One column of the marks table. cellule names the label of the detail row and titre that of the
// heading; DetailBand1BeforePrint looks the cells up by these names, so a rename must be made in
// both places. gris shades only the detail cell, as the headings are all grey.
struct TColonneReleve {
    const char* cellule;
    const char* titre;
    const char* libelle;
    double x, largeur;
    bool gris;
};

// Each x is the previous x plus its width, for example 180 + 40 = 220, up to 646 + 110 = 756, the
// full width of the sheet. The teacher's column ends at 607 and so overlaps the next by one pixel.
// Changing a width means shifting every column after it.
const TColonneReleve Colonnes[] = {
    {"MatiereQRLabel", "QRLabelMatieresTitle", "Matières", 0, 180, false},
    {"NoteQRLabel", "QRLabelNotesTitle", "Notes", 180, 40, true},
    {"CoefficientQRLabel", "QRLabelCoefficientTitle", "Cf", 220, 35, false},
    {"TotalNoteCoefficieQRLabel", "QRLabelTotalTitle", "Total", 255, 40, false},
    {"RangMatiereQRLabel", "QRLabelRangMatiereTitle", "Rg", 295, 40, false},
    {"MoyClasseQRLabel", "QRLabelMoyenneClasseMatiereTitle", "M.Cla", 335, 40, true},
    {"MinClasseQRLabel", "QRLabelMinTitle", "Min", 375, 40, false},
    {"MaxClasseQRLabel", "QRLabelMaxTitle", "Max", 415, 40, false},
    {"EnseignantQRLabel", "QRLabelEnseignantsTitle", "Enseignants", 455, 152, false},
    {"QRLabelCote", "QRLabelCoteTilte", "Cote", 606, 40, false},
    {"QRLabelMentionMatiere", "QRLabelAppreciationTitle", "Appréciation", 646, 110, false},
};

} // namespace

// Only the fixed layout is made here; most captions stay empty until the print handlers fill them.
TBulletinEvaluationGoldenForm::TBulletinEvaluationGoldenForm(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("BulletinEvaluationGoldenForm"));
    TQuickRep* rep = QuickRepGolden = new TQuickRep(this, QStringLiteral("QuickRepGolden"));
    rep->Page.PaperSize = psA4;
    rep->Page.SetMargins(5, 5, 5, 3);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 8;

    // The column headings sit at 210 with a height of 20, so they end at the bottom of this 230
    // pixel band and touch the first marks row. Being in the page header, they are repeated on
    // each page.
    TQRBand* h = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), PxToMm(230));
    h->Frame.SetAll(false);
    // The six upper lines of the bilingual header; the school year is centred below the logo.
    const double hauts[6] = {2, 14, 26, 40, 54, 66};
    for (int i = 0; i < 6; ++i) {
        const TLigneEnteteBilingue& e = LignesEnteteBilingue[i];
        const bool gras = i == 0 || i == 3;
        Cellule(h, QLatin1String(e.Fr), 1, hauts[i], 328, 12, QString::fromUtf8(e.TexteFr), taCenter, 7, gras);
        Cellule(h, QLatin1String(e.En), 451, hauts[i], 305, 12, QString::fromUtf8(e.TexteEn), taCenter, 7, gras);
    }
    auto* logo = h->AddImage(QStringLiteral("QRImageLogoEtablissement"), PxToMm(338), PxToMm(2), PxToMm(80), PxToMm(80));
    logo->Stretch = true;
    Cellule(h, QStringLiteral("QRLabelAnneeScolaireFrancais"), 210, 86, 413, 14, QString(), taCenter, 8, true);
    Encadre(Cellule(h, QStringLiteral("QRLabelMatriculeNational"), 4, 105, 200, 35, QString(), taCenter, 8, true));
    Encadre(Cellule(h, QStringLiteral("QRLabelTitre"), 210, 105, 413, 35, QString(), taCenter, 11, true), 2);
    Cellule(h, QStringLiteral("QRLabelClasse"), 4, 143, 200, 16, QString(), taLeftJustify);
    Cellule(h, QStringLiteral("QRLabelEffectif"), 210, 143, 150, 16, QString(), taLeftJustify);
    Cellule(h, QStringLiteral("QRLabelProfPrinc"), 365, 143, 270, 16, QString(), taLeftJustify);
    auto* fond = h->AddShape(QStringLiteral("QRShapeNomPrenom"), PxToMm(2), PxToMm(162), PxToMm(633), PxToMm(22));
    fond->BrushColor = GrisClair;
    Cellule(h, QStringLiteral("QRLabelMatricule"), 4, 166, 150, 16, QString(), taLeftJustify, 8, true);
    Cellule(h, QStringLiteral("QRLabelNomPrenomLabel"), 160, 166, 90, 16, QString(), taLeftJustify);
    Cellule(h, QStringLiteral("QRLabelNomPrenom"), 250, 166, 380, 16, QString(), taLeftJustify, 9, true);
    Cellule(h, QStringLiteral("QRLabelDateNaissance"), 4, 191, 300, 16, QString(), taLeftJustify);
    Cellule(h, QStringLiteral("RedoublantQRLabel"), 310, 191, 120, 16, QString(), taLeftJustify);
    Cellule(h, QStringLiteral("QRLabelTuteur"), 435, 191, 200, 16, QString(), taLeftJustify);
    auto* photo = h->AddImage(QStringLiteral("PhotoQRImage"), PxToMm(639), PxToMm(96), PxToMm(110), PxToMm(110));
    photo->Stretch = true;
    for (const TColonneReleve& c : Colonnes) {
        TQRLabel* t = Encadre(Cellule(h, QLatin1String(c.titre), c.x, 210, c.largeur, 20, QString::fromUtf8(c.libelle), taCenter, 8, true));
        t->Color = GrisClair;
    }

    // The group breaks when the value of groupe changes, so the rows must arrive with equal values
    // together; otherwise a group would be split and get several subtotals.
    TQRGroup* groupe = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"), 0);
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(25));
    for (const TColonneReleve& c : Colonnes) {
        // Subject and teacher are left-aligned because they hold names; the figures and short
        // texts are centred.
        TQRLabel* l = Encadre(Cellule(detail, QLatin1String(c.cellule), c.x, 0, c.largeur, 25, QString(),
                                      QLatin1String(c.cellule) == QLatin1String("MatiereQRLabel") ||
                                              QLatin1String(c.cellule) == QLatin1String("EnseignantQRLabel")
                                          ? taLeftJustify
                                          : taCenter),
                              2);
        if (c.gris) l->Color = GrisClair;
    }
    // The same band is added to the report and set as the group's footer, which is what makes it
    // print at each break.
    TQRBand* pied = groupe->FooterBand = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), PxToMm(15));
    Cellule(pied, QStringLiteral("QRLabelGroupSummary"), 2, 0, 120, 14, QString(), taLeftJustify, 7, true);
    auto* num = pied->AddDBText(QStringLiteral("QRDBText6"), PxToMm(125), 0, PxToMm(40), PxToMm(14), QStringLiteral("groupe"));
    num->Font.Size = 7;
    Cellule(pied, QStringLiteral("SommeQRLabel"), 176, 0, 45, 14, QString(), taCenter, 7, true);
    Cellule(pied, QStringLiteral("SommeGroupCoefQRLabel"), 224, 0, 30, 14, QString(), taCenter, 7, true);
    Cellule(pied, QStringLiteral("MoyenneGroupeQRLabel"), 618, 0, 105, 14, QString(), taRightJustify, 7, true);

    TQRBand* s = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), PxToMm(275));
    Encadre(Cellule(s, QStringLiteral("QRLabelStudentWork"), 1, 4, 185, 16, QString(), taCenter, 8, true));
    Cellule(s, QStringLiteral("QRLabelPoints"), 4, 24, 90, 14, QString(), taLeftJustify);
    Cellule(s, QStringLiteral("TotalPointQRLabel"), 95, 24, 88, 14, QString(), taRightJustify, 8, true);
    Cellule(s, QStringLiteral("QRLabelCoefficient"), 4, 42, 90, 14, QString(), taLeftJustify);
    Cellule(s, QStringLiteral("TotalCoefQRLabel"), 95, 42, 88, 14, QString(), taRightJustify, 8, true);
    Cellule(s, QStringLiteral("ExplicationMoyeenQRLabel"), 4, 87, 300, 14, QString(), taLeftJustify, 7);
    Cellule(s, QStringLiteral("MoyenneQRLabel"), 193, 10, 250, 16, QString(), taLeftJustify, 9, true);
    Cellule(s, QStringLiteral("RangQRLabel"), 195, 29, 250, 16, QString(), taLeftJustify, 9, true);
    Cellule(s, QStringLiteral("QRLabelSubjectsPassed"), 195, 46, 250, 16, QString(), taLeftJustify);
    Encadre(Cellule(s, QStringLiteral("QRLabelClassProfile"), 460, 4, 296, 16, QString(), taCenter, 8, true));
    // Pairs of caption label and value label. Rows are 16 pixels apart from 24, so the sixth
    // starts at 104 and ends at 118, just above the boxes at 125.
    const char* profil[][2] = {{"QRLabelMoyenneClasse", "MoyenneClasseQRLabel"}, {"QRLabelMoyennePremier", "MoyennePremierQRLabel"},
                               {"QRLabelMoyenneDernier", "MoyenneDernierQRLabel"}, {"QRLabelTauxReussite", "TauxReussiteQRLabel"},
                               {"QRLabelNombreMoyenne", "NombreMoyennesQRLabel"}, {"QRLabelEcartType", "EcartTypeQRLabel"}};
    for (int i = 0; i < 6; ++i) {
        Cellule(s, QLatin1String(profil[i][0]), 463, 24 + 16.0 * i, 200, 14, QString(), taLeftJustify);
        Cellule(s, QLatin1String(profil[i][1]), 665, 24 + 16.0 * i, 88, 14, QString(), taRightJustify, 8, true);
    }
    Encadre(Cellule(s, QStringLiteral("QRLabelAppreciationTravail"), 1, 125, 250, 16, QString(), taCenter, 8, true));
    Cellule(s, QStringLiteral("AppreciationTravailQRLabel"), 4, 145, 245, 14, QString(), taLeftJustify, 8, true);
    Cellule(s, QStringLiteral("SanctionTravailQRLabel"), 4, 162, 245, 14, QString(), taLeftJustify);
    Encadre(Cellule(s, QStringLiteral("QRLabelVisaParent"), 255, 125, 160, 16, QString(), taCenter, 8, true));
    Encadre(Cellule(s, QStringLiteral("QRLabelVisaHeadTeacher"), 420, 125, 160, 16, QString(), taCenter, 8, true));
    Encadre(Cellule(s, QStringLiteral("QRLabelVisaHeadmaster"), 585, 125, 170, 16, QString(), taCenter, 8, true));
    Cellule(s, QStringLiteral("QRLabelDate"), 585, 145, 170, 14, QString(), taCenter);
    Cellule(s, QStringLiteral("QRLabelLeResponsable"), 585, 240, 170, 14, QString(), taCenter, 8, true);
    s->AddImage(QStringLiteral("SignatureQRImage"), PxToMm(620), PxToMm(200), PxToMm(100), PxToMm(30))->Stretch = true;

    TQRBand* f = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), PxToMm(20));
    f->AddShape(QStringLiteral("QRShapeFooterRule"), 0, 0, PxToMm(756), PxToMm(2), qrsHorLine);
    Cellule(f, QStringLiteral("QRLabelCopyRight"), 2, 4, 400, 12, QString(), taLeftJustify, 6);
    Cellule(f, QStringLiteral("QRLabelFooterNote"), 456, 4, 300, 12, QString(), taRightJustify, 6);

    // The handlers capture this, so the form must live as long as its report is in use. None of
    // them touches the bool argument, so no band is ever suppressed from here.
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRepGoldenBeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    s->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
    f->BeforePrint = [this](TQRBand&, bool&) { PageFooterBand1BeforePrint(); };
}

// Worked out from SelectedClass at each call rather than stored, so a change of class takes effect
// at the next caption.
QString TBulletinEvaluationGoldenForm::Langue() const { return LangueClasse(SelectedClass); }

// QRDBText6, the group's number, is the one text bound directly to a field. The marks row reads
// its fields through the report's dataset, so both must be the same object.
void TBulletinEvaluationGoldenForm::SetDataSet(TDataSet* Data)
{
    QuickRepGolden->DataSet = Data;
    if (auto* t = QuickRepGolden->Find<TQRDBText>(QStringLiteral("QRDBText6"))) t->DataSet = Data;
}

// Clears all four sums first, so that running the report again, say a preview and then a print,
// doesn't add to the totals of the previous run.
void TBulletinEvaluationGoldenForm::QuickRepGoldenBeforePrint()
{
    Somme_coef_cur = Total_points_cur = Somme_coef = Total_point = 0;
    auto L = [this](const char* n) { return QuickRepGolden->Find<TQRLabel>(QLatin1String(n)); };
    const QString annee = Annee.isEmpty() ? QString() : Annee;
    InitBulletinGoldenHeader(true, QuickRepGolden->Find<TQRImage>(QStringLiteral("QRImageLogoEtablissement")),
                             L("QRLabelNomEtablissementFrancais"), L("QRLabelNomEtablissementAnglais"), L("QRLabelDeviseFrancais"),
                             L("QRLabelDeviseAnglais"), L("QRLabelBoitePostaleTelephoneVilleFrancais"),
                             L("QRLabelBoitePostaleTelephoneVilleAnglais"), L("QRLabelAnneeScolaireFrancais"), annee, Langue());
    // The caption is rebuilt in full at each run, so intitulle is not appended twice. Both
    // prefixes end with the space that separates them from it.
    L("QRLabelTitre")->Caption = (Langue() == QStringLiteral("EN") ? QStringLiteral("TRANSCRIPT ") : QStringLiteral("RELEVE DE NOTES ")) + intitulle;
    // The marks' column, in the transcript's language.
    if (Langue() == QStringLiteral("EN")) L("QRLabelNotesTitle")->Caption = GetLibNotes(Langue());
}

// Runs once per subject, on the dataset's current record. A negative mark means that there is none
// to count, while 0 is a real mark.
void TBulletinEvaluationGoldenForm::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRepGolden->DataSet;
    auto L = [this](const char* n) { return QuickRepGolden->Find<TQRLabel>(QLatin1String(n)); };
    auto F = [d](const char* n) { return d->FieldByName(QLatin1String(n)); };
    const double note = F("note").AsFloat();
    const double coef = F("coef").AsFloat();
    const QString codeLangue = F("code_langue").AsString();
    L("MatiereQRLabel")->Caption = F("lib").AsString();
    // The column stays in place when teachers' names are switched off; only its text is emptied.
    L("EnseignantQRLabel")->Caption =
        DisplayLecturerName ? AbbreviateCivilite(F("civilite").AsString(), codeLangue) + QLatin1Char(' ') + F("enseignant").AsString() : QString();
    // Without a mark, the mark, the total and the rank show "--". Otherwise the total is weighted:
    // 12.5 with coefficient 4 gives 50.
    if (note < 0) {
        L("NoteQRLabel")->Caption = L("TotalNoteCoefficieQRLabel")->Caption = L("RangMatiereQRLabel")->Caption = QStringLiteral("--");
    } else {
        L("NoteQRLabel")->Caption = FormatNote(note);
        L("TotalNoteCoefficieQRLabel")->Caption = FormatNote(note * coef);
        L("RangMatiereQRLabel")->Caption = F("rang").AsString();
    }
    // The null tests keep a missing figure apart from a zero: the first prints as an empty cell,
    // the second as a number. The coefficient is shown even for a subject without a mark, although
    // it isn't summed.
    L("CoefficientQRLabel")->Caption = F("coef").IsNull() ? QString() : FormatMask(MasqueCoefficient(), coef);
    L("MoyClasseQRLabel")->Caption = F("moyClasse").IsNull() ? QString() : FormatNote(F("moyClasse").AsFloat());
    L("MinClasseQRLabel")->Caption = F("minNote").IsNull() ? QString() : FormatNote(F("minNote").AsFloat());
    L("MaxClasseQRLabel")->Caption = F("maxNote").IsNull() ? QString() : FormatNote(F("maxNote").AsFloat());
    L("QRLabelCote")->Caption.clear();
    // Only subjects with a mark enter the sums. With 12 (coefficient 4), 8 (coefficient 2) and -1
    // (coefficient 3), the group has 6 coefficients and 48 + 16 = 64 points; the third subject
    // doesn't lower the average.
    if (note >= 0) {
        // The unique_ptr deletes the appreciation at the end of this block, so its text has to be
        // read before then. When none is found, the general wording for the mark is used instead.
        std::unique_ptr<TCAppreciation> a(TCAppreciation::GetAppreciation(note, Langue(), Annee));
        L("QRLabelMentionMatiere")->Caption = a ? a->GetLibelle() : GetLibAppreciation(codeLangue, note);
        Somme_coef_cur += coef;
        Total_points_cur += note * coef;
    } else {
        L("QRLabelMentionMatiere")->Caption = GetLibNonClasse(codeLangue);
    }
}

// Closes a group: prints its sums, then carries them over. It is the only place where the general
// totals grow.
void TBulletinEvaluationGoldenForm::QRBand1BeforePrint()
{
    auto L = [this](const char* n) { return QuickRepGolden->Find<TQRLabel>(QLatin1String(n)); };
    // As on the cards: the coefficient its shortest text, the points "00.00", both with the
    // workstation's separator.
    L("SommeGroupCoefQRLabel")->Caption = GoldenCourt(Somme_coef_cur);
    L("SommeQRLabel")->Caption = FormatNote(Total_points_cur);
    // A group whose subjects all lack a mark has a coefficient sum of 0; the test avoids dividing
    // by it and passes 0 as the average. With 64 points for 6 coefficients the average is about
    // 10.67.
    L("MoyenneGroupeQRLabel")->Caption =
        GetLibMoyenne(Langue(), false, Somme_coef_cur != 0 ? Total_points_cur / Somme_coef_cur : 0);
    L("QRLabelGroupSummary")->Caption = GetLibResumeGroupe(Langue());
    // The carry-over must come after the captions and before the reset: clearing first would lose
    // the group from the totals, and not clearing would count it again in the next one.
    Somme_coef += Somme_coef_cur;
    Total_point += Total_points_cur;
    Somme_coef_cur = Total_points_cur = 0;
}

// The summary prints after the last group footer, so both totals are complete by then. They go to
// InitSummaryBand with the points before the coefficients; as both are plain numbers, swapping
// them would still compile.
void TBulletinEvaluationGoldenForm::SummaryBand1BeforePrint()
{
    const QString modele = LireFormatBulletin(Annee, QStringLiteral("Golden"));
    InitSummaryBand(QuickRepGolden, 0, -1, modele, Annee,
                    AlgoMoyenne, Total_point, Somme_coef, SelectedClass);
}

// The print date comes from GetServerDateTime and is asked for again on every page, so pages of
// one run can differ slightly in time.
void TBulletinEvaluationGoldenForm::PageFooterBand1BeforePrint()
{
    if (auto* l = QuickRepGolden->Find<TQRLabel>(QStringLiteral("QRLabelFooterNote")))
        l->Caption = GetLibDateImpression(Langue(), GetServerDateTime());
}
