#pragma once
// The school certificate of one student, opened from the student picker: "CERTIFICAT DE
// SCOLARITE" while the school year of the login is the active one, "ATTESTATION DE SCOLARITE" for
// an earlier year, whose header then comes from the active year's parameters and configuration.

#include <QImage>
#include <QObject>
#include <QString>

class TQRImage;
class TQRLabel;
class TQuickRep;
struct TMenuContext;

class TCertificatDeScolariteF : public QObject {
    Q_OBJECT
public:
    explicit TCertificatDeScolariteF(QObject* owner = nullptr);
    ~TCertificatDeScolariteF() override;

    QString Caption;
    QImage LogoModule;        // printed when the school has no logo parameter
    QImage PhotoParDefaut;    // printed when the student has no photo
    TQuickRep* QuickRepCertificatDeScolarite;

    // Fills the certificate of the student; true when it is to be previewed. A refusal or an
    // error is shown and gives false.
    bool PrintCertificatDeScolarite(const QString& Matricule);
    // The picker's action: fills the certificate of the picked student and previews it.
    static void OuvrirPourEleve(const TMenuContext& context);

    TQRImage* QRImageLogoEtablissement;
    TQRLabel* QRLabelDelegationRegionale;
    TQRLabel* QRLabelDelegationDepartementale;
    TQRLabel* QRLabelNomEtablissementFrancais;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleFrancais;
    TQRLabel* TitreQRLabel;
    TQRLabel* QRLabelNomResponsable;
    TQRLabel* QRLabelQualiteDuResponsableEtEtablissement;
    TQRLabel* QRLabelCivilite;
    TQRLabel* QRLabelNomEleve;
    TQRLabel* QRLabelDateDeNaissanceEleve;
    TQRLabel* QRLabelLieuDeNaissanceEleve;
    TQRLabel* QRLabelNomDuPere;
    TQRLabel* QRLabelNomDeLaMere;
    TQRLabel* QRLabel10;
    TQRLabel* QRLabelClasseEleve;
    TQRLabel* QRLabelAnneeScolaireFrancais;
    TQRLabel* QRLabelMatriculeEleve;
    TQRLabel* QRLabelFaitVIlle;
    TQRLabel* QRLabelQualiteResponsable;
    TQRImage* QRImagePhotoEleve;
};

// The head's quality as signed: the prefix joined to the quality without a blank when it is
// "L'", with one blank otherwise.
QString QualiteSignataire(const QString& Prefixe, const QString& Qualite);
