#pragma once
// The About box: the module's logo and the version.

#include <QDialog>

class QLabel;
class QPushButton;
class TImageBox;

class TAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TAPropos(QWidget* owner = nullptr);

    TImageBox* Image1;
    QLabel* LabelVersion;
    QPushButton* BitBtn1;

    void FormShow();
    void BitBtn1Click() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
};
