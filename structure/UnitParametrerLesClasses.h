#pragma once
// The settings of one class: its minimum dispensed coefficient and its head teacher. Opened by the
// class list with the class's code, head teacher and coefficient.

#include "DonneesParametresClasse.h"
#include "SaisieNombre.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class TGardeSaisie;

// What a save says: the class and the two settings stored.
QString MessageParametresClasseEnregistres(const QString& CodeClasse, double MinCoefficient, const QString& TexteEnseignant);

class TFormParametrerLesClasses : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametrerLesClasses(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString CodeClasse;
    QString MatriculeEnseignant;  // head teacher's staff matricule, empty for none

    TChampNombre* JvValidateEditMinCoefficient;
    QLineEdit* EditProfPrincipal;  // read-only: matricule -- name of the teacher picked here
    QPushButton* BitBtn9;          // picks the head teacher
    QPushButton* BitBtn1;          // "&Valider"
    QPushButton* BitBtn2;          // "&Fermer"

    // The coefficient typed ("," or "." as separator); false when it is not a number.
    bool Coefficient(double& value) const;

    // Fills the form with the stored settings of the class (Defauts: the values the class list
    // read, used when the class is not found).
    void Charger(const QString& Code, const QVariantMap& Defauts = {});
    void BitBtn9Click();
    // Saves, says what was saved and closes.
    void BitBtn1Click();
    void BitBtn2Click() { hide(); reject(); }
};

// The name under which the class list finds the opener of this form (MenuRegistry); the opener
// reads "CodeClasse", "MatriculeEnseignant" and "MinCoefficient" from the context's values.
inline const QString FormParametrerLesClassesItem = QStringLiteral("FormParametrerLesClasses");

// Makes the class-settings form openable from the class list.
void RegisterParametrerLesClasses();
