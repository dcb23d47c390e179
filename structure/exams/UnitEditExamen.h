#pragma once
// The editor of an exam: its name and the series in which it is taken, picked from the series list
// (TFormSerie opened as a picker). A new exam leaves the editor open, emptied, for the next one; a
// changed exam closes it.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TFormExamen;
class TGardeSaisie;

class TFormEditExamen : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditExamen(QWidget* owner = nullptr);
    ~TFormEditExamen() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Edit = false;              // false: a new exam; true: the exam Id is changed
    int Id = 0;
    QString NomLu;                  // its name as the list showed it
    TFormExamen* Liste = nullptr;   // the exam list, refreshed after a save

    QLineEdit* Edit1;       // "Nom :" (upper case)
    QListWidget* ListBox1;  // "Séries :", their names
    QPushButton* BitBtn3;   // "Insérer"
    QPushButton* BitBtn4;   // "Retirer"
    QPushButton* BitBtn1;   // "&Enregistrer"
    QPushButton* BitBtn2;   // "&Fermer"

    // Adds a series picked in the series list, unless a line holds exactly that name.
    void AjouterSerie(const QString& nom);

    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
