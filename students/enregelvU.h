#pragma once
// The registration form: enters the new students of the school year one after the other. One save
// writes the person, the student, his photo row, the class head count, his compulsory fee
// instalments, the empty marks and averages his classmates already have, and one journal row, in
// one transaction; the form then keeps the class and the shared fields for the next student.

#include "DonneesNouvelEleve.h"

#include <QDate>
#include <QDialog>
#include <QImage>
#include <QString>

class TGardeSaisie;
class TSaisieDate;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Writes a new student in one transaction (EcrireNouvelEleve), then says in one box who was
// registered, in which class, under which matricule, and the class's head count. When the
// matricule was taken meanwhile (by another workstation), a new one of the class is generated and
// used, and the box says so; Matricule then holds the one stored. False after the error message
// when anything failed: nothing is left in the database.
bool EnregistrerNouvelEleve(TNouvelEleve& Eleve, const QString& Login, const QString& Annee);

class TEnregElv : public QDialog {
    Q_OBJECT
public:
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away
    explicit TEnregElv(QWidget* owner = nullptr);
    ~TEnregElv() override;

    quint8 Appel = 1;          // 1 opened from the main menu, 0 from the student browser
    QString Rep;               // current folder when the form opened
    bool PhotoValide = false;  // the picture on show was loaded by the user and is to be stored
    QImage PhotoDefaut;        // the main window's default picture
    QImage PhotoChargee;       // the picture loaded by the user

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QLineEdit* EditPrenom;
    TSaisieDate* DateTimePicker1;  // may stay empty
    QLineEdit* EditLieuNaissance;
    QRadioButton* RadioButtonMasculin;
    QRadioButton* RadioButtonFeminin;
    QLineEdit* EditNationalite;
    QLineEdit* EditPere;
    QLineEdit* EditMere;
    QLineEdit* EditTuteur;
    QLineEdit* EditTelephone;
    QPlainTextEdit* MemoAddresse;
    QLineEdit* EditMatNational;
    QCheckBox* CheckBoxRedoublant;
    QFrame* Panel1;
    QLabel* Image1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

    // Prepares the form as its opener does: Appel 1 from the main menu (the sections, every level
    // and every class, none selected), 0 from the student browser (sections, first section, its
    // levels and classes). Choosing a section then lists its levels, a level its classes.
    void Preparer(quint8 appel, const QImage& photoDefaut);
    // Opens the form from the main menu.
    static void Ouvrir(QWidget* owner, const QImage& photoDefaut);

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void BitBtn1Click();  // loads a photo
    void BitBtn2Click();  // removes the photo
    void BitBtn3Click();  // saves
    void BitBtn4Click() { close(); }

protected:
    void done(int r) override;

private:
    void MontrerPhotoDefaut();
    TNouvelEleve Saisie() const;
    bool chargement_ = false;
};
