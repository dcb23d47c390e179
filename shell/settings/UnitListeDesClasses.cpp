/*
 * Shows the classes of a chosen section and level in a grid and opens the settings of the selected
 * one. Control runs one way: a new section reloads the levels, a new level rereads the classes,
 * and RefreshGrid alone fills the grid. Search text and header clicks also end in RefreshGrid. The
 * grid rows follow the order of ClientDataSet1, which is how a selected row is traced back to its
 * record, so the two must be filled together.
 */
#include "UnitListeDesClasses.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesClassesNiveau.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The order must match the column titles given to the grid in the constructor: the position serves
// both to fill a cell and to find the field of a clicked header. Clicking the third title, section
// 2, sorts by niv.
const QStringList TFormListeDesClasses::GridFields{QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niv"),
                                                   QStringLiteral("effectif")};

TFormListeDesClasses::TFormListeDesClasses(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormListeDesClasses"));
    ComboBoxSection = new QComboBox(this);
    ComboBoxSection->setObjectName(QStringLiteral("ComboBoxSection"));
    ComboBoxNiveau = new QComboBox(this);
    ComboBoxNiveau->setObjectName(QStringLiteral("ComboBoxNiveau"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Libellé"), QStringLiteral("Code")});
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    dbgrid1 = CreerGrilleListe(this, "dbgrid1",
                               {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau"), QStringLiteral("Effectif")});
    dbgrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier…"));
    BitBtnModifier->setToolTip(QStringLiteral("Professeur principal et nombre minimal de coefficients de la classe sélectionnée "
                                              "(ou double-cliquer sur la classe)"));
    BitBtnModifier->setEnabled(false);

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    auto* haut = new QHBoxLayout;
    haut->addLayout(f, 1);
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(dbgrid1, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(BitBtnModifier);
    v->addLayout(bas);
    resize(760, 480);

    // The two combo boxes also signal while code fills them; chargement_ holds these handlers back
    // until the lists are complete.
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] {
        if (!chargement_) ComboBoxSectionChange();
    });
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] {
        if (!chargement_) ComboBoxNiveauChange();
    });
    // Changing the criterion drops the text typed for the other one. Clearing a non-empty box
    // emits textChanged, which rereads the list; a box already empty emits nothing.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { Edit1->clear(); });
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Input is forced to upper case.
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its position is saved and put back;
            // otherwise a letter typed in the middle of the text would throw the cursor to the
            // end. setText does not emit textEdited, so this handler is not entered again.
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
    });
    connect(Edit1, &QLineEdit::textChanged, this, &TFormListeDesClasses::Edit1Change);
    connect(dbgrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { dbgrid1TitleClick(GridFields.value(section)); });
    connect(dbgrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { dbgrid1DblClick(row); });
    connect(BitBtnModifier, &QPushButton::clicked, this, [this] { dbgrid1DblClick(); });
}

// The objects attached to the combo items are released here, while the combo boxes still exist: Qt
// deletes the child widgets only after this body has run.
TFormListeDesClasses::~TFormListeDesClasses()
{
    FreeComboboxObjects(ComboBoxNiveau);
    FreeComboboxObjects(ComboBoxSection);
}

void TFormListeDesClasses::Ouvrir(QWidget* owner)
{
    TFormListeDesClasses form(owner);
    form.Appel = 0;
    // The sort fields are set before Preparer, which already reads the classes with them. The
    // initial nom is not a grid field, so it stands for an order no header click can ask for.
    form.Trich = QStringLiteral("nom");
    form.Trisens = QStringLiteral("ASC");
    form.Preparer();
    CenterForm(&form);
    form.setWindowTitle(QStringLiteral("Liste des classes"));
    ShowModal(&form);
}

void TFormListeDesClasses::Preparer()
{
    // Filling the sections and selecting the first would each fire ComboBoxSectionChange. The flag
    // holds that back, and the single call at the end loads levels and classes once, even when the
    // index did not change.
    chargement_ = true;
    // The levels are those of the chosen section, the classes those of the chosen level.
    ListeVide::Signaler(ComboBoxNiveau, ListeVide::Niveaux());
    ListeVide::Attendre(ComboBoxNiveau, ComboBoxSection);
    ListeVide::Attendre(dbgrid1, ComboBoxNiveau);
    ListeVide::Signaler(dbgrid1, ListeVide::Classes());
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxSectionChange();
}

