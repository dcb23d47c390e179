#pragma once
// The evaluation minutes dialog: section, level, class, sequence and evaluation title, the order of
// the rows and whether only students in good standing count; "Imprimer" reads the minutes of that
// evaluation and opens their preview. The evaluation list follows the chosen class and sequence.

#include <QDialog>
#include <QString>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TClientDataSet;
class TFormImprimePVEvaluation;
namespace MenuOuverture {
class TCascadeClasses;
}

class TFormParamImpressionPVEvaluation : public QDialog {
    Q_OBJECT
public:
    explicit TFormParamImpressionPVEvaluation(QWidget* owner = nullptr);
    ~TFormParamImpressionPVEvaluation() override;

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;    // "1" to "6"
    QComboBox* ComboBoxEvaluation;
    QButtonGroup* RadioGroupTris;
    QCheckBox* CheckBoxEleveEnRegle;
    QPushButton* BitBtn1;           // "&Imprimer"
    QPushButton* BitBtn2;           // "&Fermer"

    TFormImprimePVEvaluation* Imp() const { return imp_.get(); }

    static void Ouvrir(QWidget* owner);
    // Sections, levels and classes (the first of each), the sequences, the evaluations of the class.
    void Preparer();

    void ComboBoxClasseChange() { LoadCOmboboxEvaluation(); }
    void ComboBoxSequenceChange() { LoadCOmboboxEvaluation(); }
    void LoadCOmboboxEvaluation();
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    bool chargement_ = false;
    std::unique_ptr<MenuOuverture::TCascadeClasses> cascade_;  // the class chosen reloads the evaluations
    std::unique_ptr<TFormImprimePVEvaluation> imp_;
    std::unique_ptr<TClientDataSet> lignes_;
};

void RegisterParamImpressionPVEvaluation();
