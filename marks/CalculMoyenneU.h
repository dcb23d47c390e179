#pragma once
// The form that computes the general averages of a class (Appel 0) or of one student (Appel 1)
// for a sequence, a term or the year.

#include "CalculFormU.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TCalculMoyenne : public TCalculForm {
    Q_OBJECT
public:
    explicit TCalculMoyenne(QWidget* owner = nullptr);
    ~TCalculMoyenne() override;

    quint8 Appel = 0;        // 0 class mode (menu), 1 per-student mode (student picker)
    QString MatriculeEleve;  // per-student mode
    QString CodeClasse;      // per-student mode

    QGroupBox* RadioGroup1;  // "Type de moyenne": "Séquentiel", "Trimestriel", "Annuel"
    QButtonGroup* RadioGroup1Items;
    QLabel* Label1;
    QComboBox* ComboBoxClasse;
    QLabel* Label2;
    QComboBox* ComboBoxSequence;
    QCheckBox* CheckBoxElevesEnRegle;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The selected period kind (0 sequence, 1 term, 2 year), and its change (runs RadioGroup1Click).
    int ItemIndex() const;
    void SetItemIndex(int index);

    void PrepareClasse();
    void PrepareEleve(const QString& Classe, const QString& Matricule);
    static void Ouvrir(QWidget* owner);

    void BitBtn1Click();
    void RadioGroup1Click();
    void calcMoyenne();
};
