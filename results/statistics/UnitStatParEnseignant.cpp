/*
 * Builds the landscape statistics report of one teacher and fills its cells while it prints. The
 * constructor lays out the title, detail and summary bands and hooks their BeforePrint events;
 * SetLignes then supplies the lines and has to run before printing, as it gives the report its
 * dataset. For each detail row the event finds the full record in lignes_ through the row's
 * "indice" field, and the summary event works on lignes_ as a whole. Both turn records into lists
 * of texts and copy them to the labels by position, so the order of texts and the order of cells
 * must agree.
 */
#include "UnitStatParEnseignant.h"
#include "TextesDansLeursCases.h"

#include "ReportTypes.h"

#include <algorithm>

namespace {
constexpr double kLargeur = 277;
constexpr double kLigne = 5;
// The column order is shared by position with the label names in the constructor and with the
// texts of TextesLigne and TextesResume. Inserting or moving a column means changing all of them
// together, as well as the indexes 1 and 3 used in the constructor.
const QVector<TColonneListe> kColonnes = {
    {"#", 25},          {"Matière", 170},     {"Classe", 70},       {"Effectif", 55}, {"Evalué(s)", 85},
    {"<10", 85},        {">=10", 85},         {">=12 et <13", 85},  {">=13 et <14", 85},
    {">=14", 85},       {"Max", 55},          {"Min", 55},          {"M.Cls", 55},
};
QString FM(double v) { return FormatMask(QStringLiteral("00.00"), v); }
// A missing mark prints exactly like a mark of 0.
QString Note(const std::optional<double>& v) { return FM(v.value_or(0)); }
} // namespace

TFormStatParEnseignant::TFormStatParEnseignant(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormStatParEnseignant"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 10, 8, QStringLiteral("Statistiques par enseignant"));
    Entete = TEnteteListe();
    const QVector<double> x = AjouterBandeTitreListe(rep, Entete, kLargeur, QString(), kColonnes);
    TitreMatiereQRLabel = Entete.QRLabelTitre;
    TitreMatiereQRLabel->setObjectName(QStringLiteral("TitreMatiereQRLabel"));
    TitreMatiereQRLabel->Font.Underline = false;

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    const QStringList noms{QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBTextMatiere"), QStringLiteral("QRDBTextClasse"),
                           QStringLiteral("QRDBTextEffectif"), QStringLiteral("QRLabelEvalues"), QStringLiteral("QRLabelSousMoyenne"),
                           QStringLiteral("QRLabelMoyenne"), QStringLiteral("QRLabelTableauHonneur"), QStringLiteral("QRLabelEncouragement"),
                           QStringLiteral("QRLabelFelicitation"), QStringLiteral("QRLabelMax"), QStringLiteral("QRLabelMin"),
                           QStringLiteral("QRLabelMoyClasse")};
    QVector<TAlignment> alignements(noms.size(), taCenter);
    alignements[1] = taLeftJustify;
    Cellules = AjouterCellulesLigne(detail, x, kLigne, noms, alignements);
    Cellules[1]->WordWrap = true;
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        // The height is adjusted after the captions are set, because a wrapped subject name
        // decides how tall the line must be.
        AjusterHauteurLigne(detail, kLigne);
    };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), kLigne);
    // "Résumé" spans the first three columns; each figure then sits under its own heading.
    QVector<double> bords{x[0]};
    // Leaving out x[1] and x[2] makes the first summary cell run from x[0] to x[3], while the
    // later edges stay those of the detail columns.
    bords += x.mid(3);
    QStringList nomsResume{QStringLiteral("QRLabelResume")};
    for (int i = 3; i < noms.size(); ++i) nomsResume << noms[i] + QStringLiteral("Resume");
    const QVector<TQRLabel*> cellules = AjouterCellulesLigne(summary, bords, kLigne, nomsResume, QVector<TAlignment>(nomsResume.size(), taCenter));
    for (TQRLabel* c : cellules) c->Font.Bold = true;
    cellules[0]->Caption = QStringLiteral("Résumé");
    // The "Résumé" cell is dropped so that Resume[0] is the head count, the first text
    // TextesResume returns.
    Resume = cellules.mid(1);
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // A long teacher's name in the title is printed smaller or cut with "…": never past its box.
    TextesDansLeursCases(rep);
}

TFormStatParEnseignant::~TFormStatParEnseignant() = default;

