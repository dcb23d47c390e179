#pragma once
// The end-of-year rules of a level: its exam and whether passing it is needed for promotion, the
// averages for admission and for exclusion, the maximum age, the maxima of the disciplinary
// counts and the minimum payment for the report card. The wizard TParametresNiveau edits them in
// three steps; the routines read and save them without the form.

#include <QDialog>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

struct TParametresDuNiveau {
    QString NomExamen;  // empty: no exam ("Aucun")
    bool ExamenRequis = false;
    int AvertissementMax = 0;
    int RetardMax = 0;
    int AbsenceMax = 0;
    int BlameMax = 0;
    int ConsigneMax = 0;
    int ExclusionTempMax = 0;
    int RetenueMax = 0;
    int AgeMax = 0;
    double MoyenneMin = 0;
    double MoyenneMinAdmi = 0;
    double VersementMin = 0;
};

// The values of the level of that name (a column without value reads 0, an exam number that
// matches no exam reads as no exam); false, with every value at 0 and no exam, when no level
// has that name.
bool LireParametresNiveau(const QString& NomNiveau, TParametresDuNiveau& p);
// Why the values cannot be saved onto the level of that name, empty when they can: no level has
// that name, or the exam named is not an exam of the school.
QString RefusParametresNiveau(const QString& NomNiveau, const TParametresDuNiveau& p);
// Saves the values onto the level of that name with its journal row, in one transaction; false
// (message shown) on an error, a level of that name that has disappeared included.
bool EnregistrerParametresNiveau(const QString& NomNiveau, const TParametresDuNiveau& p);

class TParametresNiveau : public QDialog {
    Q_OBJECT
public:
    explicit TParametresNiveau(QWidget* owner = nullptr);
    ~TParametresNiveau() override;

    int Etape = 0;

    QWidget* PanelAccueil;
    QCheckBox* CheckBox1;  // "Paramétrage Initial"
    QCheckBox* CheckBox2;  // from another level
    QWidget* PanelNiveau;
    QComboBox* ComboBox2;  // base level (editable)
    QComboBox* ComboBox3;  // level to set (editable)
    QWidget* PanelDonne;
    QLineEdit* NiveauEdit;
    QComboBox* ComboBox1;  // exam: "Aucun" then the exams by name
    QComboBox* ComboBoxExamenReqPassage;  // "Oui", "Non"
    QSpinBox* AvertissementMaxJvValidateEdit;
    QSpinBox* RetardMaxJvValidateEdit;
    QSpinBox* AbsenceMaxJvValidateEdit;
    QSpinBox* BlameMaxJvValidateEdit;
    QSpinBox* ConsigneMaxJvValidateEdit;
    QSpinBox* JourExclusionMaxJvValidateEdit;
    QSpinBox* RetenueMaxJvValidateEdit;
    QDoubleSpinBox* MoyenneMinExcluJvValidateEdit;
    QSpinBox* AgeMaxJvValidateEdit;
    QDoubleSpinBox* MoyenneMinAdmiJvValidateEdit;
    QDoubleSpinBox* MinVersementJvValidateEdit;
    QPushButton* PrecedentBitBtn;
    QPushButton* SuivantBitBtn;
    QPushButton* FermerBitBtn;

    // Prepares the wizard as the menu opens it: step 0, the levels and the exams listed.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void CheckBox1Click();
    void CheckBox2Click();
    void ComboBox1Change();
    void SuivantBitBtnClick();
    void PrecedentBitBtnClick();
    void FermerBitBtnClick() { close(); }

    // The values of the fields of step 2.
    TParametresDuNiveau Valeurs() const;
    void AfficherValeurs(const TParametresDuNiveau& p);

private:
    void Montrer(int etape);
    QString source_;  // the level whose values step 2 shows
};
