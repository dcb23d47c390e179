/*
 * Shows the bands of the grade scales in a grid, filtered by language and by the start of the
 * grade text, and opens the dialogs that change them. Ouvrir builds the window, Preparer fills the
 * filters and sets the rights, and RefreshGrid loads the rows. The grid and lignes_ run in
 * parallel: row r of one is entry r of the other, and the buttons find their band that way. After
 * a successful write the list is read again from the database rather than patched in place.
 */
#include "UnitFormCote.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "DonneesCotes.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitDlgCote.h"
#include "UniteCLangue.h"
#include "UniteRegleBandes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormParamCote::TFormParamCote(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamCote"));
    ComboBoxLangue = new QComboBox(this);
    ComboBoxLangue->setObjectName(QStringLiteral("ComboBoxLangue"));
    EditCote = new QLineEdit(this);
    EditCote->setObjectName(QStringLiteral("EditCote"));
    // The five columns are filled by position in RefreshGrid, so a change of order has to be made
    // in both places.
    DBGridCote = new QTableWidget(0, 5, this);
    DBGridCote->setObjectName(QStringLiteral("DBGridCote"));
    DBGridCote->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Inf."), QStringLiteral("Sup."),
                                           QStringLiteral("Sup. Incl. ?"), QStringLiteral("Langue")});
    DBGridCote->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridCote->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be typed in; a band changes through the dialog, where the checks are.
    DBGridCote->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridCote->verticalHeader()->hide();
    DBGridCote->horizontalHeader()->setStretchLastSection(true);
    BitBtnNouveau = new QPushButton(QStringLiteral("Nouveau"), this);
    BitBtnNouveau->setObjectName(QStringLiteral("BitBtnNouveau"));
    BitBtnModifier = new QPushButton(QStringLiteral("Modifier"), this);
    BitBtnModifier->setObjectName(QStringLiteral("BitBtnModifier"));
    BitBtnSupprimer = new QPushButton(QStringLiteral("Supprimer"), this);
    BitBtnSupprimer->setObjectName(QStringLiteral("BitBtnSupprimer"));
    BitBtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));

    auto* filtres = new QFormLayout;
    filtres->addRow(QStringLiteral("Langue : "), ComboBoxLangue);
    filtres->addRow(QStringLiteral("Code : "), EditCote);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtres);
    v->addWidget(DBGridCote, 1);
    v->addLayout(boutons);
    resize(560, 420);

    // Puts typed letters in upper case like the stored grades and restores the cursor, which
    // setText moves to the end. textEdited does not fire for that setText, so there is no loop.
    connect(EditCote, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EditCote->cursorPosition();
            EditCote->setText(t.toUpper());
            EditCote->setCursorPosition(pos);
        }
    });
    // Both filters reload the grid at once, without a search button. For the text, textChanged is
    // used so that changes made by code count too.
    connect(ComboBoxLangue, &QComboBox::currentIndexChanged, this, &TFormParamCote::RefreshGrid);
    connect(EditCote, &QLineEdit::textChanged, this, &TFormParamCote::RefreshGrid);
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormParamCote::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormParamCote::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormParamCote::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFormParamCote::~TFormParamCote()
{
    // Releases the TCLangue objects carried by the entries while the combo box still exists.
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
}

void TFormParamCote::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres des cotes"));
    {
        // Both filters are blocked while they are reset; otherwise each change would query the
        // bands, where the single RefreshGrid at the end is enough.
        const QSignalBlocker b(ComboBoxLangue);
        const QSignalBlocker e(EditCote);
        TCLangue::FreeComboboxLangue(ComboBoxLangue);
        TCLangue::LoadComboboxLangue(ComboBoxLangue, Session().Annee);
        // No language selected means the bands of all languages, since RefreshGrid then passes -1.
        ComboBoxLangue->setCurrentIndex(-1);
        EditCote->clear();
    }
    // The right governs the three buttons that write; the filters and the grid stay usable without
    // it.
    const bool ecrire = MenuOuverture::ActionEnseignantPermise();
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(ecrire);
    RefreshGrid();
}

