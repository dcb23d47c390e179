/*
 * Prints one student's school certificate as a single-page A4 report. The constructor lays out the
 * title, detail and footer bands once, with fixed wording in place and pointers kept to the labels
 * whose text varies. PrintCertificatDeScolarite then looks the student up, stops on a refusal, and
 * writes the captions and pictures into those labels. OuvrirPourEleve ties the steps together for
 * the picker: it hands over the fallback images, fills the report, closes the datasets and opens
 * the preview when the filling succeeded. The images must be set before the filling, which reads
 * them when a photo or logo is missing.
 */
#include "CertificatDeScolariteU.h"

#include "Dialogs.h"
#include "DonneesDocumentsEleve.h"
#include "TextesDansLeursCases.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuickRep.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QCoreApplication>

// The comparison is exact. "L'" and "Intendant" give "L'Intendant", while "Le" and "Proviseur"
// give "Le Proviseur"; a prefix in another case or with a trailing blank takes the second path.
QString QualiteSignataire(const QString& Prefixe, const QString& Qualite)
{
    if (Prefixe == QLatin1String("L'")) return Prefixe + Qualite;
    return Prefixe + QLatin1Char(' ') + Qualite;
}

// Builds the layout without reading any student or school data, so captions that vary stay empty
// until PrintCertificatDeScolarite writes them. Positions and sizes are in millimetres; sizes
// thought of in pixels go through PxToMm.
TCertificatDeScolariteF::TCertificatDeScolariteF(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("CertificatDeScolariteF"));
    auto* rep = QuickRepCertificatDeScolarite = new TQuickRep(this, QStringLiteral("QuickRepCertificatDeScolarite"));
    rep->Page.PaperSize = psA4;
    rep->Page.Orientation = poPortrait;
    rep->Page.SetMargins(10, 10, 10, 10);
    rep->Font.Name = QStringLiteral("Times New Roman");
    rep->Font.Size = 11;
    rep->ReportTitle = QStringLiteral("Certificat de scolarité");
    // Read after the paper size and margins are set, because the right-hand header, the logo, the
    // photo and the signature are placed from it. A4 is 210 mm wide, so two margins of 10 leave
    // 190.
    const double largeur = rep->Page.BandWidth();

    // Title band: the national and school header at the left, the republic at the right, the logo
    // between them, the title under them.
    auto* titre = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), PxToMm(188));
    // Width of the left and right header blocks. On 190 mm, two blocks of 75 leave 40 in the
    // middle for the logo.
    const double bloc = 75;
    // Adds one centred line of the left header and returns the label, so the caller can set it
    // bold or keep its pointer. Lines are 4.5 high and start 4.5 apart; the last one starts at
    // 31.5 and ends at 36, just above the title at 38.
    auto ligneGauche = [&](const QString& nom, double haut, const QString& texte = QString()) {
        auto* l = titre->AddLabel(nom, 0, haut, bloc, 4.5, texte);
        l->Alignment = taCenter;
        l->Font.Size = 8;
        l->FitText = true;  // a long name or delegation is printed smaller, never past its line
        return l;
    };
    // Same line for the right header, shifted so that its block ends at the right edge: 190 - 75
    // starts it at 115. Its text is required, since nothing rewrites these lines later.
    auto ligneDroite = [&](const QString& nom, double haut, const QString& texte) {
        auto* l = titre->AddLabel(nom, largeur - bloc, haut, bloc, 4.5, texte);
        l->Alignment = taCenter;
        l->Font.Size = 8;
        l->FitText = true;
        return l;
    };
    ligneGauche(QStringLiteral("QRLabel1"), 0, QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"))->Font.Bold = true;
    ligneGauche(QStringLiteral("QRLabel2"), 4.5, QStringLiteral("----------"));
    QRLabelDelegationRegionale = ligneGauche(QStringLiteral("QRLabelDelegationRegionale"), 9);
    ligneGauche(QStringLiteral("QRLabel3"), 13.5, QStringLiteral("----------"));
    QRLabelDelegationDepartementale = ligneGauche(QStringLiteral("QRLabelDelegationDepartementale"), 18);
    ligneGauche(QStringLiteral("QRLabel4"), 22.5, QStringLiteral("----------"));
    QRLabelNomEtablissementFrancais = ligneGauche(QStringLiteral("QRLabelNomEtablissementFrancais"), 27);
    QRLabelNomEtablissementFrancais->Font.Bold = true;
    QRLabelBoitePostaleTelephoneVilleFrancais = ligneGauche(QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"), 31.5);
    ligneDroite(QStringLiteral("QRLabel5"), 0, QStringLiteral("REPUBLIQUE DU CAMEROUN"))->Font.Bold = true;
    ligneDroite(QStringLiteral("QRLabel6"), 4.5, QStringLiteral("Paix-Travail-Patrie"))->Font.Italic = true;
    ligneDroite(QStringLiteral("QRLabel7"), 9, QStringLiteral("----------"));
    const double logo = PxToMm(100);
    // Half of the width left over on both sides centres the logo. Stretch makes a picture of
    // another size fill the square instead of keeping its own dimensions.
    QRImageLogoEtablissement = titre->AddImage(QStringLiteral("QRImageLogoEtablissement"), (largeur - logo) / 2, 0, logo, logo);
    QRImageLogoEtablissement->Stretch = true;
    // Left empty here because the title depends on whether the login's year is the active one.
    TitreQRLabel = titre->AddLabel(QStringLiteral("TitreQRLabel"), 0, 38, largeur, 9);
    TitreQRLabel->Alignment = taCenter;
    TitreQRLabel->Font.Size = 18;
    TitreQRLabel->Font.Bold = true;
    TitreQRLabel->Font.Underline = true;

    // Detail band: the statement, the photo at the top right.
    auto* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), PxToMm(500));
    const double photo = PxToMm(120);
    QRImagePhotoEleve = detail->AddImage(QStringLiteral("QRImagePhotoEleve"), largeur - photo, 0, photo, photo);
    QRImagePhotoEleve->Stretch = true;
    // g is the left indent and h the height of a row; y runs down the band and is advanced after
    // each row. Inserting a row means adding its height to y, and the rows below follow. The name
    // row lands at 2 + 7 + 10 + 10 = 29, and the signature row at 104.
    const double g = 10, h = 7;
    double y = 2;
    detail->AddLabel(QStringLiteral("QRLabel8"), g, y, 30, h, QStringLiteral("Je soussigné "));
    QRLabelNomResponsable = detail->AddLabel(QStringLiteral("QRLabelNomResponsable"), g + 30, y, 110, h);
    QRLabelNomResponsable->Font.Bold = true;
    y += h;
    // The head's quality and the school's name: a long name takes the two lines of its box.
    QRLabelQualiteDuResponsableEtEtablissement =
        detail->AddLabel(QStringLiteral("QRLabelQualiteDuResponsableEtEtablissement"), g, y, 140, h + 3);
    y += h + 3;
    detail->AddLabel(QStringLiteral("QRLabel9"), g, y, 60, h, QStringLiteral("Certifie que :"))->Font.Underline = true;
    y += h + 3;
    QRLabelCivilite = detail->AddLabel(QStringLiteral("QRLabelCivilite"), g, y, 14, h);
    // The name's line is level with the photo's bottom: it ends before the photo.
    QRLabelNomEleve = detail->AddLabel(QStringLiteral("QRLabelNomEleve"), g + 14, y, largeur - photo - 2 - (g + 14), h);
    QRLabelNomEleve->Font.Bold = true;
    y += h;
    detail->AddLabel(QStringLiteral("QRLabel11"), g, y, 20, h, QStringLiteral("Né(e) le "));
    QRLabelDateDeNaissanceEleve = detail->AddLabel(QStringLiteral("QRLabelDateDeNaissanceEleve"), g + 20, y, 40, h);
    detail->AddLabel(QStringLiteral("QRLabel12"), g + 62, y, 8, h, QStringLiteral("A"));
    QRLabelLieuDeNaissanceEleve = detail->AddLabel(QStringLiteral("QRLabelLieuDeNaissanceEleve"), g + 70, y, 100, h);
    y += h;
    detail->AddLabel(QStringLiteral("QRLabel13"), g, y, 58, h, QStringLiteral("Noms et Prénoms du père : "));
    QRLabelNomDuPere = detail->AddLabel(QStringLiteral("QRLabelNomDuPere"), g + 58, y, 112, h);
    y += h;
    detail->AddLabel(QStringLiteral("QRLabel14"), g, y, 58, h, QStringLiteral("Noms et Prénoms de la mère :"));
    QRLabelNomDeLaMere = detail->AddLabel(QStringLiteral("QRLabelNomDeLaMere"), g + 58, y, 112, h);
    y += h;
    // The sentence is kept as a member because its tense changes with the year. It takes 140 after
    // the indent of 10, so the class starts at 150 and its 40 reach the right edge at 190.
    QRLabel10 = detail->AddLabel(QStringLiteral("QRLabel10"), g, y, 140, h);
    QRLabelClasseEleve = detail->AddLabel(QStringLiteral("QRLabelClasseEleve"), g + 140, y, 40, h);
    QRLabelClasseEleve->Font.Bold = true;
    y += h;
    // This row is one sentence cut into labels so that the year and the number can be bold. The
    // offsets add up the widths: 35, then 30 makes 65, then 25 makes 90, then 42 makes 132.
    detail->AddLabel(QStringLiteral("QRLabel15"), g, y, 35, h, QStringLiteral("pour le compte de"));
    detail->AddLabel(QStringLiteral("QRLabel16"), g + 35, y, 30, h, QStringLiteral("l'année scolaire"));
    QRLabelAnneeScolaireFrancais = detail->AddLabel(QStringLiteral("QRLabelAnneeScolaireFrancais"), g + 65, y, 25, h);
    QRLabelAnneeScolaireFrancais->Font.Bold = true;
    detail->AddLabel(QStringLiteral("QRLabel17"), g + 90, y, 42, h, QStringLiteral(", sous le matricule "));
    QRLabelMatriculeEleve = detail->AddLabel(QStringLiteral("QRLabelMatriculeEleve"), g + 132, y, 45, h);
    QRLabelMatriculeEleve->Font.Bold = true;
    y += h + 4;
    // The closing formula is longer than a row, so its box is two rows high and the text wraps
    // inside it.
    auto* foi = detail->AddLabel(QStringLiteral("QRLabel18"), g, y, largeur - 2 * g, 2 * h,
                                 QStringLiteral("En foi de quoi le présent certificat de scolarité lui est délivré, pour servir et "
                                                "valoir ce que de droit."));
    foi->WordWrap = true;
    y += 2 * h + 6;
    // Place, date and signature share a box of 100 against the right edge.
    QRLabelFaitVIlle = detail->AddLabel(QStringLiteral("QRLabelFaitVIlle"), largeur - 100, y, 100, h);
    y += h + 2;
    QRLabelQualiteResponsable = detail->AddLabel(QStringLiteral("QRLabelQualiteResponsable"), largeur - 100, y, 100, h);
    QRLabelQualiteResponsable->Font.Bold = true;
    QRLabelQualiteResponsable->Alignment = taCenter;

    auto* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 5);
    auto* produit = pied->AddLabel(QStringLiteral("QRLabelProduit"), 0, 0, 120, 4,
                                   QStringLiteral("Document produit par ") + QCoreApplication::applicationName());
    produit->Font.Size = 6;
    // A long name, place or quality is printed smaller, on the two lines its box holds, or cut with
    // "…": never past its box, never under the photo.
    TextesDansLeursCases(rep);
}

