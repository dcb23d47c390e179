/*
 * Lays out the results synthesis as a landscape report and fills its bands while it prints. The
 * constructor creates the bands and their handlers; SetClasses must then supply the classes before
 * printing. Each class line adds itself to Niveau, the level footer prints Niveau, adds it to
 * Total and empties it, and the last page prints Total. The totals therefore depend on the
 * handlers running in that order, once per band, and on the classes of a level following each
 * other.
 */
#include "Imp_BilanPedagogiqueU.h"
#include "TextesDansLeursCases.h"

#include "ReportTypes.h"

namespace {
constexpr double kLargeur = 287;
constexpr double kLigne = 5;
const QVector<TColonneListe> kColonnes = {
    {"No", 25},    {"Classe", 60}, {"Effect", 70},  {"Classés", 70},
    {"NB. Moy", 70}, {"% Reu", 50}, {"NB. S.M", 50}, {"% Ech", 50},
    {"1er : Moyenne et Noms", 250}, {"Dernier : Moyenne et Noms", 250}, {"Observations", 140},
};
constexpr double kMoyennePx = 45;  // the average inside the best and lowest columns
} // namespace

TImp_BilanPedagogique::TImp_BilanPedagogique(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Imp_BilanPedagogique"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 5, 8, QStringLiteral("Synthèse des résultats"));

    // Created with no height, because the height is known once the heading has been placed in it.
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    QRLabelTitre = Entete.QRLabelTitre;
    QRLabelTitre->Font.Underline = false;
    title->Height = Entete.Bas;

    // A new page for each level: its name, then the column heads.
    TQRGroup* groupe = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("code_niveau"), 15);
    groupe->ForceNewPage = true;
    TQRLabel* libelle = groupe->AddLabel(QStringLiteral("QRLabelNiveauLibelle"), 0, 1, 15, 5, QStringLiteral("Niveau"));
    libelle->Font.Bold = true;
    QRLabelNiveau = groupe->AddLabel(QStringLiteral("QRLabelNiveau"), 16, 1, 150, 5);
    QRLabelNiveau->Font.Bold = true;
    // The column edges returned here also place the detail cells and the level summary, so a
    // change of width in kColonnes moves all three together.
    const QVector<double> x = AjouterTitresColonnes(groupe, 8, 6, kColonnes);
    groupe->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelNiveau->Caption = QuickRep1->DataSet->FieldByName(QStringLiteral("niveau")).AsString();
    };

    // A class line: the best and the lowest columns hold the average, then the names.
    QVector<double> bords = x.mid(0, 9);
    // The best and lowest columns are each cut in two, the average then the names. The nine edges
    // x[0] to x[8] plus these five make 14 edges for the 13 cells named below.
    bords << x[8] + PxToMm(kMoyennePx) << x[9] << x[9] + PxToMm(kMoyennePx) << x[10] << x[11];
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    // The order of these names fixes the index of each cell: the alignments below and the texts in
    // DetailBand1BeforePrint are matched to them by position.
    QStringList noms{QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBTextClasse"), QStringLiteral("QRDBTextEffectif"),
                     QStringLiteral("QRDBTextElevesClasse"), QStringLiteral("QRDBTextNbMoyenne"), QStringLiteral("QRLabelTauxReussite"),
                     QStringLiteral("QRLabelNbSousMoyenne"), QStringLiteral("QRLabelTauxEchec"), QStringLiteral("QRLabelMoyPremier"),
                     QStringLiteral("QRLabelNomsPremier"), QStringLiteral("QRLabelMoyDernier"), QStringLiteral("QRLabelNomsDernier"),
                     QStringLiteral("QRLabelObservations")};
    QVector<TAlignment> alignements(noms.size(), taCenter);
    // Cells 9 and 11 hold the names and 12 the observations; the other cells stay centred.
    alignements[9] = alignements[11] = alignements[12] = taLeftJustify;
    Cellules = AjouterCellulesLigne(detail, bords, kLigne, noms, alignements);
    Cellules[9]->WordWrap = Cellules[11]->WordWrap = true;
    // The captions are set first, so that the line height is adjusted to the names of the current
    // class and not to those of the line before.
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    // The level's summary.
    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("QRBandResumeNiveau"), 24);
    groupe->FooterBand = pied;
    pied->Frame.SetAll(true);
    TQRLabel* resume = pied->AddLabel(QStringLiteral("QRLabelResume"), x[0], 1, x[2] - x[0], 5, QStringLiteral("Résumé"));
    resume->Font.Bold = true;
    resume->Alignment = taCenter;
    const char* const nomsNiveau[] = {"QRLabelEffectifNiveau", "QRLabelClassesNiveau", "QRLabelNbMoyenneNiveau",
                                      "QRLabelTauxReussiteNiveau", "QRLabelNbSousMoyenneNiveau", "QRLabelTauxEchecNiveau"};
    // Box i lies under column 2 + i, from the head count (i = 0, x[2] to x[3]) to the failure rate
    // (i = 5, x[7] to x[8]). GroupFooterBeforePrint lists its texts in this same order.
    for (int i = 0; i < 6; ++i) {
        TQRLabel* l = pied->AddLabel(QLatin1String(nomsNiveau[i]), x[2 + i], 1, x[3 + i] - x[2 + i], 5);
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Frame.SetAll(true);
        CellulesNiveau << l;
    }
    auto ligne = [pied](const char* nom, double top) {
        TQRLabel* l = pied->AddLabel(QLatin1String(nom), 1, top, kLargeur - 2, 5);
        l->Font.Bold = true;
        return l;
    };
    QRLabelPremierNiveau = ligne("QRLabelPremierNiveau", 7);
    QRLabelDernierNiveau = ligne("QRLabelDernierNiveau", 12);
    QRLabelMentionsNiveau = ligne("QRLabelMentionsNiveau", 17);
    pied->BeforePrint = [this](TQRBand&, bool&) { GroupFooterBeforePrint(); };

    // The school summary, on a page of its own.
    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 50);
    summary->ForceNewPage = true;
    QRLabelTitreResume = summary->AddLabel(QStringLiteral("QRLabelTitreResume"), 0, 1, kLargeur, 6);
    QRLabelTitreResume->Font.Size = 12;
    QRLabelTitreResume->Font.Bold = true;
    QRLabelTitreResume->Alignment = taCenter;
    // One label for each line of LignesResumeGeneral. The last starts at 10 + 6 x 5.5 = 43 and
    // ends at 48, inside the band's height of 50; an eighth would not fit.
    for (int i = 0; i < 7; ++i) {
        TQRLabel* l = summary->AddLabel(QStringLiteral("QRLabelResume%1").arg(i + 1), 5, 10 + i * 5.5, kLargeur - 10, 5);
        l->Font.Bold = true;
        l->Font.Size = 9;
        LignesResume << l;
    }
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A typed title, the names of the first and last students, a long class label are printed smaller,
    // on the two lines of their box or cut with "…": never past their box.
    TextesDansLeursCases(rep);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
}

