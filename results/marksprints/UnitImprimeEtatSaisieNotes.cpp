/*
 * Lays out a three-column list whose first two columns are bound to fields at run time, so one
 * layout serves both the detailed status and the summary. The constructor creates the bands; the
 * caller then names the columns with SetColonnes and hands over the rows with SetDataSet before
 * previewing. For each line printed, the detail band's hook copies the current row into the cells
 * and then adjusts the height.
 */
#include "UnitImprimeEtatSaisieNotes.h"

#include "DonneesEtatSaisie.h"

namespace {
constexpr double kLargeur = 200;
constexpr double kLigne = 5.5;
// The first two captions are blank because SetColonnes supplies them later.
const QVector<TColonneListe> kColonnes = {{"", 260}, {"", 270}, {"Observation", 226}};
} // namespace

TFormImprimeEtatSaisieNotes::TFormImprimeEtatSaisieNotes(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeEtatSaisieNotes"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 5, 9, QStringLiteral("Etat de la saisie des notes"));
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, QString(), kColonnes);
    QRLabelTitre = Entete.QRLabelTitre;
    // These labels are looked up by name, so the title band that creates them has to be added
    // first.
    QRLabelColonne1 = rep->Find<TQRLabel>(QStringLiteral("QRLabelColonne1"));
    QRLabelColonne2 = rep->Find<TQRLabel>(QStringLiteral("QRLabelColonne2"));

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    // The cells reuse the column positions returned by the title band, which keeps them under
    // their headings.
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRDBText1"), QStringLiteral("QRDBText2"), QStringLiteral("QRLabelObservation")},
                                    {taLeftJustify, taLeftJustify, taCenter});
    Cellules[0]->WordWrap = Cellules[1]->WordWrap = true;
    // The captions come first: the first two cells wrap, and the line height has to be adjusted to
    // the text of this row, not of the previous one.
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 3);
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, x.last(), 0.3, qrsHorLine);
    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
}

TFormImprimeEtatSaisieNotes::~TFormImprimeEtatSaisieNotes() = default;

// Has to be called before printing, as the field names are empty until then and each line looks
// its values up by them.
void TFormImprimeEtatSaisieNotes::SetColonnes(const QString& Champ1, const QString& Libelle1, const QString& Champ2,
                                              const QString& Libelle2)
{
    champ1_ = Champ1;
    champ2_ = Champ2;
    QRLabelColonne1->Caption = Libelle1;
    QRLabelColonne2->Caption = Libelle2;
}

// The report holds a plain pointer; rows_ owns the data set and keeps it alive for as long as this
// object exists.
void TFormImprimeEtatSaisieNotes::SetDataSet(std::unique_ptr<TClientDataSet> rows)
{
    rows_ = std::move(rows);
    QuickRep1->DataSet = rows_.get();
}

// The observation is stored as an integer and printed as the text TexteObservation gives for it.
void TFormImprimeEtatSaisieNotes::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRep1->DataSet;
    Cellules[0]->Caption = d->FieldByName(champ1_).AsString();
    Cellules[1]->Caption = d->FieldByName(champ2_).AsString();
    Cellules[2]->Caption = TexteObservation(d->FieldByName(QStringLiteral("observation")).AsInteger());
}
