/*
 * Ties the menu entries and three call modes of the student picker to the forms that handle marks.
 * RegisterMarksForms only records openers under their names; a form is built when its opener is
 * called, and receives the owner window and, from the picker, named parameters through
 * TMenuContext. Most openers hand the owner to the form's own Ouvrir. The picker's entries go
 * instead through the two local helpers, which prepare the form for one student before showing
 * anything.
 */
#include "MarksMenu.h"

#include "AnnulationDevoir.h"
#include "AnnulationSaisie.h"
#include "CalCulNoteSeqU.h"
#include "CalculMoyenneU.h"
#include "ConfigNbDevoirSeqU.h"
#include "EleveSequenceU.h"
#include "JournalNotes.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ParamBordereauNoteU.h"
#include "SelectSCM.h"
#include "UnitConfigEvaluationBySubject.h"
#include "UnitGestionCentraliseeEvaluation.h"
#include "UnitModificationCentraliseEvaluation.h"
#include "UniteParametrerMatiereRattrapage.h"
#include "TransfererNoteU.h"
#include "UEtatReleveDeNotes.h"
#include "UnitFormCote.h"
#include "UnitImportationDesNotes.h"
#include "UnitParametreCompetences.h"
#include "UnitTransfertCompetences.h"
#include "consultnotesU.h"

#include <QPushButton>

namespace {
// The forms of one student picked in the student picker (its call modes 6 and 7).
template <class Form> void OuvrirPourEleve(const TMenuContext& context)
{
    // The form lives on the stack and is destroyed on return, after the modal window has closed. A
    // Form used here must offer PrepareEleve and a BitBtn1 button, and be accepted by ShowModal.
    Form form(context.Owner);
    // A parameter missing from the context reads as an empty string. For the averages form an
    // empty Matricule is then refused when the user starts the computation, with a text that sends
    // him back to the student list.
    form.PrepareEleve(context.Params.value(QStringLiteral("CodeClasse")).toString(),
                      context.Params.value(QStringLiteral("Matricule")).toString());
    // This path does not go through OuvrirDepuisMenu, so the permission has to be applied here
    // too; otherwise the button would stay enabled for a user who may not compute.
    form.BitBtn1->setEnabled(TCalculForm::CalculPermis());
    ShowModal(&form);
}

// The marks statement of the student picked in the student picker (its call mode 8).
void OuvrirReleveDeNotes(const TMenuContext& context)
{
    // The lambda holds the context by reference, which is fine as it is used only within this
    // call.
    auto p = [&](const char* cle) { return context.Params.value(QLatin1String(cle)); };
    TFormEtatReleveDeNotes form(context.Owner);
    // The identity printed comes from the picker's parameters, while the school year comes from
    // the session. A missing date gives an invalid QDate.
    form.Preparer(p("Matricule").toString(), p("Nom").toString(), p("Prenom").toString(), p("CodeClasse").toString(),
                  p("DateNaissance").toDate(), p("LieuNaissance").toString(), Session().Annee);
    // The form is not shown itself: it carries the report, and only the preview is opened. The
    // form must stay alive until the preview returns.
    form.QuickRep1->PreviewModal();
}
} // namespace

void RegisterMarksForms()
{
    // The keys are plain strings that the compiler cannot check: a changed letter still builds,
    // but the opener is then recorded under another name. Their unusual spellings must therefore
    // be left as they are.
    MenuRegistry::Register(QStringLiteral("NotesCalculerNotesSequentiellesMenuItem"),
                           [](const TMenuContext& context) { TCalCulNoteSeq::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesCalculerMoyennesParClasseMenuItem"),
                           [](const TMenuContext& context) { TCalculMoyenne::Ouvrir(context.Owner); });
    // Evaluation set-up.
    MenuRegistry::Register(QStringLiteral("Consulter1"),
                           [](const TMenuContext& context) { TConfigNbDevoirSeq::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Crer1"),
                           [](const TMenuContext& context) { TFormGestionCentraliseeEvaluation::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Modifier1"),
                           [](const TMenuContext& context) { TFormModificationCentraliseEvaluation::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Parmatire1"),
                           [](const TMenuContext& context) { TFormConfigEvaluationBySubject::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Paramtrerlesmatiresdurattrapage1"),
                           [](const TMenuContext& context) { TFormParametrerMatiereRattrapage::Ouvrir(context.Owner); });
    // Grade bands and competences.
    MenuRegistry::Register(QStringLiteral("Paramtrerlescotes1"),
                           [](const TMenuContext& context) { TFormParamCote::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Paramtrerlescomptences1"),
                           [](const TMenuContext& context) { TFormParametreCompetences::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ransfrerleparamtragedescomptenceduneclasseversuneautre1"),
                           [](const TMenuContext& context) { TFormTransfertCompetences::Ouvrir(context.Owner); });
    // Marks entry and the mark-change log.
    MenuRegistry::Register(QStringLiteral("NotesEnregistrerMenuItem"),
                           [](const TMenuContext& context) { TFormSelectSCM::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesImporterMenuItem"),
                           [](const TMenuContext& context) { TFormImportationDesNotes::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesReconduireLesNotesMenuItem"),
                           [](const TMenuContext& context) { TTransfererNote::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("SuiviDesModificationsMenuItem"),
                           [](const TMenuContext& context) { TFormJournalNotes::Ouvrir(context.Owner); });
    // Consultation, one student's marks, cancellations.
    MenuRegistry::Register(QStringLiteral("NotesConsulterMenuItem"), TConsultNotes::Ouvrir);
    MenuRegistry::Register(QStringLiteral("NotesModifierLesNotesDUneEleveMenuItem"),
                           [](const TMenuContext& context) { TEleveSequence::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesAnnulerUneSaisieMenuItem"),
                           [](const TMenuContext& context) { TFormAnnulationSaisie::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesAnnulerDevoirMenuItem"),
                           [](const TMenuContext& context) { TFormAnnulationDevoir::Ouvrir(context.Owner); });
    // The 6 and 7 in these keys are the picker's call modes, not the Appel field of the form
    // opened: PrepareEleve sets that field to 1 in the averages form.
    MenuRegistry::Register(QStringLiteral("TListInsc.Appel6"), OuvrirPourEleve<TCalculMoyenne>);
    MenuRegistry::Register(QStringLiteral("TListInsc.Appel7"), OuvrirPourEleve<TCalCulNoteSeq>);
    // Mark sheets and the marks statement.
    MenuRegistry::Register(QStringLiteral("NotesImprimerBordereauDeNotesMenuItem"),
                           [](const TMenuContext& context) { TParamBordereauNoteForm::Ouvrir(context.Owner); });
    // This mode needs more than the class and the matricule: the name, first name, and date and
    // place of birth must also be among the parameters, hence its own helper.
    MenuRegistry::Register(QStringLiteral("TListInsc.Appel8"), OuvrirReleveDeNotes);
}
