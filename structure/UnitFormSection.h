#pragma once
// The sections of the school (table section), each taught in one language: the list, whose entry
// dialog (DlgSection) adds and changes a section. No journal row.

#include "DonneesSections.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;
class TClientDataSet;

class TFormSection : public QDialog {
    Q_OBJECT
public:
    explicit TFormSection(QWidget* owner = nullptr);
    ~TFormSection() override;

    QTableWidget* DBGridSection;  // code, libelle, libelle_langue
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;

    TClientDataSet* ClientDataSetSection;  // the rows shown

    void Preparer();
    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

void RegisterSection();
