/*
 * Fills the school block of a printout from the configuration table. One function reads the row
 * and composes its texts into a plain structure, which can also be used without a report; the
 * other copies that structure into the block's labels and adds the school-year lines. The block's
 * labels and image must already exist when it is filled.
 */
#include "EnteteDepuisConfiguration.h"

#include "TALVENFonctionsU.h"

namespace {
QString Texte(TDataSet& d, const char* champ)
{
    return d.FieldByName(QLatin1String(champ)).AsString();
}
} // namespace

std::optional<TEnteteConfiguration> LireEnteteConfiguration()
{
    TEntityQuery q(QStringLiteral("ProviderDonneeEnteteConfiguration"), true);
    TClientDataSet& d = q.Open({QStringLiteral(
        "SELECT logo, nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville FROM configuration ORDER BY id LIMIT 1")});
    if (d.IsEmpty()) return std::nullopt;
    d.First();
    TEnteteConfiguration e;
    const TField logo = d.FieldByName(QStringLiteral("logo"));
    // A null logo leaves the array empty, which is how the filling below knows that there is no
    // picture.
    if (!logo.IsNull()) e.Logo = logo.AsBytes();
    e.NomFr = Texte(d, "nom_fr");
    e.NomEn = Texte(d, "nom_en");
    e.DeviseFr = Texte(d, "devise_fr");
    e.DeviseEn = Texte(d, "devise_en");
    const QString bp = Texte(d, "boite_postale"), tel = Texte(d, "telephone"), ville = Texte(d, "ville");
    // The fixed words stay when a field is empty: without a telephone the line reads "B.P. 12 Tél.
    // Yaoundé".
    e.BoitePostaleFr = QStringLiteral("B.P. ") + bp + QStringLiteral(" Tél. ") + tel + QLatin1Char(' ') + ville;
    e.BoitePostaleEn = QStringLiteral("PO Box ") + bp + QStringLiteral(" Phone ") + tel + QLatin1Char(' ') + ville;
    return e;
}

void RemplirEnteteDepuisConfiguration(const TBlocEcole& e, const QString& Annee, const QString& PrefixeAnglais)
{
    const auto c = LireEnteteConfiguration();
    if (!c) return;
    // The empty test comes first, so nothing is decoded without a picture. Data that cannot be
    // loaded clears the image too, so the logo of an earlier fill does not remain.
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
