/*
 * Lays out and prints a table with one line per class and a line of totals, from rows handed in by
 * the caller. The constructor creates the bands and hooks the two BeforePrint handlers; SetLignes
 * keeps the rows and builds a small data set that makes the report step through the detail band.
 * For each detail line the handler takes a row number from that data set and goes back to lignes_
 * for the texts. The session code, the good standing flag and the rows must all be set before the
 * preview, since the handlers read them while printing.
 */
#include "UnitImpStatistiques.h"
#include "TextesDansLeursCases.h"

#include "ReportTypes.h"
#include "UniteFonctionReport.h"

namespace {
constexpr double kLargeur = 277;
constexpr double kLigne = 6;
// The column order is shared by position with the cell names in the constructor and with the lists
// from TextesLigne and TextesTotaux: 13 entries each. A column added or moved here must be added
// or moved in all of them. SetCaptionsMoyenne also looks for three of these heads by their exact
// text.
const QVector<TColonneListe> kColonnes = {
    {"Classe", 70},          {"Effectif", 55},           {"NB Filles", 55},       {"NB Garçons", 60},
    {"NB élèves évalués", 110}, {"Moyenne >= 10", 65},   {"Moy >= 10 -- Filles", 75}, {"Moy >= 10 -- Garçons", 80},
    {"Taux de réussite", 70}, {"Moyenne du 1er", 60},    {"Moyenne du dern", 60}, {"Moy Gén de la classe", 70},
    {"Nom Titulaire", 150},
};
QString FM(double v) { return FormatMask(QStringLiteral("00.00"), v); }
// 100.0 makes the division a real one: 12 out of 40 gives 30, where whole numbers would give 0 for
// 12 / 40. With nobody to count the rate is 0 instead of a division by zero.
QString Taux(int part, int sur) { return FM(sur != 0 ? 100.0 * part / sur : 0.0) + QLatin1Char('%'); }
// Boys come before girls: 40, 18, 22 gives "40 (18M, 22F)".
QString Evalues(int n, int g, int f) { return QStringLiteral("%1 (%2M, %3F)").arg(n).arg(g).arg(f); }
} // namespace

TFormImpStatistiques::TFormImpStatistiques(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormImpStatistiques"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 10, 8, QStringLiteral("Statistiques"));
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    QRLabelTitre = Entete.QRLabelTitre;
    // The band was created with no height; it takes the bottom of the header once that is laid
    // out.
    title->Height = Entete.Bas;

    TQRBand* entetes = rep->AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 12);
    const QVector<double> x = AjouterTitresColonnes(entetes, 0, 12, kColonnes);
    for (TQRComponent* c : entetes->Components())
        if (auto* l = dynamic_cast<TQRLabel*>(c)) {
            // The long heads wrap inside their narrow columns, and the labels are kept so that
            // SetCaptionsMoyenne can change them later.
            l->WordWrap = true;
            Titres << l;
        }

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("QRBand1"), kLigne);
    const QStringList noms{QStringLiteral("QRDBTextClasse"), QStringLiteral("QRDBTextEffectif"), QStringLiteral("QRDBTextFilles"),
                           QStringLiteral("QRDBTextGarcons"), QStringLiteral("QRLabelEvalues"), QStringLiteral("QRLabelNbMoy"),
                           QStringLiteral("QRLabelNbMoyFilles"), QStringLiteral("QRLabelNbMoyGarcons"), QStringLiteral("QRLabelTaux"),
                           QStringLiteral("QRLabelMoyPrem"), QStringLiteral("QRLabelMoyDern"), QStringLiteral("QRLabelMoyGen"),
                           QStringLiteral("QRLabelTitulaire")};
    QVector<TAlignment> alignements(noms.size(), taCenter);
    // Index 12 is the last column, the head teacher's name; the other cells are centred.
    alignements[12] = taLeftJustify;
    Cellules = AjouterCellulesLigne(detail, x, kLigne, noms, alignements);
    detail->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), kLigne);
    QStringList nomsTotaux;
    // The suffix keeps the names of the totals distinct from those of the detail cells.
    for (const QString& n : noms) nomsTotaux << n + QStringLiteral("Total");
    Totaux = AjouterCellulesLigne(summary, x, kLigne, nomsTotaux, QVector<TAlignment>(noms.size(), taCenter));
    for (TQRLabel* t : Totaux) t->Font.Bold = true;
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A typed title is printed smaller, on two lines or cut with "…": never past its box.
    TextesDansLeursCases(rep);
}

TFormImpStatistiques::~TFormImpStatistiques() = default;

