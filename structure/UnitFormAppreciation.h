#pragma once
// The appreciation bands of each teaching language (table appreciations): the list with its
// filters, whose dialog (UnitDlgAppreciation) adds a band on top of a language's scale or changes
// a band's code and label. The scale of a language stays contiguous from 0 to 20 (RegleBandes).
// No journal row.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

// A band as typed in the dialog (texts trimmed); IdLangue 0: no language chosen.
struct TSaisieAppreciation {
    int IdLangue = 0;
    QString Code, Libelle;
    double Inf = 0, Sup = 0;
    bool IncSup = false;
};

// The first refusal of a band (empty when none). Edit: only the code and the label of an existing
// band change, so the language and the bounds are not checked again.
QString RefusAppreciation(const TSaisieAppreciation& s, bool Edit);
// Adds the band on top of its language's scale (inc_sup as the bounds allow it).
bool AjouterAppreciation(const TSaisieAppreciation& s);
bool ModifierAppreciation(int Id, const QString& Code, const QString& Libelle);
// Deletes the band when it is the top band of its language (refusal shown otherwise).
bool SupprimerAppreciation(int Id);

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

    TSQLQuery* SQLQueryAppreciation;
    TDataSetProvider* DataSetProviderAppreciation;
    TClientDataSet* ClientDataSetAppreciation;

    void Preparer();
    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

void RegisterAppreciation();
