/*
 * Prints the class-council decisions in two columns on a landscape page. The title band spans the
 * whole page and so needs its column heads twice, while the detail band is laid out once, for the
 * left half, and the report repeats it in the other. At the start the report loads the decisions
 * of Classe, which must be set by then, and QuickRep1NeedData hands them out one by one.
 */
#include "DecisionConseilDeClasse.h"

namespace {
constexpr double kLargeur = 277;
constexpr double kEspace = 5;
// Half of what is left once the gap is taken off: (277 - 5) / 2 = 136 mm. The column widths below
// add up to 514 pixels, which is also 136 mm.
constexpr double kColonne = (kLargeur - kEspace) / 2;
constexpr double kLigne = 5;
// Widths in pixels (96 dpi) of the columns of a half page.
const QVector<TColonneListe> kColonnes = {{"N°", 38}, {"Matricule", 83}, {"Nom(s) et Prénom(s)", 170}, {"Décision", 223}};
} // namespace

TEtatDecisionConseilDeClasse::TEtatDecisionConseilDeClasse(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("EtatDecisionConseilDeClasse"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 10, 8, QStringLiteral("Décision du conseil de classe"));
    // The report itself flows the detail rows into the second column; no cell is placed there by
    // hand.
    rep->Page.Columns = 2;
    rep->Page.ColumnSpace = kEspace;

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    QRLabel24 = Entete.QRLabelTitre;
    QRLabel24->setObjectName(QStringLiteral("QRLabel24"));
    // The column heads of each half, under the title: the second set moves to the right half
    // and takes names of its own.
    const QVector<double> x = AjouterTitresColonnes(title, Entete.Bas, 6, kColonnes);
    // Creates the second set on top of the first. Its edges are not kept, since the detail cells
    // need only those of the left half.
    AjouterTitresColonnes(title, Entete.Bas, 6, kColonnes);
    const QVector<TQRComponent*>& composants = title->Components();
    for (int i = 0; i < kColonnes.size(); ++i) {
        // Takes the last four components of the band, which are the heads just added. This relies
        // on one component per column and on nothing being added to the band in between.
        TQRComponent* c = composants[composants.size() - kColonnes.size() + i];
        // Moves each head by 136 + 5 = 141 mm, the start of the right half.
        c->Left += kColonne + kEspace;
        c->setObjectName(QStringLiteral("QRLabelColonneDroite%1").arg(i + 1));
    }
    title->Height = Entete.Bas + 6;

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNom"),
                                     QStringLiteral("QRLabelDecision")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify});
    Cellules[2]->WordWrap = true;
    Cellules[3]->WordWrap = true;
    detail->BeforePrint = [detail](TQRBand&, bool&) { AjusterHauteurLigne(detail, kLigne); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TEtatDecisionConseilDeClasse::QuickRep1BeforePrint()
{
    lignes_ = LireDecisionsConseil(Classe);
    // RecordCount bounds the access to lignes_ in QuickRep1NeedData, so it must be set again
    // whenever the rows are.
    RecordCount = lignes_.size();
    CurrentIndex = 0;
}

bool TEtatDecisionConseilDeClasse::QuickRep1NeedData()
{
    if (CurrentIndex >= RecordCount) return false;
    const TDecisionConseil& l = lignes_[CurrentIndex];
    const QStringList textes{QString::number(CurrentIndex + 1), l.Matricule, l.NomComplet, l.Decision};
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    // Last step, because the row number printed above is CurrentIndex + 1.
    ++CurrentIndex;
    return true;
}
