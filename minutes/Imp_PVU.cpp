/*
 * Lays out and fills the printed minutes of a class: a row per student, a column per subject, then
 * averages, statistics and a class summary. The constructor creates the bands and labels at
 * provisional places. Preparer then fills the school header and calls Remplir, which sets the
 * headings, has UpdateEntete compute the final columns and page width, and writes the other texts.
 * During printing, QuickRep1BeforePrint plans the pages and DetailBand1BeforePrint fills each row.
 * The rows stay owned by the caller's TDonneesPV, which must live until printing ends.
 */
#include "Imp_PVU.h"

#include "Dialogs.h"
#include "DonneesPV.h"
#include "EnteteBilingue.h"
#include "ReportRender.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "UniteFunctionsBulletin.h"

#include <QLocale>

#include <algorithm>

namespace {

const QString Police = QStringLiteral("Courier New");
const QColor Gris(128, 128, 128);
// Band heights in pixels. The title band ends exactly under the heading row (183 + 17 = 200), so
// the headings touch the first student row.
constexpr double kHauteurTitre = 200, kHauteurLigne = 16, kHauteurResume = 245, kHauteurPied = 16;
// The least width of a subject column; UpdateEntete widens it for a longer subject code.
constexpr double kLargeurMatiere = 39;
// The room kept between a heading's text and the lines of its cell, in millimetres.
constexpr double kMargeCellule = 0.4;
// The identity columns as designed (pixels): matricule and name, and the first subject column.
constexpr double kXMatricule = 30, kLargeurMatricule = 44, kXNom = 76, kLargeurNom = 192, kXPremiereMatiere = 270;
// The captions of the two heading rows, just before the first subject column.
constexpr double kXCoefficient = 190, kLargeurCoefficient = 80;

// Takes pixels and converts them to the millimetres the bands work in, so the layout code can keep
// to pixel positions.
TQRLabel* Label(TQRBand* band, const QString& name, double x, double y, double w, double h, const QString& caption = QString(),
                double size = 8, bool bold = false)
{
    TQRLabel* l = band->AddLabel(name, PxToMm(x), PxToMm(y), PxToMm(w), PxToMm(h), caption);
    l->Font.Name = Police;
    l->Font.Size = size;
    l->Font.Bold = bold;
    // A text longer than its cell (a long name, a subject's code) is printed smaller, never past it.
    l->FitText = true;
    return l;
}

// The width in pixels a cell needs to hold the text whole on one line at the smallest size its
// label may take, its margins included.
double LargeurTexte(const TQRCustomLabel* l, const QString& texte)
{
    // The fit width and the margin are both in millimetres and are converted together, as
    // UpdateEntete compares the result with pixel widths. The label's font and TextMargin must be
    // set beforehand.
    return MmToPx(QRMinFitWidth(l->Font, texte, l->MinFontSize) + 2 * l->TextMargin);
}

// The widest of the texts of that field over the rows, for that label.
double LargeurColonne(const TQRCustomLabel* l, TDataSet* lignes, const QString& champ)
{
    // Without rows the result stays 0, and the caller's std::max then keeps the designed width.
    double largeur = 0;
    if (!lignes) return largeur;
    for (lignes->First(); !lignes->Eof(); lignes->Next())
        largeur = std::max(largeur, LargeurTexte(l, lignes->FieldByName(champ).AsString()));
    // This is the data set the report prints from, so the cursor goes back to the first row after
    // the scan.
    lignes->First();
    return largeur;
}

// One column after the subjects: the component names of its detail cell and of its heading, the
// heading's text, the field of the rows that fills the cell, and its width in pixels. Unlike the
// subject columns, these widths are not adjusted to the text.
struct TColonne {
    const char* cellule;
    const char* entete;
    const char* caption;
    const char* champ;
    double largeur;
};

// The warned and blamed students and the detention hours: three totals on one line of the
// discipline block, each in its own room.
const char* const TotauxLigneDiscipline[] = {"TotalAvertissementsQRLabel", "TotalBlamesQRLabel", "TotalConsignesQRLabel"};
// Left edge of the discipline block and the gap between two totals on the same line, in pixels.
constexpr double kXTotaux = 483, kEcartTotaux = 24;

// Places the totals of that line one after the other, each as wide as its text.
void PlacerTotauxDiscipline(TQuickRep* rep)
{
    // Works in millimetres, the unit of Left and Width. A caption measured at 40 mm gets a 41 mm
    // label, and the next total starts 41 mm plus the 24-pixel gap further right. The captions
    // must be final before this runs.
    double x = PxToMm(kXTotaux);
    for (const char* nom : TotauxLigneDiscipline) {
        TQRLabel* l = rep->Find<TQRLabel>(QLatin1String(nom));
        // The evaluation minutes are built without these labels, so there is nothing to place.
        if (!l) continue;
        const double w = QRMeasureText(l->Font, l->Caption, 0, false).width() + 1;
        l->Left = x;
        l->Width = w;
        x += w + PxToMm(kEcartTotaux);
    }
}

// The order here is the printed order, left to right. The average must stay first, because
// UpdateEntete moves its statistics with column 0, and the last entry closes the heading row and
// gives the table's right edge. The ten widths add up to 268 pixels; the four columns kept for an
// evaluation add up to 137.
const TColonne ColonnesPV[] = {
    {"MoyenneQRLabel", "EMoyenneQRLabel", "Moy.", "moyenne", 47},
    {"RangQRLabel", "ERangQRLabel", "Rang", "rang", 30},
    {"ApreciationQRLabel", "EApreciationQRLabel", "Apr", "apr", 30},
    {"AbsenceQRLabel", "EAbsenceQRLabel", "Abs", "abs", 23},
    {"ConsigneQRLabel", "EConsigneQRLabel", "Csg", "csg", 23},
    {"ExclusionTemporaireQRLabel", "EExclusionTemporaireQRLabel", "Exc", "exc", 25},
    {"AvertissementQRLabel", "EAvertissementQRLabel", "Avt", "avt", 20},
    {"BlameQRLabel", "EBlameQRLabel", "Blc", "blc", 20},
    {"CDQRLabel", "ECDQRLabel", "CD", "cd", 20},
    {"AgeQRLabel", "EAgeQRLabel", "Âge", "age", 30},
};

} // namespace