TImp_BilanPedagogique::~TImp_BilanPedagogique() = default;

// Keeps the full classes in classes_ and gives the report a flat row for each, whose "indice"
// leads back to its class. The order received is the order printed, and the grouping on
// code_niveau relies on it. The report gets a plain pointer while rows_ keeps ownership, so a new
// call, which destroys the previous rows, must not come during printing.
void TImp_BilanPedagogique::SetClasses(QVector<TClasseBilan> classes)
{
    classes_ = std::move(classes);
    rows_ = std::make_unique<TClientDataSet>();
    QVector<QVector<QVariant>> lignes;
    for (int i = 0; i < classes_.size(); ++i) {
        const TClasseBilan& c = classes_[i];
        lignes.append({c.Classe, c.CodeNiveau, c.NomNiveau, c.Effectif.Total, c.Classes.Total, c.Moyennes.Total, i});
    }
    rows_->SetData({QStringLiteral("classe"), QStringLiteral("code_niveau"), QStringLiteral("niveau"), QStringLiteral("effectif"),
                    QStringLiteral("Eleves_Classe"), QStringLiteral("Nb_moyenne"), QStringLiteral("indice")},
                   lignes);
    QuickRep1->DataSet = rows_.get();
}

// Both totals restart with each run; otherwise printing the same report a second time would add
// its classes to those of the first.
void TImp_BilanPedagogique::QuickRep1BeforePrint()
{
    Niveau = TCumulBilan();
    Total = TCumulBilan();
}

