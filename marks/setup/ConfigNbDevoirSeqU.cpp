/*
 * Shows how the subjects of a class are evaluated in one sequence: the count and titles of the
 * evaluations on one tab, their weights on the other. Nothing is edited or stored here. Preparer
 * fills the two lists with their signals blocked; afterwards a change in either runs
 * LoadStringGrid, which empties both grids and refills them from one call to EvaluationsClasse.
 * Both are filled in the same pass, so a given row is the same subject on each tab.
 */
#include "ConfigNbDevoirSeqU.h"

#include "Dialogs.h"
#include "DonneesEvaluations.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// Gives both grids the same six columns, so LoadStringGrid can write to either with the same
// column numbers; titres must therefore hold six titles. The single blank row is the empty state
// that ClearStringGrid restores.
QTableWidget* Grille(QWidget* owner, const char* nom, const QStringList& titres)
{
    auto* g = new QTableWidget(1, 6, owner);
    g->setObjectName(QString::fromLatin1(nom));
    g->setHorizontalHeaderLabels(titres);
    const int largeurs[] = {50, 200, 106, 85, 85, 85};
    for (int i = 0; i < 6; ++i) g->setColumnWidth(i, largeurs[i]);
    g->setColumnHidden(5, true);  // a third evaluation is held, not shown
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

void Cellule(QTableWidget* g, int ligne, int colonne, const QString& texte)
{
    // The grid owns the new item and deletes the one it replaces, so a cell can be written again
    // without a leak.
    g->setItem(ligne, colonne, new QTableWidgetItem(texte));
}
} // namespace

TConfigNbDevoirSeq::TConfigNbDevoirSeq(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConfigNbDevoirSeq"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    ComboBoxSequence = new QComboBox(this);
    ComboBoxSequence->setObjectName(QStringLiteral("ComboBoxSequence"));
    PageControl1 = new QTabWidget(this);
    StringGridIntitule = Grille(this, "StringGridIntitule",
                                {QStringLiteral("Code"), QStringLiteral("Matière"), QStringLiteral("NB.Eval"), QStringLiteral("I. Eval1"),
                                 QStringLiteral("I. Eval2"), QStringLiteral("I. Eval3")});
    StringGridProportion = Grille(this, "StringGridProportion",
                                  {QStringLiteral("Code"), QStringLiteral("Matière"), QStringLiteral("NB.Eval"), QStringLiteral("P. Eval1"),
                                   QStringLiteral("P. Eval2"), QStringLiteral("P. Eval3")});
    PageControl1->addTab(StringGridIntitule, QStringLiteral("Intitulé"));
    PageControl1->addTab(StringGridProportion, QStringLiteral("Proportion"));
    CheckBoxMemeParametrage = new QCheckBox(QStringLiteral("Même paramétrage pour toutes les autres séquences"), this);
    CheckBoxMemeParametrage->setObjectName(QStringLiteral("CheckBoxMemeParametrage"));
    CheckBoxMemeParametrage->setChecked(true);
    CheckBoxMemeParametrage->setEnabled(false);
    auto* fermer = new QPushButton(QStringLiteral("&Fermer"), this);

    auto* grille = new QGridLayout(this);
    grille->addWidget(new QLabel(QStringLiteral("Classe :"), this), 0, 0);
    grille->addWidget(ComboBoxClasse, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Séquence :"), this), 1, 0);
    grille->addWidget(ComboBoxSequence, 1, 1);
    grille->addWidget(PageControl1, 2, 0, 1, 2);
    grille->addWidget(CheckBoxMemeParametrage, 3, 0, 1, 2);
    grille->addWidget(fermer, 4, 1);
    resize(660, 460);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, &TConfigNbDevoirSeq::LoadStringGrid);
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, &TConfigNbDevoirSeq::LoadStringGrid);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
}

