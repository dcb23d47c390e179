#pragma once
// The entry form of one staff member, for an addition (a fresh staff matricule each time; the form
// stays open for the next one) or a modification (closes after the save). A save writes the
// `personne`, `personnel` and `photos` rows of the matricule in one transaction; no journal row.
// The civility starts unchosen and must be picked; the birth date starts empty and may stay so.

#include "DonneesFichePersonnel.h"

#include <QDate>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QVariant>

class TGardeSaisie;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataSet;
class TSaisieDate;

class TEnregPers : public QDialog {
    Q_OBJECT
public:
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away
    explicit TEnregPers(QWidget* owner = nullptr);
    ~TEnregPers() override;

    bool Edit = false;         // false addition, true modification
    bool PhotoValide = false;  // the picture shown is a photo to store
    QImage PhotoDefaut;        // the main window's placeholder picture
    QImage Photo;              // the picture shown

    QLineEdit* EditMatricule;
    QLabel* ImagePhoto;
    QPushButton* BitBtn1;  // "&Charger la photo"
    QPushButton* BitBtn2;  // "&Supprimer la photo"
    QTabWidget* PageControlPersonnel;
    QComboBox* ComboBoxCivilite;  // none chosen until the user picks one
    QLineEdit* EditNom;
    QLineEdit* EditPrenom;
    TSaisieDate* DateTimePickerDateNaissance;  // typed, empty until given
    QLineEdit* EditNationalite;
    QLineEdit* EditCni;
    QLineEdit* EditNumeroTelephone;
    QPlainTextEdit* MemoAdresse;
    QComboBox* ComboBoxFonction;
    QComboBox* ComboBoxDiplome;  // editable
    QComboBox* ComboBoxStatut;
    QComboBox* ComboBoxGrade;
    QLineEdit* EditSpecialite;
    QComboBox* ComboBoxDepartement;
    QPushButton* BitBtn7;  // new department
    QLineEdit* EditMatriculeProfessionnel;
    QDateEdit* DateTimePickerDateEntreeAdinistration;
    QDateEdit* DateTimePickerDateNomination;
    QDateEdit* DateTimePickerDatePriseDeService;
    QComboBox* ComboBoxSituationMatrimoniale;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    // Prepares an addition: from the staff list (DepuisListe) or from the main menu's Personnel >
    // Nouveau, whose defaults differ slightly.
    void PreparerAjout(bool DepuisListe);
    // Prepares the modification of the current row of the staff list's dataset.
    void PreparerModification(TDataSet* ligne);

    // The values of the form, as the save takes them.
    TSaisiePersonnel Saisie() const;
    void SetPhoto(const QImage& image, bool valide);

    void BitBtnEnregistrerClick();
    void BitBtn1Click();  // load a photo
    void BitBtn2Click();  // remove the photo
    void BitBtn7Click();  // new department
    void BitBtnFermerClick() { reject(); }

    static const QStringList Diplomes;

private:
    // The defaults shared by both additions and by the reset after a saved addition.
    void ViderChamps();
    void ChargerDepartements();
};

// Makes the entry form openable from the main menu (Fichier > Personnel > Nouveau).
void RegisterEnregPers();
