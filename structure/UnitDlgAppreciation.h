#pragma once
// The dialog of one appreciation band: a new band on top of a language's scale (the lower bound
// follows the scale, the dialog stays open for the next band) or a change of a band's code and
// label.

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
    QLineEdit* JvValidateEditInf;  // read-only
    QLineEdit* JvValidateEditSup;  // 0 to 20, "," or "." as separator
    QCheckBox* CheckBox1;          // "Inclure la borne supérieure"
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    // A bound field's value: the number typed ("," or "."), kept between 0 and 20, to the
    // hundredth; 0 when it is not a number.
    static double Borne(const QLineEdit* champ);
    static void SetBorne(QLineEdit* champ, double valeur);

    void LoadBorneInferieure();
    void JvValidateEditSupChange();
    void BitBtnEnregistrerClick();
    void BitBtnFermerClick() { reject(); }
};