// Matches the heads by their initial text, so it works once per report: after a call with "12" the
// head reads "Moyenne >= 12" and a later call no longer finds it.
void TFormImpStatistiques::SetCaptionsMoyenne(const QString& Minimum)
{
    const QString m = Minimum.trimmed();
    for (TQRLabel* t : Titres) {
        if (t->Caption == QLatin1String("Moyenne >= 10")) t->Caption = QStringLiteral("Moyenne >= ") + m;
        else if (t->Caption == QLatin1String("Moy >= 10 -- Filles")) t->Caption = QStringLiteral("Moy >= ") + m + QStringLiteral(" -- Filles");
        else if (t->Caption == QStringLiteral("Moy >= 10 -- Garçons")) t->Caption = QStringLiteral("Moy >= ") + m + QStringLiteral(" -- Garçons");
    }
}

// The report holds a plain pointer to the data set, which rows_ owns. On a second call the old set
// is freed here, so DataSet must be assigned again before anything prints.
void TFormImpStatistiques::SetLignes(QVector<TLigneStatGenerale> lignes)
{
    lignes_ = std::move(lignes);
    rows_ = std::make_unique<TClientDataSet>();
    QVector<QVector<QVariant>> rows;
    // indice is the position in lignes_, which QRBand1BeforePrint uses to find the full row.
    for (int i = 0; i < lignes_.size(); ++i) rows.append({lignes_[i].CodeClasse, lignes_[i].Effectif, i});
    rows_->SetData({QStringLiteral("code_classe"), QStringLiteral("effectif"), QStringLiteral("indice")}, rows);
    QuickRep1->DataSet = rows_.get();
}

// With no student evaluated the three averages print "--", since a zero would look like a real
// mark; the pass rate still prints as 0.
QStringList TFormImpStatistiques::TextesLigne(const TLigneStatGenerale& l)
{
    const bool valeurs = l.NbClasses > 0;
    auto moyenne = [valeurs](double v) { return valeurs ? FM(v) : QStringLiteral("--"); };
    return {l.CodeClasse,
            QString::number(l.Effectif),
            QString::number(l.EffectifFille),
            QString::number(l.EffectifGarcon),
            Evalues(l.NbClasses, l.NbClassesGarcon, l.NbClassesFille),
            QString::number(l.NbMoy),
            QString::number(l.NbMoyFille),
            QString::number(l.NbMoyGarcon),
            Taux(l.NbMoy, l.NbClasses),
            moyenne(l.MoyPrem),
            moyenne(l.MoyDern),
            moyenne(l.MoyGen),
            l.Titulaire.trimmed()};
}

// The pass rate is worked out again from the summed counts, not averaged over the classes: 10 of
// 20 and 30 of 40 give 40 of 60, about 66.67, where the mean of 50 and 75 would be 62.5. The best
// and lowest averages print "--" when no class supplied one.
QStringList TFormImpStatistiques::TextesTotaux(const QVector<TLigneStatGenerale>& lignes, double MoyenneGenerale)
{
    const TTotauxStatGenerale t = TotaliserStatistiquesGenerales(lignes);
    const TLigneStatGenerale& s = t.Somme;
    return {QStringLiteral("Totaux"),
            QString::number(s.Effectif),
            QString::number(s.EffectifFille),
            QString::number(s.EffectifGarcon),
            Evalues(s.NbClasses, s.NbClassesGarcon, s.NbClassesFille),
            QString::number(s.NbMoy),
            QString::number(s.NbMoyFille),
            QString::number(s.NbMoyGarcon),
            Taux(s.NbMoy, s.NbClasses),
            t.MaxPrem ? FM(*t.MaxPrem) : QStringLiteral("--"),
            t.MinDern ? FM(*t.MinDern) : QStringLiteral("--"),
            FM(MoyenneGenerale),
            QString()};
}

void TFormImpStatistiques::QRBand1BeforePrint()
{
    const int i = QuickRep1->DataSet->FieldByName(QStringLiteral("indice")).AsInteger();
    // A row number outside lignes_ leaves the captions as they are instead of reading past the
    // end.
    if (i < 0 || i >= lignes_.size()) return;
    const QStringList textes = TextesLigne(lignes_[i]);
    // value(k) gives an empty text for a missing position, so a list shorter than the cells blanks
    // the rest.
    for (int k = 0; k < Cellules.size(); ++k) Cellules[k]->Caption = textes.value(k);
}

void TFormImpStatistiques::SummaryBand1BeforePrint()
{
    // The general average is fetched at print time from the session code and the flag, not
    // computed from lignes_.
    const QStringList textes = TextesTotaux(lignes_, GetMoyenneGeneraleEtablissement(CodeSession, OnlyEleveEnRegle));
    for (int k = 0; k < Totaux.size(); ++k) Totaux[k]->Caption = textes.value(k);
}
