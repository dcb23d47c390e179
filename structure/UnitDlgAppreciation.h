#pragma once
// The dialog of one appreciation band: a new band on top of a language's scale (the lower bound
// follows the scale, the dialog stays open for the next band) or a change of a band's code and
// label.

#include "SaisieNombre.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TFormParamAppreciation;
class TGardeSaisie;

class TFormDlgAppreciation : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgAppreciation(QWidget* owner = nullptr);
    ~TFormDlgAppreciation() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Edit = false;  // false: a new band
    int Id = 0;         // the band being changed
    QString AncienCode; // its code as the list showed it
    TFormParamAppreciation* Liste = nullptr;  // refreshed after a write

    QComboBox* ComboBoxLangue;     // TCLangue objects
    QLineEdit* EditCode;
    QLineEdit* EditLibelle;
    TChampNombre* JvValidateEditInf;  // read-only
    TChampNombre* JvValidateEditSup;  // 0 to 20, two decimals, "," or "." as separator
    QCheckBox* CheckBox1;          // "Inclure la borne supérieure"
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    // A bound field's value: the number typed ("," or "."), 0 to 20 with two decimals at most; NaN
    // for any other text (the save refuses it), never a value the user did not type.
    static double Borne(const QLineEdit* champ);
    static void SetBorne(QLineEdit* champ, double valeur);

    void LoadBorneInferieure();
    void JvValidateEditSupChange();
    void BitBtnEnregistrerClick();
    void BitBtnFermerClick() { reject(); }
};