void TFormParamCote::Ouvrir(QWidget* owner)
{
    // The window lives on the stack for the length of the modal call. Preparer must come before
    // ShowModal, as the constructor neither loads languages nor reads bands.
    TFormParamCote form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

void TFormParamCote::RefreshGrid()
{
    // Remembers the selected band by its id, because row numbers shift when bands come or go. It
    // has to be read before the grid is emptied, which loses the current row. With no row
    // selected, value() returns the default entry with id -1.
    const int ancien = lignes_.value(DBGridCote->currentRow(), TBandeCote{-1, {}, 0, 0, {}, {}}).Id;
    DBGridCote->setRowCount(0);
    // Emptied before the read, so if LireCotes throws, the grid and the list are both empty
    // instead of showing old bands beside an error.
    lignes_.clear();
    auto* l = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex());
    try {
        lignes_ = LireCotes(l ? l->GetId() : -1, EditCote->text());
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
    const QLocale locale;
    // Sized from lignes_ after the read, which keeps both in step. Sorting the grid by itself
    // would break the match and make the buttons act on another band.
    DBGridCote->setRowCount(int(lignes_.size()));
    for (int r = 0; r < lignes_.size(); ++r) {
        const TBandeCote& ligne = lignes_[r];
        // The table takes ownership of the items and deletes them when its rows are removed.
        DBGridCote->setItem(r, 0, new QTableWidgetItem(ligne.Cote));
        DBGridCote->setItem(r, 1, new QTableWidgetItem(locale.toString(ligne.Inf, 'f', 2)));
        DBGridCote->setItem(r, 2, new QTableWidgetItem(locale.toString(ligne.Sup, 'f', 2)));
        DBGridCote->setItem(r, 3, new QTableWidgetItem(ligne.IncSup));
        DBGridCote->setItem(r, 4, new QTableWidgetItem(ligne.LibelleLangue));
    }
    // Starts on the first row and moves to the remembered band if it is still listed. With bands
    // 4, 7 and 9 and 7 selected, deleting 7 puts the selection on 4, while changing its text keeps
    // it on 7.
    int courant = lignes_.isEmpty() ? -1 : 0;
    for (int i = 0; i < lignes_.size(); ++i)
        if (lignes_[i].Id == ancien) courant = i;
    if (courant >= 0) DBGridCote->setCurrentCell(courant, 0);
}

void TFormParamCote::BitBtnNouveauClick()
{
    TFormDlgCote dlg(this);
    // The dialog stays open after adding a band, so the list is refreshed by its signal at each
    // save and not when it closes.
    connect(&dlg, &TFormDlgCote::Enregistre, this, &TFormParamCote::RefreshGrid);
    dlg.ChargerLangues();
    dlg.Edit = false;
    ShowModal(&dlg);
}

void TFormParamCote::BitBtnModifierClick()
{
    const int r = DBGridCote->currentRow();
    // The current row is -1 when the grid is empty, for instance when the filter finds nothing.
    if (r < 0 || r >= lignes_.size()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner une ligne"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const TBandeCote ligne = lignes_[r];
    TFormDlgCote dlg(this);
    connect(&dlg, &TFormDlgCote::Enregistre, this, &TFormParamCote::RefreshGrid);
    // Has to come before AfficherBande, which finds the language by its label in this list.
    dlg.ChargerLangues();
    dlg.AfficherBande(ligne.Id, ligne.LibelleLangue, ligne.Cote, ligne.Inf, ligne.Sup);
    ShowModal(&dlg);
}

void TFormParamCote::BitBtnSupprimerClick()
{
    const int r = DBGridCote->currentRow();
    if (r < 0 || r >= lignes_.size()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner une ligne"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const int id = lignes_[r].Id;
    QString refus;
    try {
        // Answers early, before a transaction is opened. SupprimerCote checks again under the
        // guard, as the scale may change between the two.
        refus = RegleBandes::RefusSuppression(QStringLiteral("cotes"), id);
    } catch (const std::exception& e) {
        refus = ExceptionMessage(e);
    }
    if (!refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The box names the band as the list showed it.
    const TBandeCote ligne = lignes_[r];
    if (!EcrireEnTransaction([&] { SupprimerCote(id, ligne.Cote); }, {}, false,
                             QStringLiteral("Une erreur est survenue lors de la suppression d'une cote.\r\n"))) {
        // The scale as the write found it.
        RefreshGrid();
        return;
    }
    // Clears and refills lignes_; the message below still names the deleted band because ligne is
    // a copy and not a reference into the list.
    RefreshGrid();
    // TexteBande takes the inclusion as a boolean, so the word "Oui" read from the list is turned
    // back into one.
    MessageDlg(QStringLiteral("La cote « %1 » de la langue %2, notes %3, a été supprimée.")
                   .arg(ligne.Cote, ligne.LibelleLangue,
                        RegleBandes::TexteBande(ligne.Inf, ligne.Sup, ligne.IncSup == QLatin1String("Oui"))),
               TMsgDlgType::mtInformation, mbOK);
}
