#pragma once
// The teaching languages (table langue): the list, whose entry dialog (DlgLangue) adds and
// changes a language. No journal row.

#include "DonneesLangues.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;
class TClientDataSet;

class TFormLangue : public QDialog {
    Q_OBJECT
public:
    explicit TFormLangue(QWidget* owner = nullptr);
    ~TFormLangue() override;

    QTableWidget* DBGridLangue;  // code, libelle
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;

    TClientDataSet* ClientDataSetLangue;  // the rows shown

    void Preparer();
    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

void RegisterLangue();
