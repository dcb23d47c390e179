#pragma once
// The class-council minutes dialog: the user picks the kind (sequence, term, year), the class, the
// period, whether only students in good standing count and the order of the rows; "Imprimer"
// checks the choice, reads the minutes of the class and opens their preview. Nothing is written.

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class TClientDataSet;
class TImp_PV;

class TFormImprimePV : public QDialog {
    Q_OBJECT
public:
    explicit TFormImprimePV(QWidget* owner = nullptr);
    ~TFormImprimePV() override;

    QButtonGroup* RadioGroup1;      // "Séquentiels", "Trimestriels", "Annuels"
    QLabel* Label2;
    QComboBox* ComboBoxClasse;      // items carry TCClasse objects
    QLabel* Label1;
    QComboBox* ComboBoxSequence;    // the period
    QCheckBox* CheckBoxEleveEnRegle;
    QButtonGroup* RadioGroupTris;   // "Alphabétique", "Moyenne décroisante", "Moyenne croissante"
    QPushButton* BitBtn1;           // "&Imprimer"
    QPushButton* BitBtn2;           // "&Fermer"

    // The report of the last printing (kept until the dialog closes).
    TImp_PV* Imp_PV() const { return imp_.get(); }

    // Opens the dialog as the menu item "Procès verbaux" does.
    static void Ouvrir(QWidget* owner);
    // Lists filled for the login: the classes (a teacher's own headed classes), the sequences.
    void Preparer();

    void RadioGroup1Click();
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    std::unique_ptr<TImp_PV> imp_;
    std::unique_ptr<TClientDataSet> lignes_;
};

// Makes the menu item "Procès verbaux" open the dialog.
void RegisterImprimePV();
