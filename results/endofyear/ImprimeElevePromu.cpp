/*
 * Builds and feeds the portrait list that serves both promoted and repeating students, TypeEtat
 * choosing between them. The constructor sets up the bands and callbacks; the start callback fills
 * Eleves from the database, and the row callback hands out one entry per call through
 * CurrentIndex. The caller sets TypeEtat, ParClasse and Perimetre before the preview, because the
 * start callback reads them.
 */
#include "ImprimeElevePromu.h"

#include "ReportTypes.h"

namespace {
constexpr double kLargeur = 192;
constexpr double kLigne = 5;
// Seven columns, matched by position with the seven cells built below and the seven texts of
// QuickRep1NeedData; a column added here needs its cell, alignment and text too.
const QVector<TColonneListe> kColonnes = {
    {"N°", 50}, {"Matricule", 80}, {"Nom(s) et Prénom(s)", 300}, {"Sexe", 50}, {"Né(e) le", 80}, {"Moyenne", 80}, {"Classe", 84},
};
} // namespace

TFormImprimeElevePromu::TFormImprimeElevePromu(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeElevePromu"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 9, 9, QStringLiteral("Liste des élèves promus"));
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, QString(), kColonnes);
    QRLabel24 = Entete.QRLabelTitre;
    QRLabel24->setObjectName(QStringLiteral("QRLabel24"));

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNom"),
                                     QStringLiteral("QRLabelSexe"), QStringLiteral("QRLabelDateNaissance"),
                                     QStringLiteral("QRLabelMoyenne"), QStringLiteral("QRLabelClasse")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter, taRightJustify, taCenter});
    Cellules[2]->WordWrap = true;
    detail->BeforePrint = [detail](TQRBand&, bool&) { AjusterHauteurLigne(detail, kLigne); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 3);
    // x.last() ends the closing line at the last column position instead of the page width.
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, x.last(), 0.3, qrsHorLine);

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TFormImprimeElevePromu::QuickRep1BeforePrint()
{
    CurrentIndex = 0;
    Eleves.clear();
    // For one class the seventh header loses its text and frame, and its cells get empty texts.
    // Nothing puts the header back, so a form used for a class is not reused for a level.
    if (ParClasse)
        if (auto* entete = QuickRep1->Find<TQRLabel>(QStringLiteral("QRLabelColonne7"))) {
            entete->Caption.clear();
            entete->Frame.SetAll(false);
        }
    // Only 2 selects the repeating students; 1 and any other value give the promoted ones.
    Eleves = ElevesRetenus(LireElevesFinAnnee(Perimetre), TypeEtat == 2 ? TListeFinAnnee::Redoublants : TListeFinAnnee::Promus);
}

bool TFormImprimeElevePromu::QuickRep1NeedData()
{
    // An empty list ends the report at the first call, before an entry is read.
    if (CurrentIndex >= int(Eleves.size())) return false;
    const TDecisionEleve& e = Eleves[size_t(CurrentIndex)];
    const QStringList textes{QString::number(CurrentIndex + 1),
                             e.Matricule,
                             (e.Nom + QLatin1Char(' ') + e.Prenom).trimmed(),
                             e.Sexe,
                             e.DateNaissance,
                             FormatMask(QStringLiteral("00.00"), e.Moyenne),
                             ParClasse ? QString() : e.Classe};
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    ++CurrentIndex;
    return true;
}
