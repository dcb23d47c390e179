#pragma once
// Copies the subjects of a class (subject, teacher, coefficient, group, language) to another
// class, adding only those it lacks, each with the assignment set-up that marks entry needs.

#include "DonneesMatieresClasse.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;

class TFormReconduireParametrageClasse : public QDialog {
    Q_OBJECT
public:
    explicit TFormReconduireParametrageClasse(QWidget* owner = nullptr);
    ~TFormReconduireParametrageClasse() override;

    QComboBox* ComboBoxClasseSource;
    QComboBox* ComboBoxClasseDestination;
    QPushButton* BitBtn1;  // "&Reconduire"
    QPushButton* BitBtn2;  // "&Fermer"

    void Preparer();
    static void Ouvrir(QWidget* owner);

    void BitBtn1Click();
    void BitBtn2Click() { close(); }
    void ComboBoxClasseSourceChange() {}
};
