#pragma once
// The duplicate search: every student whose family name and first names, spaces removed, are those
// of another student, with what each has paid, so that one can be edited, the surplus records
// deleted (one transaction and one journal row for the selected rows) or the list printed.

#include "DonneesDoublons.h"

#include <QDialog>
#include <QImage>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct TMenuContext;

// The grid both cleanup forms share: eight columns (matricule, name, born on, at, sex, class, in
// good standing, amount paid), whole rows selected, several consecutive rows at once.
void PreparerGrilleDoublons(QTableWidget* grille);
// The rows of the list; one empty row when there is none.
void RemplirGrilleDoublons(QTableWidget* grille, const QList<TLigneDoublon>& lignes);
// A student of a selected row: matricule (trimmed), name and first names, class, as the grid shows them.
struct TEleveChoisi {
    QString Matricule, NomPrenom, Classe;
};
// The students of the selected rows, top to bottom; the current row when nothing is selected. Rows
// with an empty matricule are left out.
QList<TEleveChoisi> ElevesSelectionnes(const QTableWidget* grille);
// Asks for the confirmation, deletes the students (one transaction, one journal row), plays the
// success sound and says how many were deleted and who, or shows the error; false when the user
// declined, when the deletion failed (nothing deleted, its error shown: the caller keeps the rows
// chosen), or (with a warning, nothing asked) when he may not delete students in this school year.
bool SupprimerElevesChoisis(const QList<TEleveChoisi>& eleves);

class TRechercheDesDoublons : public QDialog {
    Q_OBJECT
public:
    explicit TRechercheDesDoublons(QWidget* owner = nullptr);

    QComboBox* ComboBoxRecherche;  // "Matricule", "Noms et prénoms"
    QLineEdit* EditRecherche;      // typed in upper case
    QTableWidget* StringGridDoublons;
    QAction* ModifierMenuItem;
    QAction* SupprimerMenuItem;
    QPushButton* ButtonImprimer;
    QPushButton* BoutonFermer;

    // The grid row (from 1, the title row being 0) of the last cell the user selected; 0 before.
    // It is kept across the refills of the grid.
    int LigneSelectionnee = 0;
    // The placeholder photo the editing form shows for a student without one.
    QImage PhotoDefaut;

    // Fills the grid and enables the actions from the user's rights.
    void Preparer();
    static void Ouvrir(const TMenuContext& context);

    void RefreshGrid();
    void ModifierMenuItemClick();
    void SupprimerMenuItemClick();
    void ButtonImprimerClick();
    // The grid's rows as the printout reads them.
    QList<QStringList> LignesGrille() const;

private:
    bool remplissage_ = false;  // the grid is being refilled
};
