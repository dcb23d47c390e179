#pragma once
// The class-transfer form: moves a chosen group of students (ticked by hand, all at once or at
// random) from a source class to a destination class of the school year, with their marks (see
// DonneesTransfert). Opened from the menu on the first class in both lists, so that a transfer is
// refused until one of them is changed.

#include "DonneesTransfert.h"
#include "SaisieNombre.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSaisieNombre;

class TFormTransfertEleve : public QDialog {
    Q_OBJECT
public:
    explicit TFormTransfertEleve(QWidget* owner = nullptr);
    ~TFormTransfertEleve() override;

    QStringList ListeMatieresClasseDepart;
    QStringList ListeMatieresClasseDestination;

    QComboBox* ComboBoxClasseDepart;
    QComboBox* ComboBoxClasseDestination;
    QLineEdit* EditRecherche;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxElevesSelectionner;
    QPushButton* ButtonSelectionAleatoire;
    TChampNombre* JvValidateEditNombre;
    QListWidget* CheckListBoxEleves;
    QLabel* LabelTotal;
    QLabel* LabelSelection;
    QPushButton* CandidatsSelectionne;
    QPushButton* ButtonFermer;

    // Fills both class lists with every class, the first selected in each, then the subjects and
    // the student list.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RefreshCheckListBoxEleves();
    void ComboBoxClasseDepartChange();
    void ComboBoxClasseDestinationChange();
    void RafraichirListe();  // search text and good-standing box
    void CheckBoxElevesSelectionnerClick();
    void CheckListBoxElevesClick();
    void ButtonSelectionAleatoireClick();
    void CandidatsSelectionneClick();

private:
    QString CodeClasse(const QComboBox* liste) const;
    void MontrerTotal();
    bool chargement_ = false;
};
