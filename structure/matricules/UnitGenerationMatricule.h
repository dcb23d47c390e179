#pragma once
// The editor of the matricule formats: for a scope (the whole school, a section, a level or a
// class) it shows the stored format with an example matricule, and saves the format typed, one
// row per scope. A format has a prefix, an infix and a suffix, each absent, a fixed value or
// generated (a class of characters and a least and greatest length); at least one is generated.
// No journal row.

#include "SaisieNombre.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TCParamMatricule;
class TGardeSaisie;

class TFormGenerationMatricule : public QDialog {
    Q_OBJECT
public:
    explicit TFormGenerationMatricule(QWidget* owner = nullptr);
    ~TFormGenerationMatricule() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    // Items of the scope list and of the state lists.
    enum { PorteeEtablissement, PorteeSection, PorteeNiveau, PorteeClasse };
    enum { EtatAbsente, EtatValeur, EtatGeneree };

    QComboBox* ComboBoxPortee;   // "Tout l'établissement", "Une section", "Un niveau", "Une classe"
    QComboBox* ComboBoxSection;  // TCSection objects
    QComboBox* ComboBoxNiveau;   // TCNiveau objects
    QComboBox* ComboBoxClasse;   // TCClasse objects

    // One group per component: its state ("Absente", "Valeur", "Générée"), its class of characters
    // ("Alphanumérique", "Alphabétique", "Numérique"), its fixed value and its lengths.
    QComboBox* ComboBoxPrefixeValeurGenereeAbsente;
    QComboBox* ComboBoxPrefixeChar;
    QLineEdit* EditPrefixeValeur;
    TChampNombre* JvValidateEditMinPrefixe;
    TChampNombre* JvValidateEditMaxPrefixe;
    QComboBox* ComboBoxInfixeValeurGenereeAbsente;
    QComboBox* ComboBoxInfixeChar;
    QLineEdit* EditInfixeValeur;
    TChampNombre* JvValidateEditMinInfixe;
    TChampNombre* JvValidateEditMaxInfixe;
    QComboBox* ComboBoxSuffixeValeurGenereeAbsente;
    QComboBox* ComboBoxSuffixeChar;
    QLineEdit* EditSuffixeValeur;
    TChampNombre* JvValidateEditMinSuffixe;
    TChampNombre* JvValidateEditMaxSuffixe;

    QLineEdit* EditExemple;  // always disabled
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // Shows the stored format of the chosen scope and an example of it.
    void RefreshParams();
    // Empties the controls of the three components and the example.
    void ClearParams();
    // The format the controls hold; nullptr after a warning (Averti set) or when no component is
    // generated.
    std::unique_ptr<TCParamMatricule> ReadParams(bool* Averti = nullptr);

    void ComboBoxPorteeChange();
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange() { RefreshParams(); }
    void ComboBoxPrefixeValeurGenereeAbsenteChange();
    void ComboBoxInfixeValeurGenereeAbsenteChange();
    void ComboBoxSuffixeValeurGenereeAbsenteChange();
    void ButtonEnregistrerClick();
    void ButtonFermerClick() { reject(); }

private:
    struct TComposante {
        QComboBox* Etat;
        QComboBox* Char;
        QLineEdit* Valeur;
        TChampNombre* Min;
        TChampNombre* Max;
        QString Avertissement;  // the warning of an empty fixed value
    };
    TComposante composantes_[3];
    void EtatChange(const TComposante& c);
    // The scope's level and entity code; false after a message when its list has no selection.
    bool Portee(QString& Level, QString& CodeEntite, bool messages);
};

// The menu item Paramètres > Paramétrer le format des matricules.
void RegisterGenerationMatricule();
