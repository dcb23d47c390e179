#pragma once
// The end-of-year rules of a level: its exam and whether passing it is needed for promotion, the
// averages for admission and for exclusion, the maximum age, the maxima of the disciplinary
// counts and the minimum payment for the report card. The wizard TParametresNiveau edits them in
// three steps; the routines that read and save them without the form are in DonneesParametresNiveau.

#include "DonneesParametresNiveau.h"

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
class TGardeSaisie;

class TParametresNiveau : public QDialog {
    Q_OBJECT
public:
    explicit TParametresNiveau(QWidget* owner = nullptr);
    ~TParametresNiveau() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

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
