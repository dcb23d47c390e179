#pragma once
// What the three student lists share: the title band (list header whose national lines come from
// the parameters, the title QRLabel1 centred in bold), the signature block at the right of the
// summary (place and date, then the head's line, in bold) and the page footer.

#include "EnteteListe.h"

#include <QString>

struct TPartiesListeEleves {
    TEnteteListe Entete;
    TQRLabel* QRLabel1 = nullptr;  // title
    TQRLabel* QRLabelProduit = nullptr;
    double BasTitre = 0;  // bottom of the title in the title band, mm
};

// The title band and the page footer of a list as wide as `largeur`.
TPartiesListeEleves AjouterPartiesListeEleves(TQuickRep* rep, double largeur);

// The place-and-date line (QRLabelLocalisation) and under it the head's line (QRLabelResponsable),
// right-aligned at `droite`, from `haut` in the band.
void AjouterSignature(TQRBand* band, double droite, double haut, TQRLabel*& Localisation, TQRLabel*& Responsable);

// The place followed by " le " and today's date of the workstation in its short format.
QString LigneLieuDate(const QString& Lieu);