// The flag is stored before the building starts, since CreerColonnesEleve and CreerResumeClasse
// read it to leave out the discipline parts.
TImp_PV::TImp_PV(QObject* owner, bool Evaluation) : QObject(owner), evaluation_(Evaluation)
{
    setObjectName(Evaluation ? QStringLiteral("FormImprimePVEvaluation") : QStringLiteral("Imp_PV"));
    TQuickRep* rep = QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
    // A starting size in millimetres; UpdateEntete sets the width again once the columns are
    // known.
    rep->Page.SetCustomSize(355.9, 210.1);
    rep->Page.SetMargins(5.3, 6, 10, 10);
    rep->Font.Name = Police;
    rep->Font.Size = 8;
    rep->Options.FirstPageHeader = true;
    rep->Options.LastPageFooter = true;
    // A class without students still gets its printout, with title and summary.
    rep->Options.PrintIfEmpty = true;

    // The first three calls create the title, detail and summary bands that the next three add
    // their labels to, so they must come first.
    CreerTitre();
    CreerLigneEleve();
    CreerTitresStatistiques();
    CreerColonnesMatieres();
    CreerColonnesEleve();
    CreerResumeClasse();
    CreerPiedDePage();

    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    detail_->BeforePrint = [this](TQRBand& b, bool&) { DetailBand1BeforePrint(b); };
}

void TImp_PV::CreerTitre()
{
    TQuickRep* rep = QuickRep1;
    // Title band: school header, title, head teacher, the two heading rows.
    title_ = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), PxToMm(kHauteurTitre));
    auto* logo = title_->AddImage(QStringLiteral("LogoQRImage"), PxToMm(489), PxToMm(10), PxToMm(100), PxToMm(100));
    logo->Stretch = true;
    // The bilingual header, the school name in bold.
    const double hauts[7] = {8, 20, 29, 42, 55, 65, 79};
    for (int i = 0; i < 7; ++i) {
        const TLigneEnteteBilingue& e = LignesEnteteBilingue[i];
        Label(title_, QLatin1String(e.Fr), 5, hauts[i], 300, 12, QString::fromUtf8(e.TexteFr), 7, i == 3);
        // The left edge of 858 is provisional: UpdateEntete moves the English column against the
        // right side of the final page.
        TQRLabel* en = Label(title_, QLatin1String(e.En), 858, hauts[i], 300, 12, QString::fromUtf8(e.TexteEn), 7, i == 3);
        en->Alignment = taRightJustify;
    }
    TQRLabel* titre = Label(title_, QStringLiteral("TitreQRLabel"), 0, 117, 1123, 20, QString(), 12, true);
    titre->Font.Underline = true;
    titre->Alignment = taCenter;
    Label(title_, QStringLiteral("ProfPrincipalQRLabel"), 7, 143, 700, 16, QString(), 10, true);
    // Both captions end at 190 + 80 = 270, where the first subject column starts. UpdateEntete
    // looks them up by name to shift them when that column moves.
    Label(title_, QStringLiteral("QRLabel56"), kXCoefficient, 165, kLargeurCoefficient, 17, QStringLiteral("Coefficient"), 10)->TextMargin =
        kMargeCellule;
    Label(title_, QStringLiteral("QRLabel55"), kXCoefficient, 183, kLargeurCoefficient, 17, QStringLiteral("Matière :"), 10, true)->TextMargin =
        kMargeCellule;
}

