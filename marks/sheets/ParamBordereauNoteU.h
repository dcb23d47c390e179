#pragma once
// The mark-sheet dialog: a class, a sequence, one of four printed layouts, the sort of the
// students and whether only students in good standing are listed; or ("Bordereau Excel") the
// class list as a workbook that the marks import reads back once the marks are typed in.
// "&Valider" previews the chosen sheet or writes the workbook. Nothing is written to the database.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TQuickRep;

class TParamBordereauNoteForm : public QDialog {
    Q_OBJECT
public:
    explicit TParamBordereauNoteForm(QWidget* owner = nullptr);
    ~TParamBordereauNoteForm() override;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QCheckBox* CheckBoxFiltre;        // "Elèves en règle uniquement"
    QGroupBox* FormatBordereauBox;
    QButtonGroup* FormatBordereau;    // "Format du Bordereau": the four layouts
    QComboBox* ComboBoxCritere1;
    QComboBox* ComboBoxSens1;
    QComboBox* ComboBoxCritere2;
    QComboBox* ComboBoxSens2;
    QCheckBox* CheckBoxBordereauExcel;
    QPushButton* BitBtn1;  // "&Valider"
    QPushButton* BitBtn2;  // "&Fermer"

    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxCritere1Change();
    void CheckBoxBordereauExcelClick();
    void BitBtn1Click();
};
