#pragma once
// The import of a class's students from a student list workbook (see DonneesClasseurEleves), with or
// without their matricules: the file, the layout, the class and whether duplicate names are to be
// asked about are chosen, then "Importer" checks every row (a refusal names the class, the row and
// the column, and writes nothing) and writes the whole list in one transaction.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TImportEleveFromExcel : public QDialog {
    Q_OBJECT
public:
    explicit TImportEleveFromExcel(QWidget* owner = nullptr);
    ~TImportEleveFromExcel() override;

    QLineEdit* EditNomDuFichierAImporter;  // typed, or filled by "Parcourir"
    QPushButton* BitBtn3;                  // "Parcourir"
    QComboBox* ComboBoxMatriculePresent;   // "Oui" / "Non"
    QComboBox* ComboBoxIgnoreBouble;       // "Oui" (no duplicate search) / "Non" (asks about each namesake), the default
    QComboBox* ComboBoxClasse;
    QLabel* LabelColonnesAttendues;  // the columns of the chosen layout, in order
    QPushButton* BitBtn1;  // "Importer"
    QPushButton* BitBtn2;  // "Fermer"

    // Empties the file name and fills the classes of the year, the first selected.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void BitBtn1Click();
    void BitBtn3Click();
    // Shows the columns of the layout chosen in ComboBoxMatriculePresent.
    void AfficherColonnesAttendues();
};
