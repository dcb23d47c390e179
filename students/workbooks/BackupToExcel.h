#pragma once
// The formatted class list: the students of a class in a workbook laid out for printing (the
// school's identity in both languages with its logo, the class, the numbered list in two blocks
// side by side), opened with the desktop's spreadsheet program. The form closes after an export,
// whether it succeeded or not; its two refusals leave it open.

#include <QDialog>

class QComboBox;
class QPushButton;

class TBackupToExcelForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackupToExcelForm(QWidget* owner = nullptr);
    ~TBackupToExcelForm() override;

    QComboBox* ComboBoxClasse;
    QPushButton* BitBtn3;  // "&Exporter"

    // Every class of the year, the first selected.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void BitBtn3Click();

    // The workbook written by the last export (in the temporary folder), empty before one.
    QString Fichier;
};
