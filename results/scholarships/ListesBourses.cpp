/*
 * Runs each list from start to finish: read the rows, tell the user when a list that requires
 * students has none, then preview the report or write the workbook. Every public print or export
 * function does its work inside Garde, so a failure ends in a message box and the dialog that
 * asked stays usable. The year comes from the session, not from the caller.
 */
#include "ListesBourses.h"

#include "BourseParMatiereU.h"
#include "Dialogs.h"
#include "DonneesBourses.h"
#include "ImPropositionBourseMoyenneGeneraleU.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"

#include <functional>

namespace ListesBourses {

namespace {

const QString MessageAucunBoursier = QStringLiteral("Il n'y a pas de boursier");

// A failure (work tables, statement, workbook) shown with its text.
void Garde(const std::function<void()>& f)
{
    // These functions are called from button slots, and an exception must not escape into Qt's
    // event loop. Only types derived from std::exception are caught.
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// Sets what does not depend on the rows, for the two lists that share TFormBourseParMatiere; it
// has to run before the preview.
void PreparerListe(TFormBourseParMatiere& form, const QString& Titre)
{
    form.QRLabelTitreGroupe->Caption = Titre;
    form.Entete.Remplir(Session().Annee, true);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
}

} // namespace

QString TitreParMatiere(int Lignes, const QString& CodeMatiere)
{
    // Lignes is the number of rows found, not the number asked for: 10 asked and 7 found gives
    // "Les 7 meilleures notes".
    if (Lignes > 1)
        return QStringLiteral("Les ") + QString::number(Lignes) + QStringLiteral(" meilleures notes en ") + CodeMatiere +
               QStringLiteral(" de l'établissement");
    return QStringLiteral("La première note en ") + CodeMatiere + QStringLiteral(" de l'établissement");
}

QString TitrePremiers(int Nombre, const QString& NombreTexte)
{
    // The choice rests on the number asked for, whatever the rows found; 0 takes the plural form.
    if (Nombre == 1) return QStringLiteral("Le premier de l'établissement");
    return QStringLiteral("Les ") + NombreTexte + QStringLiteral(" premiers de l'établissement");
}

void ImprimerMoyenneGenerale(QWidget* owner, double MoyenneMin)
{
    Garde([&] {
        // Declared before the form because the report keeps a plain pointer to the dataset: locals
        // are destroyed in reverse order, so the rows outlive the form.
        const auto lignes = LireBoursiersMoyenneGenerale(MoyenneMin);
        if (lignes->IsEmpty()) {
            MessageDlg(MessageAucunBoursier, TMsgDlgType::mtError, mbOK);
            return;
        }
        TFormImPropositionBourseMoyenneGenerale form(owner);
        // No title is set here, as the report writes one for each level when its group header
        // prints.
        form.Entete.Remplir(Session().Annee, true);
        form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
        form.SetDataSet(lignes.get());
        form.QuickRep1->PreviewModal();
    });
}

void ExporterMoyenneGenerale(double MoyenneMin)
{
    Garde([&] {
        const auto lignes = ExportBoursiersMoyenneGenerale(MoyenneMin);
        // The third text names the two columns needed for sorting but kept out of the workbook.
        ExportDataSetToExcel(lignes.get(), FichierBoursiersMoyenneGenerale(Session().Annee),
                             QStringLiteral("PROPOSITION DE BOURSE ANNEE ACADEMIQUE ") + Session().Annee,
                             QStringLiteral("id_section;ordre_niveau"), false);
    });
}

void ImprimerParMatiere(QWidget* owner, const QString& CodeMatiere, int Nombre)
{
    Garde([&] {
        const auto lignes = LireBoursiersParMatiere(CodeMatiere, Nombre);
        if (lignes->IsEmpty()) {
            MessageDlg(MessageAucunBoursier, TMsgDlgType::mtInformation, mbOK);
            return;
        }
        TFormBourseParMatiere form(owner);
        PreparerListe(form, TitreParMatiere(lignes->RecordCount(), CodeMatiere));
        form.SetDataSet(lignes.get());
        form.QuickRep1->PreviewModal();
    });
}

void ExporterParMatiere(const QString& CodeMatiere, const QString& LibelleMatiere, int Nombre)
{
    Garde([&] {
        const auto lignes = ExportBoursiersParMatiere(CodeMatiere, Nombre);
        if (lignes->IsEmpty()) {
            MessageDlg(MessageAucunBoursier, TMsgDlgType::mtInformation, mbOK);
            return;
        }
        // At least 1 here, the empty list having returned above, so the singular title means
        // exactly one mark. The title uses the subject's label, the file name its code.
        const int n = lignes->RecordCount();
        const QString titre = n > 1 ? QStringLiteral("LES ") + QString::number(n) + QStringLiteral(" MEILLEURES NOTES EN ") +
                                          LibelleMatiere + QStringLiteral(" DE L'ETABLISSEMENT")
                                    : QStringLiteral("LA PREMIERE NOTE EN ") + LibelleMatiere + QStringLiteral(" DE L'ETABLISSEMENT");
        ExportDataSetToExcel(lignes.get(), FichierBoursiersParMatiere(CodeMatiere, Session().Annee), titre, QString(), false);
    });
}

void ImprimerPremiers(QWidget* owner, int Nombre, const QString& NombreTexte)
{
    Garde([&] {
        const auto lignes = LirePremiers(Nombre);
        TFormBourseParMatiere form(owner);
        PreparerListe(form, TitrePremiers(Nombre, NombreTexte));
        // The rows hold averages under the field name note, so the column head is changed to
        // match.
        form.QRLabelNoteMoyenne->Caption = QStringLiteral("Moyenne");
        form.SetDataSet(lignes.get());
        form.QuickRep1->PreviewModal();
    });
}

} // namespace ListesBourses
