/*
 * Prints definitive exclusions on the layout shared by the class-by-class lists.
 * ConstruireEtatParClasse builds the bands, grouped on idclasse; the constructor then plugs in
 * what is specific here, the row filler and the total line. Preparer attaches the rows and sets
 * the title before the preview.
 */
#include "UEtatExclusionDefinitives.h"

TEtatExclusionDefinitives::TEtatExclusionDefinitives(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("EtatExclusionDefinitives"));
    ConstruireEtatParClasse(Etat, this, QString(), QStringLiteral("idclasse"),
                            {{"N°", 38}, {"Mat.", 95}, {"Nom(s) et Prénom(s)", 230}, {"Motif", 355}});
    QuickRep1 = Etat.QuickRep1;
    QRLabel24 = Etat.Entete.QRLabelTitre;
    QRLabel24->setObjectName(QStringLiteral("QRLabel24"));
    // The "N°" column has no entry in Cellules, so Cellules[0] is the second column, "Mat.".
    Etat.RemplirLigne = [this](TDataSet* d) {
        Etat.Cellules[0]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
        Etat.Cellules[1]->Caption = d->FieldByName(QStringLiteral("nom")).AsString();
        Etat.Cellules[2]->Caption = d->FieldByName(QStringLiteral("motif")).AsString().trimmed();
    };
    QRLabelTotal = Etat.SummaryBand1->AddLabel(QStringLiteral("QRLabelTotal"), 0, 3, 190, 5);
    QRLabelTotal->Font.Bold = true;
    Etat.SummaryBand1->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelTotal->Caption = QStringLiteral("Total : ") + Entier(Etat.Lignes) + QStringLiteral(" Elève(s)");
    };
}

// Any period that is not a term gets the sequence wording, the year included, so the caller has to
// turn the year away first, as TSelectExclusion does.
QString TEtatExclusionDefinitives::Titre(const TPeriodeDiscipline& Periode)
{
    return Periode.Type == TTypePeriode::Trimestre
               ? QStringLiteral("Etat des exclusions définitives au terme du trimestre ") + QString::number(Periode.Numero)
               : QStringLiteral("Etat des exclusions définitives au terme de la séquence ") + QString::number(Periode.Numero);
}

void TEtatExclusionDefinitives::Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode)
{
    PreparerEtatParClasse(Etat, donnees);
    QRLabel24->Caption = Titre(Periode);
    QuickRep1->ReportTitle = QRLabel24->Caption;
}
