#pragma once
// The marks import form: the class, subject, sequence and assignment whose marks a workbook holds,
// what to do with empty marks and with marks already stored, and the file. "&Importer" checks the
// whole file and stores its marks in one transaction (DonneesImportationNotes), then shows what it
// did; a refused file stores nothing.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormImportationDesNotes : public QDialog {
    Q_OBJECT
public:
    explicit TFormImportationDesNotes(QWidget* owner = nullptr);
    ~TFormImportationDesNotes() override;

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxMatiere;
    QComboBox* ComboBoxDevoir;
    QComboBox* ComboBoxSequence;
    QCheckBox* CheckBoxEnRegle;  // "Importer uniquement les notes des élèves en règle"
    QLineEdit* EditFichier;
    QPushButton* ButtonParcourir;
    QLabel* LabelColonnesAttendues;  // the columns the workbook must hold, in order
    QButtonGroup* RadioGroupAbsentes;      // 0 note 0, 1 dispense, 2 ignore
    QButtonGroup* RadioGroupStatistiques;  // "Afficher", disabled
    QButtonGroup* RadioGroupMiseAJour;     // 0 "Oui", 1 "Non"
    QPushButton* BitBtnImporter;
    QPushButton* BitBtnFermer;

    // As the menu opens it; false, after the error, when the year has no section.
    bool Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void ComboBoxMatiereChange();
    void ButtonParcourirClick();
    void BitBtnImporterClick();

private:
    bool chargement_ = false;
};
