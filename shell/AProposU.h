#pragma once
// The About box: the module's logo, its name and version, and the libraries it is built on with
// their licences.

#include <QDialog>

class QLabel;
class QPushButton;
class TImageBox;

class TAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TAPropos(QWidget* owner = nullptr);

    TImageBox* Image1;
    QLabel* LabelNom;
    QLabel* LabelVersion;
    QLabel* LabelBibliotheques;
    QPushButton* BitBtn1;

    void FormShow();
    void BitBtn1Click() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
};
