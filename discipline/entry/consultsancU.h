#pragma once
// The sanctions of one type recorded for the students of a class (for a sequence, or in any
// sequence for the definitive exclusions), with a search by name or matricule. Cancels the selected
// sanction (a definitive exclusion so cancelled readmits the student), opens the entry of new late
// arrivals and detentions, and the late-arrival and detention grid of the class for corrections.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TConsultSanc : public QDialog {
    Q_OBJECT
public:
    explicit TConsultSanc(QWidget* owner = nullptr);
    ~TConsultSanc() override;

    QString Trich;    // sort column
    QString Trisens;  // sort direction

    QGroupBox* RadioGroup1;  // "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;        // the search text
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxTypeSaction;
    QTableWidget* DBGrid1;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtn2;  // "Nouvelles"
    QPushButton* BitBtn4;  // "&Annuler"
    QPushButton* BitBtn3;  // "&Fermer"

    TClientDataSet* ClientDataSet1;

    static const QStringList GridFields;  // mat, nom, pnom, nbjours

    // Prepares it as the menu opens it: no class and no type chosen, sequence 1, the buttons from
    // the user's rights.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    QString CodeClasse() const;
    void SetItemIndex(int index);  // as a click on the criterion: clears the search text

    void Edit1Change();
    void RafraichirListe();
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtnModifierClick();
    void BitBtn2Click();
    void BitBtn4Click();

private:
    bool pret_ = false;
    bool droitModification_ = false;  // as the opener found it
};
