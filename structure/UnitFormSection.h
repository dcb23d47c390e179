#pragma once
// The sections of the school (table section), each taught in one language: the list, whose entry
// dialog (DlgSection) adds and changes a section. No journal row.

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

// A section as typed (the dialog trims both texts); IdLangue 0: no language chosen.
struct TSaisieSection {
    QString Code, Libelle;
    int IdLangue = 0;
    QString LibelleLangue;
};

// The first refusal of a section (empty when none); avecSon tells whether the failure sound goes
// with it. Edit: the section of that code is being changed.
QString RefusSection(const TSaisieSection& s, bool Edit, bool* avecSon = nullptr);
bool AjouterSection(const TSaisieSection& s);
bool ModifierSection(const TSaisieSection& s);
// Why the section cannot be deleted (levels belong to it), empty when it can.
QString RefusSuppressionSection(int Id);
bool SupprimerSection(int Id);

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

    TSQLQuery* SQLQuerySection;
    TDataSetProvider* DataSetProviderSection;
    TClientDataSet* ClientDataSetSection;

    void Preparer();
    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

void RegisterSection();
