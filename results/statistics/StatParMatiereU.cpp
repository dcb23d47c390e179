/*
 * Builds a landscape list report of marks statistics with one line per class, grouped by level and
 * then by subject, and fills it while it prints. The constructor lays out the bands and hooks
 * their BeforePrint handlers; SetLignes then supplies the rows, which must be in place before
 * printing. Each detail line adds its class to the level totals, the level footer prints them and
 * folds them into the subject totals, and the subject footer prints those and clears both. The
 * figures are therefore right only if the bands print in that order.
 */
#include "StatParMatiereU.h"
#include "TextesDansLeursCases.h"

#include "ReportTypes.h"

namespace {
// Band positions and widths are in millimetres, while the column widths in kColonnes are in pixels
// and go through PxToMm before they are mixed with them.
constexpr double kLargeur = 277;
constexpr double kLigne = 5;
// The code below relies on column positions: the counts and rates must stay at 2 to 7 and the two
// mark-and-names columns at 8 and 9.
const QVector<TColonneListe> kColonnes = {
    {"No", 25},      {"Classe", 60}, {"Effect", 50},  {"Classés", 50},
    {"NB. Moy", 50}, {"% Reu", 50},  {"NB. S.M", 50}, {"% Ech", 50},
    {"1er : Moyenne et Noms", 250}, {"Dernier : Moyenne et Noms", 250}, {"Observations", 130},
};
constexpr double kNotePx = 45;  // the mark inside the best and lowest columns
} // namespace

