/*
 * Lays out a landscape report once, in the constructor, and leaves the rows and the school's texts
 * to be supplied before printing. The constructor adds the title, heading, detail and footer bands
 * and keeps pointers to the pieces that change later. SetDataSet then gives the rows to the report
 * and its bound texts, and InitHeader fills the school labels for a year. During printing the
 * detail band calls SetDetailBandHeight, which measures the current row's texts and resizes them
 * together with the band. One column table drives both the headings and the row texts, which keeps
 * them aligned.
 */
#include "UniteImprimeJournal.h"

#include "ReportRender.h"
#include "TALVENFonctionsU.h"

#include <algorithm>

namespace {
// Columns of a line: left edge and width in millimetres (the band is 277 mm wide).
struct Column {
    // Both texts go through QString::fromUtf8, so this source must stay encoded in UTF-8 for
    // headings such as "Opération" to print correctly.
    const char* heading;
    const char* field;  // nullptr: the running line number
    double left, width;
};
// The columns touch: each left edge is the sum of the widths before it, such as 10 + 33 = 43 for
// "Utilisateur", and the last one ends at 185 + 92 = 277. Widening a column means shifting those
// after it. The last entry must have a field, because the constructor uses its text as a
// TQRDBText.
const Column kColumns[] = {
    {"No", nullptr, 0, 10},
    {"Date & Heure", "date_heure", 10, 33},
    {"Utilisateur", "utilisateur", 43, 28},
    {"Domaine", "domaine", 71, 50},
    {"Opération", "operation", 121, 24},
    {"Poste", "poste", 145, 40},
    {"Intitulé", "libelle", 185, 92},
};
// Smallest height of a row's texts; the band is 1 mm taller, half of it above the texts (their top
// is 0.5) and half below.
constexpr double kLineHeight = 4.5;
} // namespace

