#pragma once
// The choice of a sequence, a term or the year for the list of the students to bring before the
// discipline council; "&Imprimer" previews the list.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TImprimCD : public QDialog {
    Q_OBJECT
public:
    explicit TImprimCD(QWidget* owner = nullptr);
    ~TImprimCD() override;

    QComboBox* ComboBoxTypeSession;  // "Séquentiel", "Trimestriel", "Annuel"
    QLabel* LabelSession;
    QComboBox* ComboBoxSession;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // Prepares it as the menu opens it: sequences, the first one selected.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxTypeSessionChange();
    void BitBtn1Click();
};
