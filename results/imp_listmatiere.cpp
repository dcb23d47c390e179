#include "imp_listmatiere.h"
#include "TextesDansLeursCases.h"

#include "LoginState.h"

#include <QWidget>

const QString Timp_listematiere::Statement = QStringLiteral("SELECT code, lib FROM matiere\nORDER BY lib ASC, code ASC");

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 5;
// A line whose code or label needs two lines: two lines of 9 points in each cell.
constexpr double kDeuxLignes = 8.6;
// A subject's code holds 40 characters and its label 40: the code column takes its share.
const QVector<TColonneListe> kColonnes = {{"N°", 44}, {"Code", 200}, {"Libellé", 329}};
} // namespace

Timp_listematiere::Timp_listematiere(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("imp_listematiere"));
    const QString titre = QStringLiteral("Liste des matières");
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 9, titre);
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, titre, kColonnes);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    TQRSysData* numero =
        detail->AddSysData(QStringLiteral("QRSysData1"), GaucheTexte(x, 0), 0.5, LargeurTexte(x, 0), kLigne - 1, qrsDetailNo);
    numero->Alignment = taRightJustify;
    QRDBText1 = detail->AddDBText(QStringLiteral("QRDBText1"), GaucheTexte(x, 1), 0.5, LargeurTexte(x, 1), kLigne - 1,
                                  QStringLiteral("code"));
    QRDBText2 = detail->AddDBText(QStringLiteral("QRDBText2"), GaucheTexte(x, 2), 0.5, LargeurTexte(x, 2), kLigne - 1,
                                  QStringLiteral("lib"));

    // The subject list keeps the product caption of its design.
    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    // A long code or label is printed smaller in its cell, else on two lines (the line grows for
    // it), else cut with "…": never past its cell.
    TextesDansLeursCases(rep);
    detail->BeforePrint = [detail](TQRBand&, bool&) { HauteurLigneSelonTextes(detail, kLigne, kDeuxLignes); };
}

void Timp_listematiere::SetDataSet(TDataSet* data)
{
    QuickRep1->DataSet = data;
    QRDBText1->DataSet = data;
    QRDBText2->DataSet = data;
}

void Timp_listematiere::Imprimer(QWidget* owner)
{
    if (!ConfirmerImpressionListe()) return;
    Timp_listematiere form(owner);
    TDataSet* data = OuvrirDonneesListe(Statement);
    form.Entete.Remplir(Session().Annee);
    form.SetDataSet(data);
    form.QuickRep1->PreviewModal();
}
