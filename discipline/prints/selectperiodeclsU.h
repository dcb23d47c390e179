#pragma once
// The choice of a class and a sequence for the conduct record; "&Imprimer" previews it.

#include <QDialog>

class QComboBox;
class QPushButton;

class TSelectPeriodeCls : public QDialog {
    Q_OBJECT
public:
    explicit TSelectPeriodeCls(QWidget* owner = nullptr);
    ~TSelectPeriodeCls() override;

    quint8 Appel = 1;  // 1: print the conduct record

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // Prepares it as the menu opens it: every class (the first selected), sequence 1.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    QString CodeClasse() const;
    void BitBtn1Click();
};
