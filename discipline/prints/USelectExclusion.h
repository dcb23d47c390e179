#pragma once
// The choice of a sequence, a term or the year for the list of the temporary exclusions (call mode
// 0) or of the definitive exclusions (call mode 1); "Imprimer" previews the list.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TSelectExclusion : public QDialog {
    Q_OBJECT
public:
    explicit TSelectExclusion(QWidget* owner = nullptr);
    ~TSelectExclusion() override;

    quint8 Appel = 0;  // 0 temporary exclusions, 1 definitive exclusions

    QComboBox* ComboBoxTypeSession;  // "Séquentiel", "Trimestriel", "Annuel"
    QLabel* LabelSession;
    QComboBox* ComboBoxSession;
    QPushButton* ButtonImprimer;
    QPushButton* Button1;  // "Fermer"

    // Prepares it as the menu opens it in a call mode: sequences, the first one selected.
    void Preparer(quint8 appel);
    static void Ouvrir(QWidget* owner, quint8 appel);

    void ComboBoxTypeSessionChange();
    void ButtonImprimerClick();
};
