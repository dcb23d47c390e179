/*
 * Lays out the list once in the constructor, then fills it while printing through three
 * BeforePrint hooks. The report hook resets the totals, the detail hook prints a row and adds it
 * to them, and the summary hook writes them, so the totals are complete only once every row has
 * passed. SetDataSet must come before printing; the title and the last heading are public labels
 * that the caller can change.
 */
#include "BourseParMatiereU.h"

#include "Database.h"
#include "ReportTypes.h"

TFormBourseParMatiere::TFormBourseParMatiere(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormBourseParMatiere"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 9, QStringLiteral("Meilleurs élèves"));

    QVector<TColonneListe> colonnes = ColonnesBoursiers();
    // Set before the title band is built from these columns. Only this local list changes.
    colonnes.last().Titre = "Note";
    const QVector<double> bords = AjouterBandeTitreListe(rep, Entete, kLargeurListeBoursiers, QString(), colonnes);
    QRLabelTitreGroupe = Entete.QRLabelTitre;
    QRLabelTitreGroupe->setObjectName(QStringLiteral("QRLabelTitreGroupe"));
    // The heading is looked up by its generated name, numbered from 1: six columns make it
    // QRLabelColonne6. Renaming it must come after the search.
    QRLabelNoteMoyenne = rep->Find<TQRLabel>(QStringLiteral("QRLabelColonne%1").arg(colonnes.size()));
    QRLabelNoteMoyenne->setObjectName(QStringLiteral("QRLabelNoteMoyenne"));

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("QRBand1"), 5);
    // Uses the column edges returned by the title band, so cells line up with their headings.
    Ligne.Ajouter(detail, bords);

    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 14);
    QRLabelEffectif = resume->AddLabel(QStringLiteral("QRLabelEffectif"), 0, 2, kLargeurListeBoursiers, 5);
    QRLabelPremier = resume->AddLabel(QStringLiteral("QRLabelPremier"), 0, 8, kLargeurListeBoursiers, 5);
    for (TQRLabel* l : {QRLabelEffectif, QRLabelPremier}) {
        l->Font.Bold = true;
        l->WordWrap = true;
        l->AutoStretch = true;
    }

    QRLabelProduit = AjouterPiedListe(rep, kLargeurListeBoursiers);

    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    detail->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
    resume->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };
}

void TFormBourseParMatiere::SetDataSet(TDataSet* Donnees)
{
    QuickRep1->DataSet = Donnees;
}

void TFormBourseParMatiere::QuickRep1BeforePrint()
{
    // Starting again from the first row with all totals at zero lets the same object run more than
    // once without adding one run's counts to the next.
    if (QuickRep1->DataSet) QuickRep1->DataSet->First();
    QRLabelEffectif->Caption.clear();
    QRLabelPremier->Caption.clear();
    NomDuPremier.clear();
    NombreFille = NombreGarcon = 0;
    NoteDuPremier = 0;
    numero_ = 0;
}

void TFormBourseParMatiere::QRBand1BeforePrint()
{
    TDataSet& d = *QuickRep1->DataSet;
    // The counter is raised first, so the first line is number 1. Any value other than "F" is
    // counted as a boy.
    if (Ligne.Remplir(d, ++numero_, QStringLiteral("note")) == QStringLiteral("F")) ++NombreFille;
    else ++NombreGarcon;
    const double note = d.FieldByName(QStringLiteral("note")).AsFloat();
    const QString noms = d.FieldByName(QStringLiteral("noms")).AsString();
    // The first row is taken whatever its mark, so a best mark of 0 still gets a name. Marks 15
    // (A), 17 (B), 17 (C) give "A", then "B", then "B, C" with 17; a higher mark drops the earlier
    // names, an equal one adds to them.
    if (numero_ == 1 || note > NoteDuPremier) {
        NomDuPremier = noms;
        NoteDuPremier = note;
    } else if (note == NoteDuPremier) {
        NomDuPremier += QStringLiteral(", ") + noms;
    }
}

void TFormBourseParMatiere::SummaryBand1BeforePrint()
{
    QRLabelEffectif->Caption =
        QString::number(NombreFille) + QStringLiteral(" Fille(s) et ") + QString::number(NombreGarcon) + QStringLiteral(" Garçon(s)");
    // Repeats the last column's heading as it stands at print time, so a caller who changes it to
    // "Moyenne" changes this line too.
    QRLabelPremier->Caption = QStringLiteral("Premier(s) de l'établissement : ") + NomDuPremier + QStringLiteral(" -- ") +
                              QRLabelNoteMoyenne->Caption + QStringLiteral(" :") + FormatMask(QStringLiteral("00.00"), NoteDuPremier) +
                              QStringLiteral("/20");
}