void TImp_PV::CreerLigneEleve()
{
    TQuickRep* rep = QuickRep1;
    // Detail band: one student row.
    detail_ = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(kHauteurLigne));
    // The row's frame stops at the last column (set by UpdateEntete), not at the page's edge.
    ligneHaut_ = detail_->AddShape(QStringLiteral("QRShapeLigneHaut"), 0, 0, PxToMm(1123), PxToMm(1), qrsHorLine);
    ligneGauche_ = detail_->AddShape(QStringLiteral("QRShapeLigneGauche"), 0, 0, PxToMm(1), PxToMm(kHauteurLigne), qrsVertLine);
    ligneDroite_ = detail_->AddShape(QStringLiteral("QRShapeLigneDroite"), PxToMm(1122), 0, PxToMm(1), PxToMm(kHauteurLigne), qrsVertLine);
    // The row number is also the cell whose background DetailBand1BeforePrint turns grey for the
    // rows marked gris.
    numero_ = detail_->AddSysData(QStringLiteral("QRSysData1"), PxToMm(2), PxToMm(2), PxToMm(23), PxToMm(13), qrsDetailNo);
    numero_->Font.Name = Police;
    numero_->Alignment = taRightJustify;
    // A matricule or a name too long for its column at the smallest size widens the column
    // (UpdateEntete): the row has no room for two lines of it.
    matricule_ = Label(detail_, QStringLiteral("MatriculeQRLabel"), kXMatricule, 2, kLargeurMatricule, 13);
    nom_ = Label(detail_, QStringLiteral("NomQRLabel"), kXNom, 1, kLargeurNom, 15);
}

void TImp_PV::CreerTitresStatistiques()
{
    TQuickRep* rep = QuickRep1;
    // Summary band: statistics rows, class summary, discipline totals, legend.
    summary_ = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), PxToMm(kHauteurResume));
    summary_->Frame.DrawTop = true;
    // The order of these rows is shared with the label lists in CreerColonnesMatieres and
    // CreerColonnesEleve and with InitMinMaxAvgETTR; changing one alone would put figures beside
    // the wrong title.
    const char* libStats[] = {"Minimum", "Maximum :", "Moyenne :", "Ecart Type :", "Taux de réussite (%) :"};
    for (int r = 0; r < 5; ++r) {
        // The names run from QRLabel3 to QRLabel7, and UpdateEntete finds them by the same
        // formula. Five rows of 17 pixels end at 85, above the class summary that starts at 98.
        TQRLabel* l = Label(summary_, QStringLiteral("QRLabel%1").arg(3 + r), 0, 17.0 * r, 270, 17, QString::fromUtf8(libStats[r]), 9, true);
        l->Frame.DrawLeft = l->Frame.DrawBottom = true;
    }
}

void TImp_PV::CreerColonnesMatieres()
{
    // All PV_NB_COLONNES columns are created whatever the class, and UpdateEntete blanks the spare
    // ones. Indexes start at 0 but names at 1: k = 2 starts at 270 + 2 * 39 = 348 and its labels
    // end in 3.
    for (int k = 0; k < PV_NB_COLONNES; ++k) {
        const double x = kXPremiereMatiere + kLargeurMatiere * k;
        const QString n = QString::number(k + 1);
        TQRLabel* c = Label(title_, QStringLiteral("QRLabelCoef") + n, x, 165, kLargeurMatiere, 17, QString(), 10);
        c->Alignment = taCenter;
        c->Frame.DrawTop = c->Frame.DrawLeft = true;
        c->TextMargin = kMargeCellule;
        TQRLabel* m = Label(title_, QStringLiteral("QRLabelMatiere") + n, x, 183, kLargeurMatiere, 17, QString(), 10, true);
        m->Frame.DrawTop = m->Frame.DrawLeft = true;
        m->TextMargin = kMargeCellule;
        TQRLabel* note = Label(detail_, QStringLiteral("QRLabelNote") + n, x, 0, kLargeurMatiere, kHauteurLigne);
        note->Frame.DrawLeft = true;
        note->Alignment = taCenter;
        coef_ << c;
        matiere_ << m;
        note_ << note;
        const char* noms[] = {"MinNoteQRLabel", "MaxNoteQRLabel", "AvgNoteQRLabel", "ETNoteQRLabel", "TauxRNoteQRLabel"};
        // Same order as the names above, so row r goes to list r. Each list then holds column k at
        // index k, as coef_, matiere_ and note_ do.
        QVector<TQRLabel*>* listes[] = {&min_, &max_, &avg_, &et_, &tr_};
        for (int r = 0; r < 5; ++r) {
            TQRLabel* s = Label(summary_, QLatin1String(noms[r]) + n, x, 17.0 * r, kLargeurMatiere, 17, QString(), 9, true);
            s->Frame.DrawLeft = s->Frame.DrawBottom = true;
            s->Alignment = taCenter;
            s->TextMargin = kMargeCellule;
            *listes[r] << s;
        }
    }
}

