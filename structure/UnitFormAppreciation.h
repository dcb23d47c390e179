#pragma once
// The appreciation bands of each teaching language (table appreciations): the list with its
// filters, whose dialog (UnitDlgAppreciation) adds a band on top of a language's scale or changes
// a band's code and label. The scale of a language stays contiguous from 0 to 20 (RegleBandes).
// No journal row.

#include "DonneesAppreciations.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TFormParamAppreciation : public QDialog {
    Q_OBJECT
public:
    explicit TFormParamAppreciation(QWidget* owner = nullptr);
    ~TFormParamAppreciation() override;

    QComboBox* ComboBoxLangue;  // filter, TCLangue objects
    QLineEdit* EditCode;
    QLineEdit* EditLibelle;
    QTableWidget* DBGridAppreciation;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;

    TClientDataSet* ClientDataSetAppreciation;  // the rows shown

    void Preparer();
    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

void RegisterAppreciation();
