/*
 * Builds a two-column report of students and fills it row by row while it prints. The constructor
 * lays out the bands and ties the printing events to the form's own methods, so SetDataSet is all
 * that is left to call before a run. The start of a run resets three counters, the detail rows add
 * to them and fill the shared cells, and the summary turns them into the head count.
 */
#include "imp_listinsc_nivU.h"

#include "LoginState.h"
#include "TALVENFonctionsU.h"

namespace {
constexpr double kLargeur = 202;
constexpr double kEspace = 1;
constexpr double kLigne = 5;
const QVector<TColonneListe> kColonnes = {
    {"N°", 35}, {"Matricule", 75}, {"Nom(s) et Prénom(s)", 192}, {"Sexe", 33}, {"Classe", 45}};
} // namespace

Timp_listinsc_niv::Timp_listinsc_niv(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("imp_listinsc_niv"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 4, 9, QStringLiteral("Liste des élèves"));
    rep->Page.Columns = 2;
    rep->Page.ColumnSpace = kEspace;
    Parties = AjouterPartiesListeEleves(rep, kLargeur);
    QRLabel1 = Parties.QRLabel1;

    TQRBand* heads = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    const QVector<double> x = AjouterTitresColonnes(heads, 1, 6, kColonnes);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBText1"), QStringLiteral("QRExprNom"),
                                     QStringLiteral("QRDBText2"), QStringLiteral("QRDBText3")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter});
    Cellules[2]->WordWrap = true;
    // The captions are set first, so that the height adjustment works on this row's text and not
    // on the previous row's; the name cell may wrap.
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 30);
    QRLabelEffectif = summary->AddLabel(QStringLiteral("QRLabelEffectif"), 0, 2, kLargeur, 5);
    QRLabelEffectif->Font.Bold = true;
    AjouterSignature(summary, kLargeur, 12, QRLabelLocalisation, QRLabelResponsable);
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
}

Timp_listinsc_niv::~Timp_listinsc_niv() = default;

void Timp_listinsc_niv::SetDataSet(std::unique_ptr<TClientDataSet> rows)
{
    // The form owns the rows and the report holds a plain pointer. The assignment frees the
    // previous rows, so the report must be given the new address straight after it.
    rows_ = std::move(rows);
    QuickRep1->DataSet = rows_.get();
}

void Timp_listinsc_niv::QuickRep1BeforePrint()
{
    InitReportHeader(QuickRep1, Session().Annee);
    // Without this reset a second run of the same form would go on numbering from the end of the
    // first.
    effectif_ = filles_ = garcons_ = 0;
}

void Timp_listinsc_niv::DetailBand1BeforePrint()
{
    TDataSet* d = QuickRep1->DataSet;
    const QString sexe = d->FieldByName(QStringLiteral("sexe")).AsString();
    ++effectif_;
    // Any value other than exactly "F" or "M" raises the head count alone and so ends up among the
    // unidentified.
    if (sexe == QLatin1String("F")) ++filles_;
    else if (sexe == QLatin1String("M")) ++garcons_;
    Cellules[0]->Caption = QString::number(effectif_);
    Cellules[1]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
    Cellules[2]->Caption = d->FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ') + d->FieldByName(QStringLiteral("pnom")).AsString();
    Cellules[3]->Caption = sexe;
    Cellules[4]->Caption = d->FieldByName(QStringLiteral("classe")).AsString();
}

void Timp_listinsc_niv::SummaryBand1BeforePrint()
{
    // The unidentified are what remains: 30 rows with 16 F and 13 M leave 1.
    QRLabelEffectif->Caption = QStringLiteral("Effectif : %1  Soit %2 Fille(s),%3 Garçon(s) et %4 Non Identifié(s)")
                                   .arg(effectif_)
                                   .arg(filles_)
                                   .arg(garcons_)
                                   .arg(effectif_ - filles_ - garcons_);
}
