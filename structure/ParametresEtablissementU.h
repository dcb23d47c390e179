#pragma once
// The school's identity (the one row of table configuration): names, mottos, addresses,
// delegations, head of the school, codes, age limits, logo and signature of the head. Every
// printout carries it: a save writes the school parameters too, with one journal row.

#include "DonneesEtablissement.h"
#include "ImageBmp.h"

#include <QDialog>
#include <QImage>
#include <QString>

class TGardeSaisie;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The largest picture file a logo, a signature or a photo may be (512 Ko).
constexpr qint64 TailleMaximaleImageBmp = TailleMaximaleFichierImage;

// Loads a picture chosen from a file (checked by LireImageBmp: dimensions before decoding, pixel
// data complete): a ".bmp" file (any case) of at most 512 Ko that holds a
// readable BMP picture. Returns the refusal text, empty when the picture was loaded.
QString ChargerImageBmp(const QString& chemin, QImage& image);
// True when the school year reads "aaaa/bbbb" with bbbb = aaaa + 1.
bool CheckSession(const QString& session);
// Every refusal of the settings, one per line ("\r\n"), empty when they may be saved: a malformed
// school year or age bounds. No text is required (the wizard requires only the French name).
QString RefusIdentite(const TIdentiteEtablissement& s);

class TParametresEtablissementF : public QDialog {
    Q_OBJECT
public:
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away
    explicit TParametresEtablissementF(QWidget* owner = nullptr);
    ~TParametresEtablissementF() override;

    QLineEdit* EditNomEtablissementFrancais;  // read-only
    QLineEdit* EditNomEtablissementAnglais;
    QLineEdit* EditDeviseFrancias;
    QLineEdit* EditDeviseAnglais;
    QLineEdit* EditBoitePostale;
    QLineEdit* EditTelephone;
    QLineEdit* EditFax;
    QLineEdit* EditAdresse;
    QLineEdit* EditLocalisation;
    QLineEdit* EditVille;
    QComboBox* ComboBoxPrefixeRegion;
    QLineEdit* EditRegionFr;
    QLineEdit* EditRegionEn;
    QComboBox* ComboBoxPrefixeDepartement;
    QLineEdit* EditDepartementFr;
    QLineEdit* EditDepartementEn;
    QLineEdit* EditSession;  // read-only
    QComboBox* ComboBoxCiviliteResponsableEtablissement;
    QLineEdit* EditResponsableEtablissement;
    QComboBox* ComboBoxPrefixeQualiteResponsableEtablissement;
    QComboBox* ComboBoxQualiteResponsableEtablissement;
    QLineEdit* EditCodeEtablissement;
    QLineEdit* EditCodeCentre;
    QSpinBox* JvValidateEditAgeMin;
    QSpinBox* JvValidateEditAgeMax;
    QLabel* ImageLogo;
    QLabel* ImageSignature;
    QPushButton* ButtonChargerLogo;
    QPushButton* ButtonSupprimerLogo;
    QPushButton* Button1;  // "Charger la signature"
    QPushButton* Button2;  // "Supprimer la signature"
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // The pictures the two boxes hold.
    QImage Logo() const { return logo_; }
    QImage Signature() const { return signature_; }
    void SetLogo(const QImage& image);
    void SetSignature(const QImage& image);

    // Fills the form from the configuration row as the menu opens it.
    void Charger();
    // The settings as the form holds them.
    TIdentiteEtablissement Saisie() const;

    void ButtonChargerLogoClick();
    void ButtonSupprimerLogoClick();
    void Button1Click();
    void Button2Click();
    void ButtonEnregistrerClick();
    void ButtonFermerClick() { reject(); }

private:
    QImage logo_, signature_;
    QImage logoParDefaut_;  // the school's logo as the form opened: what a refused file leaves
};

void RegisterParametresEtablissement();
