#pragma once
// The classes of one level of one section, searched by title or code and sorted by a clicked
// column; "&Modifier…" or a double-click opens the settings of the class of the selected row (head
// teacher and minimum coefficient).

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TFormListeDesClasses : public QDialog {
    Q_OBJECT
public:
    explicit TFormListeDesClasses(QWidget* owner = nullptr);
    ~TFormListeDesClasses() override;

    QString Trich;
    QString Trisens;
    int Appel = 0;

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QGroupBox* RadioGroup1;  // "Libellé" (0), "Code" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QTableWidget* dbgrid1;   // Code, Libellé, Niveau, Effectif
    QPushButton* BitBtnModifier;  // "&Modifier…": the settings of the selected class, enabled while the list has rows

    TClientDataSet* ClientDataSet1;  // the rows of the grid

    // Opens the list as the menu item "Paramétrer les classes" does.
    static void Ouvrir(QWidget* owner);
    // Fills the sections of the year (the first selected) and the levels of that section.
    void Preparer();

    int ItemIndex() const;
    void SetItemIndex(int index);  // as a click on the search criterion: clears the search text

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange() { RefreshGrid(); }
    void Edit1Change() { RefreshGrid(); }
    void RefreshGrid();
    void dbgrid1TitleClick(const QString& FieldName);
    // Opens the settings of the class of the row (first = 0; -1: the selected row).
    void dbgrid1DblClick(int row = -1);

    // The grid's field names, left to right.
    static const QStringList GridFields;

private:
    bool chargement_ = false;
};