void TFormStatParEnseignant::SetLignes(QVector<TLigneStatMatiere> lignes)
{
    lignes_ = std::move(lignes);
    // The report only keeps a plain pointer to this dataset, so rows_ must live as long as the
    // report may print, and the pointer is set again below after each replacement.
    rows_ = std::make_unique<TClientDataSet>();
    QVector<QVector<QVariant>> rows;
    // "indice" is the position in lignes_. It lets the detail event reach the figures that are not
    // fields of the dataset.
    for (int i = 0; i < lignes_.size(); ++i) rows.append({lignes_[i].Matiere, lignes_[i].Classe, lignes_[i].Effectif, i});
    rows_->SetData({QStringLiteral("matiere"), QStringLiteral("classe"), QStringLiteral("effectif"), QStringLiteral("indice")}, rows);
    QuickRep1->DataSet = rows_.get();
}

// The share of evaluated students is taken on the head count, the other shares on the evaluated
// students. With Effectif 40, ElevesClasse 38 and NbMoyenne 25, the cells receive 38 of 40, then
// 13 of 38 below the mean and 25 of 38 from it.
QStringList TFormStatParEnseignant::TextesLigne(const TLigneStatMatiere& l)
{
    QStringList t{QString::number(l.Effectif)};
    if (l.ElevesClasse > 0) {
        t << CompteEtPart(l.ElevesClasse, l.Effectif) << CompteEtPart(l.ElevesClasse - l.NbMoyenne, l.ElevesClasse)
          << CompteEtPart(l.NbMoyenne, l.ElevesClasse) << CompteEtPart(l.NbTableauHonneur, l.ElevesClasse)
          << CompteEtPart(l.NbEncouragement, l.ElevesClasse) << CompteEtPart(l.NbFelicitation, l.ElevesClasse);
    } else {
        const QString zero = FM(0);
        // Without evaluated students there is no base for a share. Six texts are still added, one
        // of them empty, so that the three marks that follow stay in their own columns.
        t << zero << QString() << zero << zero << zero << zero;
    }
    t << Note(l.Premier) << Note(l.Dernier) << Note(l.MoyClasse);
    return t;
}

// Sums the counts first and computes the shares from the totals, so a large class weighs more than
// a small one. An empty list gives zeros throughout.
QStringList TFormStatParEnseignant::TextesResume(const QVector<TLigneStatMatiere>& lignes)
{
    int effectif = 0, classes = 0, moy = 0, th = 0, enc = 0, fel = 0;
    std::optional<double> max, min;
    double points = 0;
    for (const TLigneStatMatiere& l : lignes) {
        effectif += l.Effectif;
        classes += l.ElevesClasse;
        moy += l.NbMoyenne;
        th += l.NbTableauHonneur;
        enc += l.NbEncouragement;
        fel += l.NbFelicitation;
        // Lines without a mark are skipped, so a missing value cannot pass for a lowest mark of 0.
        if (l.Premier) max = max ? std::max(*max, *l.Premier) : *l.Premier;
        if (l.Dernier) min = min ? std::min(*min, *l.Dernier) : *l.Dernier;
        // Each class mean is weighted by its evaluated students: 20 students at 12 and 30 at 10
        // give 540 points over 50, a mean of 10.80 and not 11.
        if (l.MoyClasse) points += *l.MoyClasse * l.ElevesClasse;
    }
    return {QString::number(effectif),
            CompteEtPart(classes, effectif),
            CompteEtPart(classes - moy, classes),
            CompteEtPart(moy, classes),
            CompteEtPart(th, classes),
            CompteEtPart(enc, classes),
            CompteEtPart(fel, classes),
            Note(max),
            Note(min),
            FM(classes != 0 ? points / classes : 0)};
}

void TFormStatParEnseignant::DetailBand1BeforePrint()
{
    const int i = QuickRep1->DataSet->FieldByName(QStringLiteral("indice")).AsInteger();
    // An index outside lignes_ leaves the captions untouched.
    if (i < 0 || i >= lignes_.size()) return;
    const TLigneStatMatiere& l = lignes_[i];
    const QStringList textes = QStringList{QString::number(QuickRep1->DetailNo()), l.Matiere, l.Classe} + TextesLigne(l);
    // value(k) yields an empty text when the list is shorter than the cells.
    for (int k = 0; k < Cellules.size(); ++k) Cellules[k]->Caption = textes.value(k);
}

void TFormStatParEnseignant::SummaryBand1BeforePrint()
{
    const QStringList textes = TextesResume(lignes_);
    for (int k = 0; k < Resume.size(); ++k) Resume[k]->Caption = textes.value(k);
}
