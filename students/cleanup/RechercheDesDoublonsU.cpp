/*
 * Lists students who share a name, and lets the user edit, delete or print them. RefreshGrid is
 * the centre: it runs the search and refills the grid, at opening, on each change of the search
 * and after an edit or a deletion. The grid keeps at least one row, blank when nothing was found,
 * so the actions test for an empty matricule instead of counting rows. The free functions that
 * prepare, fill and read the grid and delete the chosen students take what they need as parameters
 * and use no member of the dialog.
 */
#include "RechercheDesDoublonsU.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ImprimeListeDoublonsU.h"
#include "LignesNommees.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "modifelvU.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

// Titles and widths go in pairs and follow the order of TextesDoublon. Columns 0, 1 and 5
// (matricule, name, class) are read back by ElevesSelectionnes, so moving one means changing it
// there too.
void PreparerGrilleDoublons(QTableWidget* grille)
{
    const QStringList titres{QStringLiteral("Matricule"), QStringLiteral("Noms et prénoms"), QStringLiteral("Né le"), QStringLiteral("A"),
                             QStringLiteral("Sexe"),      QStringLiteral("Classe"),          QStringLiteral("En règle"),
                             QStringLiteral("Montant versé")};
    const int largeurs[] = {100, 250, 100, 120, 40, 60, 80, 150};
    grille->setColumnCount(int(titres.size()));
    grille->setHorizontalHeaderLabels(titres);
    for (int i = 0; i < titres.size(); ++i) grille->setColumnWidth(i, largeurs[i]);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->verticalHeader()->hide();
    grille->setRowCount(1);
}

