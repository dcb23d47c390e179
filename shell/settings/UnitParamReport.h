#pragma once
// The module settings: the report-card columns of the single row of table `configuration`.

#include "SaisieNombre.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TGardeSaisie;

class TFormParamReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormParamReport(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    TChampNombre* JvValidateEditMinSequence;  // a whole number, 1 to the number of sequences of the year
    QComboBox* ComboBoxFormatBulletin;
    QCheckBox* CheckBoxAfficherLogoSurBulletin;
    QCheckBox* CheckBoxAfficherProfileClasseSurBUlletin;
    QCheckBox* CheckBoxSaisirNoteEleveEnRegle;
    QCheckBox* CheckBoxAfficheAppreciation;
    QGroupBox* RadioGroupTypeRappelMoyenne;  // "Séquentiel" (0), "Trimestriel" (1), "Pas de rappel" (2)
    QButtonGroup* RadioGroupTypeRappelMoyenneItems;
    QGroupBox* RadioGroupRappelMoyenneRang;  // "Non" (0), "Oui" (1)
    QButtonGroup* RadioGroupRappelMoyenneRangItems;
    QCheckBox* CheckBoxAfficherSignatureSurBulletin;
    QCheckBox* CheckBoxAfficherOrientationSurLeBulletinAnnuel;
    QCheckBox* CheckBoxAfficheNomEnseignant;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // Opens the form as the menu item "Paramètres propres à TALVEN Duruzi" does.
    static void Ouvrir(QWidget* owner);
    // Reads the settings row and fills the controls; "Enregistrer" follows the right to write.
    void Charger();

    int TypeRappelMoyenne() const;
    void SetTypeRappelMoyenne(int index);
    int RappelMoyenneRang() const;
    void SetRappelMoyenneRang(int index);

    void RadioGroupTypeRappelMoyenneClick();
    void ButtonEnregistrerClick();
    void ButtonFermerClick() { reject(); }

    // The yes/no columns and their boxes, in the order of the statement.
    QList<QPair<QString, QCheckBox*>> CasesACocher() const;
};
