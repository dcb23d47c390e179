#pragma once
// The dialog that prints the nominal list of every candidate of an exam and series (the general
// layout), with a line limit per page and the summary blocks to print. Nothing is written.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TBordereauCandidats;

class TClasseSerie : public QDialog {
    Q_OBJECT
public:
    explicit TClasseSerie(QWidget* owner = nullptr);
    ~TClasseSerie() override;

    QComboBox* ComboBoxExamen;  // TCExamen objects
    QComboBox* ComboBoxSerie;   // TCSerie objects
    QCheckBox* CheckBoxNBPligneParPage;          // "Limiter le nombre de lignes par page"
    QSpinBox* JvValidateEditNbLigneParPage;      // "Nombre de lignes par page :"
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxEffectifTotal;
    QCheckBox* CheckBoxStatEPS;
    QCheckBox* CheckBoxSTatEF;
    QCheckBox* CheckBoxAppercu;
    QPushButton* Button1;  // "&Imprimer"

    // The printout of the last "Imprimer" (owned by the dialog), nullptr before.
    TBordereauCandidats* Bordereau = nullptr;

    // Fills the lists as the menu opens the dialog; false, after the message, when there is no exam
    // or the first exam has no series (the dialog is then not shown).
    bool Preparer();

    void ComboBoxExamenChange();
    void CheckBoxNBPligneParPageClick();
    void Button1Click();
};

// The menu item États & impressions > Candidats aux examens > Tous les candidats.
void RegisterClasseSerie();
