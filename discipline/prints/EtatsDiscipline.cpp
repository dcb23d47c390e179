/*
 * Holds what the discipline printouts share: figures formatted for print, the choice of a period,
 * and the layout of lists grouped by class. The dialog functions use one numbering, 0 sequence, 1
 * term and 2 year, which PeriodeChoisie turns into a TPeriodeDiscipline. For a list,
 * ConstruireEtatParClasse builds the bands and their handlers once, and PreparerEtatParClasse then
 * attaches the rows. The handlers keep the line counts in the TEtatParClasse and call its
 * RemplirLigne for each row.
 */
#include "EtatsDiscipline.h"

#include "LoginState.h"
#include "PlaceGardee.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr double kLargeur = 190;  // printable width of A4 portrait with 10 mm margins
constexpr double kLigne = 5;      // height of a one-line row, mm
} // namespace

QString Entier(double valeur)
{
    return FormatMask(QStringLiteral("0"), valeur);
}

QString EntierOuVide(double valeur)
{
    // The test is made on the value before formatting, so only an exact 0 is left blank; 0.3 still
    // goes through the mask.
    return valeur == 0 ? QString() : Entier(valeur);
}

const QStringList TypesPeriode{QStringLiteral("Séquentiel"), QStringLiteral("Trimestriel"), QStringLiteral("Annuel")};

void RemplirPeriodes(int type, QLabel* libelle, QComboBox* periodes)
{
    periodes->clear();
    if (type == 0) {
        libelle->setText(QStringLiteral("Séquence"));
        FillComboboxSequences(periodes);
    } else if (type == 1) {
        libelle->setText(QStringLiteral("Trimestre"));
        periodes->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    }
    // The year adds no items, so its index becomes -1 and the current text is empty. The label
    // keeps its previous caption in that case.
    periodes->setCurrentIndex(periodes->count() > 0 ? 0 : -1);
}

