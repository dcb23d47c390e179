#pragma once
// The list of the parameters of this module and of the school's identity: filters by type and
// description, sorting by a clicked column, and the value editor that fits the parameter's type.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TFormListeParametres : public QDialog {
    Q_OBJECT
public:
    explicit TFormListeParametres(QWidget* owner = nullptr);

    QString prefix;            // key prefix listed besides the school-identity keys
    QString Trich;             // sort column after a column-title click
    QString Trisens;           // "asc" or "desc"
    QString type_param;        // code of the type filter in force, empty for "Tous"

    QComboBox* ComboBoxTypeParametre;
    QLineEdit* Edit1;          // description filter
    QTableWidget* DBGrid1;     // Description, Valeur
    QPushButton* BitBtn1;      // "&Modifier"
    QPushButton* BitBtn2;      // "&Fermer"

    TClientDataSet* ClientDataSet1;  // the rows of the grid

    // Opens the list as the menu items "Modifier les paramètres" and "Paramètres centralisés" do.
    static void Ouvrir(QWidget* owner);

    void rafraichgrid();
    void ComboBoxTypeParametreChange();
    void Edit1Change() { rafraichgrid(); }
    // Sorts on the clicked column's field: ascending first, then descending, and so on.
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

    // Selects a row of the list (0 = first); false when there is no such row.
    bool SelectionnerLigne(int row);

    // The codes of the type filter, by index of the list ("Tous" has none).
    static const QStringList TypeCodes;

private:
    bool trie_ = false;  // a column title was clicked
};
