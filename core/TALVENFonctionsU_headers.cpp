// The school header of the printouts: names, mottos, postal lines, school year and logo.

#include "TALVENFonctionsU.h"

#include "Dialogs.h"
#include "QuickRep.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

namespace {

// With no third argument, the default handed to the parameter read is a null QString, which a
// label shows as blank.
QString Param(const QString& annee, const char* key, const QString& defaultValue = QString())
{
    return TParametre::GetParamValueText(annee, QLatin1String(key), defaultValue);
}

// The fixed words stay even when a parameter is empty. Box 123, phone 677 and city Douala give
// "B.P. 123 Tél. 677 Douala"; three empty values still give "B.P. " and " Tél. " with nothing
// after them.
QString PostalLineFr(const QString& annee)
{
    return QStringLiteral("B.P. ") + Param(annee, "TALVEN_SCHOOL_POBOX") + QStringLiteral(" Tél. ")
           + Param(annee, "TALVEN_SCHOOL_PHONE_NUMBER") + QLatin1Char(' ') + Param(annee, "TALVEN_SCHOOL_CITY");
}

// Reads the same three parameters as PostalLineFr, so the two lines differ only in their fixed
// words. InitReportHeader does not come through here: it builds its own postal lines from
// `configuration`.
QString PostalLineEn(const QString& annee)
{
    return QStringLiteral("P.O. Box ") + Param(annee, "TALVEN_SCHOOL_POBOX") + QStringLiteral(" Phone ")
           + Param(annee, "TALVEN_SCHOOL_PHONE_NUMBER") + QLatin1Char(' ') + Param(annee, "TALVEN_SCHOOL_CITY");
}

// A null label is skipped, so a printout without that label can pass nullptr.
void SetCaption(TQRLabel* label, const QString& caption)
{
    if (label) label->Caption = caption;
}

// The French name of `configuration` (first row) into its label when both exist (read once for a
// whole batch, with its settings), then the parameter lines shared by the two header routines,
// then the logo.
void FillHeader(bool logoFollowsParameter, TQRImage* logo, TQRLabel* nomFr, TQRLabel* nomEn, TQRLabel* deviseFr,
                TQRLabel* deviseEn, TQRLabel* bpFr, TQRLabel* bpEn, const QString& annee)
{
    // When no name comes back, the label keeps the caption it already had instead of being
    // blanked.
    if (nomFr)
        if (const std::optional<QString> nom = TParametre::NomEtablissementFr()) nomFr->Caption = *nom;
    if (nomEn) nomEn->Caption = Param(annee, "TALVEN_SCHOOL_NAME_EN");
    if (deviseFr) deviseFr->Caption = Param(annee, "TALVEN_SCHOOL_DEVISE_FR");
    if (deviseEn) deviseEn->Caption = Param(annee, "TALVEN_SCHOOL_DEVISE_EN");
    if (bpFr) bpFr->Caption = PostalLineFr(annee);
    if (bpEn) bpEn->Caption = PostalLineEn(annee);
    if (logo) {
        // The default "1" means a year without this setting prints the logo. Only the exact text
        // "0" hides it; an empty text or "false" does not. When logoFollowsParameter is false the
        // setting is not read at all.
        if (logoFollowsParameter && Param(annee, "REPORT_DISPLAY_LOGO_ON_REPORT", QStringLiteral("1")) == QLatin1String("0")) {
            logo->Enabled = false;
        } else {
            // Set again explicitly, because an earlier call may have disabled this same image.
            logo->Enabled = true;
            logo->Picture = TParametre::GetParamValueBlob(annee, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"));
        }
    }
}

} // namespace

// Works by label name. A null form or a name the form lacks does nothing, silently. An exception
// is reported here and goes no further, so a caller filling several labels carries on with the
// next one.
void SetLabelCaptionByName(TQuickRep* Form, const QString& Name, const QString& Caption)
{
    try {
        if (auto* label = Form ? Form->Find<TQRLabel>(Name) : nullptr) label->Caption = Caption;
    } catch (const std::exception& e) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
    }
}

