#pragma once
// What the four value editors of a parameter share: the parameter, its key and description, the
// "&Enregistrer" and "&Fermer" buttons, and the storing of the new value. Each editor changes the
// value only; it is stored without transaction or journal row, as one statement.

#include "UnitParametres.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

class TFormModifValeurParametre : public QDialog {
    Q_OBJECT
public:
    explicit TFormModifValeurParametre(QWidget* owner = nullptr);

    std::unique_ptr<TParametre> Parametre;  // made by the parameter list
    QLabel* LabelNom;
    QLabel* LabelDescription;
    QPushButton* BitBtn1;  // "&Enregistrer"
    QPushButton* BitBtn2;  // "&Fermer"

    // Takes the parameter and shows its key and description.
    void SetParametre(std::unique_ptr<TParametre> parametre);

    // Puts the new value into Parametre, stores it and closes; an error keeps the editor open.
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

protected:
    // Puts the edited value into Parametre; false (after its own message) when nothing is stored.
    virtual bool PrendreValeur() = 0;
    // Shows the stored value in the editor's control.
    virtual void AfficherValeur() = 0;
    // The value stored, as the box after the save names it (the text by default).
    virtual QString ValeurEnregistree() const;
    // The editor's own controls go here, between the labels and the buttons.
    QVBoxLayout* Contenu;
};