TImp_StatParMatiere::TImp_StatParMatiere(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Imp_StatParMatiere"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poLandscape, 10, 8, QStringLiteral("Statistiques par matière"));

    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    TitreMatiereQRLabel = Entete.QRLabelTitre;
    TitreMatiereQRLabel->setObjectName(QStringLiteral("TitreMatiereQRLabel"));
    TitreMatiereQRLabel->Font.Underline = false;
    // The band is created with height 0 because its real height is known only once the heading has
    // been laid out.
    title->Height = Entete.Bas;

    // Each subject on a new page, its name in a line of its own.
    TQRGroup* matiere = rep->AddGroup(QStringLiteral("QRGroupMatiere"), QStringLiteral("codeMatiere"), 6);
    matiere->ForceNewPage = true;
    TQRLabel* libelle = matiere->AddLabel(QStringLiteral("QRLabelMatiereLibelle"), 0, 1, 18, 5, QStringLiteral("Matière : "));
    libelle->Font.Bold = true;
    QRLabelMatiere = matiere->AddLabel(QStringLiteral("QRLabelMatiere"), 18, 1, 200, 5);
    QRLabelMatiere->Font.Bold = true;
    // The caption is read when the band prints, so it shows the subject of the row the dataset
    // stands on at that moment.
    matiere->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelMatiere->Caption = QuickRep1->DataSet->FieldByName(QStringLiteral("matiere")).AsString();
    };

    // A level: its name, then the column heads.
    TQRGroup* niveau = rep->AddGroup(QStringLiteral("QRGroupNiveau"), QStringLiteral("codeNiveau"), 15);
    TQRLabel* niv = niveau->AddLabel(QStringLiteral("QRLabelNiveauLibelle"), 0, 1, 15, 5, QStringLiteral("Niveau"));
    niv->Font.Bold = true;
    QRLabelNiveau = niveau->AddLabel(QStringLiteral("QRLabelNiveau"), 16, 1, 150, 5);
    QRLabelNiveau->Font.Bold = true;
    // x holds the column edges from left to right, so column i runs from x[i] to x[i + 1]. The
    // detail cells and the level summary reuse it to stay aligned with these heads.
    const QVector<double> x = AjouterTitresColonnes(niveau, 8, 6, kColonnes);
    niveau->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelNiveau->Caption = QuickRep1->DataSet->FieldByName(QStringLiteral("niveau")).AsString();
    };

    // Columns 8 and 9 are each split into a narrow mark cell and a names cell under a single head.
    // The 9 edges x[0] to x[8] plus the 5 added next make 14, which bound the 13 cells named
    // below.
    QVector<double> bords = x.mid(0, 9);
    bords << x[8] + PxToMm(kNotePx) << x[9] << x[9] + PxToMm(kNotePx) << x[10] << x[11];
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    const QStringList noms{QStringLiteral("QRLabelNumero"), QStringLiteral("QRDBTextClasse"), QStringLiteral("QRDBTextEffectif"),
                           QStringLiteral("QRDBTextElevesClasse"), QStringLiteral("QRDBTextNbMoyenne"), QStringLiteral("QRLabelTauxReussite"),
                           QStringLiteral("QRLabelNbSousMoyenne"), QStringLiteral("QRLabelTauxEchec"), QStringLiteral("QRLabelNotePremier"),
                           QStringLiteral("QRLabelNomsPremier"), QStringLiteral("QRLabelNoteDernier"), QStringLiteral("QRLabelNomsDernier"),
                           QStringLiteral("QRLabelObservations")};
    QVector<TAlignment> alignements(noms.size(), taCenter);
    // Cells 9 and 11 hold the names and 12 the observations; free text reads better from the left
    // than centred.
    alignements[9] = alignements[11] = alignements[12] = taLeftJustify;
    Cellules = AjouterCellulesLigne(detail, bords, kLigne, noms, alignements);
    Cellules[9]->WordWrap = Cellules[11]->WordWrap = true;
    // The captions must be set before the height is adjusted, since the wrapped names decide how
    // tall the line has to be.
    detail->BeforePrint = [this, detail](TQRBand&, bool&) {
        DetailBand1BeforePrint();
        AjusterHauteurLigne(detail, kLigne);
    };

    // The level's summary.
    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("ResumeNiveauQRBand"), 24);
    niveau->FooterBand = pied;
    pied->Frame.SetAll(true);
    TQRLabel* resume = pied->AddLabel(QStringLiteral("QRLabelResume"), x[0], 1, x[2] - x[0], 5, QStringLiteral("Résumé"));
    resume->Font.Bold = true;
    resume->Alignment = taCenter;
    const char* const nomsNiveau[] = {"QRLabelEffectifNiveau", "QRLabelClassesNiveau", "QRLabelNbMoyenneNiveau",
                                      "QRLabelTauxReussiteNiveau", "QRLabelNbSousMoyenneNiveau", "QRLabelTauxEchecNiveau"};
    // Summary cell i sits under column i + 2, so the six cells run from "Effect" (x[2]) to "% Ech"
    // (ending at x[8]). The order of nomsNiveau must match the texts built in
    // ResumeNiveauQRBandBeforePrint.
    for (int i = 0; i < 6; ++i) {
        TQRLabel* l = pied->AddLabel(QLatin1String(nomsNiveau[i]), x[2 + i], 1, x[3 + i] - x[2 + i], 5);
        l->Font.Bold = true;
        l->Alignment = taCenter;
        l->Frame.SetAll(true);
        CellulesNiveau << l;
    }
    auto ligne = [](TQRBand* band, const char* nom, double top) {
        TQRLabel* l = band->AddLabel(QLatin1String(nom), 1, top, kLargeur - 2, 5);
        l->Font.Bold = true;
        return l;
    };
    QRLabelDernierNiveau = ligne(pied, "QRLabelDernierNiveau", 7);
    QRLabelPremierNiveau = ligne(pied, "QRLabelPremierNiveau", 12);
    QRLabelMentionsNiveau = ligne(pied, "QRLabelMentionsNiveau", 17);
    pied->BeforePrint = [this](TQRBand&, bool&) { ResumeNiveauQRBandBeforePrint(); };

    // The subject's summary.
    TQRBand* resumeMatiere = rep->AddBand(rbGroupFooter, QStringLiteral("ResumeMatiereQRBand"), 50);
    matiere->FooterBand = resumeMatiere;
    resumeMatiere->Frame.SetAll(true);
    TitreResumeQRLabel = resumeMatiere->AddLabel(QStringLiteral("TitreResumeQRLabel"), 0, 1, kLargeur, 6);
    TitreResumeQRLabel->Font.Size = 11;
    TitreResumeQRLabel->Font.Bold = true;
    TitreResumeQRLabel->Alignment = taCenter;
    // The seven lines start at 9 and step by 5.5, so the last one starts at 42 and ends at 47,
    // inside the band's 50. An eighth would start at 47.5 and run past it.
    for (int i = 0; i < 7; ++i) LignesResume << ligne(resumeMatiere, QStringLiteral("QRLabelResumeMatiere%1").arg(i + 1).toLatin1().constData(), 9 + i * 5.5);
    resumeMatiere->BeforePrint = [this](TQRBand&, bool&) { ResumeMatiereQRBandBeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // The names of the best and last students of a subject are printed smaller, on the two lines of
    // their box or cut with "…": never past their box.
    TextesDansLeursCases(rep);
    // Totals are cleared at the start of each run, so printing after a preview doesn't add to
    // figures left from the earlier pass.
    rep->BeforePrint = [this](TQuickRep&, bool&) { InitVriable(); };
}

TImp_StatParMatiere::~TImp_StatParMatiere() = default;

