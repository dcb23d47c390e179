#pragma once
// The entry dialog of a language: a new one (it stays open for the next) or a change of the
// label of the language whose code it shows.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFormLangue;
class TGardeSaisie;

class TFrmDlgLangue : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDlgLangue(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Edit = false;             // false: a new language
    TFormLangue* Liste = nullptr;  // refreshed after a write

    QLineEdit* EditCode;
    QLineEdit* EditLibelle;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    void BitBtnEnregistrerClick();
    void BitBtnFermerClick() { reject(); }
};
