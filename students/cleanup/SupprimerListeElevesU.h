#pragma once
// The group deletion: the students of a class (chosen by section, level and class), optionally
// only those who have paid nothing, filtered by matricule or name; the selected rows are deleted
// in one transaction with one journal row.

#include "DonneesDoublons.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace MenuOuverture {
class TCascadeClasses;
}

class TFormSupprimerListeEleves : public QDialog {
    Q_OBJECT
public:
    explicit TFormSupprimerListeEleves(QWidget* owner = nullptr);
    ~TFormSupprimerListeEleves() override;

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxRecherche;  // "Matricule", "Noms et prénoms"
    QLineEdit* EditRecherche;
    QCheckBox* CheckBox1;  // only the students who have paid nothing
    QTableWidget* StringGridDoublons;
    QPushButton* ButtonImprimer;  // "&Supprimer"
    QPushButton* BoutonFermer;

    // The sections, the levels of the first, the classes of the first level, then the grid.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RefreshGrid();
    void ButtonImprimerClick();

private:
    std::unique_ptr<MenuOuverture::TCascadeClasses> cascade_;  // a class chosen refreshes the grid
};