TCertificatDeScolariteF::~TCertificatDeScolariteF() = default;

// The student's part is written before the header's year is checked, so a false result can leave
// the labels partly filled. The caller must not preview in that case.
bool TCertificatDeScolariteF::PrintCertificatDeScolarite(const QString& Matricule)
{
    try {
        const TEleveCertificat e = LireEleveCertificat(Matricule);
        if (!e.Trouve) {
            MessageDlg(QStringLiteral("Cet élève n'est pas inscrit cette année."), TMsgDlgType::mtError, mbOK);
            return false;
        }
        // An empty text means the certificate may be issued; otherwise the text is the reason and
        // is shown as it stands.
        const QString refus = RefusCertificat(e);
        if (!refus.isEmpty()) {
            MessageDlg(refus, TMsgDlgType::mtError, mbOK);
            return false;
        }
        const TLoginState& s = Session();
        // Just the exact value "M" gives "M "; an empty or other value gives "Mlle ".
        QRLabelCivilite->Caption = e.Sexe == QLatin1String("M") ? QStringLiteral("M ") : QStringLiteral("Mlle ");
        QRLabelNomEleve->Caption = e.Nom + QLatin1Char(' ') + e.Prenom;
        // An invalid birth date leaves the caption blank.
        QRLabelDateDeNaissanceEleve->Caption = e.DateNaissance.isValid() ? e.DateNaissance.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        QRLabelLieuDeNaissanceEleve->Caption = e.LieuNaissance;
        QRLabelNomDuPere->Caption = e.Pere;
        QRLabelNomDeLaMere->Caption = e.Mere;
        QRLabelClasseEleve->Caption = e.Classe;
        QRLabelAnneeScolaireFrancais->Caption = s.Annee;
        QRLabelMatriculeEleve->Caption = Matricule;
        QRImagePhotoEleve->Clear();
        // The loading is tried when there are bytes, and its failure leads to the same default
        // picture as an absent photo.
        if (e.Photo.isEmpty() || !QRImagePhotoEleve->LoadFromData(e.Photo)) QRImagePhotoEleve->Picture = PhotoParDefaut;

        // Two years are in play. This one selects the school's parameters, name and logo for the
        // header, while the statement prints the session's year, s.Annee. They can differ on an
        // attestation.
        const QString annee = AnneeEnteteCertificat();
        if (annee.isEmpty()) {
            MessageDlg(QStringLiteral("Aucune année active n'a été trouvée."), TMsgDlgType::mtError, mbOK);
            return false;
        }
        const TEcoleAnnee ecole = LireEcoleAnnee(annee);
        // Fixes the header's year for the parameter reads below, so texts of two years cannot be
        // mixed on one page.
        auto p = [&annee](const char* nom) { return TParametre::GetParamValueText(annee, QLatin1String(nom), QString()); };
        const QImage logo = TParametre::GetParamValueBlob(annee, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"));
        QRImageLogoEtablissement->Picture = logo.isNull() ? LogoModule : logo;
        // The prefix is stored apart from the name because it varies with it: "du" and "Centre"
        // give "Délégation Régionale du Centre".
        QRLabelDelegationRegionale->Caption = QStringLiteral("Délégation Régionale ") + p("TALVEN_SCHOOL_REGION_PREFIX") + QLatin1Char(' ')
                                              + p("TALVEN_SCHOOL_REGION_FR");
        QRLabelDelegationDepartementale->Caption =
            QStringLiteral("Délégation Départementale ") + p("TALVEN_SCHOOL_DIVISION_PREFIX") + QLatin1Char(' ') + ecole.Departement;
        QRLabelNomEtablissementFrancais->Caption = ecole.NomFr;
        QRLabelBoitePostaleTelephoneVilleFrancais->Caption = QStringLiteral("B.P. ") + p("TALVEN_SCHOOL_POBOX") + QStringLiteral(" Tél. ")
                                                             + p("TALVEN_SCHOOL_PHONE_NUMBER") + QLatin1Char(' ') + p("TALVEN_SCHOOL_CITY");
        // The same flag chooses the title, the tense of the sentence below and the wording of the
        // PDF summary. Change the three together, or the document contradicts itself.
        TitreQRLabel->Caption = s.AnneeActive ? QStringLiteral("CERTIFICAT DE SCOLARITE") : QStringLiteral("ATTESTATION DE SCOLARITE");
        QRLabel10->Caption = s.AnneeActive ? QStringLiteral("Est élève, inscrit(e) dans mon établissement en classe de ")
                                           : QStringLiteral("A été élève, inscrit(e) dans mon établissement en classe de ");
        QRLabelNomResponsable->Caption = p("TALVEN_CHIEF_CIVILITY") + QLatin1Char(' ') + p("TALVEN_CHIEF_NAME");
        QRLabelQualiteDuResponsableEtEtablissement->Caption = p("TALVEN_CHIEF_QUALITY") + QStringLiteral(" du ") + ecole.NomFr;
        QRLabelFaitVIlle->Caption = QStringLiteral("Fait à ") + p("TALVEN_SCHOOL_LOCATION") + QStringLiteral(", le ")
                                    + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QRLabelQualiteResponsable->Caption = QualiteSignataire(p("TALVEN_CHIEF_QUALITY_PREFIX"), p("TALVEN_CHIEF_QUALITY"));
        // What a PDF file of the preview holds, for the box after its save.
        QuickRepCertificatDeScolarite->PdfSummary = QStringLiteral("%1 de l'élève %2 - %3 %4, classe de %5, année %6.")
                                                        .arg(s.AnneeActive ? QStringLiteral("Certificat de scolarité")
                                                                           : QStringLiteral("Attestation de scolarité"),
                                                             Matricule, e.Nom, e.Prenom, e.Classe, s.Annee);
        return true;
    } catch (const std::exception& ex) {
        // A failure in any of the reads above ends here, shown to the user and turned into the
        // same false as a refusal.
        MessageDlg(QStringLiteral("Une erreur est survenue, Opération annulée.\r\n") + ExceptionMessage(ex), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

// The form lives on the stack, report included, and so lasts until the modal preview returns.
void TCertificatDeScolariteF::OuvrirPourEleve(const TMenuContext& context)
{
    TCertificatDeScolariteF form;
    form.Caption = QCoreApplication::applicationName() + QStringLiteral(" - Impression du certificat de scolarité");
    form.PhotoParDefaut = context.Photo;
    form.LogoModule = context.Params.value(QStringLiteral("LogoModule")).value<QImage>();
    const bool ok = form.PrintCertificatDeScolarite(context.Params.value(QStringLiteral("Matricule")).toString());
    // Done after a refusal as well. By now the captions and pictures are in the report, so the
    // preview does not need the datasets open.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    if (ok) form.QuickRepCertificatDeScolarite->PreviewModal();
}
