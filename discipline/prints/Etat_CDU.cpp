/*
 * Lays out the discipline council list on the shared by-class report and fills one line for each
 * row of its dataset. The constructor builds the bands and sets the row callback; Preparer then
 * supplies the dataset and the title, and has to be called before printing.
 */
#include "Etat_CDU.h"

TEtat_CD::TEtat_CD(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Etat_CD"));
    // The title is left empty here because it depends on the period. The first of the five columns
    // is the running number, so Cellules holds four labels: column 3, "Motif", is Cellules[2].
    ConstruireEtatParClasse(Etat, this, QString(), QStringLiteral("idClasse"),
                            {{"N°", 38}, {"Matricule", 95}, {"Nom(s) et Prénom(s)", 230}, {"Motif", 255}, {"Décision", 100}});
    QuickRep1 = Etat.QuickRep1;
    QRLabelTitre = Etat.Entete.QRLabelTitre;
    Etat.Cellules[3]->Alignment = taCenter;
    // Runs for each detail line, with the dataset already on the row to print. It captures this
    // object, which also owns the Etat that stores it.
    Etat.RemplirLigne = [this](TDataSet* d) {
        Etat.Cellules[0]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
        Etat.Cellules[1]->Caption = d->FieldByName(QStringLiteral("nom")).AsString();
        Etat.Cellules[2]->Caption = d->FieldByName(QStringLiteral("motif")).AsString().trimmed();
        Etat.Cellules[3]->Caption = TexteDecisionConseil(d->FieldByName(QStringLiteral("decision")).AsString(),
                                                         d->FieldByName(QStringLiteral("heure")).AsInteger());
    };
    QRLabelProviseur = Etat.SummaryBand1->AddLabel(QStringLiteral("QRLabelProviseur"), 130, 4, 60, 5, QStringLiteral("Le proviseur"));
    QRLabelProviseur->Alignment = taCenter;
    QRLabelProviseur->Font.Bold = true;
}

QString TEtat_CD::Titre(const TPeriodeDiscipline& Periode)
{
    // The year has no number, so its case leaves the switch for the title below. Sequence 2 gives
    // a title ending in "SEQUENCE 2".
    switch (Periode.Type) {
    case TTypePeriode::Sequence:
        return QStringLiteral("RAPPORT SEQUENTIEL DU CONSEIL DE DISCIPLINE : SEQUENCE ") + QString::number(Periode.Numero);
    case TTypePeriode::Trimestre:
        return QStringLiteral("RAPPORT TRIMESTRIEL DU CONSEIL DE DISCIPLINE : TRIMESTRE ") + QString::number(Periode.Numero);
    case TTypePeriode::Annee: break;
    }
    return QStringLiteral("RAPPORT ANNUEL DU CONSEIL DE DISCIPLINE ");
}

void TEtat_CD::Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode)
{
    PreparerEtatParClasse(Etat, donnees);
    QRLabelTitre->Caption = Titre(Periode);
    // The report's own title repeats the printed one, so both name the same period.
    QuickRep1->ReportTitle = QRLabelTitre->Caption;
}
