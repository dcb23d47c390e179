/*
 * Builds and runs the absence summary of one class. The constructor lays out the bands once and
 * hooks the report events; the data is read only when the report starts, so Classe must be set
 * between the two, as Imprimer does. QuickRep1BeforePrint loads the rows and rewinds the cursor,
 * QuickRep1NeedData then fills the detail cells one student at a time, and the summary band adds
 * up the same rows.
 */
#include "Imp_Resume_AbsenseU.h"

#include "LoginState.h"

#include <QWidget>

namespace {
constexpr double kLargeur = 190;
constexpr double kLigne = 5;
// Widths in pixels at 96 dpi: they add up to 718, which is 190 mm, the width kLargeur gives to the
// heading.
const QVector<TColonneListe> kColonnes = {
    {"N°", 30},   {"Mat.", 83},  {"Nom(s) et Prénom(s)", 219}, {"Seq1", 53}, {"Seq2", 53},
    {"Seq3", 53}, {"Seq4", 53}, {"Seq5", 53},                  {"Seq6", 53}, {"Total", 68},
};

QString Heures(const std::optional<int>& j, const std::optional<int>& nj, const QString& espace)
{
    // Blank only when both counts are missing. If one is known the other reads as 0: 3 justified
    // hours and no unjustified value give "3(0)".
    if (!j && !nj) return QString();
    return QString::number(j.value_or(0)) + espace + QLatin1Char('(') + QString::number(nj.value_or(0)) + QLatin1Char(')');
}
} // namespace

TImp_Resume_Absense::TImp_Resume_Absense(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Imp_Resume_Absense"));
    TQuickRep* rep = QuickRep1 = NouveauRapportListe(this, poPortrait, 10, 8, QStringLiteral("Bilan des absences"));
    // The height stays 0 until the heading has told where it ends (Entete.Bas); the real height is
    // set once the column heads are placed.
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    Entete = AjouterEnteteListe(title, kLargeur, QString());
    QRLabel15 = Entete.QRLabelTitre;
    QRLabel15->setObjectName(QStringLiteral("QRLabel15"));
    // Right-aligned against the page edge (120 + 70 = 190 mm) and 4.5 mm high, so it fits in the 5
    // mm left between the heading and the column heads.
    TQRLabel* legende = title->AddLabel(QStringLiteral("QRLabelLegende"), kLargeur - 70, Entete.Bas, 70, 4.5,
                                        QStringLiteral("X(Y) = Justifie(Non Justifie)"));
    legende->Alignment = taRightJustify;
    legende->Font.Italic = true;
    const QVector<double> x = AjouterTitresColonnes(title, Entete.Bas + 5, 6, kColonnes);
    title->Height = Entete.Bas + 11;

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    // Names and alignments run in parallel with kColonnes: three fixed columns, six sequences and
    // the total make ten of each.
    QStringList noms{QStringLiteral("QRLabelNumero"), QStringLiteral("QRLabelMatricule"), QStringLiteral("QRLabelNom")};
    QVector<TAlignment> alignements{taRightJustify, taLeftJustify, taLeftJustify};
    for (int s = 1; s <= 6; ++s) {
        noms << QStringLiteral("QRLabelSeq%1").arg(s);
        alignements << taCenter;
    }
    noms << QStringLiteral("QRLabelTotal");
    alignements << taCenter;
    Cellules = AjouterCellulesLigne(detail, x, kLigne, noms, alignements);
    Cellules[2]->WordWrap = true;
    // A long name can wrap, so the row height has to be worked out again for each student, from
    // the base height kLigne.
    detail->BeforePrint = [detail](TQRBand&, bool&) { AjusterHauteurLigne(detail, kLigne); };

    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), kLigne);
    // x holds the 11 edges of the 10 columns. Leaving out x[1] and x[2] merges the first three
    // columns into one cell for "Total :", and the other seven cells stay aligned with the columns
    // above them.
    const QVector<double> bordsTotal{x[0], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10]};
    QStringList nomsTotaux{QStringLiteral("QRLabelTotalTitre")};
    for (int s = 1; s <= 6; ++s) nomsTotaux << QStringLiteral("QRLabelTotalSeq%1").arg(s);
    nomsTotaux << QStringLiteral("QRLabelTotalGeneral");
    QVector<TQRLabel*> totaux = AjouterCellulesLigne(summary, bordsTotal, kLigne, nomsTotaux,
                                                     QVector<TAlignment>(nomsTotaux.size(), taCenter));
    totaux[0]->Caption = QStringLiteral("Total :");
    totaux[0]->Alignment = taRightJustify;
    for (TQRLabel* l : totaux) l->Font.Bold = true;
    // Drops the "Total :" cell, so that index 0 to 5 is a sequence and 6 the grand total, as
    // SummaryBand1BeforePrint expects.
    Totaux = totaux.mid(1);
    summary->BeforePrint = [this](TQRBand&, bool&) { SummaryBand1BeforePrint(); };

    QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    rep->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    rep->OnNeedData = [this] { return QuickRep1NeedData(); };
}

void TImp_Resume_Absense::QuickRep1BeforePrint()
{
    lignes_ = LireResumeAbsences(Classe);
    courant_ = 0;
}

bool TImp_Resume_Absense::QuickRep1NeedData()
{
    // Returning false ends the detail rows; a class without rows stops here at the first call.
    if (courant_ >= lignes_.size()) return false;
    const TAbsencesEleve& e = lignes_[courant_];
    QStringList textes{QString::number(courant_ + 1), e.Matricule, e.Nom + QLatin1Char(' ') + e.Prenom};
    // The first sequence alone takes a space before the parenthesis: "3 (1)" there, "3(1)" in the
    // others.
    for (size_t s = 0; s < 6; ++s) textes << Heures(e.J[s], e.NJ[s], s == 0 ? QStringLiteral(" ") : QString());
    // The student's totals are plain integers, so this cell is never blank and shows "0(0)" at the
    // least.
    textes << Heures(e.Justifiees, e.NonJustifiees, QString());
    for (int i = 0; i < Cellules.size(); ++i) Cellules[i]->Caption = textes.value(i);
    ++courant_;
    return true;
}

void TImp_Resume_Absense::SummaryBand1BeforePrint()
{
    // Slots 0 to 5 add up the sequences, with a missing value counted as 0. Slot 6 adds the
    // students' own totals, not the six sums, so it agrees with the Total column.
    std::array<int, 7> j{}, nj{};
    for (const TAbsencesEleve& e : lignes_) {
        for (size_t s = 0; s < 6; ++s) {
            j[s] += e.J[s].value_or(0);
            nj[s] += e.NJ[s].value_or(0);
        }
        j[6] += e.Justifiees;
        nj[6] += e.NonJustifiees;
    }
    for (int i = 0; i < Totaux.size(); ++i)
        Totaux[i]->Caption = QString::number(j[size_t(i)]) + QLatin1Char('(') + QString::number(nj[size_t(i)]) + QLatin1Char(')');
}

void TImp_Resume_Absense::Imprimer(QWidget* owner, const QString& CodeClasse, bool Apercu)
{
    // The form lives on the stack, so the preview has to be modal: the report and its rows go away
    // when this method returns.
    TImp_Resume_Absense form(owner);
    form.Classe = CodeClasse;
    form.QRLabel15->Caption = QStringLiteral("Bilan des absences classe de") + QLatin1Char(' ') + CodeClasse;
    form.Entete.Remplir(Session().Annee);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    if (Apercu) form.QuickRep1->PreviewModal();
    else form.QuickRep1->Print();
}
