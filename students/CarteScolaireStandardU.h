#pragma once
// The bilingual student ID cards: ten cards of 84.9 x 55 mm on an A4 page, in two columns filled
// from top to bottom, one card per student of the list, in its order.

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class TCEleve;
class TQRBand;
class TQRImage;
class TQRLabel;
class TQuickRep;

class TCarteScolaireStandard : public QObject {
    Q_OBJECT
public:
    explicit TCarteScolaireStandard(QObject* owner = nullptr);
    ~TCarteScolaireStandard() override;

    // Set by the picker before the preview.
    QString SchoolYear;
    QString titre1FR, titre2FR, titre3FR, titre1EN, titre2EN, titre3EN;
    QString SchoolName;    // French
    QString SchoolNameEn;  // English
    QString SIDCardText;
    QString QualiteResponsable;
    QString NomResponsable;
    QList<TCEleve*> ListeDesEleves;  // the students to print, in order; owned by the picker's list
    QImage SignatureTmpQRImage, QRImageLogoTmp, QRImageSchoolStampTmp;
    // Printed for a student who has no readable photo.
    QImage PhotoParDefaut;

    // Set by the report's handlers.
    QString parenttxt;
    int eleve_count = 0;

    TQuickRep* QuickRep1;
    TQRBand* DetailBand1;

    // The parents-and-contact line: father, mother and telephone, those not empty, joined by "/".
    static QString ParentsEtContact(const TCEleve& Eleve);

private:
    void QuickRep1BeforePrint();
    bool QuickRep1NeedData();
    void DetailBand1BeforePrint();
    TQRLabel* Label(const char* name) const;
    TQRImage* Image(const char* name) const;
};
