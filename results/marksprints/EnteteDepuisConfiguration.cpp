/*
 * Copies the stored school heading into the labels and logo of a printout's header block, adding
 * the school year passed by the caller.
 */
#include "EnteteDepuisConfiguration.h"

#include "DonneesFinAnnee.h"

void RemplirEnteteDepuisConfiguration(const TBlocEcole& e, const QString& Annee, const QString& PrefixeAnglais)
{
    const auto c = LireEnteteConfiguration();
    if (!c) return;
    // A missing or unreadable logo clears the image, so that one loaded earlier does not stay
    // beside the new names.
    if (c->Logo.isEmpty() || !e.LogoQRImage->LoadFromData(c->Logo)) e.LogoQRImage->Clear();
    e.QRLabelNomEtablissementFrancais->Caption = c->NomFr;
    e.QRLabelNomEtablissementAnglais->Caption = c->NomEn;
    e.QRLabelDeviseFrancais->Caption = c->DeviseFr;
    e.QRLabelDeviseAnglais->Caption = c->DeviseEn;
    e.QRLabelBoitePostaleTelephoneVilleFrancais->Caption = c->BoitePostaleFr;
    e.QRLabelBoitePostaleTelephoneVilleAnglais->Caption = c->BoitePostaleEn;
    e.QRLabelAnneeScolaireFrancais->Caption = QStringLiteral("Année scolaire: ") + Annee;
    e.QRLabelAnneeScolaireAnglais->Caption = PrefixeAnglais + Annee;
}
