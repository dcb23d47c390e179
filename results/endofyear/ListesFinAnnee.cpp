/*
 * Carries out the end-of-year choices made in the class and level pickers. Most actions check that
 * annual averages exist, turn the code into a TPerimetreFinAnnee, then either write a workbook or
 * fill a report form and preview it modally. The helpers of the unnamed namespace hold the shared
 * checks, titles, file names and error display, so the class and level functions differ mainly in
 * wording and in how they treat levels that end with an exam. The session's year goes into
 * headers, file names and several titles.
 */
#include "ListesFinAnnee.h"

#include "DecisionConseilDeClasse.h"
#include "Dialogs.h"
#include "DonneesFinAnnee.h"
#include "FiltreExclusionPremiereterminaleU.h"
#include "ImprimeEleveDemissionnaire.h"
#include "ImprimeEleveExclu.h"
#include "ImprimeElevePromu.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport.h"

#include <QWidget>

namespace ListesFinAnnee {

namespace {

const QString MessageSansMoyennesNiveau =
    QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans ce Niveau");
const QString MessageAucunEleve = QStringLiteral("Il n'y a aucun élève à exporter.");

// Read from the session at each call rather than kept, so titles and file names follow the year in
// force at that moment.
QString Annee() { return Session().Annee; }

// The class's annual averages exist; otherwise the error message (mode 12 without its full stop).
bool MoyennesCalculees(const QString& CodeClasse, bool SansPoint = false)
{
    if (MoyenneAnnuelleEstCalculee(CodeClasse)) return true;
    QString texte = QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe.");
    // Cuts exactly one character, so the text above has to keep ending with its full stop.
    if (SansPoint) texte.chop(1);
    MessageDlg(texte, TMsgDlgType::mtError, mbOK);
    return false;
}

// The level has students with an annual average; otherwise the warning.
bool NiveauAMoyennes(const QString& CodeNiveau)
{
    // The students are read only to see whether there are some, and the result is dropped. The
    // export or report that follows reads the scope again.
    if (!LireElevesFinAnnee(TPerimetreFinAnnee::DeNiveau(CodeNiveau)).isEmpty()) return true;
    MessageDlg(MessageSansMoyennesNiveau, TMsgDlgType::mtWarning, mbOK);
    return false;
}

// An export: its failure is shown with its text.
void Exporter(const std::function<void()>& ecriture)
{
    // The action runs at once inside this call, which is why the callers' lambdas may capture
    // their arguments by reference. Exceptions not derived from std::exception pass through to the
    // caller.
    try {
        ecriture();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// The promoted or repeating students of the scope to a workbook, or the message that none enters.
void ExporterDecision(const TPerimetreFinAnnee& P, TListeFinAnnee Liste, const QString& Titre, const QString& Fichier)
{
    // Two steps: the decisions are computed in memory to find who belongs to the list, then
    // LireExportDecision gets the matricules of those students to read the rows of the workbook.
    Exporter([&] {
        QStringList matricules;
        for (const TDecisionEleve& e : ElevesRetenus(LireElevesFinAnnee(P), Liste)) matricules << e.Matricule;
        if (matricules.isEmpty()) {
            MessageDlg(MessageAucunEleve, TMsgDlgType::mtWarning, mbOK);
            // Leaves the lambda only; with no matricule neither the second read nor the workbook
            // takes place.
            return;
        }
        const auto lignes = LireExportDecision(P, matricules);
        ExportDataSetToExcel(lignes.get(), Fichier, Titre, QString(), false);
    });
}

void ExporterExclus(const TPerimetreFinAnnee& P, const QString& Titre, const QString& Fichier)
{
    Exporter([&] {
        // The vector needs its own name and must not grow after the next loop: liste holds
        // pointers to its elements, and ExportDecisionElevesToExcel uses them.
        std::vector<TDecisionEleve> exclus = ElevesRetenus(LireElevesFinAnnee(P), TListeFinAnnee::Exclus);
        QList<TDecisionEleve*> liste;
        for (TDecisionEleve& e : exclus) liste << &e;
        ExportDecisionElevesToExcel(liste, Titre, Fichier);
    });
}

void ExporterDemissionnaires(const TPerimetreFinAnnee& P, const QString& Titre, const QString& Fichier)
{
    Exporter([&] {
        // The reader does the selection itself, so ElevesRetenus and the decision rules play no
        // part here.
        const auto lignes = LireExportDemissionnaires(P);
        ExportDataSetToExcel(lignes.get(), Fichier, Titre, QString(), false);
    });
}

// Header and footer of a list, then its modal preview.
template <class Form> void Apercu(Form& form, const QString& Titre, bool LogoSuitParametre)
{
    // Works with any form that has QRLabel24, Entete, QRLabelProduit and QuickRep1. The form's own
    // fields, such as the scope, must be set before this call, because the student lists are built
    // by the report's start callback during the preview.
    form.QRLabel24->Caption = Titre;
    form.Entete.Remplir(Annee(), LogoSuitParametre);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}

void ImprimerPromus(QWidget* owner, const TPerimetreFinAnnee& P, bool ParClasse, const QString& Nom, int TypeEtat,
                    const QString& Titre)
{
    // The form lives on the stack, which works because the preview is modal: the function does not
    // return, and the form is not destroyed, before the preview closes. For a class Nom is its
    // code, for a level its name.
    TFormImprimeElevePromu form(owner);
    form.ParClasse = ParClasse;
    (ParClasse ? form.Classe : form.Niveau) = Nom;
    form.TypeEtat = quint8(TypeEtat);
    form.Perimetre = P;
    // LogoSuitParametre is true for a level and false for a class.
    Apercu(form, Titre, !ParClasse);
}

void ImprimerExclus(QWidget* owner, const TPerimetreFinAnnee& P, bool ParClasse, const QString& Nom, const QString& Titre)
{
    TFormImprimeEleveExclu form(owner);
    form.ParClasse = ParClasse;
    if (!ParClasse) form.Niveau = Nom;
    // With -1 every excluded student is listed, whatever ExclusionDefinitive holds; the split by
    // conduct belongs to orders 6 and 7, which have their own dialog.
    form.OrdreNiveau = -1;
    form.Perimetre = P;
    Apercu(form, Titre, !ParClasse);
}

void ImprimerDemissionnaires(QWidget* owner, const TPerimetreFinAnnee& P, bool ParClasse, const QString& Nom,
                             const QString& Titre)
{
    TFormImprimeEleveDemissionnaire form(owner);
    form.ParClasse = ParClasse;
    if (!ParClasse) form.Niveau = Nom;
    form.Perimetre = P;
    Apercu(form, Titre, !ParClasse);
}

// The criteria dialog of the excluded students of a level that ends with an exam.
void CriteresExclusion(QWidget* owner, bool ParClasse, const QString& Nom, int Ordre, const QString& Legende)
{
    // Only the name, the kind of scope and the order are handed over; no TPerimetreFinAnnee is
    // built here, and the export choice of the picker is not passed on.
    TFormFiltreExclusionPremiereterminale form(owner);
    (ParClasse ? form.Classe : form.Niveau) = Nom;
    form.ParClasse = ParClasse;
    form.OrdreNiveau = Ordre;
    MenuOuverture::Legende(&form, Legende);
    ShowModal(&form);
}

// The title of the repeating students by the level's order; FinExamen ends the titles of the levels
// that end with an exam, Fin the others.
QString TitreRedoublants(int Ordre, const QString& FinExamen, const QString& Fin)
{
    // Order 6 with class X gives "Liste des élèves redoublants en cas d'échec au Probatoire :
    // Classe de X"; order 3 gives "Liste des élèves redoublants : classe de X". The two endings
    // exist for this difference in the capital letter.
    if (Ordre == 6) return QStringLiteral("Liste des élèves redoublants en cas d'échec au Probatoire : ") + FinExamen;
    if (Ordre == 7) return QStringLiteral("Liste des élèves redoublants en cas d'échec au Baccalauréat : ") + FinExamen;
    return QStringLiteral("Liste des élèves redoublants : ") + Fin;
}

QString TitreAnnee(const QString& Debut, const QString& Fin)
{
    // With "LISTE DES ELEVES REDOUBLANTS" and "NIVEAU X" in 2019/2020 the result is "LISTE DES
    // ELEVES REDOUBLANTS POUR LE COMPTE DE L'ANNEE ACADEMIQUE 2019/2020, NIVEAU X".
    return Debut + QStringLiteral(" POUR LE COMPTE DE L'ANNEE ACADEMIQUE ") + Annee() + QStringLiteral(", ") + Fin;
}

QString Fichier(const QString& Prefixe, const QString& Code)
{
    // "Promus_" and class X in 2019/2020 give "Promus_2019_2020_X". Only the year has its slashes
    // replaced; the code goes in unchanged, and no extension is added here.
    return Prefixe + AnneeFichier(Annee()) + QLatin1Char('_') + Code;
}

} // namespace

QString AnneeFichier(const QString& Annee)
{
    // replace changes the string in place, so it works on a copy of the constant argument. A slash
    // left in the year would be taken as a folder separator in a file name.
    return QString(Annee).replace(QLatin1Char('/'), QLatin1Char('_'));
}

// ---------------------------------------------------------------------------------------------
// One class

void ClassePromus(QWidget* owner, const TChoixClasse& c)
{
    // The check has already shown its message when it fails, so the action just stops.
    if (!MoyennesCalculees(c.Code)) return;
    const auto P = TPerimetreFinAnnee::DeClasse(c.Code);
    if (c.ExportExcel)
        ExporterDecision(P, TListeFinAnnee::Promus,
                         TitreAnnee(QStringLiteral("LISTE DES ELEVES PROMUS EN CLASSE SUPPERIEURE"), QStringLiteral("CLASSE DE ") + c.Code),
                         Fichier(QStringLiteral("Promus_"), c.Code));
    else
        ImprimerPromus(owner, P, true, c.Code, 1, QStringLiteral("Liste des élèves promus en classe supérieure : Classe de ") + c.Code);
}

void ClasseRedoublants(QWidget* owner, const TChoixClasse& c)
{
    if (!MoyennesCalculees(c.Code)) return;
    const auto P = TPerimetreFinAnnee::DeClasse(c.Code);
    if (c.ExportExcel)
        ExporterDecision(P, TListeFinAnnee::Redoublants,
                         TitreAnnee(QStringLiteral("LISTE DES ELEVES REDOUBLANTS"), QStringLiteral("CLASSE DE ") + c.Code),
                         Fichier(QStringLiteral("Redoublants_"), c.Code));
    else
        ImprimerPromus(owner, P, true, c.Code, 2,
                       TitreRedoublants(c.OrdreNiveau, QStringLiteral("Classe de ") + c.Code, QStringLiteral("classe de ") + c.Code));
}

void ClasseExclus(QWidget* owner, const TChoixClasse& c)
{
    if (!MoyennesCalculees(c.Code, true)) return;
    // Both flags are needed to open the criteria dialog, and this test comes before the one on
    // ExportExcel: such a class gets the dialog even when an export was asked for.
    if (c.Examen && c.ExamenRequis) {
        CriteresExclusion(owner, true, c.Code, c.OrdreNiveau, QStringLiteral(" - Critère d'impression des élèves exclu"));
        return;
    }
    const auto P = TPerimetreFinAnnee::DeClasse(c.Code);
    if (c.ExportExcel)
        ExporterExclus(P, QStringLiteral("LISTE DES ELEVES EXCLUS : CLASSE DE ") + c.Code, Fichier(QStringLiteral("EXCLUS_"), c.Code));
    else
        ImprimerExclus(owner, P, true, c.Code, QStringLiteral("Liste des élèves exclus : classe de ") + c.Code);
}

void ClasseDemissionnaires(QWidget* owner, const TChoixClasse& c)
{
    if (!MoyennesCalculees(c.Code)) return;
    const auto P = TPerimetreFinAnnee::DeClasse(c.Code);
    if (c.ExportExcel)
        ExporterDemissionnaires(P, TitreAnnee(QStringLiteral("LISTE DES ELEVES DEMISSIONNAIRES"), QStringLiteral("CLASSE DE ") + c.Code),
                                Fichier(QStringLiteral("Demiss_"), c.Code));
    else
        ImprimerDemissionnaires(owner, P, true, c.Code, QStringLiteral("Liste des élèves démissionnaires : classe de ") + c.Code);
}

void ClasseDecisionsConseil(QWidget* owner, const TChoixClasse& c)
{
    // This action has no workbook form: ExportExcel is not looked at and the result is a preview,
    // with the same header setting as the other class lists.
    if (!MoyennesCalculees(c.Code)) return;
    TEtatDecisionConseilDeClasse form(owner);
    form.Classe = c.Code;
    Apercu(form, QStringLiteral("Décision du conseil de classe de ") + c.Code, false);
}

// ---------------------------------------------------------------------------------------------
// One level

void NiveauPromus(QWidget* owner, const TChoixNiveau& n)
{
    // Orders 6 and 7 end with an exam, so no promoted list is made for them; the return is silent.
    if (n.Ordre == 6 || n.Ordre == 7) return;
    if (!NiveauAMoyennes(n.Code)) return;
    // The scope is found by the level's code, which also appears in the workbook's title and file
    // name, while the printed title shows the level's name.
    const auto P = TPerimetreFinAnnee::DeNiveau(n.Code);
    if (n.ExportExcel)
        ExporterDecision(P, TListeFinAnnee::Promus,
                         TitreAnnee(QStringLiteral("LISTE DES ELEVES PROMUS EN CLASSE SUPPERIEURE"), QStringLiteral("Niveau ") + n.Code),
                         Fichier(QStringLiteral("Promus_"), n.Code));
    else
        ImprimerPromus(owner, P, false, n.Nom, 1, QStringLiteral("Liste des élèves promus en classe supérieure : Niveau ") + n.Nom);
}

void NiveauRedoublants(QWidget* owner, const TChoixNiveau& n)
{
    if (!NiveauAMoyennes(n.Code)) return;
    const auto P = TPerimetreFinAnnee::DeNiveau(n.Code);
    if (n.ExportExcel)
        ExporterDecision(P, TListeFinAnnee::Redoublants,
                         TitreAnnee(QStringLiteral("LISTE DES ELEVES REDOUBLANTS"), QStringLiteral("NIVEAU ") + n.Code),
                         Fichier(QStringLiteral("Redoublants_"), n.Code));
    else
        ImprimerPromus(owner, P, false, n.Nom, 2, TitreRedoublants(n.Ordre, QStringLiteral("Niveau ") + n.Nom, QStringLiteral("Niveau ") + n.Nom));
}

void NiveauExclus(QWidget* owner, const TChoixNiveau& n)
{
    // Decided by the order alone and before the averages are checked, whereas the class version
    // checks them first and then looks at two flags.
    if (n.Ordre == 6 || n.Ordre == 7) {
        CriteresExclusion(owner, false, n.Nom, n.Ordre, QStringLiteral(" -- Critère d'impression des élèves exclu"));
        return;
    }
    if (!NiveauAMoyennes(n.Code)) return;
    const auto P = TPerimetreFinAnnee::DeNiveau(n.Code);
    if (n.ExportExcel)
        ExporterExclus(P, QStringLiteral("LISTE DES ELEVES EXCLUS : NIVEAU ") + n.Code, Fichier(QStringLiteral("EXCLUS_"), n.Code));
    else
        ImprimerExclus(owner, P, false, n.Nom, QStringLiteral("Liste des élèves exclus : Niveau ") + n.Nom);
}

void NiveauDemissionnaires(QWidget* owner, const TChoixNiveau& n)
{
    // The averages are not checked first here, unlike for a class: the preview or the export works
    // on whatever the scope holds.
    const auto P = TPerimetreFinAnnee::DeNiveau(n.Code);
    if (n.ExportExcel)
        ExporterDemissionnaires(P, TitreAnnee(QStringLiteral("LISTE DES ELEVES DEMISSIONNAIRES"), QStringLiteral("NIVEAU ") + n.Code),
                                Fichier(QStringLiteral("Demiss_"), n.Code));
    else
        ImprimerDemissionnaires(owner, P, false, n.Nom, QStringLiteral("Liste des élèves démissionnaires : Niveau ") + n.Nom);
}

void NiveauDecisions(QWidget*, const TChoixNiveau& n)
{
    // Declared outside the try block because the closing message needs it. That message is an
    // information only when at least one class was handled and none was left without decision: 5
    // classes and an empty SansDecision inform, while 5 classes and 1 left out, or no class at
    // all, warn.
    TBilanDecisionsNiveau bilan;
    try {
        bilan = CalculDecisionsNiveau(n.Code, Annee());
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    // One box: what was stored, and the classes left as they were.
    MessageDlg(MessageDecisionsNiveau(n.Code, bilan),
               bilan.SansDecision.isEmpty() && !bilan.Classes.isEmpty() ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning, mbOK);
}

} // namespace ListesFinAnnee
