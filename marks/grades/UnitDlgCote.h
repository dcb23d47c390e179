#pragma once
// The dialog that adds a band to the grade-letter scale of a language, or changes the grade text of
// a stored band. A new band starts where the scale of its language ends (0 for the first one); the
// user gives its upper bound and its grade text. The bounds and language of a stored band never
// change. Its writes are those of DonneesCotes; nothing here writes a journal row.

#include "SaisieNombre.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TGardeSaisie;

class TFormDlgCote : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgCote(QWidget* owner = nullptr);
    ~TFormDlgCote() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QComboBox* ComboBoxLangue;
    QLineEdit* EditCote;
    TChampNombre* JvValidateEditInf;  // read-only: set from the scale of the language
    TChampNombre* JvValidateEditSup;
    QCheckBox* CheckBox1;          // "Inclure la borne supérieure"
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    bool Edit = false;  // true: changes the grade text of band Id
    int Id = 0;
    QString AncienneCote;  // the grade text of band Id as the list showed it

    // Fills the language list for the school year of the login, none selected.
    void ChargerLangues();
    // Shows a stored band for a change of its grade text: language and bounds shown, locked.
    void AfficherBande(int Id, const QString& LibelleLangue, const QString& Cote, double Inf, double Sup);

    void ComboBoxLangueChange();
    void JvValidateEditSupChange();
    void BitBtnEnregistrerClick();

signals:
    // A band was stored: the list that opened the dialog refreshes itself.
    void Enregistre();

private:
    void Reinitialiser();
};
