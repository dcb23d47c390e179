#pragma once
// The choice of a sequence, a term or the year, and of the students counted (all, or those whose
// fees are settled), for the disciplinary summary; "&Imprimer" previews it.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TBilanDisciplinaire : public QDialog {
    Q_OBJECT
public:
    explicit TBilanDisciplinaire(QWidget* owner = nullptr);
    ~TBilanDisciplinaire() override;

    QGroupBox* RadioGroup1;  // "Séquentiel" (0), "Trimestriel" (1), "Annuel" (2)
    QButtonGroup* RadioGroup1Items;
    QLabel* Label2;
    QComboBox* ComboBox2;  // the sequence or the term
    QCheckBox* CheckBoxEleveEnRegle;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // Prepares it as the menu opens it: sequences, the first one selected.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void SetItemIndex(int index);  // as a click on a kind of period
    void RadioGroup1Click();
    void BitBtn1Click();
};
