/*
 * Builds and feeds the landscape list of excluded students. The constructor lays out the bands and
 * ties the report's start and row callbacks to this object. At the start QuickRep1BeforePrint
 * reads the scope and keeps the excluded students in Eleves; QuickRep1NeedData then fills Cellules
 * with one student per call until CurrentIndex reaches the end. ParClasse, Perimetre and the
 * exclusion criteria are read at that start, so they have to be set before the preview opens.
 */
#include "ImprimeEleveExclu.h"

#include "ReportTypes.h"

namespace {
constexpr double kLargeur = 279;
constexpr double kLigne = 5;
// The column order is shared with the texts of QuickRep1NeedData and with the cell names and
// alignments below. Classe is header QRLabelColonne7, counted from 1, but Cellules[6], counted
// from 0.
const QVector<TColonneListe> kColonnes = {
    {"N°", 50},       {"Matricule", 80}, {"Nom(s) et Prénom(s)", 300}, {"Sexe", 50},
    {"Né(e) le", 80}, {"Moyenne", 80},   {"Classe", 84},                {"Motif", 329},
};
} // namespace

TFormImprimeEleveExclu::TFormImprimeEleveExclu(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeEleveExclu"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 9, 9, QStringLiteral("Liste des élèves exclus"));
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, QString(), kColonnes);
    QRLabel24 = Entete.QRLabelTitre;
    QRLabel24->setObjectName(QStringLiteral("QRLabel24"));
    for (int i = 1; i <= kColonnes.size(); ++i)
        if (auto* entete = rep->Find<TQRLabel>(QStringLiteral("QRLabelColonne%1").arg(i))) {
            entete->Color = QColor(0x80, 0x80, 0x80);
            entete->Font.Color = Qt::white;
        }

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNom"),
                                     QStringLiteral("QRLabelSexe"), QStringLiteral("QRLabelDateNaissance"),
                                     QStringLiteral("QRLabelMoyenne"), QStringLiteral("QRLabelClasse"), QStringLiteral("QRLabelMotif")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter, taRightJustify, taCenter,
                                     taLeftJustify});
    Cellules[2]->WordWrap = true;
    Cellules[7]->WordWrap = true;
    // The name and the reason may wrap, so the row height is adjusted again for each student.
    detail->BeforePrint = [detail](TQRBand&, bool&) { AjusterHauteurLigne(detail, kLigne); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 8);
    TQRLabel* note = summary->AddLabel(QStringLiteral("QRLabelNoteNC"), 0, 2, 80, 5, QStringLiteral("*NC : Non Classé"));
    note->Font.Bold = true;

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TFormImprimeEleveExclu::QuickRep1BeforePrint()
{
    // Starting from 0 with an empty list lets the same report run again without skipping or
    // repeating students.
    CurrentIndex = 0;
    Eleves.clear();
    if (ParClasse)
        if (auto* entete = QuickRep1->Find<TQRLabel>(QStringLiteral("QRLabelColonne7"))) {
            entete->Caption.clear();
            entete->Frame.SetAll(false);
        }
    Eleves = ElevesRetenus(LireElevesFinAnnee(Perimetre), TListeFinAnnee::Exclus, {OrdreNiveau, ExclusionDefinitive});
}

bool TFormImprimeEleveExclu::QuickRep1NeedData()
{
    if (CurrentIndex >= int(Eleves.size())) return false;
    const TDecisionEleve& e = Eleves[size_t(CurrentIndex)];
    // A negative average prints as NC, which the note in the summary band explains; the row number
    // is the index plus one.
    const QStringList textes{QString::number(CurrentIndex + 1),
                             e.Matricule,
                             (e.Nom + QLatin1Char(' ') + e.Prenom).trimmed(),
                             e.Sexe,
                             e.DateNaissance,
                             e.Moyenne < 0 ? QStringLiteral("NC") : FormatMask(QStringLiteral("00.00"), e.Moyenne),
                             ParClasse ? QString() : e.Classe,
                             e.Motif};
    // value(i) gives an empty text past the end of the list, so a cell without a text is blanked.
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    ++CurrentIndex;
    return true;
}
