#pragma once
// The teaching languages (table langue): the list, whose entry dialog (DlgLangue) adds and
// changes a language. No journal row.

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

// A language as typed (the dialog trims both texts).
struct TSaisieLangue {
    QString Code, Libelle;
};

// The first refusal of a language (empty when none); avecSon tells whether the failure sound goes
// with it. Edit: the language of that code is being changed.
QString RefusLangue(const TSaisieLangue& s, bool Edit, bool* avecSon = nullptr);
bool AjouterLangue(const TSaisieLangue& s);
bool ModifierLangue(const TSaisieLangue& s);
// Why the language cannot be deleted (sections, classes, subjects of a class or grading scales
// still name it), empty when it can.
QString RefusSuppressionLangue(int Id);
bool SupprimerLangue(int Id);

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

    TSQLQuery* SQLQueryLangue;
    TDataSetProvider* DataSetProviderLangue;
    TClientDataSet* ClientDataSetLangue;

    void Preparer();
    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

void RegisterLangue();
