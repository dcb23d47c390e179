#pragma once
// The list of the official exams for which the school presents candidates; its editor
// (TFormEditExamen) adds an exam or changes one with the series in which it is taken. No journal
// row.

#include "DonneesExamens.h"

#include <QDialog>
#include <QVector>

class QPushButton;
class QTableWidget;

class TFormExamen : public QDialog {
    Q_OBJECT
public:
    explicit TFormExamen(QWidget* owner = nullptr);
    ~TFormExamen() override;

    QTableWidget* DBGrid1;  // "Nom"
    QPushButton* BitBtn1;   // "Créer"
    QPushButton* BitBtn2;   // "Modifier"
    QPushButton* BitBtn4;   // "Supprimer"
    QPushButton* BitBtn3;   // "Fermer"

    QVector<TLigneExamen> Lignes;  // the rows of the grid

    // Prepares the list as the menu opens it: rows read, write buttons by the year, caption.
    void Preparer();
    void RafraichGrid();

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn3Click() { reject(); }
};

// The menu item Paramètres > Paramétrer les examens et les séries > Examens.
void RegisterExamen();
