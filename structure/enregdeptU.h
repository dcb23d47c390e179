#pragma once
// Adds one department from inside the staff entry form and hands it back to that form's
// department list.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TGardeSaisie;

class TEnregDept : public QDialog {
    Q_OBJECT
public:
    explicit TEnregDept(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    // The staff form's department list: the new department is appended to it (a TCDepartement
    // owned by the item) and selected. None: nothing is handed back.
    QComboBox* ComboBoxDepartement = nullptr;
    int NumAjoute = 0;  // number of the department added, 0 while none
    QString NomAjoute;  // its name

    QLineEdit* EditNom;
    QPushButton* BitBtn1;  // "&Valider"
    QPushButton* BitBtn2;  // "&Annuler"

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};

// Opens the dialog for the staff entry form; fills the number and the name of the department
// added and returns true when one was saved.
bool AjouterDepartementDepuisPersonnel(QWidget* owner, int& num, QString& nom);
