#pragma once
// What the student forms share: the photo picked from a file, the homonym question, the fields
// typed in upper case and the sex buttons of a student record.

#include <QByteArray>
#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QRadioButton;

// Largest photo file accepted: 512 Ko.
constexpr qint64 TailleMaximalePhotoEleve = 524288;

// A photo file picked by the user: accepted when its extension is ".BMP" (any letter case), its
// size at most 512 Ko and its content a readable picture. On refusal Image stays null and Refus
// holds the message (the wrong-extension text ends with ExtensionAffichee).
struct TPhotoChoisie {
    QImage Image;
    QString Refus;
};
TPhotoChoisie LirePhotoEleve(const QString& Fichier, const QString& ExtensionAffichee);

// The stored form of a picture (BMP data).
QByteArray DonneesPhotoEleve(const QImage& Image);

// Shows a picture stretched over the label, or clears it for a null picture.
void AfficherPhotoEleve(QLabel* Cadre, const QImage& Image);

// Text typed in a line edit is put in upper case as it is typed.
void SaisieMajusculesEleve(QLineEdit* Edit);

// Two radio buttons of which clicking one checks it and unchecks the other; both may stay
// unchecked when the stored sex is unknown.
void LierBoutonsSexe(QRadioButton* Masculin, QRadioButton* Feminin);

// The question asked before saving a student whose family name followed by his first names,
// blanks removed, is already a student's of the year (other than Exclu); empty when there is none.
QString QuestionHomonymes(const QString& Nom, const QString& Prenom, const QString& Exclu = QString());
