#pragma once
// The choice of a class and a sequence for new late arrivals and detentions; "&Valider" opens the
// grid with the students who have neither for that sequence yet.

#include <QDialog>

class QComboBox;
class QPushButton;

class TSelectdcls : public QDialog {
    Q_OBJECT
public:
    explicit TSelectdcls(QWidget* owner = nullptr);
    ~TSelectdcls() override;

    // 1 opened from the sanctions consultation (which reads its list again afterwards), 2 from the menu.
    quint8 Appels = 2;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBox2;  // "Séquence :"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Every class of the year (first selected), sequence 1, the caption of the opener.
    void Preparer(quint8 appels);
    static void Ouvrir(QWidget* owner, quint8 appels = 2);

    QString CodeClasse() const;
    void BitBtn1Click();
};
