#pragma once
// The classrooms (table salle): a searchable list with an edit panel for the name and the number
// of places. No journal row.

#include "DonneesSalles.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TGardeSaisie;

class TFormSalle : public QDialog {
    Q_OBJECT
public:
    explicit TFormSalle(QWidget* owner = nullptr);
    ~TFormSalle() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    static constexpr int CapaciteParDefaut = 45;

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("ASC");

    QLineEdit* EditRecherche;
    QTableWidget* DBGrid1;      // nom, capacite
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSUpprimer;
    QPushButton* BitBtnFermerHaut;
    QWidget* Panel1;
    QLineEdit* EditNom;
    QSpinBox* JvValidateEditCapacite;
    QPushButton* BitBtnValider;
    QPushButton* BitBtnAnnuler;
    QPushButton* BitBtnFermerBas;

    TClientDataSet* ClientDataSet1;  // the rows shown

    void Preparer();
    void Rafraichirtab();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSUpprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();
    void BitBtnFermerBasClick();
    void BitBtnFermerHautClick() { reject(); }

private:
    void ModeEdition(bool edition);
};

// Makes the room list openable from the menu.
void RegisterSalle();
