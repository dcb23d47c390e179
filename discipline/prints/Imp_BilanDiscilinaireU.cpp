/*
 * Lays out the printed disciplinary summary once in the constructor, then fills it row by row
 * while the report runs. Preparer attaches the rows, header and titles and must come before the
 * preview. As detail lines print, their handler copies the figures into labels and adds them to
 * two running sums: niveau_, restarted by the level's group header, and general_, restarted when
 * the report begins. The group footer and the summary band print those sums. Rows must arrive
 * grouped by niveau, because a group breaks wherever that value changes.
 */
#include "Imp_BilanDiscilinaireU.h"

#include "EtatsDiscipline.h"
#include "LoginState.h"

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 5;
// Ten columns, so the edges computed from them run from x[0] to x[10]. Columns 2 to 8 carry the
// fields of Champs, and column 9 is the empty Observation cell.
const QVector<TColonneListe> kColonnes = {{"No", 38},       {"Classe", 94},    {"Effectif", 60},  {"Abs. Insj.", 68},
                                          {"Abs. Just.", 68}, {"Consigne", 68},  {"Retard", 60},    {"Excl. T.", 57},
                                          {"Excl. D.", 57},  {"Observation", 148}};
// The captions of the school's totals, in the order of Champs, and what follows each figure.
const char* const kTotaux[][2] = {{"Effectif Total : ", ""},
                                  {"Total Absences Injustifiées : ", " H"},
                                  {"Total Absences Justifiées : ", " H"},
                                  {"Total Consigne : ", " H"},
                                  {"Total Retard : ", " H"},
                                  {"Total Exclusions Temporaires : ", ""},
                                  {"Total Exclusions Définitives : ", ""}};
} // namespace

// The index in this list ties everything together: field c goes to column c + 2, to row c of
// kTotaux and to slot c of the label lists and sums. A new field therefore needs its column before
// Observation and its row in kTotaux, and it shifts the fixed index 9 and the edges in bordsTotal.
const QStringList TImp_BilanDiscilinaire::Champs{QStringLiteral("effectif"), QStringLiteral("injustifie"),
                                                 QStringLiteral("justifie"),  QStringLiteral("consigne"),
                                                 QStringLiteral("retard"),    QStringLiteral("exclusion_temporaire"),
                                                 QStringLiteral("exclusion_definitive")};

