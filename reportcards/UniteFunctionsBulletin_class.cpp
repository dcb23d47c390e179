// The class block of a report card: headers, class line, title, column and period headings, class
// profile, head of school, date line and signature.

#include "UniteFunctionsBulletin.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_bulletin.h"
#include "UniteLibellesBulletin.h"
#include "UnitParametres.h"

#include <QDate>
#include <QLocale>

namespace {
// Looks a component up by its name and casts it to T. A component of another type comes back as
// null, like a null pointer put into the cast, so the type asked for must match the design. Names
// are read as Latin-1, enough for the ASCII names used here.
template <class T> T* Trouver(TQuickRep* f, const char* nom)
{
    return qobject_cast<T*>(FindReportComponent(f, QString::fromLatin1(nom)));
}

// What the steps of the class block share: the card, the class, its language and the year.
struct TBlocClasse {
    // The pointers of this block are borrowed, never freed here. InitClassData builds one block on
    // its stack and passes it by const reference, so nothing may keep it after that call.
    TQuickRep* Form;
    const TCClasse* Classe;
    QString L;  // language of the class
    // True for "FR" alone. Where a step tests this flag, a class in another language gets the
    // English wording.
    bool Fr;
    QString Annee;
    const TDonneesBlocsClasse* Donnees;  // the class's figures read beforehand (may be null)