TImprimeJournal::TImprimeJournal(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ImprimeJournal"));
    QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
    TQuickRep* rep = QuickRep1;
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poLandscape;
    rep->Page.SetMargins(10, 10, 8, 8);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 8;
    rep->ReportTitle = QStringLiteral("Journal des opérations");

    // Title band: French block on the left, English block on the right, the logo between them.
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 50);
    // With the fixed width of 105, the French block spans 0 to 105 and the English one 172 to 277,
    // which leaves 67 mm between them.
    auto line = [title](const QString& name, double left, double top, double height, const QString& caption, bool bold) {
        TQRLabel* l = title->AddLabel(name, left, top, 105, height, caption);
        l->Alignment = taCenter;
        l->Font.Bold = bold;
        l->FitText = true;  // a long name or motto is printed smaller, never past its line
        return l;
    };
    line(QStringLiteral("QRLabelTitre1FR"), 0, 0, 4, QStringLiteral("REPUBLIQUE DU CAMEROUN"), true);
    line(QStringLiteral("QRLabelTitre2FR"), 0, 4, 4, QStringLiteral("Paix-Travail-Patrie"), false);
    line(QStringLiteral("QRLabelTitre3FR"), 0, 8, 4, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"), true);
    // The labels that depend on the school are created empty and kept in members, so that
    // InitHeader can fill them; the fixed lines need no pointer.
    QRLabelNomEtablissementFrancais = line(QStringLiteral("QRLabelNomEtablissementFrancais"), 0, 13, 4.5, QString(), true);
    QRLabelDeviseFrancais = line(QStringLiteral("QRLabelDeviseFrancais"), 0, 17.5, 4, QString(), false);
    QRLabelBoitePostaleTelephoneVilleFrancais = line(QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"), 0, 21.5, 4, QString(), false);
    QRLabelAnneeScolaireFrancais = line(QStringLiteral("QRLabelAnneeScolaireFrancais"), 0, 25.5, 4, QString(), false);
    line(QStringLiteral("QRLabelTitre1EN"), 172, 0, 4, QStringLiteral("REPUBLIC OF CAMEROON"), true);
    line(QStringLiteral("QRLabelTitre2EN"), 172, 4, 4, QStringLiteral("Peace-Work-Fatherland"), false);
    line(QStringLiteral("QRLabelTitre3EN"), 172, 8, 4, QStringLiteral("MINISTRY OF SECONDARY EDUCATION"), true);
    QRLabelNomEtablissementAnglais = line(QStringLiteral("QRLabelNomEtablissementAnglais"), 172, 13, 4.5, QString(), true);
    QRLabelDeviseAnglais = line(QStringLiteral("QRLabelDeviseAnglais"), 172, 17.5, 4, QString(), false);
    QRLabelBoitePostaleTelephoneVilleAnglais = line(QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais"), 172, 21.5, 4, QString(), false);
    QRLabelAnneeScolaireAnglais = line(QStringLiteral("QRLabelAnneeScolaireAnglais"), 172, 25.5, 4, QString(), false);
    // Centred on the band: 123.5 + 30 / 2 = 138.5, half of 277.
    LogoQRImage = title->AddImage(QStringLiteral("LogoQRImage"), 123.5, 0, 30, 30);
    LogoQRImage->Stretch = true;
    // This label and the period below have no caption yet, and InitHeader sets none: the code that
    // prints has to do it through the public members.
    QRLabelTitre = title->AddLabel(QStringLiteral("QRLabelTitre"), 0, 33, 277, 6);
    QRLabelTitre->Alignment = taCenter;
    QRLabelTitre->Font.Size = 12;
    QRLabelTitre->Font.Bold = true;
    QRLabelPeriode = title->AddLabel(QStringLiteral("QRLabelPeriode"), 0, 40, 277, 5);
    QRLabelPeriode->Alignment = taCenter;
    QRLabelPeriode->Font.Size = 10;
    QRLabelPeriode->Font.Bold = true;

    // Column headings, repeated on every page.
    TQRBand* headings = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
    int n = 0;
    for (const Column& c : kColumns) {
        TQRLabel* l = headings->AddLabel(QStringLiteral("QRLabelColonne%1").arg(++n), c.left, 0.5, c.width, 5,
                                         QString::fromUtf8(c.heading));
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Frame.SetAll(true);
    }

    // One line per row, a rule under it.
    DetailBand1 = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLineHeight + 1);
    DetailBand1->Frame.DrawBottom = true;
    // Counts only the bound texts this time, so their names run from QRDBText1 to QRDBText6 while
    // the heading names run to 7.
    n = 0;
    for (const Column& c : kColumns) {
        TQRCustomLabel* text = nullptr;
        if (!c.field)
            text = DetailBand1->AddSysData(QStringLiteral("QRSysDataNo"), c.left, 0.5, c.width, kLineHeight, qrsDetailNo);
        else
            text = DetailBand1->AddDBText(QStringLiteral("QRDBText%1").arg(++n), c.left, 0.5, c.width, kLineHeight,
                                          QString::fromUtf8(c.field));
        text->WordWrap = true;
        text->Alignment = c.field ? taLeftJustify : taCenter;
        LineTexts << text;
    }
    // The cast gives null if the last column has no field, and the next line uses the pointer at
    // once.
    QRDBTextLibelle = qobject_cast<TQRDBText*>(LineTexts.last());
    QRDBTextLibelle->setObjectName(QStringLiteral("QRDBTextLibelle"));
    QRDBTextLibelle->AutoStretch = true;
    // The height depends on the text of the current row, so it is worked out again before the band
    // prints rather than once here.
    DetailBand1->BeforePrint = [this](TQRBand&, bool&) { SetDetailBandHeight(); };

    TQRBand* footer = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 6);
    footer->AddLabel(QStringLiteral("QRLabelProduit"), 0, 1, 90, 4.5, QStringLiteral("TALVEN Duruzi - Gestion des notes et bulletins"));
    TQRSysData* printed = footer->AddSysData(QStringLiteral("QRSysDataImprime"), 90, 1, 97, 4.5, qrsDateTime, QStringLiteral("Imprimé le "));
    printed->Alignment = taCenter;
    TQRSysData* page = footer->AddSysData(QStringLiteral("QRSysDataPage"), 217, 1, 60, 4.5, qrsPageNumber, QStringLiteral("Page "));
    page->Alignment = taRightJustify;
}

void TImprimeJournal::SetDataSet(TDataSet* data)
{
    // The report and its texts must share one data set: the report steps through the rows and each
    // text reads its field from the current one. The running number is not a TQRDBText, so the
    // cast skips it.
    QuickRep1->DataSet = data;
    for (TQRCustomLabel* text : LineTexts)
        if (auto* db = qobject_cast<TQRDBText*>(text)) db->DataSet = data;
}

void TImprimeJournal::InitHeader(const QString& AnneeScolaire)
{
    InitDocumentsHeader(true, LogoQRImage, QRLabelNomEtablissementFrancais, QRLabelNomEtablissementAnglais,
                        QRLabelDeviseFrancais, QRLabelDeviseAnglais, QRLabelBoitePostaleTelephoneVilleFrancais,
                        QRLabelBoitePostaleTelephoneVilleAnglais, QRLabelAnneeScolaireFrancais, QRLabelAnneeScolaireAnglais,
                        AnneeScolaire);
}

void TImprimeJournal::SetDetailBandHeight()
{
    // Starting from the minimum, not from the present height, lets the band shrink back after a
    // tall row. Any of the seven texts can set the height, not just the event text.
    double tallest = kLineHeight;
    for (TQRCustomLabel* text : LineTexts)
        tallest = std::max(tallest, QRMeasureText(text->Font, text->PrintedText(), text->Width, text->WordWrap).height());
    // If the tallest text measures 13.5, all seven get 13.5 and the band 14.5, so the rule under
    // the row stays below every text.
    for (TQRCustomLabel* text : LineTexts) text->Height = tallest;
    DetailBand1->Height = tallest + 1;
}
