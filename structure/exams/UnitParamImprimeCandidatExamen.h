#pragma once
// The dialog that prints the nominal list of the candidates ticked in a list, in the general
// layout ("BAC/Probatoire") or the BEPC layout, with a line limit per page and the summary blocks
// to print. Nothing is written.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TBordereauCandidats;

class TFormParamImprimeCandidatExamen : public QDialog {
    Q_OBJECT
public:
    explicit TFormParamImprimeCandidatExamen(QWidget* owner = nullptr);
    ~TFormParamImprimeCandidatExamen() override;

    QComboBox* ComboBoxExamen;  // TCExamen objects
    QComboBox* ComboBoxSerie;   // TCSerie objects
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxNBPligneParPage;
    QSpinBox* JvValidateEditNbLigneParPage;
    QCheckBox* CheckBoxElevesSelectionner;      // "Tout sélectionner"
    QListWidget* CheckListBoxCandidatExamen;    // TCEleveExamen objects
    QLabel* LabelSelection;
    QCheckBox* CheckBoxEffectifTotal;
    QCheckBox* CheckBoxStatEPS;
    QCheckBox* CheckBoxSTatEF;
    QCheckBox* CheckBoxAppercu;
    QGroupBox* RadioGroupFormat;                // "Format": "BAC/Probatoire" (0), "BEPC" (1)
    QButtonGroup* RadioGroupFormatItems;
    QPushButton* BitBtnImprimer;
    QPushButton* BitBtnFermer;

    // The printout of the last "Imprimer" (owned by the dialog), nullptr before.
    TBordereauCandidats* Bordereau = nullptr;

    // Fills the lists as the menu opens the dialog; false, after the message, when there is no exam
    // or the first exam has no series (the dialog is then not shown).
    bool Preparer();

    void RefreshCheckListBoxCandidats();
    int NBCandidatSelectionne() const;

    void ComboBoxExamenChange();
    void ComboBoxSerieChange() { RefreshCheckListBoxCandidats(); }
    void CheckBoxNBPligneParPageClick();
    void CheckBoxElevesSelectionnerClick();
    void CheckListBoxCandidatExamenClick();
    void BitBtnImprimerClick();
    void BitBtnFermerClick() { reject(); }
};

// The menu item États & impressions > Candidats aux examens > Liste de candidats.
void RegisterParamImprimeCandidatExamen();
