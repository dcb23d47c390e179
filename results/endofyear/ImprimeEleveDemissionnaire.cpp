/*
 * Prints the students who resigned, for the scope held in Perimetre. The constructor sets up a
 * six-column table, and the report start reads the rows and resets the cursor that
 * QuickRep1NeedData moves along. ParClasse blanks the class column, both its head and its cells,
 * without changing the layout.
 */
#include "ImprimeEleveDemissionnaire.h"

namespace {
constexpr double kLargeur = 192;
constexpr double kLigne = 5;
// The widths add up to 723 pixels, about 191.3 mm at 96 dpi, just inside kLargeur.
const QVector<TColonneListe> kColonnes = {
    {"N°", 50}, {"Matricule", 80}, {"Nom(s) et Prénom(s)", 342}, {"Sexe", 50}, {"Né(e) le", 80}, {"Classe", 121},
};
} // namespace

TFormImprimeEleveDemissionnaire::TFormImprimeEleveDemissionnaire(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImprimeEleveDemissionnaire"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 9, 9, QStringLiteral("Liste des élèves démissionnaires"));
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, QString(), kColonnes);
    QRLabel24 = Entete.QRLabelTitre;
    QRLabel24->setObjectName(QStringLiteral("QRLabel24"));

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    Cellules = AjouterCellulesLigne(detail, x, kLigne,
                                    {QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNom"),
                                     QStringLiteral("QRLabelSexe"), QStringLiteral("QRLabelDateNaissance"), QStringLiteral("QRLabelClasse")},
                                    {taRightJustify, taLeftJustify, taLeftJustify, taCenter, taCenter, taCenter});
    Cellules[2]->WordWrap = true;
    detail->BeforePrint = [detail](TQRBand&, bool&) { AjusterHauteurLigne(detail, kLigne); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 3);
    // Closes the table with a line as wide as the columns: x.last() is the right edge of the last
    // one.
    summary->AddShape(QStringLiteral("QRShapeFin"), 0, 1, x.last(), 0.3, qrsHorLine);

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TFormImprimeEleveDemissionnaire::QuickRep1BeforePrint()
{
    // Finds the sixth column head by its name, so a change in the column order must be carried
    // over here. The head is not restored later: ParClasse has to be settled before the report
    // first starts. If no such label is found, nothing is cleared.
    if (ParClasse)
        if (auto* entete = QuickRep1->Find<TQRLabel>(QStringLiteral("QRLabelColonne6"))) {
            entete->Caption.clear();
            entete->Frame.SetAll(false);
        }
    courant_ = 0;
    // The second argument keeps only the averages below 0.
    lignes_ = LireElevesFinAnnee(Perimetre, true);
}

bool TFormImprimeEleveDemissionnaire::QuickRep1NeedData()
{
    if (courant_ >= lignes_.size()) return false;
    const TEleveFinAnnee& e = lignes_[courant_];
    // Trimming removes the space left over when the name or first name is empty. With ParClasse
    // the class text is empty but still present, so the texts keep matching the six cells by
    // position.
    const QStringList textes{QString::number(courant_ + 1),  e.Matricule, (e.Nom + QLatin1Char(' ') + e.Prenom).trimmed(),
                             e.Sexe, e.DateNaissanceTexte(), ParClasse ? QString() : e.Classe};
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    // Comes after the texts because the printed number is courant_ + 1; the first row, at index 0,
    // shows 1.
    ++courant_;
    return true;
}