void TImp_PV::CreerColonnesEleve()
{
    for (const TColonne& c : ColonnesPV) {
        const QString cellule = QLatin1String(c.cellule);
        // Whatever is not the average, rank, appreciation or age counts as discipline, so a new
        // entry in ColonnesPV is left out of the evaluation minutes unless it is named here.
        const bool discipline = cellule != QLatin1String("MoyenneQRLabel") && cellule != QLatin1String("RangQRLabel") &&
                                cellule != QLatin1String("ApreciationQRLabel") && cellule != QLatin1String("AgeQRLabel");
        if (evaluation_ && discipline) continue;
        // The left edge of 1025 is a placeholder for cell and heading alike; UpdateEntete sets the
        // real one.
        TQRLabel* d = Label(detail_, cellule, 1025, 0, c.largeur, kHauteurLigne);
        d->Alignment = taCenter;
        d->Frame.DrawLeft = true;
        // The field name travels with the label, so DetailBand1BeforePrint can fill any of these
        // cells without going back to the table.
        d->setProperty("champ", QLatin1String(c.champ));
        // An appreciation too long for its cell at the smallest size takes its band's code.
        if (cellule == QLatin1String("ApreciationQRLabel")) appreciation_ = d;
        TQRLabel* e = Label(title_, QLatin1String(c.entete), 1025, 183, c.largeur, 17, QString::fromUtf8(c.caption), 10, true);
        e->Alignment = taCenter;
        e->Frame.DrawTop = e->Frame.DrawLeft = true;
        e->TextMargin = kMargeCellule;
        // Cell and heading are added together, and a skipped column adds neither, so the same
        // index always gives a matching pair.
        colonnes_ << d;
        entetes_ << e;
    }
    // The last heading closes the row of headings.
    entetes_.last()->Frame.DrawRight = true;
    const char* moyNoms[] = {"MinMoyenneQRLabel", "MaxMoyenneQRLabel", "AvgMoyenneQRLabel", "ETMoyenneQRLabel", "TauxRMoyenneQRLabel"};
    for (int r = 0; r < 5; ++r) {
        // The width of 47 repeats that of the average column in ColonnesPV. UpdateEntete moves
        // these labels but does not resize them, so the two values must change together.
        TQRLabel* s = Label(summary_, QLatin1String(moyNoms[r]), 1025, 17.0 * r, 47, 17, QString(), 9, true);
        s->Frame.DrawLeft = s->Frame.DrawBottom = s->Frame.DrawRight = true;
        s->Alignment = taCenter;
        s->TextMargin = kMargeCellule;
        statsMoy_ << s;
    }
}

void TImp_PV::CreerResumeClasse()
{
    TQuickRep* rep = QuickRep1;
    // These lines are created empty; their texts come by component name from the Libelles that
    // Remplir goes through.
    const struct {
        const char* nom;
        double x, y;
    } lignes[] = {
        {"TauxQRLabel", 10, 98},          {"TauxReussiteQRLabel", 10, 118}, {"TableauHQRLabel", 10, 139},
        {"EncouragementQRLabel", 10, 159}, {"FelicitationQRLabel", 10, 179}, {"MoyClasseEcartTypeQRLabel", 10, 200},
        {"MoyPremierDernierQRLabel", 10, 219},
    };
    for (const auto& l : lignes) Label(summary_, QLatin1String(l.nom), l.x, l.y, 470, 18, QString(), 11, true);
    // A default text, which stays unless Libelles has an entry for this label.
    if (TQRLabel* t = rep->Find<TQRLabel>(QStringLiteral("TauxReussiteQRLabel"))) t->Caption = QStringLiteral("Nbr. moyenne  >= 10 :");
    if (!evaluation_) {
        for (const auto& l : {std::pair<const char*, double>{"TotalAbsenceJQRLabel", 98}, {"TotalAbsenceNJQRLabel", 118},
                              {"TotalCDQRLabel", 138}})
            Label(summary_, QLatin1String(l.first), kXTotaux, l.second, 600, 18, QString(), 11, true);
        // Placed from their texts once these are known (PlacerTotauxDiscipline).
        for (const char* nom : TotauxLigneDiscipline) Label(summary_, QLatin1String(nom), kXTotaux, 158, 200, 18, QString(), 11, true);
        // The legend's box uses the same grey as the number cell of the rows marked gris.
        TQRShape* legende = summary_->AddShape(QStringLiteral("QRShape1"), PxToMm(482), PxToMm(182), PxToMm(36), PxToMm(18));
        legende->BrushColor = Gris;
        legende->PenColor = Gris;
        Label(summary_, QStringLiteral("QRLabel48"), 524, 182, 300, 18, QStringLiteral("Elève exclu définitivement"), 11, true);
    }
}

