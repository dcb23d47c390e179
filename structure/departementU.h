#pragma once
// The teaching departments (table departement): a searchable list with an edit panel for the
// name and the pedagogic leader (a staff member chosen from the teacher list). No journal row.

#include "DonneesDepartements.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TGardeSaisie;

class TFormDepartement : public QDialog {
    Q_OBJECT
public:
    explicit TFormDepartement(QWidget* owner = nullptr);
    ~TFormDepartement() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    int No = 0;                // number of the department being changed
    QString name;              // its name when the change began
    QString MatriculeEnseignant;  // the chosen leader, empty for none
    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("asc");

    QLineEdit* Edit1;           // search text
    QTableWidget* DBGrid1;      // nom
    QPushButton* BitBtn3;       // "&Nouveau"
    QPushButton* BitBtn4;       // "&Modifier"
    QPushButton* BitBtn5;       // "&Supprimer"
    QPushButton* BitBtn6;       // "&Fermer"
    QWidget* Panel1;
    QLineEdit* Edit2;           // name
    QLineEdit* EditAnimateurPedagogique;  // read-only: "matricule -- nom pnom"
    QPushButton* BitBtn9;       // chooses the leader
    QPushButton* BitBtn1;       // "&Valider"
    QPushButton* BitBtn7;       // "&Annuler"
    QPushButton* BitBtn2;       // "Fe&rmer" (the panel)

    TClientDataSet* ClientDataSet1;  // the rows shown

    void Preparer();
    void Rafraichirtab();
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn7Click();
    void BitBtn2Click();
    void BitBtn9Click();
    void BitBtn6Click() { reject(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ModeEdition(bool edition);
};

// Makes the department list openable from the menu.
void RegisterDepartement();
