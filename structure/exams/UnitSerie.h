#pragma once
// The list of the series in which exams are taken, with its editor (TEditSerieEditSerie). Opened
// from the menu it is a plain list; opened by the exam editor it is also a picker: a double-click
// hands the series to the editor and closes the list. No journal row.

#include "DonneesExamens.h"

#include <QDialog>
#include <QVector>

class QPushButton;
class QTableWidget;
class TFormEditExamen;

class TFormSerie : public QDialog {
    Q_OBJECT
public:
    explicit TFormSerie(QWidget* owner = nullptr);
    ~TFormSerie() override;

    int Origine = 0;                    // 0 opened from the menu, 1 picker of the exam editor
    TFormEditExamen* Editeur = nullptr;  // the exam editor that opened the picker

    QTableWidget* DBGrid1;  // "Nom"
    QPushButton* BitBtn1;   // "Créer"
    QPushButton* BitBtn2;   // "Modifier"
    QPushButton* BitBtn3;   // "Supprimer"
    QPushButton* BitBtn4;   // "Fermer"

    QVector<TLigneExamen> Lignes;  // the rows of the grid

    void Rafraichgrid();

    // A double-click on a row: in the picker, the series goes to the exam editor (once) and the
    // list closes; from the menu nothing happens.
    void DBGrid1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click() { reject(); }
};

// The menu item Paramètres > Paramétrer les examens et les séries > Séries.
void RegisterSerie();