void TImp_PV::CreerPiedDePage()
{
    TQuickRep* rep = QuickRep1;
    footer_ = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), PxToMm(kHauteurPied));
    Label(footer_, QStringLiteral("QRLabelCopyRight"), 4, 2, 700, 12, QString(), 6);
    // The caption is 63 pixels wide and the date starts right after it, at 873 + 63 = 936.
    // UpdateEntete keeps that distance when it moves both.
    Label(footer_, QStringLiteral("QRLabel1"), 873, 2, 63, 12, QStringLiteral("Imprimé le "));
    TQRSysData* date = footer_->AddSysData(QStringLiteral("QRSysData2"), PxToMm(936), PxToMm(2), PxToMm(120), PxToMm(12), qrsDateTime);
    date->Font.Name = Police;
    date->FitText = true;
    TQRSysData* page = footer_->AddSysData(QStringLiteral("QRSysData3"), PxToMm(1023), PxToMm(2), PxToMm(90), PxToMm(12), qrsPageNumber);
    page->Font.Name = Police;
    page->Alignment = taRightJustify;
}

TImp_PV::~TImp_PV() = default;

// A name not found is ignored, so texts may be given for labels that the evaluation minutes do not
// create.
void TImp_PV::SetCaption(const QString& Name, const QString& Text)
{
    if (TQRLabel* l = QuickRep1->Find<TQRLabel>(Name)) l->Caption = Text;
}

// Numero counts from 0. Subjects past the last column are ignored, which lets Remplir pass the
// whole list.
void TImp_PV::InitEntete(int Numero, const QString& Matiere, double Coefficient)
{
    if (Numero < 0 || Numero >= PV_NB_COLONNES) return;
    matiere_[Numero]->Caption = Matiere;
    // The shortest form drops useless zeros: 2.0 prints as 2, and 2.5 as 2,5 where the locale uses
    // a comma.
    coef_[Numero]->Caption = QLocale().toString(Coefficient, 'g', QLocale::FloatingPointShortest);
}

// Sets one mark by its 0-based column. DetailBand1BeforePrint rewrites all these cells for each
// row, so a text set here lasts only until the next row is prepared.
void TImp_PV::InitNote(int Numero, const QString& Data)
{
    if (Numero < 0 || Numero >= PV_NB_COLONNES) return;
    note_[Numero]->Caption = Data;
}

void TImp_PV::InitMinMaxAvgETTR(int Numero, const QString& Min, const QString& Max, const QString& Avg, const QString& ET,
                                const QString& TR)
{
    // Column -1 stands for the general average, whose five labels are kept apart in statsMoy_.
    if (Numero == -1) {
        const QString v[] = {Min, Max, Avg, ET, TR};
        for (int r = 0; r < 5; ++r) statsMoy_[r]->Caption = v[r];
        return;
    }
    if (Numero < 0 || Numero >= PV_NB_COLONNES) return;
    min_[Numero]->Caption = Min;
    max_[Numero]->Caption = Max;
    avg_[Numero]->Caption = Avg;
    et_[Numero]->Caption = ET;
    tr_[Numero]->Caption = TR;
}

// Without marks all the cells are emptied; with marks, only those past the class's last subject
// are.
void TImp_PV::Updatenote(bool HasNote)
{
    const int n = NB_Matiere;
    for (int k = 0; k < PV_NB_COLONNES; ++k)
        if (!HasNote || k >= n) note_[k]->Caption.clear();
}