// Rows must arrive sorted so that a subject's rows, and within it a level's rows, are contiguous:
// the groups break on codeMatiere and codeNiveau, and a scattered level would be summarised in
// pieces. rows_ owns the dataset and the report gets only a raw pointer, so this object must live
// as long as the report prints.
void TImp_StatParMatiere::SetLignes(QVector<TLigneStatMatiere> lignes)
{
    lignes_ = std::move(lignes);
    rows_ = std::make_unique<TClientDataSet>();
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < lignes_.size(); ++i) {
        const TLigneStatMatiere& l = lignes_[i];
        // The dataset carries what the groups need plus the index i, which leads back to the full
        // row in lignes_ for the marks, names and mention counts. The values must follow the order
        // of the field names given to SetData.
        rows.append({l.CodeMatiere, l.Matiere, l.Classe, l.Niveau, l.CodeNiveau, l.Effectif, l.ElevesClasse, l.NbMoyenne, i});
    }
    rows_->SetData({QStringLiteral("codeMatiere"), QStringLiteral("matiere"), QStringLiteral("classe"), QStringLiteral("niveau"),
                    QStringLiteral("codeNiveau"), QStringLiteral("effectif"), QStringLiteral("Eleves_Classe"),
                    QStringLiteral("Nb_moyenne"), QStringLiteral("indice")},
                   rows);
    QuickRep1->DataSet = rows_.get();
}

// Assigning fresh objects also restores the starting extremes, 0 for the best mark and 20 for the
// lowest, which zeroing the counts alone would not do.
void TImp_StatParMatiere::InitVriable()
{
    Niveau = TCumulStat();
    Matiere = TCumulStat();
}

// Besides filling the cells, this adds the class to the level totals, so it must run exactly once
// per printed line or the summaries count a class twice.
void TImp_StatParMatiere::DetailBand1BeforePrint()
{
    const int i = QuickRep1->DataSet->FieldByName(QStringLiteral("indice")).AsInteger();
    // An index outside lignes_ leaves the cells as they were and adds nothing to the totals.
    if (i < 0 || i >= lignes_.size()) return;
    const TLigneStatMatiere& l = lignes_[i];
    // Dispensed students are left out of both the count and the rates. With 40 students not
    // dispensed and 25 passes, 15 are below the pass mark and the rates are 62.50 and 37.50.
    const int sousMoyenne = l.ElevesClasse - l.NbMoyenne;
    // The texts follow the order of the cell names given in the constructor; the last one is
    // empty, so the observations column prints blank.
    const QStringList textes{QString::number(QuickRep1->DetailNo()),
                             l.Classe,
                             QString::number(l.Effectif),
                             QString::number(l.ElevesClasse),
                             QString::number(l.NbMoyenne),
                             TauxStat(l.NbMoyenne, l.ElevesClasse),
                             QString::number(sousMoyenne),
                             TauxStat(sousMoyenne, l.ElevesClasse),
                             NoteStat(l.Premier),
                             l.NomsPremier,
                             NoteStat(l.Dernier),
                             l.NomsDernier,
                             QString()};
    for (int k = 0; k < Cellules.size(); ++k) Cellules[k]->Caption = textes.value(k);
    Niveau.AjouterClasse(l);
}

void TImp_StatParMatiere::ResumeNiveauQRBandBeforePrint()
{
    // The level's rates are computed from the summed counts, not averaged over the classes: 10 of
    // 20 and 30 of 40 give 40 of 60, or 66.67, where the mean of the two rates would be 62.50.
    const int sousMoyenne = Niveau.ElevesClasse - Niveau.NbMoyenne;
    const QStringList textes{QString::number(Niveau.Effectif), QString::number(Niveau.ElevesClasse), QString::number(Niveau.NbMoyenne),
                             TauxStat(Niveau.NbMoyenne, Niveau.ElevesClasse), QString::number(sousMoyenne),
                             TauxStat(sousMoyenne, Niveau.ElevesClasse)};
    for (int k = 0; k < CellulesNiveau.size(); ++k) CellulesNiveau[k]->Caption = textes.value(k);
    QRLabelDernierNiveau->Caption = LigneDernierNiveauStat(Niveau);
    QRLabelPremierNiveau->Caption = LignePremierNiveauStat(Niveau);
    QRLabelMentionsNiveau->Caption = LigneMentionsNiveauStat(Niveau);
    // The level is added to the subject before it is cleared; the reverse order would add an empty
    // total and the subject summary would lose this level.
    Matiere.AjouterCumul(Niveau);
    Niveau = TCumulStat();
}

// Matiere is fed only by the level footer, so the subject's last level must have printed its own
// summary first.
void TImp_StatParMatiere::ResumeMatiereQRBandBeforePrint()
{
    const QStringList lignes = LignesResumeMatiere(Matiere);
    // value(k) gives an empty text when there are fewer lines than labels, which blanks what the
    // previous subject left there.
    for (int k = 0; k < LignesResume.size(); ++k) LignesResume[k]->Caption = lignes.value(k);
    // Clearing here makes the next subject start from zero.
    InitVriable();
}
