#pragma once
// The honour roll of a level: the dialog lists the students of the level whose average of the
// sequence, term or year chosen reaches a minimum (only those whose fees are settled when asked),
// the user ticks some, and one certificate per ticked student, in the language of his class, goes
// into one PDF file in the folder chosen, in the order of the list. Nothing is written to the
// database.

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TChampReel;
struct TCritereTableauHonneur;
namespace MenuOuverture {
class TCascadeClasses;
}

class TFormCritereImpressionTableauHonneur : public QDialog {
    Q_OBJECT
public:
    explicit TFormCritereImpressionTableauHonneur(QWidget* owner = nullptr);
    ~TFormCritereImpressionTableauHonneur() override;

    QComboBox* ComboBoxSection;  // TCSection items
    QComboBox* ComboBoxNiveau;   // TCNiveau items
    QGroupBox* RadioGroupTypeTableauHonneur;  // "Séquenciel" (0), "Trimestriel" (1), "Annuel" (2)
    QButtonGroup* RadioGroupTypeTableauHonneurItems;
    QLabel* Label5;
    QComboBox* ComboBoxSequenceTrimestre;
    TChampReel* JvValidateEdit1;  // minimum average
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QDateEdit* DateTimePickerDateConseilDeClasse;
    QListWidget* CheckListBoxEleves;  // TCEleve items, ticked: a certificate
    QCheckBox* CheckBoxElevesSelectionner;  // "Tout sélectionner", greyed when some are ticked
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // The merged file of the last export that succeeded.
    QString FichierResultat;

    // As the menu opens it: the sections and the levels of the first, the sequences, a minimum of
    // 12, today as the council date, the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RadioGroupTypeTableauHonneurClick();
    void RefreshCheckListBoxEleves();
    void CheckBoxElevesSelectionnerClick();
    void CheckListBoxElevesClick();
    void BitBtn1Click();

    // What the widgets ask for; false when no level is chosen.
    bool Critere(TCritereTableauHonneur& C) const;

private:
    bool pret_ = false;
    std::unique_ptr<MenuOuverture::TCascadeClasses> cascade_;  // section > level; the level chosen refreshes the students
};
