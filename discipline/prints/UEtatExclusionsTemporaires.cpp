/*
 * Prints temporary exclusions on the layout shared by the class-by-class lists, with a column for
 * the days. The constructor has the bands built and supplies the row filler and the total;
 * Preparer then binds the rows and sets the title, which is also the report's name.
 */
#include "UEtatExclusionsTemporaires.h"

TEtatExclusionsTemporaires::TEtatExclusionsTemporaires(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("EtatExclusionsTemporaires"));
    ConstruireEtatParClasse(Etat, this, QString(), QStringLiteral("idClasse"),
                            {{"N°", 38}, {"Matricule", 95}, {"Nom(s) et Prénom(s)", 230}, {"Jours", 100}, {"Motif", 255}});
    QuickRep1 = Etat.QuickRep1;
    QRLabel24 = Etat.Entete.QRLabelTitre;
    QRLabel24->setObjectName(QStringLiteral("QRLabel24"));
    // Index 2 is "Jours", the fourth title, because the "N°" column has no entry in Cellules.
    Etat.Cellules[2]->Alignment = taCenter;
    Etat.RemplirLigne = [this](TDataSet* d) {
        Etat.Cellules[0]->Caption = d->FieldByName(QStringLiteral("mat")).AsString();
        Etat.Cellules[1]->Caption = d->FieldByName(QStringLiteral("nom")).AsString();
        // The days are not a field of the rows: their text is worked out from the decision and the
        // number of hours together.
        Etat.Cellules[2]->Caption = TexteJoursExclusion(d->FieldByName(QStringLiteral("decision")).AsString(),
                                                        d->FieldByName(QStringLiteral("heure")).AsInteger());
        Etat.Cellules[3]->Caption = d->FieldByName(QStringLiteral("motif")).AsString().trimmed();
    };
    QRLabelTotal = Etat.SummaryBand1->AddLabel(QStringLiteral("QRLabelTotal"), 0, 3, 190, 5);
    QRLabelTotal->Font.Bold = true;
    // The line count is read when the summary band is about to print; at construction no line has
    // been counted yet.
    Etat.SummaryBand1->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelTotal->Caption = QStringLiteral("Total : ") + Entier(Etat.Lignes) + QStringLiteral(" Elève(s)");
    };
}

QString TEtatExclusionsTemporaires::Titre(const TPeriodeDiscipline& Periode)
{
    switch (Periode.Type) {
    case TTypePeriode::Sequence:
        return QStringLiteral("ETAT DES EXCLUSIONS TEMPORAIRES AU TERME DE LA SEQUENCE ") + QString::number(Periode.Numero);
    case TTypePeriode::Trimestre:
        return QStringLiteral("ETAT DES EXCLUSIONS TEMPORAIRES AU TERME DU TRIMESTRE ") + QString::number(Periode.Numero);
    case TTypePeriode::Annee: break;
    }
    // The year has no number to append, so this title stands alone.
    return QStringLiteral("ETAT DES EXCLUSIONS TEMPORAIRES ");
}

void TEtatExclusionsTemporaires::Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode)
{
    PreparerEtatParClasse(Etat, donnees);
    QRLabel24->Caption = Titre(Periode);
    QuickRep1->ReportTitle = QRLabel24->Caption;
}