// Reloads the levels for the selected section, then refreshes the classes. Without a section the
// grid still ends up empty, because RefreshGrid requires both a section and a level.
void TFormListeDesClasses::ComboBoxSectionChange()
{
    chargement_ = true;
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (!section) {
        FreeComboboxObjects(ComboBoxNiveau);
    } else {
        TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, section->GetId());
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    }
    // The flag is lowered before the explicit call, so later choices by the user reach the
    // handlers again.
    chargement_ = false;
    ComboBoxNiveauChange();
}

int TFormListeDesClasses::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TFormListeDesClasses::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    Edit1->clear();
}

// Rereads the classes with the current section, level, criterion, search text and sort, then
// rebuilds the grid. The selection goes back to the first row each time.
void TFormListeDesClasses::RefreshGrid()
{
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (!niveau || !section) {
        // Closing the dataset along with emptying the grid makes dbgrid1DblClick refuse to act on
        // records of the previous level.
        ClientDataSet1->Close();
        dbgrid1->setRowCount(0);
        BitBtnModifier->setEnabled(false);
        return;
    }
    TFiltreClassesNiveau f;
    f.CodeNiveau = niveau->GetCode();
    f.IdSection = section->GetId();
    // Only id 1 searches by code; any other id, including the -1 Qt returns when no button is
    // checked, searches by title.
    f.ParCode = ItemIndex() == 1;
    f.Recherche = Edit1->text();
    f.Trich = Trich;
    f.Trisens = Trisens;
    // The message for an empty list depends on the search text, so it is set again before each
    // read.
    ListeVide::Signaler(dbgrid1, ListeVide::Recherche(ListeVide::Classes(), f.Recherche));
    const std::unique_ptr<TClientDataSet> lignes = LireClassesNiveau(f);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());

    dbgrid1->setRowCount(ClientDataSet1->RecordCount());
    int row = 0;
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next(), ++row)
        for (int c = 0; c < GridFields.size(); ++c)
            dbgrid1->setItem(row, c, new QTableWidgetItem(ClientDataSet1->FieldByName(GridFields[c]).AsString()));
    ClientDataSet1->First();
    if (row > 0) dbgrid1->selectRow(0);
    BitBtnModifier->setEnabled(row > 0);
}

void TFormListeDesClasses::dbgrid1TitleClick(const QString& FieldName)
{
    // GridFields.value gives an empty name for a section outside the list, and such a click is
    // ignored here.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName);
    RefreshGrid();
}

void TFormListeDesClasses::dbgrid1DblClick(int row)
{
    // The button passes no row, so the default -1 is replaced by the current row; it stays -1 when
    // the grid has none and is refused by the next test.
    if (row < 0) row = dbgrid1->currentRow();
    if (!ClientDataSet1->Active() || row < 0 || row >= ClientDataSet1->RecordCount()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Aucun enseignant sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Grid rows count from 0 and records from 1: row 2 is record 3.
    ClientDataSet1->SetRecNo(row + 1);
    const TField coefficient = ClientDataSet1->FieldByName(QStringLiteral("min_coefficient"));
    TMenuContext context;
    context.Owner = this;
    context.Params.insert(QStringLiteral("MatriculeEnseignant"),
                          ClientDataSet1->FieldByName(QStringLiteral("prof_titulaire")).AsString());
    // A class with no recorded minimum coefficient opens with 5.0; a recorded 0 is passed as 0,
    // since only null is replaced.
    context.Params.insert(QStringLiteral("MinCoefficient"), coefficient.IsNull() ? 5.0 : coefficient.AsFloat());
    context.Params.insert(QStringLiteral("CodeClasse"), ClientDataSet1->FieldByName(QStringLiteral("code")).AsString());
    // The class settings form belongs to the school-structure subsystem, which registers it.
    if (!MenuRegistry::Open(QStringLiteral("FormParametrerLesClasses"), context)) {
        MessageDlg(QStringLiteral("Le paramétrage des classes n'est pas disponible."), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The rows are read again so that the next opening starts from the stored teacher and
    // coefficient, not from those read earlier.
    RefreshGrid();
}
