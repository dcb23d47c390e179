#pragma once
// The editing form of a registered student: identity, birth data, sex, nationality, parents,
// contact data, national number, repeater flag and photo. The matricule and the class are shown
// only. It closes itself after a successful save.

#include <QDialog>
#include <QImage>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TSaisieDate;
class TGardeSaisie;

class TModifElv : public QDialog {
    Q_OBJECT
public:
    explicit TModifElv(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString Rep;               // current folder when the form opened
    bool PhotoValide = false;  // the picture on show is a stored or a loaded photo
    QImage PhotoDefaut;        // the main window's default picture
    QImage PhotoAffichee;      // the stored or loaded photo on show (null: the default picture)
    // Set by "Charger la photo" and "Supprimer la photo": the save then stores the picture on show,
    // or no picture after a removal. An untouched photo is not written again.
    bool PhotoModifiee = false;

    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QLineEdit* EditPrenom;
    TSaisieDate* DateTimePickerDteNais;  // empty for a birth date nobody gave
    QLineEdit* EditLieuDeNaissance;
    QRadioButton* RadioButtonMasculin;
    QRadioButton* RadioButtonFeminin;
    QLineEdit* EditNationnalite;
    QLineEdit* EditPere;
    QLineEdit* EditMere;
    QLineEdit* EditTuteur;
    QLineEdit* EditTelephone;
    QPlainTextEdit* MemoAdresse;
    QLineEdit* EditMatNationnal;
    QCheckBox* CheckBoxRedoublant;
    QLineEdit* EditClasse;
    QFrame* Panel1;
    QLabel* Image1;
    QPushButton* BitBtnLoadPhoto;
    QPushButton* BitBtnClearPhoto;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;

    // Fills the form with the stored student; false when no student has the matricule.
    bool Charger(const QString& Matricule);
    // Restricts the fields to the rights of the user, as the student browser opens the form.
    void AppliquerDroits();
    // Who opens the form: the student browser, whose user's rights restrict the name, birth date
    // and photo fields, or the duplicate search, where every field and button is usable.
    enum class TOrigine { Consultation, Doublons };
    // Opens the form on a student; true when it was saved.
    static bool Ouvrir(QWidget* owner, const QString& Matricule, const QImage& photoDefaut,
                       TOrigine origine = TOrigine::Consultation);

    void BitBtnLoadPhotoClick();
    void BitBtnClearPhotoClick();
    void BitBtn3Click();  // saves
    void BitBtn4Click();  // reloads the stored student
    void BitBtn5Click() { close(); }

protected:
    void done(int r) override;

private:
    void MontrerPhoto();
};
