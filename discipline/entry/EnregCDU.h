#pragma once
// A referral of the student picked to the discipline council for a sequence (days of exclusion and
// reason), or his definitive exclusion from the school (reason), opened by the student picker.

#include "MenuRegistry.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TGardeSaisie;

class TEnregCD : public QDialog {
    Q_OBJECT
public:
    explicit TEnregCD(QWidget* owner = nullptr);
    ~TEnregCD() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString Matricule;       // the student
    bool Exclusion = false;  // false: council referral; true: definitive exclusion

    QLineEdit* Edit1;  // "Noms et Prénoms :" (matricule -- name first name)
    QLineEdit* Edit2;  // "Née le :"
    QLineEdit* Edit3;  // "A :"
    QLineEdit* Edit4;  // "Classe :"
    QLabel* Label5;
    QPlainTextEdit* Memo1;      // "Motif et Sanction :"
    QLabel* Label7;
    QSpinBox* JvValidateEdit1;  // days of exclusion
    QComboBox* ComboBox1;       // "Séquence :"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Prepares it for the student of the picker's context, in referral or exclusion mode.
    void Preparer(const TMenuContext& context, bool exclusion);
    static void OuvrirPourEleve(const TMenuContext& context, bool exclusion);

    void BitBtn1Click();
};