TImp_BilanDiscilinaire::TImp_BilanDiscilinaire(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Imp_BilanDiscilinaire"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 9, QString());

    // The school header on every page.
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), 0);
    Entete = AjouterEnteteListe(header, kLargeur, QString());
    // The header's own title stays off because the title is printed lower down, by the level's
    // band and by the summary band, with a different text in each.
    Entete.QRLabelTitre->Enabled = false;
    header->Height = 30;

    QRGroup1 = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("niveau"), 25);
    QRGroup1->ForceNewPage = true;
    TitreQRLabel = QRGroup1->AddLabel(QStringLiteral("TitreQRLabel"), 0, 2, kLargeur, 6);
    TitreQRLabel->Alignment = taCenter;
    TitreQRLabel->Font.Size = 12;
    TitreQRLabel->Font.Bold = true;
    TitreQRLabel->Font.Underline = true;
    QRLabelNiveau = QRGroup1->AddLabel(QStringLiteral("QRLabelNiveau"), 0, 10, kLargeur, 5);
    QRLabelNiveau->Font.Bold = true;
    const QVector<double> x = AjouterTitresColonnes(QRGroup1, 17, 6, kColonnes);
    // Runs when a new level starts, with the dataset on that level's first row. The footer of the
    // level before has printed by then, so clearing niveau_ loses nothing and keeps its figures
    // out of the new level.
    QRGroup1->BeforePrint = [this](TQRBand&, bool&) {
        QRLabelNiveau->Caption = QStringLiteral("Niveau ") + QuickRep1->DataSet->FieldByName(QStringLiteral("niveau")).AsString();
        niveau_.fill(0);
    };

    // These two helpers hold a reference to the local x, so they serve only while the constructor
    // runs. The print handlers must not capture them.
    auto g = [&x](int i) { return GaucheTexte(x, i); };
    auto w = [&x](int i) { return LargeurTexte(x, i); };
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    detail->AddSysData(QStringLiteral("QRSysData1"), g(0), 0.5, w(0), kLigne - 1, qrsDetailNo)->Alignment = taRightJustify;
    QRDBTextClasse = detail->AddDBText(QStringLiteral("QRDBTextClasse"), g(1), 0.5, w(1), kLigne - 1, QStringLiteral("classe"));
    // Two columns, the line number and the class, come before the figures. So effectif (c = 0)
    // lands in column 2 and exclusion_definitive (c = 6) in column 8.
    for (int c = 0; c < Champs.size(); ++c) {
        TQRLabel* l = detail->AddLabel(QStringLiteral("QRLabel_") + Champs[c], g(c + 2), 0.5, w(c + 2), kLigne - 1);
        l->Alignment = taRightJustify;
        QRLabelValeurs << l;
    }
    ObservationQRLabel = detail->AddLabel(QStringLiteral("ObservationQRLabel"), g(9), 0.5, w(9), kLigne - 1);
    // The sums grow here, as a side effect of printing a line. They take the field values
    // themselves, not the formatted captions.
    detail->BeforePrint = [this](TQRBand&, bool&) {
        ObservationQRLabel->Caption.clear();
        for (int c = 0; c < Champs.size(); ++c) {
            const double v = QuickRep1->DataSet->FieldByName(Champs[c]).AsFloat();
            QRLabelValeurs[c]->Caption = Entier(v);
            niveau_[c] += v;
            general_[c] += v;
        }
    };

    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("QRBandTotalNiveau"), kLigne);
    QRGroup1->FooterBand = pied;
    // Leaving out x[1] merges the number and class columns into one cell, wide enough for the word
    // "Total". The other edges match the detail lines.
    const QVector<double> bordsTotal{x[0], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10]};
    AjouterCadresLigne(pied, bordsTotal, kLigne);
    TQRLabel* total = pied->AddLabel(QStringLiteral("QRLabelTotal"), g(0), 0.5, x[2] - x[0] - 2, kLigne - 1, QStringLiteral("Total"));
    total->Font.Bold = true;
    // Positions come from x and not from bordsTotal, whose indexes are shifted by the missing
    // edge; this keeps each total under its own column.
    for (int c = 0; c < Champs.size(); ++c) {
        TQRLabel* l = pied->AddLabel(QStringLiteral("QRLabelTotalNiveau_") + Champs[c], g(c + 2), 0.5, w(c + 2), kLigne - 1);
        l->Alignment = taRightJustify;
        l->Font.Bold = true;
        QRLabelTotauxNiveau << l;
    }
    // The captions are set at print time, after the level's last line has been added and before
    // the next group header clears niveau_.
    pied->BeforePrint = [this](TQRBand&, bool&) {
        for (int c = 0; c < Champs.size(); ++c) QRLabelTotauxNiveau[c]->Caption = Entier(niveau_[c]);
    };

    // The school's totals, framed, on a page of their own.
    TQRBand* resume = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 16 + 8 * Champs.size());
    resume->ForceNewPage = true;
    resume->Frame.SetAll(true);
    TitreResumeQRLabel = resume->AddLabel(QStringLiteral("TitreResumeQRLabel"), 0, 4, kLargeur, 6);
    TitreResumeQRLabel->Alignment = taCenter;
    TitreResumeQRLabel->Font.Size = 12;
    TitreResumeQRLabel->Font.Bold = true;
    TitreResumeQRLabel->Font.Underline = true;
    // Lines start at 16 and are 8 apart. With seven fields the last one starts at 16 + 8 * 6 = 64
    // and ends at 70, inside the band's height of 16 + 8 * 7 = 72.
    for (int c = 0; c < Champs.size(); ++c) {
        TQRLabel* l = resume->AddLabel(QStringLiteral("QRLabelTotalGeneral_") + Champs[c], 20, 16 + 8 * c, kLargeur - 40, 6);
        l->Font.Size = 11;
        QRLabelTotaux << l;
    }
    // Joins caption, figure and unit: a general_ of 12 for "retard" gives "Total Retard : 12 H".
    // The texts are plain char arrays with accents, hence fromUtf8.
    resume->BeforePrint = [this](TQRBand&, bool&) {
        for (int c = 0; c < Champs.size(); ++c)
            QRLabelTotaux[c]->Caption =
                QString::fromUtf8(kTotaux[c][0]) + Entier(general_[c]) + QString::fromUtf8(kTotaux[c][1]);
    };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // Gives the sums their slots before any handler can run. The fill(0) calls keep the current
    // size, so without this the vectors would stay empty and niveau_[c] would be out of range.
    niveau_.resize(Champs.size());
    general_.resize(Champs.size());
    // Clears both sums at the start of a run, so that running the same report again does not add
    // to the figures of the run before.
    rep->BeforePrint = [this](TQuickRep&, bool&) {
        niveau_.fill(0);
        general_.fill(0);
    };
}

// A sequence or a term carries its number, as in "Bilan Disciplinaire Trimestre 2". The year
// leaves the switch and gets the title without one.
QString TImp_BilanDiscilinaire::Titre(const TPeriodeDiscipline& Periode)
{
    switch (Periode.Type) {
    case TTypePeriode::Sequence: return QStringLiteral("Bilan Disciplinaire Séquence ") + QString::number(Periode.Numero);
    case TTypePeriode::Trimestre: return QStringLiteral("Bilan Disciplinaire Trimestre ") + QString::number(Periode.Numero);
    case TTypePeriode::Annee: break;
    }
    return QStringLiteral("Bilan Disciplinaire Annuel");
}

QString TImp_BilanDiscilinaire::TitreResume(const TPeriodeDiscipline& Periode)
{
    return Titre(Periode) + QStringLiteral("/Résumé Général");
}

// The class text has its own DataSet and must be given the same rows as the report, while the
// handlers read through QuickRep1->DataSet. Only the pointer is kept here, so the dataset has to
// stay open until the preview ends.
void TImp_BilanDiscilinaire::Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode)
{
    QuickRep1->DataSet = donnees;
    QRDBTextClasse->DataSet = donnees;
    Entete.Remplir(Session().Annee);
    QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    TitreQRLabel->Caption = Titre(Periode);
    TitreResumeQRLabel->Caption = TitreResume(Periode);
    QuickRep1->ReportTitle = TitreQRLabel->Caption;
}