// Needs NB_Matiere, Lignes and the subject captions already set, since the widths are measured
// from them. Positions are worked out again from the design constants, so a second call does not
// add to the shifts of the first.
void TImp_PV::UpdateEntete()
{
    const int n = NB_Matiere;
    // Bounds the count for use as an index limit, while n keeps the real number of subjects.
    const int nbColonnes = std::clamp(n, 0, PV_NB_COLONNES);
    // Columns without a subject: captions and lines off. Classes of one or two subjects are laid
    // out as a class of three. Their empty heading cells draw no frame either: they would lie under
    // the headings of the columns that follow the last subject and cross them.
    if (n < PV_NB_COLONNES) {
        for (int k = nbColonnes; k < PV_NB_COLONNES; ++k) {
            coef_[k]->Caption.clear();
            matiere_[k]->Caption.clear();
            note_[k]->Caption.clear();
            note_[k]->Frame.DrawLeft = false;
            coef_[k]->Frame.DrawTop = coef_[k]->Frame.DrawLeft = coef_[k]->Frame.DrawRight = false;
            matiere_[k]->Frame.SetAll(false);
            if (evaluation_) {
                coef_[k]->Frame.SetAll(false);
                // Puts the unused coefficient cell far beyond the page's right edge; the placing
                // loop below skips it so that it stays there.
                coef_[k]->SetLeftPx(6000);
            }
            for (auto* l : {min_[k], max_[k], avg_[k], et_[k], tr_[k]}) {
                l->Caption.clear();
                l->Frame.SetAll(false);
            }
        }
        // The last subject's coefficient closes its row on the right. The test avoids index -1 for
        // a class without subjects.
        if (n > 0) coef_[n - 1]->Frame.DrawRight = true;
    } else {
        note_[PV_NB_COLONNES - 1]->Frame.DrawRight = true;
    }
    // The matricule and the name columns widen to hold the longest of the rows at the smallest
    // size, and the columns after them move right as much.
    const double largeurMatricule = std::max(kLargeurMatricule, LargeurColonne(matricule_, Lignes, QStringLiteral("mat")));
    const double largeurNom = std::max(kLargeurNom, LargeurColonne(nom_, Lignes, QStringLiteral("nom")));
    matricule_->SetWidthPx(largeurMatricule);
    nom_->SetLeftPx(kXNom + largeurMatricule - kLargeurMatricule);
    nom_->SetWidthPx(largeurNom);
    double x = kXPremiereMatiere + (largeurMatricule - kLargeurMatricule) + (largeurNom - kLargeurNom);
    for (const char* nom : {"QRLabel56", "QRLabel55"})
        if (TQRComponent* c = QuickRep1->FindComponent(QLatin1String(nom))) c->SetLeftPx(x - kLargeurCoefficient);
    // The titles of the statistics rows stretch from the left edge to the first subject column, so
    // their frames meet its own.
    for (int r = 0; r < 5; ++r)
        if (TQRComponent* c = QuickRep1->FindComponent(QStringLiteral("QRLabel%1").arg(3 + r))) c->SetWidthPx(x);
    // The subject columns one after the other, without overlapping: each as wide as its heading
    // (the subject's code, a single word) needs at the smallest size.
    for (int k = 0; k < PV_NB_COLONNES; ++k) {
        // A code needing 52 pixels gets a 52-pixel column, while a short one keeps 39. The eight
        // labels of the column share the result, so headings, marks and statistics stay aligned.
        const double largeur =
            k < nbColonnes ? std::max(kLargeurMatiere, LargeurTexte(matiere_[k], matiere_[k]->Caption)) : kLargeurMatiere;
        for (TQRLabel* l : {coef_[k], matiere_[k], note_[k], min_[k], max_[k], avg_[k], et_[k], tr_[k]}) {
            if (l == coef_[k] && evaluation_ && k >= nbColonnes) continue;  // out of the page
            l->SetLeftPx(x);
            l->SetWidthPx(largeur);
        }
        // Unused columns do not move x on, so they all lie at the point where the average column
        // begins.
        if (k < nbColonnes) x += largeur;
    }
    // The columns from the average on follow the last subject.
    for (int i = 0; i < colonnes_.size(); ++i) {
        colonnes_[i]->SetLeftPx(x);
        entetes_[i]->SetLeftPx(x);
        if (i == 0)
            for (auto* s : statsMoy_) s->SetLeftPx(x);
        x += colonnes_[i]->WidthPx();
    }
    const double droite = x;  // right edge of the age column
    ligneHaut_->SetWidthPx(droite);
    ligneDroite_->SetLeftPx(droite - 1);
    // Leaves 50 pixels after the table and never goes below the designed 1123: a table ending at
    // 1200 gives a page of 1250, one ending at 900 keeps 1123.
    const double largeurPage = std::max(droite + 50, 1123.0);
    QuickRep1->Page.SetCustomSize(PxToMm(largeurPage), 210.1);
    // Read only after the page has its new size, because the footer, the English column and the
    // title are all placed from this width.
    const double largeur = MmToPx(QuickRep1->Page.BandWidth());
    if (TQRComponent* c = QuickRep1->FindComponent(QStringLiteral("QRSysData3"))) c->SetLeftPx(largeur - 100);
    if (TQRComponent* c = QuickRep1->FindComponent(QStringLiteral("QRLabel1"))) c->SetLeftPx(largeur - 250);
    if (TQRComponent* c = QuickRep1->FindComponent(QStringLiteral("QRSysData2"))) c->SetLeftPx(largeur - 250 + 63);
    TQRComponent* rep = QuickRep1->FindComponent(QStringLiteral("RepublicDUCamerounQRLabel"));
    // The English lines share one left edge, computed from the width of the first, which leaves 50
    // pixels at the right.
    const double xEn = largeur - rep->WidthPx() - 50;
    for (const char* nom : {"RepublicDUCamerounQRLabel", "DeviseQRLabel", "MinistereQRLabel", "QRLabelNomEtablissementAnglais",
                            "QRLabelDeviseAnglais", "QRLabelBoitePostaleTelephoneVilleAnglais", "QRLabelAnneeScolaireAnglais"})
        QuickRep1->FindComponent(QLatin1String(nom))->SetLeftPx(xEn);
    // The title is centred in its label, so giving it the full width centres it on the page.
    QuickRep1->FindComponent(QStringLiteral("TitreQRLabel"))->SetWidthPx(largeur);
}

