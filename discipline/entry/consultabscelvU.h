#pragma once
// The absences recorded for a class and a sequence, with a search by name or matricule and a
// good-standing filter; opens the grid for new absences or for the corrections of the class.

#include "DonneesAbsences.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TConsultAbsElv : public QDialog {
    Q_OBJECT
public:
    explicit TConsultAbsElv(QWidget* owner = nullptr);
    ~TConsultAbsElv() override;

    QString Trich;    // sort column
    QString Trisens;  // sort direction

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxEleveEnRegle;  // en règle, insolvables, tous
    QGroupBox* RadioGroup1;           // "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* EditRecherche;
    QTableWidget* DBGrid1;
    QPushButton* BitBtnNouvelleAbscence;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtn4;

    TClientDataSet* ClientDataSet1;

    static const QStringList GridFields;  // mat, nom, pnom, heures, justifie

    // Prepares it as the menu opens it: the list stays empty until a choice changes.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    QString CodeClasse() const;
    TFiltreEnRegle FiltreEnRegle() const;
    void SetItemIndex(int index);  // as a click on the criterion: clears the search text

    void ComboBoxNiveauChange();
    void RafraichirListe();
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtnNouvelleAbscenceClick();
    void BitBtnModifierClick();

private:
    bool pret_ = false;
};
