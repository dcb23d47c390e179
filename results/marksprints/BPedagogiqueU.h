#pragma once
// The results synthesis of the school: the dialog picks the kind of period (sequence, term, year),
// the period (from its list only) and the printed title it proposes, then previews the synthesis
// (TImp_BilanPedagogique). Nothing is written.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TBilanPedagogique : public QDialog {
    Q_OBJECT
public:
    explicit TBilanPedagogique(QWidget* owner = nullptr);

    QComboBox* ComboBoxSession;  // "Séquentiel", "Trimestriel", "Annuel"
    QLabel* Label2;              // "Séquence: " or "Trimestre: "
    QComboBox* ComboBox2;        // the period
    QLineEdit* EditTitre;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // As the menu opens it: "Séquentiel", sequence 1, its title, the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxSessionChange();
    void ComboBox2Change();
    void BitBtn1Click();

private:
    bool pret_ = false;
};