    // Captions are set by component name, given as text, so renaming a component in a design
    // breaks the link without a compile error.
    void Set(const char* nom, const QString& texte) const { SetLabelCaption(Form, QString::fromLatin1(nom), texte); }
    // Reads a setting for the card's own year. The default goes through UTF-8, unlike the key,
    // because it can carry accents, as "Yaoundé" does.
    QString Param(const char* cle, const char* defaut) const
    {
        return TParametre::GetParamValueText(Annee, QString::fromLatin1(cle), QString::fromUtf8(defaut));
    }
};

// The state's titles and the school's header.
void InitEntete(const TBlocClasse& b, const QString& Template)
{
    TQuickRep* Form = b.Form;
    b.Set("QRLabelCopyRight", GetLibProduitBulletin(b.L));
    // The key is the text the setting is looked up by, so it must stay letter for letter as it is
    // here, TILTE included. The last argument is the default handed to the look-up.
    b.Set("QRLabelTitre1FR", b.Param("TALVEN_HEADER_TILTE_1_FR", "REPUBLIQUE DU CAMEROUN"));
    b.Set("QRLabelTitre2FR", b.Param("TALVEN_HEADER_TILTE_2_FR", "Paix-Travail-Patrie"));
    b.Set("QRLabelTitre3FR", b.Param("TALVEN_HEADER_TILTE_3_FR", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
    b.Set("QRLabelTitre1EN", b.Param("TALVEN_HEADER_TILTE_1_EN", "REPUBLIC OF CAMEROON"));
    b.Set("QRLabelTitre2EN", b.Param("TALVEN_HEADER_TILTE_2_EN", "Peace-Work-Fatherland"));
    b.Set("QRLabelTitre3EN", b.Param("TALVEN_HEADER_TILTE_3_EN", "MINISTRY OF SECONDARY EDUCATION"));

    // The header functions below take the components themselves and not their names, hence these
    // look-ups before the call.
    auto* logo = Trouver<TQRImage>(Form, "QRImageLogoEtablissement");
    auto* nomFr = Trouver<TQRLabel>(Form, "QRLabelNomEtablissementFrancais");
    auto* nomEn = Trouver<TQRLabel>(Form, "QRLabelNomEtablissementAnglais");
    auto* deviseFr = Trouver<TQRLabel>(Form, "QRLabelDeviseFrancais");
    auto* deviseEn = Trouver<TQRLabel>(Form, "QRLabelDeviseAnglais");
    auto* bpFr = Trouver<TQRLabel>(Form, "QRLabelBoitePostaleTelephoneVilleFrancais");
    auto* bpEn = Trouver<TQRLabel>(Form, "QRLabelBoitePostaleTelephoneVilleAnglais");
    auto* anneeFr = Trouver<TQRLabel>(Form, "QRLabelAnneeScolaireFrancais");
    auto* anneeEn = Trouver<TQRLabel>(Form, "QRLabelAnneeScolaireAnglais");
    // The Golden header takes one school-year label and the class's language; the other one takes
    // a French and an English year label and no language.
    if (Template == QStringLiteral("Golden"))
        InitBulletinGoldenHeader(true, logo, nomFr, nomEn, deviseFr, deviseEn, bpFr, bpEn, anneeFr, b.Annee, b.L);
    else
        InitDocumentsHeader(true, logo, nomFr, nomEn, deviseFr, deviseEn, bpFr, bpEn, anneeFr, anneeEn, b.Annee);
}

// Class profile.
void InitProfilClasse(const TBlocClasse& b, int NbMoyennes, int Effectif, double MoyenneClasse, double MoyenneMax,
                      double MoyenneMin, double EcartType)
{
    const QString& l = b.L;
    b.Set("QRLabelClassProfile", GetLibProfilClasse(l));
    b.Set("QRLabelMoyenneClasse", GetLibMoyGenClasse(l));
    b.Set("QRLabelMoyenneDernier", GetLibMoyDernier(l));
    b.Set("QRLabelMoyennePremier", GetLibMoyPremier(l));
    // The highest average goes to the "Premier" label and the lowest to the "Dernier" one. These
    // three figures come ready from the caller and are written before the display setting is
    // looked at.
    b.Set("MoyenneClasseQRLabel", FormatNote(MoyenneClasse));
    b.Set("MoyennePremierQRLabel", FormatNote(MoyenneMax));
    b.Set("MoyenneDernierQRLabel", FormatNote(MoyenneMin));
    // Only the exact text "0" turns the rest of the profile off; any other value shows it. The
    // signature setting in InitResponsable works the other way round and asks for exactly "1".
    if (b.Param("REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT", "1") != QStringLiteral("0")) {
        b.Set("QRLabelNombreMoyenne", GetLibNombreMoyennes(l));
        b.Set("QRLabelEcartType", GetLibEcartTypeBulletin(l));
        b.Set("QRLabelTauxReussite", GetLibTauxReussite(l));
        b.Set("NombreMoyennesQRLabel", QString::number(NbMoyennes));
        b.Set("EcartTypeQRLabel", FormatNote(EcartType));
        // The rate is the number of averages as a percentage of the class size: 45 averages for 60
        // students give 4500.0 / 60 = 75. A size of zero prints the rate as 0 and avoids the
        // division.
        b.Set("TauxReussiteQRLabel", FormatNote(Effectif > 0 ? NbMoyennes * 100.0 / Effectif : 0) + QLatin1Char('%'));
    } else {
        // The captions and figures written above stay set; this call then deals with the whole
        // profile on the card.
        HideClassProfile(b.Form);
    }
}

// Head of school, date line, signature.
void InitResponsable(const TBlocClasse& b)
{
    const QString prefixe = b.Param("TALVEN_CHIEF_QUALITY_PREFIX", "Le");
    const QString qualite = b.Param("TALVEN_CHIEF_QUALITY", "Proviseur");
    // A prefix of exactly "L'" is joined to the title without a space, and that case is tested
    // first, whatever the language. Otherwise a French card joins the two with a space, so the
    // defaults give "Le Proviseur", and other cards print a fixed wording.
    b.Set("QRLabelLeResponsable", prefixe == QStringLiteral("L'") ? prefixe + qualite
                                  : b.Fr                         ? prefixe + QLatin1Char(' ') + qualite
                                                                 : QStringLiteral("The Principal"));
    const QString lieu = b.Param("TALVEN_SCHOOL_LOCATION", "Yaoundé");
    // The leading space belongs to the date part, so that place and date can be joined directly
    // here and passed separately to the shortening below. Only the linking word follows the
    // class's language: the date takes the short form of the program's default locale.
    const QString date = (b.Fr ? QStringLiteral(" le ") : QStringLiteral(" on ")) + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    b.Set("QRLabelDate", lieu + date);
    // The date is what the line is for: a place too long for the box even at the smallest size is
    // cut short, the date printed whole.
    if (auto* l = Trouver<TQRCustomLabel>(b.Form, "QRLabelDate"))
        l->ShortText = QRShortFormKeepingEnd(l->Font, lieu, date, l->Width - 2 * l->TextMargin, l->MinFontSize);
    const TLoginState& s = Session();
    // Three conditions must hold together: the setting is exactly "1", the user has the right to
    // print signed cards, and the session's year is active. The image is read only then; in the
    // other case the component is still set, with null.
    if (b.Param("REPORT_DISPLAY_CHIEF_SIGNATURE_ON_REPORT", "1") == QStringLiteral("1") &&
        s.HasRight(QStringLiteral("NOTE_IMPRESSION_BULLETIN_AVEC_SIGNATURE")) && s.AnneeActive) {
        const QImage signature = TParametre::GetParamValueBlob(b.Annee, QStringLiteral("TALVEN_SIGNATURE_RESPONSABLE"), QImage());
        SetImagePicture(b.Form, QStringLiteral("SignatureQRImage"), &signature, false);
    } else {
        SetImagePicture(b.Form, QStringLiteral("SignatureQRImage"), nullptr, false);
    }
}

// Head teacher, class line.
void InitLigneClasse(const TBlocClasse& b, int Effectif)
{
    const QString& l = b.L;
    // The head teacher depends on the class alone, so only the class code is compared, not the
    // card type or period as TDonneesBlocsClasse::Tient does. Figures read for another class are
    // passed over and the query below runs.
    if (b.Donnees && b.Donnees->CodeClasse == b.Classe->GetCode()) {
        const TDonneesBlocsClasse& d = *b.Donnees;
        // A false ProfPrincipalTrouve prints "?", the same as an empty result of the query below.
        b.Set("QRLabelProfPrinc", GetLibProfPrincipal(l, d.ProfPrincipalTrouve ? AbbreviateCivilite(d.ProfPrincipalCivilite, l) + QLatin1Char(' ') +
                                                                                     d.ProfPrincipalNom + QLatin1Char(' ') + d.ProfPrincipalPrenom
                                                                               : QStringLiteral("?")));
    } else {
        // The same SELECT is used by the head teacher read in TDonneesBlocsClasse::Lectures.
        // Change both together, or a card filled from the figures read beforehand would differ
        // from one that reads for itself.
        TEntityQuery q(QStringLiteral("ProviderDonneeinitClassData"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT nom, pnom, E.civilite FROM classe C, personnel E, personne P"),
                                    QStringLiteral("WHERE C.prof_titulaire = E.mat AND E.mat = P.mat AND C.code = :classe")},
                                   {{QStringLiteral("classe"), b.Classe->GetCode()}});
        // The conditions act as inner joins: a class with no head teacher, or whose head teacher
        // lacks a row in personnel or personne, gives no row and prints "?".
        if (d.IsEmpty()) {
            b.Set("QRLabelProfPrinc", GetLibProfPrincipal(l, QStringLiteral("?")));
        } else {
            d.First();
            b.Set("QRLabelProfPrinc", GetLibProfPrincipal(l, AbbreviateCivilite(d.FieldByName(QStringLiteral("civilite")).AsString(), l) +
                                                                 QLatin1Char(' ') + d.FieldByName(QStringLiteral("nom")).AsString() +
                                                                 QLatin1Char(' ') + d.FieldByName(QStringLiteral("pnom")).AsString()));
        }
    }
    b.Set("QRLabelClasse", GetLibClasse(l, b.Classe->GetCode()));
    b.Set("QRLabelEffectif", GetLibEffectif(l, Effectif));
}

// Column headings.
void InitTitresColonnes(const TBlocClasse& b)
{
    const QString& l = b.L;
    // Two components carry the subjects heading under different names, and both are filled so that
    // the caption does not depend on which of them a design uses.
    b.Set("QRLabelMatieresTitle", GetLibMatieres(l));
    b.Set("QRLabelMatieresEnseignantTitle", GetLibMatieres(l));
    b.Set("QRLabelEnseignantsTitle", GetLibEnseignant(l));
    b.Set("QRLabelCoefficientTitle", GetLibColonneCoef(l));
    b.Set("QRLabelTotalTitle", GetLibTotal(l));
    b.Set("QRLabelRangMatiereTitle", GetLibColonneRang(l));
    b.Set("QRLabelMoyenneClasseMatiereTitle", GetLibColonneMoyenneClasse(l));
    b.Set("QRLabelMinTitle", GetLibMin(l));
    b.Set("QRLabelMaxTitle", GetLibMax(l));
    b.Set("QRLabelAppreciationTitle", GetLibColonneAppreciations(l));
    b.Set("QRLabelCoteTilte", GetLibCote(l));
    b.Set("QRLabelCompetencesTitle", GetLibCompetencesVisees(l));
}

// Title and period headings of a term card.
void InitTitresTrimestre(const TBlocClasse& b, int Periode, const QString& S)
{
    const QString& l = b.L;
    // QLocale's toUpper also raises accented letters, so an "é" in the title becomes "É".
    b.Set("QRLabelTitre", QLocale().toUpper(GetTitreBulletinTrimestriel(l, Periode)));
    // With the setting at "1", the "^" before the column heading works as a footnote mark: the
    // explanation label starts with the same sign. Otherwise the heading is plain and the
    // explanation is emptied, so no note is left without its mark.
    if (b.Param("REPORT_DISPLAY_TERM_MARK_EXPLANATION_ON_REPORT", "0") == QStringLiteral("1")) {
        b.Set("QRLabelMoyennesTitle", QStringLiteral("^") + GetLibColonneMoyenne(l));
        QString explication;
        // The text comes back through the last argument.
        GetExplicationNoteTrimestrielle(Periode, b.Classe->GetCode(), explication);
        b.Set("ExplicationNoteTrimQRLabel", (b.Fr ? QStringLiteral("^Note Trim. = ") : QStringLiteral("^Term Mark = ")) + explication);
    } else {
        b.Set("QRLabelMoyennesTitle", GetLibColonneMoyenne(l));
        b.Set("ExplicationNoteTrimQRLabel", QString());
    }
    // Term n covers sequences 2n - 1 and 2n: term 2 gives 3 and 4, so with S equal to "SEQ" the
    // headings are "SEQ3" and "SEQ4". The student block uses the same arithmetic to choose the
    // figures under these headings.
    const QString s1 = S + QString::number(2 * Periode - 1);
    const QString s2 = S + QString::number(2 * Periode);
    b.Set("TitreNote1QRLabel", s1);
    b.Set("TitreDiscipline1QRLabel", s1);
    b.Set("TitreNote2QRLabel", s2);
    b.Set("TitreDiscipline2QRLabel", s2);
    b.Set("LibMoy1QRLabel", s1 + QStringLiteral(" :"));
    b.Set("LibMoy2QRLabel", s2 + QStringLiteral(" :"));
}

// Title and period headings of an annual card: by term or by sequence.
void InitTitresAnnuel(const TBlocClasse& b, const QString& S, const QString& AlgoMoyenne, bool AnnuelParTrimestres)
{
    const QString& l = b.L;
    TQuickRep* Form = b.Form;
    const auto termes = [&](int i) {
        return (l == QStringLiteral("EN") ? QStringLiteral("Term %1") : QStringLiteral("Trim. %1")).arg(i);
    };
    b.Set("QRLabelTitre", QLocale().toUpper(GetTitreBulletinAnnuel(l)));
    b.Set("QRLabelMoyennesTitle", GetLibColonneMoyenne(l));
    b.Set("QRLabelMoyenneSurVingt", b.Fr ? QStringLiteral("Moyenne/20") : QStringLiteral("Average/20"));
    b.Set("QRLabelDecisionConseilDeClasse", b.Fr ? QStringLiteral("Décision du conseil de classe") : QStringLiteral("Decision of the class council"));
    // In a card by terms only mark headings 1 to 3 are written here, and 4 to 6 are not touched.
    // The discipline headings first get the six sequences in either case.
    for (int i = 1; i <= 6; ++i) {
        if (AnnuelParTrimestres) {
            if (i <= 3) SetLabelCaption(Form, QStringLiteral("TitreNote%1QRLabel").arg(i), termes(i));
        } else {
            SetLabelCaption(Form, QStringLiteral("TitreNote%1QRLabel").arg(i), S + QString::number(i));
        }
        SetLabelCaption(Form, QStringLiteral("TitreDiscipline%1QRLabel").arg(i), S + QString::number(i));
    }
    // Must come after the loop, which writes sequence captions into the same three labels.
    // InitDisciplineByPeriod fills discipline cells 1 to 3 with term sums for this averaging
    // method, so their headings must name terms.
    if (AlgoMoyenne == METHODE_MOYENNE_TRIM)
        for (int i = 1; i <= 3; ++i) SetLabelCaption(Form, QStringLiteral("TitreDiscipline%1QRLabel").arg(i), termes(i));
}
} // namespace

// Fills the class block in one pass: the language is worked out once, the shared block is built,
// the common steps run, then the title and headings are chosen by Type. A standard exception from
// any step is caught and shown to the user, not passed on; captions written before it stay in
// place, and the caller gets no result to test.
void InitClassData(TQuickRep* Form, const TCClasse* Classe, int Type, int Periode, int NbMoyennes, int Effectif,
                   bool EnRegle, double MoyenneAdmission, double MoyenneClasse, double MoyenneMax, double MoyenneMin,
                   double EcartType, const QString& Template, const QString& Annee, const QString& AlgoMoyenne,
                   bool AnnuelParTrimestres, const TDonneesBlocsClasse* Donnees)
{
    try {
        const QString l = LangueClasse(Classe);
        // The values are matched to the fields of TBlocClasse by position, so a field added or
        // moved there must be added or moved here too.
        const TBlocClasse b{Form, Classe, l, l == QStringLiteral("FR"), Annee, Donnees};

        InitEntete(b, Template);
        InitProfilClasse(b, NbMoyennes, Effectif, MoyenneClasse, MoyenneMax, MoyenneMin, EcartType);
        InitResponsable(b);
        InitLigneClasse(b, Effectif);
        InitTitresColonnes(b);

        // Title and period headings.
        const QString S = GetLibSequenceAbrege(l, Annee);
        // Type 0 is a sequence card, 1 a term card and 2 an annual card. Any other value gets no
        // title from this chain.
        if (Type == 0) {
            b.Set("QRLabelTitre", QLocale().toUpper(GetTitreBulletinSequentiel(l, Periode)));
            b.Set("QRLabelNotesTitle", GetLibNotes(l));
        } else if (Type == 1) {
            InitTitresTrimestre(b, Periode, S);
        } else if (Type == 2) {
            InitTitresAnnuel(b, S, AlgoMoyenne, AnnuelParTrimestres);
        }
        if ((Type == 0 || Type == 1) && Template == QStringLiteral("Golden"))
            b.Set("QRLabelEnseignantTitle",
                  TParametre::GetParamValueText(Session().Annee, QStringLiteral("REPORT_DISPLAY_COMPETENCES_ON_REPORT"), QStringLiteral("0")) ==
                          QStringLiteral("1")
                      ? GetLibCompetencesVisees(l)
                      : GetLibEnseignant(l));
        // The note under the work appreciation of the sequence, term and evaluation cards (the annual
        // card writes its own with the student's figures): its design's French, in English on an
        // English card.
        if (Type != 2 && l == QStringLiteral("EN"))
            b.Set("ExplicationQRLabel", GetLibNonClasseCourt(l) + QStringLiteral(" : ") + GetLibNonClasse(l));
        // This comes last inside the try, so when an earlier step throws, the message label is
        // left as it was.
        if (auto* message = FindReportComponent(Form, QStringLiteral("MessageQRLabel"))) HideReportLabel(message);
    } catch (const std::exception& e) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
