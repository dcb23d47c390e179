#pragma once
// The school's best students: the number asked for, then the list of the best ranked annual
// averages (students whose decision excludes them left out). Nothing is written.

#include <QDialog>

class QPushButton;
class QSpinBox;

class TFormNombreEleveBoursier : public QDialog {
    Q_OBJECT
public:
    explicit TFormNombreEleveBoursier(QWidget* owner = nullptr);

    QSpinBox* JvValidateEditNombreEleve;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    static void Ouvrir(QWidget* owner);
    void BitBtn1Click();
};