void TImp_PV::InitEnteteEtablissement(const QString& Annee)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeEntetePV"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT logo, nom_fr, nom_en, devise_fr, devise_en, boite_postale, prefixe_qualite_responsable,"),
                                QStringLiteral("qualite_responsable, telephone, ville FROM configuration")});
    // Without a configuration row, the logo, the school lines and the school year are left as they
    // were; the national lines have fixed texts and still print.
    if (!d.IsEmpty()) {
        d.First();
        auto f = [&d](const char* c) { return d.FieldByName(QLatin1String(c)).AsString(); };
        if (auto* logo = QuickRep1->Find<TQRImage>(QStringLiteral("LogoQRImage"))) logo->LoadFromData(d.FieldByName(QStringLiteral("logo")).AsBytes());
        SetCaption(QStringLiteral("QRLabelNomEtablissementFrancais"), f("nom_fr"));
        SetCaption(QStringLiteral("QRLabelNomEtablissementAnglais"), f("nom_en"));
        SetCaption(QStringLiteral("QRLabelDeviseFrancais"), f("devise_fr"));
        SetCaption(QStringLiteral("QRLabelDeviseAnglais"), f("devise_en"));
        SetCaption(QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"),
                   QStringLiteral("B.P. ") + f("boite_postale") + QStringLiteral(" Tél. ") + f("telephone") + QLatin1Char(' ') + f("ville"));
        SetCaption(QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais"),
                   QStringLiteral("PO Box ") + f("boite_postale") + QStringLiteral(" Phone ") + f("telephone") + QLatin1Char(' ') + f("ville"));
        SetCaption(QStringLiteral("QRLabelAnneeScolaireFrancais"), QStringLiteral("Année scolaire: ") + Annee);
        SetCaption(QStringLiteral("QRLabelAnneeScolaireAnglais"), QStringLiteral("Academic year: ") + Annee);
    }
}

void TImp_PV::Remplir(const TDonneesPV& D)
{
    // The rows first: the identity columns are as wide as their longest texts need.
    Lignes = D.Lignes.get();
    // The report only borrows the rows held by D, so D must not be destroyed before printing is
    // over.
    QuickRep1->DataSet = Lignes;
    NB_Matiere = int(D.Matieres.size());
    NumColonneMatieres = D.NumColonneMatieres;
    // The captions must be in place before UpdateEntete, which measures the subject codes to size
    // the columns.
    for (int i = 0; i < D.Matieres.size(); ++i) InitEntete(i, D.Matieres[i].Code, D.Matieres[i].Coefficient);
    UpdateEntete();
    // Stats follows the order of Matieres, and only the subjects that have a column are read.
    for (int i = 0; i < std::min<int>(NB_Matiere, PV_NB_COLONNES); ++i) {
        const TStatMatierePV& s = D.Stats[i];
        // A subject without statistics gets blank cells rather than zeros that could pass for
        // results.
        if (s.Vide) InitMinMaxAvgETTR(i, QString(), QString(), QString(), QString(), QString());
        else InitMinMaxAvgETTR(i, FormatPV(s.Min), FormatPV(s.Max), FormatPV(s.Moyenne), FormatPV(s.EcartType), FormatPV(s.Taux));
    }
    // Comes after the other texts, so an entry of Libelles replaces any caption set earlier for
    // the same label.
    for (auto it = D.Libelles.cbegin(); it != D.Libelles.cend(); ++it) SetCaption(it.key(), it.value());
    // Last, because the widths are measured from captions the loop above has just set.
    PlacerTotauxDiscipline(QuickRep1);
}

// Plans the pages: 31 rows fit on the first and 43 on the others, and the summary takes the room
// of 12. With 15 rows, 16 places remain and one page is enough. With 25, only 6 remain, so there
// are two pages and Must_Skip is set to send some rows along with the summary.
void TImp_PV::QuickRep1BeforePrint()
{
    RecordCount = Lignes ? Lignes->RecordCount() : 0;
    nb_ligne_summary = 12;
    nb_ligne_firstpage = 31;
    Must_Skip = false;
    const int r = RecordCount;
    if (r <= nb_ligne_firstpage) {
        if (nb_ligne_firstpage - r >= nb_ligne_summary) nb_page = 1;
        else {
            nb_page = 2;
            Must_Skip = true;
        }
    } else {
        // With 80 rows, 49 follow the first page: q = 1, m = 6, and the 37 places left hold the
        // summary, giving 3 pages. With 110, q = 1 and m = 36 leave only 7, so a fourth page is
        // needed.
        const int q = (r - nb_ligne_firstpage) / 43, m = (r - nb_ligne_firstpage) % 43;
        if (43 - m >= nb_ligne_summary) nb_page = q + 2;
        else {
            nb_page = q + 3;
            Must_Skip = true;
        }
    }
    current_page = 1;
    CurrentIndex = 0;
    // Counts the 12 rows the title takes on the first page: the test against 43 then succeeds at
    // row index 31, after 31 rows.
    LastIndex = -12;
    lignesParPage_ = {0};
}

