#pragma once
// The class conduct sheet: the dialog picks the class and either one sequence (two columns, one
// sheet per sequence: TFicheConduiteDisciplinaire) or the whole year (one column with a box per
// sequence, on the annual sheet TFormBordereauAnnee under a title the user gives), and whether
// only the students whose fees are settled are listed. Excluded students are never listed.
// Nothing is written.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TFormBordoreauDiscipline : public QDialog {
    Q_OBJECT
public:
    explicit TFormBordoreauDiscipline(QWidget* owner = nullptr);
    ~TFormBordoreauDiscipline() override;

    QComboBox* ComboBoxClasse;  // TCClasse items
    QComboBox* ComboBox2;       // the sequence
    QLineEdit* EditTitre;       // title of the yearly sheet
    QGroupBox* RadioGroup1;     // one sheet per sequence (0), one sheet for the year (1)
    QButtonGroup* RadioGroup1Items;
    QCheckBox* CheckBoxFiltre;  // "Elèves en règle uniquement"
    QPushButton* BitBtn1;       // "&Valider"
    QPushButton* BitBtn2;       // "&Fermer"

    // As the menu opens it: every class (the first selected), sequence 1, the two-column sheet,
    // the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void BitBtn1Click();

private:
    void ImprimerSequence();
    void ImprimerAnnee();
};
