// The class block of a report card: headers, class line, title, column and period headings, class
// profile, head of school, date line and signature.

#include "UniteFunctionsBulletin.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "QuickRep.h"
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
const QString TexteCopyRight = QStringLiteral("TALVEN Duruzi - gestion des notes et des bulletins");

template <class T> T* Trouver(TQuickRep* f, const char* nom)
{
    return qobject_cast<T*>(FindReportComponent(f, QString::fromLatin1(nom)));
}
} // namespace

void InitClassData(TQuickRep* Form, const TCClasse* Classe, int Type, int Periode, int NbMoyennes, int Effectif,
                   bool EnRegle, double MoyenneAdmission, double MoyenneClasse, double MoyenneMax, double MoyenneMin,
                   double EcartType, const QString& Template, const QString& Annee, const QString& AlgoMoyenne,
                   bool AnnuelParTrimestres)
{
    try {
        const QString l = LangueClasse(Classe);
        const bool fr = l == QStringLiteral("FR");
        const auto set = [Form](const char* nom, const QString& texte) { SetLabelCaption(Form, QString::fromLatin1(nom), texte); };
        const auto param = [&Annee](const char* cle, const char* defaut) {
            return TParametre::GetParamValueText(Annee, QString::fromLatin1(cle), QString::fromUtf8(defaut));
        };

        set("QRLabelCopyRight", TexteCopyRight);
        set("QRLabelTitre1FR", param("TALVEN_HEADER_TILTE_1_FR", "REPUBLIQUE DU CAMEROUN"));
        set("QRLabelTitre2FR", param("TALVEN_HEADER_TILTE_2_FR", "Paix-Travail-Patrie"));
        set("QRLabelTitre3FR", param("TALVEN_HEADER_TILTE_3_FR", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
        set("QRLabelTitre1EN", param("TALVEN_HEADER_TILTE_1_EN", "REPUBLIC OF CAMEROON"));
        set("QRLabelTitre2EN", param("TALVEN_HEADER_TILTE_2_EN", "Peace-Work-Fatherland"));
        set("QRLabelTitre3EN", param("TALVEN_HEADER_TILTE_3_EN", "MINISTRY OF SECONDARY EDUCATION"));

        auto* logo = Trouver<TQRImage>(Form, "QRImageLogoEtablissement");
        auto* nomFr = Trouver<TQRLabel>(Form, "QRLabelNomEtablissementFrancais");
        auto* nomEn = Trouver<TQRLabel>(Form, "QRLabelNomEtablissementAnglais");
        auto* deviseFr = Trouver<TQRLabel>(Form, "QRLabelDeviseFrancais");
        auto* deviseEn = Trouver<TQRLabel>(Form, "QRLabelDeviseAnglais");
        auto* bpFr = Trouver<TQRLabel>(Form, "QRLabelBoitePostaleTelephoneVilleFrancais");
        auto* bpEn = Trouver<TQRLabel>(Form, "QRLabelBoitePostaleTelephoneVilleAnglais");
        auto* anneeFr = Trouver<TQRLabel>(Form, "QRLabelAnneeScolaireFrancais");
        auto* anneeEn = Trouver<TQRLabel>(Form, "QRLabelAnneeScolaireAnglais");
        if (Template == QStringLiteral("Golden"))
            InitBulletinGoldenHeader(true, logo, nomFr, nomEn, deviseFr, deviseEn, bpFr, bpEn, anneeFr, Annee, l);
        else
            InitDocumentsHeader(true, logo, nomFr, nomEn, deviseFr, deviseEn, bpFr, bpEn, anneeFr, anneeEn, Annee);

        // Class profile.
        set("QRLabelClassProfile", GetLibProfilClasse(l));
        set("QRLabelMoyenneClasse", GetLibMoyGenClasse(l));
        set("QRLabelMoyenneDernier", GetLibMoyDernier(l));
        set("QRLabelMoyennePremier", GetLibMoyPremier(l));
        set("MoyenneClasseQRLabel", FormatNote(MoyenneClasse));
        set("MoyennePremierQRLabel", FormatNote(MoyenneMax));
        set("MoyenneDernierQRLabel", FormatNote(MoyenneMin));
        if (param("REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT", "1") != QStringLiteral("0")) {
            set("QRLabelNombreMoyenne", GetLibNombreMoyennes(l));
            set("QRLabelEcartType", GetLibEcartTypeBulletin(l));
            set("QRLabelTauxReussite", GetLibTauxReussite(l));
            set("NombreMoyennesQRLabel", QString::number(NbMoyennes));
            set("EcartTypeQRLabel", FormatNote(EcartType));
            set("TauxReussiteQRLabel", FormatNote(Effectif > 0 ? NbMoyennes * 100.0 / Effectif : 0) + QLatin1Char('%'));
        } else {
            HideClassProfile(Form);
        }

        // Head of school, date line, signature.
        const QString prefixe = param("TALVEN_CHIEF_QUALITY_PREFIX", "Le");
        const QString qualite = param("TALVEN_CHIEF_QUALITY", "Proviseur");
        set("QRLabelLeResponsable", prefixe == QStringLiteral("L'") ? prefixe + qualite
                                    : fr                           ? prefixe + QLatin1Char(' ') + qualite
                                                                   : QStringLiteral("The Principal"));
        set("QRLabelDate", param("TALVEN_SCHOOL_LOCATION", "Yaoundé") + (fr ? QStringLiteral(" le ") : QStringLiteral(" on ")) +
                               QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        const TLoginState& s = Session();
        if (param("REPORT_DISPLAY_CHIEF_SIGNATURE_ON_REPORT", "1") == QStringLiteral("1") &&
            s.HasRight(QStringLiteral("NOTE_IMPRESSION_BULLETIN_AVEC_SIGNATURE")) && s.AnneeActive) {
            const QImage signature = TParametre::GetParamValueBlob(Annee, QStringLiteral("TALVEN_SIGNATURE_RESPONSABLE"), QImage());
            SetImagePicture(Form, QStringLiteral("SignatureQRImage"), &signature, false);
        } else {
            SetImagePicture(Form, QStringLiteral("SignatureQRImage"), nullptr, false);
        }

        // Head teacher, class line.
        {
            TEntityQuery q(QStringLiteral("ProviderDonneeinitClassData"), true);
            TClientDataSet& d = q.Open({QStringLiteral("SELECT nom, pnom, E.civilite FROM classe C, personnel E, personne P"),
                                        QStringLiteral("WHERE C.prof_titulaire = E.mat AND E.mat = P.mat AND C.code = :classe")},
                                       {{QStringLiteral("classe"), Classe->GetCode()}});
            if (d.IsEmpty()) {
                set("QRLabelProfPrinc", GetLibProfPrincipal(l, QStringLiteral("?")));
            } else {
                d.First();
                set("QRLabelProfPrinc", GetLibProfPrincipal(l, AbbreviateCivilite(d.FieldByName(QStringLiteral("civilite")).AsString(), l) +
                                                                   QLatin1Char(' ') + d.FieldByName(QStringLiteral("nom")).AsString() +
                                                                   QLatin1Char(' ') + d.FieldByName(QStringLiteral("pnom")).AsString()));
            }
        }
        set("QRLabelClasse", GetLibClasse(l, Classe->GetCode()));
        set("QRLabelEffectif", GetLibEffectif(l, Effectif));

        // Column headings.
        set("QRLabelMatieresTitle", GetLibMatieres(l));
        set("QRLabelEnseignantsTitle", GetLibEnseignant(l));
        set("QRLabelCoefficientTitle", GetLibColonneCoef(l));
        set("QRLabelTotalTitle", GetLibTotal(l));
        set("QRLabelRangMatiereTitle", GetLibColonneRang(l));
        set("QRLabelMoyenneClasseMatiereTitle", GetLibColonneMoyenneClasse(l));
        set("QRLabelMinTitle", GetLibMin(l));
        set("QRLabelMaxTitle", GetLibMax(l));
        set("QRLabelAppreciationTitle", GetLibColonneAppreciations(l));
        set("QRLabelCoteTilte", GetLibCote(l));
        set("QRLabelCompetencesTitle", GetLibCompetencesVisees(l));

        // Title and period headings.
        const QString S = GetLibSequenceAbrege(l, Annee);
        const QLocale locale;
        const auto termes = [&](int i) {
            return (l == QStringLiteral("EN") ? QStringLiteral("Term %1") : QStringLiteral("Trim. %1")).arg(i);
        };
        if (Type == 0) {
            set("QRLabelTitre", locale.toUpper(GetTitreBulletinSequentiel(l, Periode)));
            set("QRLabelNotesTitle", GetLibNotes(l));
        } else if (Type == 1) {
            set("QRLabelTitre", locale.toUpper(GetTitreBulletinTrimestriel(l, Periode)));
            if (param("REPORT_DISPLAY_TERM_MARK_EXPLANATION_ON_REPORT", "0") == QStringLiteral("1")) {
                set("QRLabelMoyennesTitle", QStringLiteral("^") + GetLibColonneMoyenne(l));
                QString explication;
                GetExplicationNoteTrimestrielle(Periode, Classe->GetCode(), explication);
                set("ExplicationNoteTrimQRLabel", (fr ? QStringLiteral("^Note Trim. = ") : QStringLiteral("^Term Mark = ")) + explication);
            } else {
                set("QRLabelMoyennesTitle", GetLibColonneMoyenne(l));
                set("ExplicationNoteTrimQRLabel", QString());
            }
            const QString s1 = S + QString::number(2 * Periode - 1);
            const QString s2 = S + QString::number(2 * Periode);
            set("TitreNote1QRLabel", s1);
            set("TitreDiscipline1QRLabel", s1);
            set("TitreNote2QRLabel", s2);
            set("TitreDiscipline2QRLabel", s2);
            set("LibMoy1QRLabel", s1 + QStringLiteral(" :"));
            set("LibMoy2QRLabel", s2 + QStringLiteral(" :"));
        } else if (Type == 2) {
            set("QRLabelTitre", locale.toUpper(GetTitreBulletinAnnuel(l)));
            set("QRLabelMoyennesTitle", GetLibColonneMoyenne(l));
            set("QRLabelMoyenneSurVingt", fr ? QStringLiteral("Moyenne/20") : QStringLiteral("Average/20"));
            set("QRLabelDecisionConseilDeClasse", fr ? QStringLiteral("Décision du conseil de classe") : QStringLiteral("Decision of the class council"));
            for (int i = 1; i <= 6; ++i) {
                if (AnnuelParTrimestres) {
                    if (i <= 3) SetLabelCaption(Form, QStringLiteral("TitreNote%1QRLabel").arg(i), termes(i));
                } else {
                    SetLabelCaption(Form, QStringLiteral("TitreNote%1QRLabel").arg(i), S + QString::number(i));
                }
                SetLabelCaption(Form, QStringLiteral("TitreDiscipline%1QRLabel").arg(i), S + QString::number(i));
            }
            if (AlgoMoyenne == METHODE_MOYENNE_TRIM)
                for (int i = 1; i <= 3; ++i) SetLabelCaption(Form, QStringLiteral("TitreDiscipline%1QRLabel").arg(i), termes(i));
        }
        if ((Type == 0 || Type == 1) && Template == QStringLiteral("Golden"))
            set("QRLabelEnseignantTitle",
                TParametre::GetParamValueText(s.Annee, QStringLiteral("REPORT_DISPLAY_COMPETENCES_ON_REPORT"), QStringLiteral("0")) ==
                        QStringLiteral("1")
                    ? GetLibCompetencesVisees(l)
                    : GetLibEnseignant(l));
        if (auto* message = FindReportComponent(Form, QStringLiteral("MessageQRLabel"))) HideReportLabel(message);
    } catch (const std::exception& e) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