void TImp_PV::DetailBand1BeforePrint(TQRBand& band)
{
    TDataSet* d = QuickRep1->DataSet;
    // Page plan: a new page when the page has its rows (fewer on the page before the last one
    // when the summary needs room).
    const int seuil = (Must_Skip && current_page == nb_page - 1) ? 43 - nb_ligne_summary : 43;
    band.ForceNewPage = false;
    if (CurrentIndex - LastIndex >= seuil) {
        band.ForceNewPage = true;
        LastIndex = CurrentIndex;
        ++current_page;
        lignesParPage_ << 0;
    }
    // Counted after the page test, so a row that opens a page belongs to the new one.
    ++lignesParPage_.last();

    matricule_->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
    nom_->Caption = d->FieldByName(QStringLiteral("nom")).AsString();
    if (appreciation_) appreciation_->ShortText = d->FieldByName(QStringLiteral("apr_court")).AsString();
    // The fields n1, n2 and so on exist per subject, so a column past the last subject is blanked
    // without asking for its field.
    for (int k = 0; k < PV_NB_COLONNES; ++k) note_[k]->Caption = k < NB_Matiere ? d->FieldByName(QStringLiteral("n%1").arg(k + 1)).AsString() : QString();
    for (TQRLabel* c : colonnes_) c->Caption = d->FieldByName(c->property("champ").toString()).AsString();
    const QString moy = d->FieldByName(QStringLiteral("moyenne")).AsString();
    bool ok = false;
    // The average arrives as text and is read with the default locale; an empty or non-numeric one
    // gives 0.
    const double v = QLocale().toDouble(moy, &ok);
    Moyenne = ok ? v : 0;
    // The same label serves all rows, so white has to be set again or the grey would carry over to
    // the next student.
    numero_->Color = d->FieldByName(QStringLiteral("gris")).AsString() == QStringLiteral("1") ? Gris : QColor(Qt::white);
    ++CurrentIndex;
}

// Lists the codes from index PV_NB_COLONNES on, the very ones InitEntete ignores. Nothing is shown
// when all the subjects fit.
void SignalerMatieresOmisesPV(const QVector<TMatierePV>& Matieres)
{
    if (Matieres.size() <= PV_NB_COLONNES) return;
    QStringList omises;
    for (int i = PV_NB_COLONNES; i < Matieres.size(); ++i) omises << Matieres[i].Code;
    MessageDlg(QStringLiteral("La classe compte %1 matières et le procès verbal n'en contient que %2 : les matières suivantes "
                              "n'y figureront pas : %3.")
                   .arg(Matieres.size())
                   .arg(PV_NB_COLONNES)
                   .arg(omises.join(QStringLiteral(", "))),
               TMsgDlgType::mtWarning, mbOK);
}

// Copies what the minutes need from the class, which must not be null, and looks up the pass
// average for the school year. Fields of P not assigned here keep the caller's values.
void ParamsClassePV(TParamsPV& P, const TCClasse* Classe, const QString& Annee, bool EnRegle, int Tri)
{
    P.CodeClasse = Classe->GetCode();
    P.LibelleClasse = Classe->GetLibelle();
    P.LangueClasse = LangueClasse(Classe);
    P.EnRegle = EnRegle;
    P.Tri = Tri;
    P.MoyenneAdmission = LireMoyenneAdmission(Annee);
    P.Annee = Annee;
}

// To be called before printing. The school header goes first, so that the texts in Donnees can
// still replace its captions.
void TImp_PV::Preparer(const TParamsPV& P, const TCClasse* Classe, const TDonneesPV& Donnees)
{
    Code_classe = P.CodeClasse;
    SelectedClasse = Classe;
    Langue = P.LangueClasse;
    InitEnteteEtablissement(P.Annee);
    Remplir(Donnees);
    SetCaption(QStringLiteral("QRLabelCopyRight"),
               LIBELLE_PRODUIT_PV + QStringLiteral(" > ") + Donnees.Libelles.value(QStringLiteral("TitreQRLabel")));
    // The row count falls back to 0 when there is no row set, as in QuickRep1BeforePrint.
    QuickRep1->PdfSummary = ResumePV(P, Donnees.Lignes ? Donnees.Lignes->RecordCount() : 0);
}