void RemplirGrilleDoublons(QTableWidget* grille, const QList<TLigneDoublon>& lignes)
{
    // With no result, the single remaining row is not overwritten by the loop, so the old texts
    // must be cleared first.
    grille->clearContents();
    grille->setRowCount(std::max<int>(1, int(lignes.size())));
    for (int r = 0; r < lignes.size(); ++r) {
        const QStringList textes = TextesDoublon(lignes[r]);
        for (int c = 0; c < textes.size(); ++c) {
            auto* item = new QTableWidgetItem(textes[c]);
            // Column 7 is the amount, aligned right so that the figures line up.
            if (c == 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grille->setItem(r, c, item);
        }
    }
    grille->clearSelection();
    // NoUpdate makes the first cell current without selecting it. ElevesSelectionnes then falls
    // back on that row until the user selects something.
    grille->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

// Reads the chosen students from the cells. Rows come out from top to bottom whatever the order of
// selection, as the set sorts them, and rows without a matricule are skipped, so the result can be
// empty.
QList<TEleveChoisi> ElevesSelectionnes(const QTableWidget* grille)
{
    std::set<int> lignes;
    for (const QModelIndex& i : grille->selectionModel()->selectedRows()) lignes.insert(i.row());
    // Without a selection, the current row counts as chosen; max turns the -1 of a grid without a
    // current cell into row 0.
    if (lignes.empty()) lignes.insert(std::max(grille->currentRow(), 0));
    auto texte = [grille](int r, int c) {
        const QTableWidgetItem* item = grille->item(r, c);
        return item ? item->text().trimmed() : QString();
    };
    QList<TEleveChoisi> out;
    for (int r : lignes) {
        const QString mat = texte(r, 0);
        if (!mat.isEmpty()) out.push_back({mat, texte(r, 1), texte(r, 5)});
    }
    return out;
}

namespace {

// What the box says once the students are deleted: how many, then one line per student (the first
// twenty; the others are counted).
// "matricule - nom prénom (classe)" for each student.
QStringList LignesEleves(const QList<TEleveChoisi>& eleves)
{
    QStringList lignes;
    for (const TEleveChoisi& e : eleves)
        lignes << e.Matricule + QStringLiteral(" - ") + e.NomPrenom
                      + (e.Classe.isEmpty() ? QString() : QStringLiteral(" (") + e.Classe + QLatin1Char(')'));
    return lignes;
}

// The message for an empty list exists because a deletion run on the blank row goes through with
// no student in it.
QString MessageElevesSupprimes(const QList<TEleveChoisi>& eleves)
{
    if (eleves.isEmpty()) return QStringLiteral("Aucun élève n'a été supprimé : la sélection ne contient aucun élève.");
    return (QStringList{QStringLiteral("%1 élève(s) supprimé(s) :").arg(eleves.size())} + LignesNommees(LignesEleves(eleves)))
        .join(QLatin1Char('\n'));
}

// The question before the deletion, naming the students (the first ten, then how many more).
QString QuestionSuppression(const QList<TEleveChoisi>& eleves)
{
    // An empty list has no names to show, so the question stays general.
    if (eleves.isEmpty()) return QStringLiteral("Cette opération supprimera les données de manière irréversible,\rVoulez-vous continuer?");
    return (QStringList{QStringLiteral("Cette opération supprimera de manière irréversible les élèves suivants et leurs données :")}
            + LignesNommees(LignesEleves(eleves), 10) + QStringList{QStringLiteral("Voulez-vous continuer ?")})
        .join(QLatin1Char('\n'));
}

} // namespace

// Goes through the right, the confirmation and the deletion in that order, and returns true only
// when the deletion went through. A refusal, a "no" or a failure gives false, which tells the
// caller to leave its grid as it is.
bool SupprimerElevesChoisis(const QList<TEleveChoisi>& eleves)
{
    QStringList matricules;
    for (const TEleveChoisi& e : eleves) matricules << e.Matricule;
    // The right is checked again here, not just through the menu item, so a caller that does not
    // disable its command is covered too.
    if (!MenuOuverture::ActionPermise(QStringLiteral("ELEVE_SUPPRESSION"))) {
        PlayFailureSound();
        // A year closed to changes has its own explanation, which takes precedence; the message
        // about rights is used when that text is empty.
        const QString refus = RefusAnneeNonModifiable();
        MessageDlg(refus.isEmpty() ? QStringLiteral("Vos droits ne vous permettent pas de supprimer des élèves.") : refus,
                   TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    // "No" is passed as the default button, because the deletion cannot be undone.
    if (MessageDlgDefaut(QuestionSuppression(eleves), TMsgDlgType::mtConfirmation, mbYes | mbNo, mbNo)
        != mrYes)
        return false;
    try {
        // An empty list (an empty grid) deletes nothing; the journal still records it.
        DeleteEleves(Session().Login, matricules);
        PlaySuccessSound();
        MessageDlg(MessageElevesSupprimes(eleves), TMsgDlgType::mtInformation, mbOK);
    } catch (const std::exception& e) {
        // Nothing was deleted: the rows chosen stay chosen, for a new try. A student deleted
        // meanwhile is a refusal, told alone as a warning.
        MontrerEchecEcriture(e, QString());
        return false;
    }
    return true;
}

TRechercheDesDoublons::TRechercheDesDoublons(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("RechercheDesDoublons"));
    setWindowTitle(QStringLiteral("Recherche des doublons"));
    ComboBoxRecherche = new QComboBox(this);
    ComboBoxRecherche->setObjectName(QStringLiteral("ComboBoxRecherche"));
    ComboBoxRecherche->addItems({QStringLiteral("Matricule"), QStringLiteral("Noms et prénoms")});
    // The index is set before the signals are connected, so it starts no query; the first one
    // comes from Preparer.
    ComboBoxRecherche->setCurrentIndex(1);
    EditRecherche = new QLineEdit(this);
    EditRecherche->setObjectName(QStringLiteral("EditRecherche"));
    Majuscules(EditRecherche);
    StringGridDoublons = new QTableWidget(this);
    StringGridDoublons->setObjectName(QStringLiteral("StringGridDoublons"));
    PreparerGrilleDoublons(StringGridDoublons);
    ModifierMenuItem = new QAction(QStringLiteral("&Modifier"), this);
    ModifierMenuItem->setObjectName(QStringLiteral("ModifierMenuItem"));
    SupprimerMenuItem = new QAction(QStringLiteral("&Supprimer"), this);
    SupprimerMenuItem->setObjectName(QStringLiteral("SupprimerMenuItem"));
    StringGridDoublons->setContextMenuPolicy(Qt::ActionsContextMenu);
    StringGridDoublons->addAction(ModifierMenuItem);
    StringGridDoublons->addAction(SupprimerMenuItem);
    ButtonImprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    ButtonImprimer->setObjectName(QStringLiteral("ButtonImprimer"));
    BoutonFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BoutonFermer->setObjectName(QStringLiteral("BoutonFermer"));

    auto* recherche = new QHBoxLayout;
    recherche->addWidget(ComboBoxRecherche);
    recherche->addWidget(EditRecherche, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonImprimer);
    boutons->addWidget(BoutonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(recherche);
    v->addWidget(StringGridDoublons, 1);
    v->addLayout(boutons);
    resize(960, 520);

    // Wraps a method for use as a slot. The inner lambda takes no arguments, so the same wrapper
    // fits signals with different parameters, and the call runs inside SansErreur.
    auto garde = [this](void (TRechercheDesDoublons::*handler)()) {
        return [this, handler] { SansErreur([this, handler] { (this->*handler)(); }); };
    };
    connect(EditRecherche, &QLineEdit::textChanged, this, garde(&TRechercheDesDoublons::RefreshGrid));
    connect(ComboBoxRecherche, &QComboBox::currentIndexChanged, this, garde(&TRechercheDesDoublons::RefreshGrid));
    // The user's choice of a cell, by the mouse or the keyboard; the refills do not count.
    connect(StringGridDoublons, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        if (!remplissage_ && row >= 0) LigneSelectionnee = row + 1;
    });
    connect(ModifierMenuItem, &QAction::triggered, this, garde(&TRechercheDesDoublons::ModifierMenuItemClick));
    connect(SupprimerMenuItem, &QAction::triggered, this, garde(&TRechercheDesDoublons::SupprimerMenuItemClick));
    connect(ButtonImprimer, &QPushButton::clicked, this, garde(&TRechercheDesDoublons::ButtonImprimerClick));
    connect(BoutonFermer, &QPushButton::clicked, this, &QDialog::close);
}

// Fills the grid with an empty search, which shows the duplicates unfiltered, and enables each
// action according to the user's rights. It is to be called before the dialog is shown.
void TRechercheDesDoublons::Preparer()
{
    RefreshGrid();
    ModifierMenuItem->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("ELEVE_MODIFICATION")));
    SupprimerMenuItem->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("ELEVE_SUPPRESSION")));
}

