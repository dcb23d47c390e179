#pragma once
// The backup lists: the students of one or several classes of the year, each class in a workbook
// of its own named after the class code, in a folder the user picks. Each workbook is a student
// list workbook with matricules, so that the import reads it back. The classes are found by code,
// label or level; the rows selected in the grid are exported (the first class when none is).

#include "DonneesClasseurEleves.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TExportEleve : public QDialog {
    Q_OBJECT
public:
    explicit TExportEleve(QWidget* owner = nullptr);

    QComboBox* ComboBoxCritereDeRecherche;  // "Code", "Libellé", "Niveau"
    QLineEdit* Edit1;                       // the searched text (code, label)
    QComboBox* ComboBox1;                   // the level codes (criterion "Niveau")
    QTableWidget* DBGridgClasses;           // "Code", "Libellé"
    QPushButton* ButtonExporter;
    QPushButton* Button2;  // "Fermer"

    // The level codes, the criterion "Libellé", an empty text: every class of the year.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RefreshDBGrid();
    void ComboBoxCritereDeRechercheChange();
    void ButtonExporterClick();

    // The classes listed, in grid order.
    const QList<TClasseTrouvee>& Classes() const { return classes_; }

private:
    QList<TClasseTrouvee> classes_;
    bool chargement_ = false;
};
