#pragma once
// What the student forms share: the photo picked from a file, the homonym question and the sex
// buttons of a student record.

#include "GridList.h"
#include "SaisieDate.h"

#include <QImage>
#include <QDate>
#include <QString>

#include <QWidget>

#include <functional>

class QCheckBox;
class QDate;
class TClientDataSet;
class QFormLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// A photo file picked by the user: accepted when its extension is ".BMP" (any letter case) and
// the hardened BMP reader takes it (at most 512 Ko, not oversized, not cut off). On refusal Image
// stays null and Refus holds the message (the wrong-format text ends with ExtensionAffichee).
struct TPhotoChoisie {
    QImage Image;
    QString Refus;
};
TPhotoChoisie LirePhotoEleve(const QString& Fichier, const QString& ExtensionAffichee);

// What became of a photo asked for by a student form's "Charger la photo" button.
enum class TChoixPhotoEleve { Annule, Refuse, Accepte };
// Asks for a photo file (the dialog offers BMP files alone, as every picture picker) and reads it
// with LirePhotoEleve. On a refusal the failure sound and the message have been given; Image is
// set only when accepted.
TChoixPhotoEleve ChoisirPhotoEleve(const QString& ExtensionAffichee, QImage& Image);

// A date in the workstation's short format, empty for an invalid date.
QString DateCourte(const QDate& Date);

// Told when a form is opened on a student that no longer exists.
extern const QString MessageEnsembleVide;

// Shows a picture stretched over the label, or clears it for a null picture.
void AfficherPhotoEleve(QLabel* Cadre, const QImage& Image);

// Two radio buttons of which clicking one checks it and unchecks the other; both may stay
// unchecked when the stored sex is unknown.
void LierBoutonsSexe(QRadioButton* Masculin, QRadioButton* Feminin);

// The question asked before saving a student whose family name followed by his first names,
// blanks removed, is already a student's of the year (other than Exclu); empty when there is none.
QString QuestionHomonymes(const QString& Nom, const QString& Prenom, const QString& Exclu = QString());

// The slot of a student form's handler: nothing while the form fills its lists (*Chargement
// true), the message of any error the handler throws.
template <class TForm>
std::function<void()> GardeEleve(TForm* Form, void (TForm::*Handler)(), const bool* Chargement = nullptr)
{
    return [Form, Handler, Chargement] {
        if (Chargement && *Chargement) return;
        SansErreur([Form, Handler] { (Form->*Handler)(); });
    };
}

// The framed photo of a student record: a frame named "Panel1" holding the 160 x 160 picture label
// "Image1" (showing Texte until a picture is set), which is returned.
QLabel* CadrePhotoEleve(QWidget* Form, QFrame*& Panel, const QString& Texte = QString());

// The date of a field; a null date when it is empty or holds no date.
QDate DateSaisie(const TSaisieDate* Champ);
// The refusal of a birth date typed that is no date (empty when the field is empty or holds a date).
QString RefusDateNaissance(const TSaisieDate* Champ);

// The fields of a student record as the registration and editing forms lay them out.
struct TChampsFicheEleve {
    QLineEdit* Matricule;
    QLineEdit* Nom;
    QLineEdit* Prenom;
    TSaisieDate* DateNaissance;  // typed or picked on its calendar, may stay empty
    QLineEdit* LieuNaissance;
    QRadioButton* Masculin;
    QRadioButton* Feminin;
    QLineEdit* Nationalite;
    QLineEdit* Pere;
    QLineEdit* Mere;
    QLineEdit* Tuteur;
    QLineEdit* Telephone;
    QPlainTextEdit* Adresse;
    QLineEdit* MatNational;
    QCheckBox* Redoublant;
};
// The object names by which the two forms know the fields they name differently.
struct TNomsFicheEleve {
    const char* DateNaissance;
    const char* LieuNaissance;
    const char* Nationalite;
    const char* Adresse;
    const char* MatNational;
};
// Creates the record's fields on the form in the order above: the matricule shown only, the family
// name typed in upper case, the birth date typed "jj/mm/aaaa" or picked on its calendar and empty
// until given, linked sex buttons; each text holds what its column holds.
TChampsFicheEleve CreerChampsFicheEleve(QWidget* Form, const TNomsFicheEleve& Noms);

// Adds the record's rows, from the matricule to the repeater box, to the form layout.
void AjouterLignesFicheEleve(QFormLayout* Lignes, const TChampsFicheEleve& Champs);
// The upper part of a record form: its rows, and beside them the photo frame over its load and
// remove buttons, with what a photo must be ("Photo : BMP, 512 Ko au plus", the label
// "LabelPhoto") under them and on the load button's tool tip.
QHBoxLayout* HautFicheEleve(QFormLayout* Lignes, QFrame* Cadre, QPushButton* Charger, QPushButton* Supprimer);

// The checks a save shares before writing a student: the parent's phone number when the school
// asks for it, and a national matricule not given to another student than Matricule. False after
// the refusal message.
bool ControleTelephoneEtMatNational(const QString& Matricule, const QString& Telephone, const QString& MatNational);