// The three pointers are outputs: they receive widgets owned by `parent`. The list of periods is
// still empty on return, so the caller has to run ChangerTypeSession to fill it.
QHBoxLayout* RangeeSession(QWidget* parent, QComboBox*& type, QLabel*& libelle, QComboBox*& periodes)
{
    type = new QComboBox(parent);
    type->setObjectName(QStringLiteral("ComboBoxTypeSession"));
    type->addItems(TypesPeriode);
    libelle = new QLabel(QStringLiteral("Séquence"), parent);
    libelle->setObjectName(QStringLiteral("LabelSession"));
    periodes = new QComboBox(parent);
    periodes->setObjectName(QStringLiteral("ComboBoxSession"));
    // The period row keeps its room while the year hides it: what lies below stays in place.
    for (QWidget* w : {static_cast<QWidget*>(libelle), static_cast<QWidget*>(periodes)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // Its label keeps the width of its longest caption: the list beside it stays in place.
    GarderLargeur(libelle, {QStringLiteral("Séquence"), QStringLiteral("Trimestre")});
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Session"), parent));
    h->addWidget(type, 1);
    h->addWidget(libelle);
    h->addWidget(periodes, 1);
    return h;
}

void ChangerTypeSession(const QComboBox* type, QLabel* libelle, QComboBox* periodes)
{
    const int t = type->currentIndex();
    RemplirPeriodes(t, libelle, periodes);
    libelle->setVisible(t != 2);
    // Here the list stays visible but disabled for the year, while its label is hidden.
    periodes->setEnabled(t != 2);
}

bool PeriodeChoisie(int type, const QComboBox* periodes, TPeriodeDiscipline& periode)
{
    if (type == 2) {
        periode = {TTypePeriode::Annee, 0};
        return true;
    }
    bool ok = false;
    // The number is read from the text shown, not from the index: kind 1 with "2" selected gives
    // term 2. An empty or non-numeric text returns false and leaves `periode` unchanged.
    const int numero = periodes->currentText().toInt(&ok);
    if (!ok) return false;
    periode = {type == 0 ? TTypePeriode::Sequence : TTypePeriode::Trimestre, numero};
    return true;
}

void ConstruireEtatParClasse(TEtatParClasse& etat, QObject* owner, const QString& titre, const QString& champClasse,
                             const QVector<TColonneListe>& colonnes)
{
    TQuickRep* rep = etat.QuickRep1 = NouveauRapportListe(owner, poPortrait, 10, 9, titre);
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 0);
    etat.Entete = AjouterEnteteListe(title, kLargeur, titre);
    // The title band is created with height 0, because the bottom of the header is known only once
    // its parts have been placed.
    title->Height = etat.Entete.Bas;

    etat.QRGroup1 = rep->AddGroup(QStringLiteral("QRGroup1"), champClasse, 9);
    const QVector<double> x = AjouterTitresColonnes(etat.QRGroup1, 3, 6, colonnes);
    // Every handler here keeps a reference to `etat`, so that structure must stay at the same
    // address for as long as the report can print. The class count restarts at each group header,
    // before the lines of the class.
    etat.QRGroup1->BeforePrint = [&etat](TQRBand&, bool&) { etat.LignesClasse = 0; };

    TQRBand* detail = etat.DetailBand1 = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), kLigne);
    AjouterCadresLigne(detail, x, kLigne);
    TQRSysData* numero = detail->AddSysData(QStringLiteral("QRSysData1"), GaucheTexte(x, 0), 0.5, LargeurTexte(x, 0), kLigne - 1,
                                            qrsDetailNo);
    numero->Alignment = taRightJustify;
    etat.Cellules.clear();
    // Starts at 1 because column 0 is the running number printed by QRSysData1. Five columns give
    // QRLabelCellule1 to QRLabelCellule4, stored as Cellules[0] to Cellules[3].
    for (int c = 1; c < colonnes.size(); ++c) {
        TQRLabel* l = detail->AddLabel(QStringLiteral("QRLabelCellule%1").arg(c), GaucheTexte(x, c), 0.5, LargeurTexte(x, c), kLigne - 1);
        l->WordWrap = true;
        etat.Cellules << l;
    }
    detail->BeforePrint = [&etat](TQRBand& band, bool&) {
        ++etat.LignesClasse;
        ++etat.Lignes;
        // The same labels serve every line, so they are emptied first; a cell that RemplirLigne
        // leaves alone would otherwise repeat the text of the previous student.
        for (TQRLabel* l : etat.Cellules) l->Caption.clear();
        // Looked up at each line, so the callback may be set after the report is built. The height
        // is adjusted only after this call, since it depends on the texts.
        if (etat.RemplirLigne) etat.RemplirLigne(etat.QuickRep1->DataSet);
        // The line is as high as its longest text, wrapped in its cell.
        AjusterHauteurLigne(&band, kLigne);
    };

    TQRBand* pied = rep->AddBand(rbGroupFooter, QStringLiteral("QRBandPiedClasse"), 8);
    etat.QRGroup1->FooterBand = pied;
    etat.QRLabelClasse = pied->AddLabel(QStringLiteral("QRLabelClasse"), 0, 1.5, x.last(), kLigne);
    etat.QRLabelClasse->Font.Bold = true;
    // The field name is captured by value because the parameter is gone by the time the footer
    // prints. With 12 lines counted, the caption ends in " : 12 Elève(s)".
    pied->BeforePrint = [&etat, champClasse](TQRBand&, bool&) {
        etat.QRLabelClasse->Caption = QStringLiteral("Classe de ") + etat.QuickRep1->DataSet->FieldByName(champClasse).AsString() +
                                      QStringLiteral(" : ") + Entier(etat.LignesClasse) + QStringLiteral(" Elève(s)");
    };

    etat.SummaryBand1 = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), 12);
    etat.QRLabelProduit = AjouterPiedListe(rep, kLargeur);
    // Both counts go back to 0 at the start of each run, so printing the same report again does
    // not add to the earlier figures.
    rep->BeforePrint = [&etat](TQuickRep&, bool&) { etat.Lignes = etat.LignesClasse = 0; };
}

void PreparerEtatParClasse(TEtatParClasse& etat, TDataSet* donnees)
{
    // The row and footer handlers read the dataset through the report, so it has to be set before
    // printing starts.
    etat.QuickRep1->DataSet = donnees;
    etat.Entete.Remplir(Session().Annee);
    etat.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
}
