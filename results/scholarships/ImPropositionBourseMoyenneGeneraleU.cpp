/*
 * Lays out a list report once in the constructor, then fills its labels while the bands print.
 * SetDataSet must be given the rows before the preview, sorted so that equal groupe values are
 * adjacent, since a change of groupe starts a new page. Three counters pass from the detail band
 * to the group footer.
 */
#include "ImPropositionBourseMoyenneGeneraleU.h"

#include "Database.h"

TFormImPropositionBourseMoyenneGenerale::TFormImPropositionBourseMoyenneGenerale(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImPropositionBourseMoyenneGenerale"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 9, QStringLiteral("Proposition de bourse"));

    QRGroup1 = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
    QRGroup1->ForceNewPage = true;
    Entete = AjouterEnteteListe(QRGroup1, kLargeurListeBoursiers, QString());
    // The column edges computed for the heads are reused by Ligne.Ajouter, which keeps the cells
    // aligned under their titles.
    const QVector<double> bords = AjouterTitresColonnes(QRGroup1, Entete.Bas, 6, ColonnesBoursiers());
    QRGroup1->Height = Entete.Bas + 6;

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("QRBand1"), 5);
    Ligne.Ajouter(detail, bords);

    TQRBand* pied = QRGroup1->FooterBand = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand2"), 8);
    QRLabelEffectif = pied->AddLabel(QStringLiteral("QRLabelEffectif"), 0, 2, kLargeurListeBoursiers, 5);
    QRLabelEffectif->Font.Bold = true;

    QRLabelProduit = AjouterPiedListe(rep, kLargeurListeBoursiers);

    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    QRGroup1->BeforePrint = [this](TQRBand&, bool&) { QRGroup1BeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    pied->BeforePrint = [this](TQRBand&, bool&) { QRBand2BeforePrint(); };
}

void TFormImPropositionBourseMoyenneGenerale::SetDataSet(TDataSet* Donnees)
{
    QuickRep1->DataSet = Donnees;
}

void TFormImPropositionBourseMoyenneGenerale::QuickRep1BeforePrint()
{
    // A report can be run more than once, so each run starts from zero and from the first row.
    NombreFille = NombreGarcon = NumeroLigne = 0;
    if (QuickRep1->DataSet) QuickRep1->DataSet->First();
}

void TFormImPropositionBourseMoyenneGenerale::QRGroup1BeforePrint()
{
    Entete.QRLabelTitre->Caption =
        QStringLiteral("Proposition de bourse Niveau : ") + QuickRep1->DataSet->FieldByName(QStringLiteral("niveau")).AsString();
}

void TFormImPropositionBourseMoyenneGenerale::QRBand1BeforePrint()
{
    ++NumeroLigne;
    // Remplir returns the sex of the row it has just written; a value other than "F", an empty one
    // included, counts as a boy.
    if (Ligne.Remplir(*QuickRep1->DataSet, NumeroLigne, QStringLiteral("moyenne")) == QStringLiteral("F")) ++NombreFille;
    else ++NombreGarcon;
}

void TFormImPropositionBourseMoyenneGenerale::QRBand2BeforePrint()
{
    QRLabelEffectif->Caption =
        QString::number(NombreFille) + QStringLiteral(" Fille(s) et ") + QString::number(NombreGarcon) + QStringLiteral(" Garçon(s)");
    // Cleared only after the caption is made, so the next level is numbered from 1 and counts its
    // own students.
    NombreFille = NombreGarcon = NumeroLigne = 0;
}
