#pragma once
// The entry dialog of a section: a new one (it stays open for the next) or a change of the label
// and language of the section whose code it shows.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TFormSection;
class TGardeSaisie;

class TFrmDlgSection : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDlgSection(QWidget* owner = nullptr);
    ~TFrmDlgSection() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Edit = false;              // false: a new section
    TFormSection* Liste = nullptr;  // refreshed after a write

    QLineEdit* EditCode;
    QLineEdit* EditLibelle;
    QComboBox* ComboBoxLangue;  // TCLangue objects
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    void BitBtnEnregistrerClick();
    void BitBtnFermerClick() { reject(); }
};