// Fills a header from two sources: the six official titles come from the parameters of
// AnneeScolaire, while names, mottos, postal lines and logo come from table `configuration`, which
// is read without any year. Labels are found by name, so forms that carry only some of them can
// share this routine.
void InitReportHeader(TQuickRep* Form, const QString& AnneeScolaire)
{
    // Each row holds the label name, the parameter key and the text printed when the year has no
    // such parameter. The key is looked up exactly as spelled here, so respelling one would lose
    // the value stored under it.
    static const char* const titles[][3] = {
        {"QRLabelTitre1FR", "TALVEN_HEADER_TILTE_1_FR", "REPUBLIQUE DU CAMEROUN"},
        {"QRLabelTitre2FR", "TALVEN_HEADER_TILTE_2_FR", "Paix-Travail-Patrie"},
        {"QRLabelTitre3FR", "TALVEN_HEADER_TILTE_3_FR", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"},
        {"QRLabelTitre1EN", "TALVEN_HEADER_TILTE_1_EN", "REPUBLIC OF CAMEROON"},
        {"QRLabelTitre2EN", "TALVEN_HEADER_TILTE_2_EN", "Peace-Work-Fatherland"},
        {"QRLabelTitre3EN", "TALVEN_HEADER_TILTE_3_EN", "MINISTRY OF SECONDARY EDUCATION"},
    };
    // Only the default text is decoded as UTF-8, so it may hold accents; label names and keys are
    // read as Latin-1 and should stay plain ASCII.
    for (const auto& t : titles)
        SetLabelCaptionByName(Form, QLatin1String(t[0]), Param(AnneeScolaire, t[1], QString::fromUtf8(t[2])));

    TEntityQuery chain(QStringLiteral("ProviderDonneeinitReportHeader"), true);
    // There is no WHERE and no ORDER BY, and only the first row is used below, so the table is
    // expected to hold a single row.
    TClientDataSet& data = chain.Open({QStringLiteral(
        "SELECT logo, nom_fr, nom_en, devise_fr, devise_en, boite_postale, ville, telephone FROM configuration")});
    auto set = [Form](const char* name, const QString& caption) { SetLabelCaptionByName(Form, QLatin1String(name), caption); };
    TQRImage* logo = Form ? Form->Find<TQRImage>(QStringLiteral("LogoQRImage")) : nullptr;
    if (!data.IsEmpty()) {
        data.First();
        // Reads the current row, so it depends on the First() just above.
        auto f = [&data](const char* name) { return data.FieldByName(QLatin1String(name)).AsString(); };
        set("QRLabelNomEtablissementFrancais", f("nom_fr"));
        set("QRLabelNomEtablissementAnglais", f("nom_en"));
        set("QRLabelDeviseFrancais", f("devise_fr"));
        set("QRLabelDeviseAnglais", f("devise_en"));
        set("QRLabelBoitePostaleTelephoneVilleFrancais",
            QStringLiteral("B.P. ") + f("boite_postale") + QStringLiteral(" Tél. ") + f("telephone") + QLatin1Char(' ') + f("ville"));
        set("QRLabelBoitePostaleTelephoneVilleAnglais",
            QStringLiteral("PO Box ") + f("boite_postale") + QStringLiteral(" Phone ") + f("telephone") + QLatin1Char(' ') + f("ville"));
        if (logo) {
            const TField picture = data.FieldByName(QStringLiteral("logo"));
            // The bytes are read only when the field is not null. A missing or unreadable picture
            // clears the image, so that a logo loaded earlier is not printed.
            if (picture.IsNull() || !logo->LoadFromData(picture.AsBytes())) logo->Clear();
        }
    } else {
        // With no configuration row the labels are blanked, so that whatever text they already
        // carried is not printed as the school's own. The two school year captions below are
        // written in both cases.
        for (const char* name : {"QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais", "QRLabelDeviseFrancais",
                                 "QRLabelDeviseAnglais", "QRLabelBoitePostaleTelephoneVilleFrancais",
                                 "QRLabelBoitePostaleTelephoneVilleAnglais"})
            set(name, QString());
        if (logo) logo->Clear();
    }
    set("QRLabelAnneeScolaireFrancais", QStringLiteral("Année scolaire: ") + AnneeScolaire);
    set("QRLabelAnneeScolaireAnglais", QStringLiteral("Academic year: ") + AnneeScolaire);
}

// Takes the labels as pointers, each of which may be null. The year captions are left out of
// FillHeader because this header has one label per language, while InitBulletinGoldenHeader has a
// single one.
void InitDocumentsHeader(bool LogoSuitParametre, TQRImage* Logo, TQRLabel* NomFr, TQRLabel* NomEn, TQRLabel* DeviseFr,
                         TQRLabel* DeviseEn, TQRLabel* BoitePostaleFr, TQRLabel* BoitePostaleEn, TQRLabel* AnneeScolaireFr,
                         TQRLabel* AnneeScolaireEn, const QString& AnneeScolaire)
{
    FillHeader(LogoSuitParametre, Logo, NomFr, NomEn, DeviseFr, DeviseEn, BoitePostaleFr, BoitePostaleEn, AnneeScolaire);
    SetCaption(AnneeScolaireFr, QStringLiteral("Année scolaire: ") + AnneeScolaire);
    SetCaption(AnneeScolaireEn, QStringLiteral("Academic year: ") + AnneeScolaire);
}

// The single year label follows Langue: only the exact text "EN" gives the English wording, so
// "en", "FR" or an empty text all give the French one. The other labels are filled in both
// languages whatever Langue is.
void InitBulletinGoldenHeader(bool LogoSuitParametre, TQRImage* Logo, TQRLabel* NomFr, TQRLabel* NomEn, TQRLabel* DeviseFr,
                              TQRLabel* DeviseEn, TQRLabel* BoitePostaleFr, TQRLabel* BoitePostaleEn,
                              TQRLabel* AnneeScolaireLabel, const QString& AnneeScolaire, const QString& Langue)
{
    FillHeader(LogoSuitParametre, Logo, NomFr, NomEn, DeviseFr, DeviseEn, BoitePostaleFr, BoitePostaleEn, AnneeScolaire);
    // The parentheses around the choice are needed: + binds tighter than ?:, so without them the
    // year would be added to the French wording only, and "EN" would print "Academic year: "
    // alone.
    SetCaption(AnneeScolaireLabel, (Langue == QLatin1String("EN") ? QStringLiteral("Academic year: ")
                                                                  : QStringLiteral("Année scolaire: "))
                                       + AnneeScolaire);
}
