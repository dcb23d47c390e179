#pragma once
// The school's subjects (table matiere): a searchable, sortable list with an edit panel below it,
// shown while a subject is added or changed. Every write has its journal row.

#include "DonneesMatieres.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TGardeSaisie;

class TMatiere : public QDialog {
    Q_OBJECT
public:
    explicit TMatiere(QWidget* owner = nullptr);
    ~TMatiere() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    QString Code;              // code of the subject being changed
    QString name;              // its label when the change began
    QString Trich = QStringLiteral("lib");
    QString Trisens = QStringLiteral("asc");

    QGroupBox* RadioGroup1;     // "Intitulé" (0), "Code" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;           // search text
    QTableWidget* DBGrid1;      // code, lib
    QPushButton* BitBtn3;       // "&Nouvelle"
    QPushButton* BitBtn4;       // "&Modifier"
    QPushButton* BitBtn5;       // "&Supprimer"
    QPushButton* BitBtn6;       // "&Fermer"
    QWidget* Panel1;            // edit panel
    QLineEdit* Edit2;           // code
    QLineEdit* Edit3;           // label
    QPushButton* BitBtn1;       // "&Valider"
    QPushButton* BitBtn2;       // "&Annuler"
    QPushButton* BitBtn7;       // "Fe&rmer" (the panel)

    TClientDataSet* ClientDataSet1;  // the subjects listed

    // Prepares the form as the menu opens it (sorting, rights, caption, list).
    void Preparer();
    void Rafraichirtab();
    int ItemIndex() const;
    void RadioGroup1Click(int index);
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn7Click();
    void BitBtn6Click() { reject(); }

private:
    void ModeEdition(bool edition);
};

// Makes the subject list openable from the menu.
void RegisterMatiere();