TConfigNbDevoirSeq::~TConfigNbDevoirSeq()
{
    // The class items carry the TCClasse objects that LoadStringGrid reads; they are released
    // while the combo box, a child of the form, still exists.
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

void TConfigNbDevoirSeq::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" - Configuration des séquences"));
    // Blocked until Preparer returns: filling a list moves its index, for the sequences from -1 to
    // 0 at the first item, and each move would run LoadStringGrid. The form therefore opens on
    // empty grids, and the first load comes with the user's first change.
    const QSignalBlocker b1(ComboBoxClasse), b2(ComboBoxSequence);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    MenuOuverture::Classes(ComboBoxClasse, false, -1);
    ComboBoxSequence->clear();
    for (int i = 1; i <= 6; ++i) ComboBoxSequence->addItem(QString::number(i));
    ComboBoxSequence->setCurrentIndex(0);
    ClearStringGrid();
}

void TConfigNbDevoirSeq::Ouvrir(QWidget* owner)
{
    TConfigNbDevoirSeq form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

void TConfigNbDevoirSeq::ClearStringGrid()
{
    for (QTableWidget* g : {StringGridIntitule, StringGridProportion}) {
        // Deletes the cells but keeps the column titles, which clear() would remove as well. The
        // rows stay too, hence the separate reset to one.
        g->clearContents();
        g->setRowCount(1);
    }
}

void TConfigNbDevoirSeq::LoadStringGrid()
{
    // Emptied before the choices are tested, so a missing class leaves blank grids and not the
    // figures of the former one.
    ClearStringGrid();
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe || ComboBoxSequence->currentIndex() < 0) return;
    const QString sequence = ComboBoxSequence->currentText();
    const QLocale locale;
    const QList<TEvaluationsMatiere> matieres = EvaluationsClasse(classe->GetCode(), sequence);
    // The rows must exist before setItem can place a cell in them: 12 subjects give 12 rows in
    // both grids. An empty answer keeps the one blank row.
    for (QTableWidget* g : {StringGridIntitule, StringGridProportion})
        if (!matieres.isEmpty()) g->setRowCount(int(matieres.size()));
    for (int ligne = 0; ligne < matieres.size(); ++ligne) {
        const TEvaluationsMatiere& m = matieres[ligne];
        for (QTableWidget* g : {StringGridIntitule, StringGridProportion}) {
            Cellule(g, ligne, 0, m.Code);
            Cellule(g, ligne, 1, m.Libelle);
        }
        if (m.SansEvaluation) {
            // A subject without evaluations counts as one evaluation weighing 100.
            Cellule(StringGridIntitule, ligne, 2, QStringLiteral("1"));
            Cellule(StringGridIntitule, ligne, 3, QStringLiteral("Evaluation"));
            Cellule(StringGridIntitule, ligne, 4, QStringLiteral("--"));
            Cellule(StringGridIntitule, ligne, 5, QStringLiteral("--"));
            Cellule(StringGridProportion, ligne, 2, QStringLiteral("1"));
            Cellule(StringGridProportion, ligne, 3, locale.toString(100.0, 'f', 2));
            // Padded to five characters to line up with two-digit weights: "0.00" has four and
            // becomes "00.00", with the separator of the locale. The 100.00 above has six and
            // needs no padding.
            Cellule(StringGridProportion, ligne, 4, locale.toString(0.0, 'f', 2).rightJustified(5, QLatin1Char('0')));
        } else {
            // The count is shown as the data gives it and is not derived from the loop below,
            // which stops after the third evaluation.
            Cellule(StringGridIntitule, ligne, 2, m.NbDevoirs);
            Cellule(StringGridProportion, ligne, 2, m.NbDevoirs);
        }
        // Three evaluations at most are shown (columns 3 to 5).
        for (int i = 0; i < m.Evaluations.size() && 3 + i < 6; ++i) {
            // The first evaluation goes to column 3 and the third to column 5, which Grille hides;
            // a fourth would need column 6 and ends the loop.
            Cellule(StringGridIntitule, ligne, 3 + i, m.Evaluations[i].first);
            // A weight of 7.5 is written "07.50" and 33.33 stays as it is, again with the locale's
            // separator.
            Cellule(StringGridProportion, ligne, 3 + i,
                    locale.toString(m.Evaluations[i].second, 'f', 2).rightJustified(5, QLatin1Char('0')));
        }
    }
    // A completed load returns to the titles tab; without a class the method has already left, and
    // the current tab stays.
    PageControl1->setCurrentIndex(0);
}
