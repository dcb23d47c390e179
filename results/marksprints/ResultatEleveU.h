#pragma once
// The results of a class: the dialog chooses the kind of result (sequence or make-up session,
// term, year), the class, the period, the order of the rows, an optional range of averages and
// an optional restriction to the students whose fees are settled, then previews the results list
// (Tlist_eleveadmis). The period is chosen from its list only. Nothing is written.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
struct TParamsResultats;

class TResultatEleve : public QDialog {
    Q_OBJECT
public:
    explicit TResultatEleve(QWidget* owner = nullptr);
    ~TResultatEleve() override;

    QGroupBox* RadioGroup2;  // "Résultats": "Séquentiels" (0), "Trimestriels" (1), "Annuels" (2)
    QButtonGroup* RadioGroup2Items;
    QComboBox* ComboBoxClasse;  // TCClasse items
    QLabel* Label2;             // "Séquence :" or "Trimestre :"
    QComboBox* ComboBox2;       // the period
    QGroupBox* RadioGroup1;     // "Classé par ordre": alphabetical (0), increasing (1), decreasing (2)
    QButtonGroup* RadioGroup1Items;
    QCheckBox* CriterImpressionCheckBox;  // "Moyenne comprise entre"
    QDoubleSpinBox* MoyeneMinJvValidateEdit;
    QDoubleSpinBox* MoyenneMaxJvValidateEdit;
    QCheckBox* CheckBoxEleveEnregleUniquement;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // As the menu opens it: every class (the first selected), "Séquentiels" with the sequences 1
    // to 6, the range off, the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RadioGroup2Click();
    void CriterImpressionCheckBoxClick();
    // What the widgets ask for (the class code empty when none is selected).
    TParamsResultats Parametres() const;
    void BitBtn1Click();
};