void TRechercheDesDoublons::Ouvrir(const TMenuContext& context)
{
    TRechercheDesDoublons form(context.Owner);
    // The default photo is set before the dialog opens because ModifierMenuItemClick passes it on
    // to the student form.
    form.PhotoDefaut = context.Photo;
    form.Preparer();
    ShowModal(&form);
    // Runs once the dialog has closed; the pointer is tested because the data module may be
    // absent.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TRechercheDesDoublons::RefreshGrid()
{
    // Index 0 is "Matricule", the first entry added by the constructor; the other entry searches
    // by name.
    const TChampRecherche champ = ComboBoxRecherche->currentIndex() == 0 ? TChampRecherche::Matricule : TChampRecherche::NomPrenom;
    // The query runs before remplissage_ is raised. If it throws, the grid keeps its former rows
    // and the flag is not left up, which would make the dialog ignore later choices.
    const QList<TLigneDoublon> lignes = LireDoublons(champ, EditRecherche->text());
    remplissage_ = true;
    // Refilling moves the current cell; remplissage_ keeps that move from being recorded as a
    // choice of the user's.
    RemplirGrilleDoublons(StringGridDoublons, lignes);
    remplissage_ = false;
}

// Copies the grid as it is shown, blank row included. A missing item gives an empty text, so each
// row keeps its full number of columns and the report can read it by position.
QList<QStringList> TRechercheDesDoublons::LignesGrille() const
{
    QList<QStringList> out;
    for (int r = 0; r < StringGridDoublons->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < StringGridDoublons->columnCount(); ++c) {
            const QTableWidgetItem* item = StringGridDoublons->item(r, c);
            l << (item ? item->text() : QString());
        }
        out << l;
    }
    return out;
}

void TRechercheDesDoublons::ModifierMenuItemClick()
{
    // Back from the 1-based choice to a grid row: LigneSelectionnee 3 reads row 2. No choice yet,
    // a row that no longer exists and a blank row all lead to the same warning.
    const QTableWidgetItem* item = LigneSelectionnee > 0 ? StringGridDoublons->item(LigneSelectionnee - 1, 0) : nullptr;
    if (LigneSelectionnee == 0 || !item || item->text().trimmed().isEmpty()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Impossible d'effectuer cette opération : \r\nsur un ensemble de données vide."), TMsgDlgType::mtWarning,
                   mbOK);
        return;
    }
    TModifElv::Ouvrir(this, item->text().trimmed(), PhotoDefaut, TModifElv::TOrigine::Doublons);
    // An edit can change the very name that made the student a duplicate, so he and his namesake
    // may both leave the list.
    RefreshGrid();
}

void TRechercheDesDoublons::SupprimerMenuItemClick()
{
    // The row the user last chose must not be empty; before any choice the check passes (it reads
    // the title row) and the grid's current selection, its first row, is deleted.
    if (LigneSelectionnee > 0) {
        const QTableWidgetItem* item = StringGridDoublons->item(LigneSelectionnee - 1, 0);
        if (!item || item->text().trimmed().isEmpty()) {
            MessageDlg(QStringLiteral("Veuillez sélectionner une ligne non vide"), TMsgDlgType::mtWarning, mbOK);
            EditRecherche->setFocus();
            return;
        }
    }
    // The check above looks at the last chosen row, while the deletion takes the whole selection,
    // which may span several rows. On false the grid is not reloaded, so the selection stays in
    // place for another try.
    if (!SupprimerElevesChoisis(ElevesSelectionnes(StringGridDoublons))) {
        EditRecherche->setFocus();
        return;
    }
    // Reading again also removes a student who stays recorded but was left without a namesake: of
    // two duplicates, deleting one clears both from the list.
    RefreshGrid();
}

// The report prints what the grid holds now, without a new query. It is a local object, destroyed
// when the modal preview returns and so before the dialog that is its owner.
void TRechercheDesDoublons::ButtonImprimerClick()
{
    TFormImprimeListeDoublons rapport(this, LignesGrille());
    rapport.QuickRep1->PreviewModal();
}
