/*
 * Lays out the conduct sheet once, in the constructor, from the title band down to the footer. The
 * column positions computed for the headings are reused for the frames and texts of each line,
 * which keeps them aligned. The caller then completes the public labels and gives the rows through
 * SetDataSet before printing.
 */
#include "FicheConduiteDisciplinaireU.h"
#include "TextesDansLeursCases.h"

namespace {
constexpr double kLargeur = 200;
constexpr double kEspace = 2;
constexpr double kLigne = 5.5;
// These widths add up to 28 + 70 + 186 + 3 × 30 = 374 and are not on the scale of kLargeur, where
// each of the two page columns has (200 - 2) / 2 = 99.
const QVector<TColonneListe> kColonnes = {{"N°", 28}, {"Matricule", 70}, {"Nom(s) et Prénom(s)", 186},
                                          {"Abs", 30}, {"Rtr", 30},      {"Csg", 30}};
} // namespace

TFicheConduiteDisciplinaire::TFicheConduiteDisciplinaire(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FicheConduiteDisciplinaire"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 5, 9, QStringLiteral("Bordereau conduite disciplinaire"));
    rep->Page.Columns = 2;
    rep->Page.ColumnSpace = kEspace;

    // Created with height 0, because the height depends on where the list header ends. With
    // Entete.Bas at 30, haut is 28, the legend starts at 34 and the band is 40 high.
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QStringLiteral("Bordereau conduite disciplinaire séquence "));
    QRLabelTitre = Entete.QRLabelTitre;
    double haut = Entete.Bas - 2;
    TQRLabel* classe = title->AddLabel(QStringLiteral("QRLabelClasseLibelle"), 0, haut, 16, 5, QStringLiteral("Classe:"));
    classe->Font.Bold = true;
    QRLabelClasse = title->AddLabel(QStringLiteral("QRLabelClasse"), 16, haut, 90, 5);
    QRLabelClasse->Font.Bold = true;
    TQRLabel* responsable = title->AddLabel(QStringLiteral("QRLabelResponsable"), 110, haut, 90, 5, QStringLiteral("Responsable :"));
    responsable->Font.Bold = true;
    title->AddLabel(QStringLiteral("QRLabelLegende"), 0, haut + 6, kLargeur, 5,
                    QStringLiteral("Abs : Absence(heures); Rtr : retard (H), Csg : Consigne(H)"));
    title->Height = haut + 12;

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> x = AjouterTitresColonnes(heads, 1, 6, kColonnes);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysDataNumero"), GaucheTexte(x, 0), 0.7, LargeurTexte(x, 0), 4.5, qrsDetailNo);
    numero->Alignment = taRightJustify;
    QRDBTextMat = detail->AddDBText(QStringLiteral("QRDBTextMat"), GaucheTexte(x, 1), 0.7, LargeurTexte(x, 1), 4.5, QStringLiteral("mat"));
    // Evaluated on the report's own dataset, whereas the matricule field has a DataSet to set
    // separately.
    detail->AddExpr(QStringLiteral("QRExprNoms"), GaucheTexte(x, 2), 0.7, LargeurTexte(x, 2), 4.5, QStringLiteral("nom + ' ' + pnom"));

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 3);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, kLargeur, 0.3, qrsHorLine);
    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A long name is printed smaller in its cell, or cut with "…", never past the cell.
    TextesDansLeursCases(rep);
}

// Both need the same rows: the report steps through them and the matricule reads the current one.
// Only the pointer is passed, so the dataset must outlive the printing.
void TFicheConduiteDisciplinaire::SetDataSet(TDataSet* rows)
{
    QuickRep1->DataSet = rows;
    QRDBTextMat->DataSet = rows;
}
