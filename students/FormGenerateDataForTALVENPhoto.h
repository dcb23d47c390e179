#pragma once
// The export of the school year's classes and students for the photo application: two JSON files
// saved in a folder, or one document pushed to the photo service.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The photo service's address proposed when the form opens.
extern const QString AdresseTalvenPhotoParDefaut;

class TFormGenerateDataForTALVENPhotoFrame : public QDialog {
    Q_OBJECT
public:
    explicit TFormGenerateDataForTALVENPhotoFrame(QWidget* owner = nullptr);

    QGroupBox* RadioGroupChoix;
    QRadioButton* RadioEnregistrer;  // item 0: save two files
    QRadioButton* RadioEnvoyer;      // item 1: push to the service
    QLineEdit* EditURL;
    QLineEdit* EditLogin;
    QLineEdit* EditPassword;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The chosen item (0 save, 1 push) and its change.
    int Choix() const;
    void SetChoix(int item);

    static void Ouvrir(QWidget* owner);

    void RadioGroupChoixClick();
    void BitBtn1Click();
};