void TImp_BilanPedagogique::DetailBand1BeforePrint()
{
    const int i = QuickRep1->DataSet->FieldByName(QStringLiteral("indice")).AsInteger();
    // A row whose index matches no class leaves the cells as they were and adds nothing to the
    // totals.
    if (i < 0 || i >= classes_.size()) return;
    const TClasseBilan& c = classes_[i];
    // Both rates are taken over the ranked students, not the head count: with 40 ranked and 25 at
    // or above 10, 15 are below, giving 62.50 and 37.50.
    const int sousMoyenne = c.Classes.Total - c.Moyennes.Total;
    const QStringList textes{QString::number(QuickRep1->DetailNo()),
                             c.Classe,
                             QString::number(c.Effectif.Total),
                             QString::number(c.Classes.Total),
                             QString::number(c.Moyennes.Total),
                             TauxBilan(c.Moyennes.Total, c.Classes.Total),
                             QString::number(sousMoyenne),
                             TauxBilan(sousMoyenne, c.Classes.Total),
                             MoyenneBilan(c.Premier),
                             c.NomsPremiers,
                             MoyenneBilan(c.Dernier),
                             c.NomsDerniers,
                             QString()};
    // value(k) gives an empty text past the end of the list, where an index would be out of range.
    for (int k = 0; k < Cellules.size(); ++k) Cellules[k]->Caption = textes.value(k);
    // The level total is built up as the lines print, so running this handler twice for one row
    // would count its class twice.
    Niveau.AjouterClasse(c);
}

// Runs after the last class of a level, when Niveau holds the whole level. The rates are worked
// out again from the summed counts, not averaged from the class rates, so large classes weigh
// more.
void TImp_BilanPedagogique::GroupFooterBeforePrint()
{
    const int sousMoyenne = Niveau.Classes.Total - Niveau.Moyennes.Total;
    const QStringList textes{EffectifsBilan(Niveau.Effectif), EffectifsBilan(Niveau.Classes), EffectifsBilan(Niveau.Moyennes),
                             TauxBilan(Niveau.Moyennes.Total, Niveau.Classes.Total), QString::number(sousMoyenne),
                             TauxBilan(sousMoyenne, Niveau.Classes.Total)};
    for (int k = 0; k < CellulesNiveau.size(); ++k) CellulesNiveau[k]->Caption = textes.value(k);
    QRLabelPremierNiveau->Caption = LignePremierNiveau(Niveau);
    QRLabelDernierNiveau->Caption = LigneDernierNiveau(Niveau);
    QRLabelMentionsNiveau->Caption = LigneMentionsNiveau(Niveau);
    // The level goes into the school total before it is emptied; in the reverse order Total would
    // receive nothing, and without the reset the next level would include this one.
    Total.AjouterNiveau(Niveau);
    Niveau = TCumulBilan();
}

// Total is complete once the footer of the last level has run, which is why the texts are computed
// here and not when the report starts.
void TImp_BilanPedagogique::SummaryBand1BeforePrint()
{
    const QStringList lignes = LignesResumeGeneral(Total);
    for (int k = 0; k < LignesResume.size(); ++k) LignesResume[k]->Caption = lignes.value(k);
}
