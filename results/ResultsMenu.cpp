/*
 * Fills MenuRegistry with the callbacks behind the results menu, each stored under the name of its
 * menu item and given a TMenuContext when it is opened. Most entries directly open a dialog or
 * print a list. The class and level pickers work in two steps: the menu item opens the picker in a
 * mode, and a second entry, keyed by that mode, receives the choice made there and does the
 * printing. The two tables and the ActionClasse and ActionNiveau calls must therefore agree on the
 * mode numbers.
 */
#include "ResultsMenu.h"

#include "BPedagogiqueU.h"
#include "Imp_Resume_AbsenseU.h"
#include "Imp_classe_matiere.h"
#include "ListeDerogation.h"
#include "ListesFinAnnee.h"
#include "MenuRegistry.h"
#include "NombreEleveBoursierU.h"
#include "PropositionDeBourseU.h"
#include "ResultatEleveU.h"
#include "StatistiquesU.h"
#include "UnitBordoreauDiscipline.h"
#include "UnitCritereImpressionTableauHonneur.h"
#include "UnitCriteImpressionListeDesELeves.h"
#include "UnitParamEtatSaisieNote.h"
#include "UnitSelectSession.h"
#include "imp_listclasseU.h"
#include "imp_listenseignt.h"
#include "imp_listmatiere.h"
#include "noteChoixClasseU.h"
#include "selectclsU.h"
#include "selectnivU.h"

namespace {

// The menu items that open the class picker: item, call mode, export box shown.
struct TEntreeSelection {
    // Points to a string literal, which lasts as long as the program, so copies of the structure
    // kept in callbacks stay valid.
    const char* Item;
    quint8 Mode;
    bool Export;
};
// The mode links an item to its action: each one here needs an ActionClasse call with the same
// number in RegisterResultsForms, otherwise the picker would open with nothing registered for the
// class picked. Modes must also stay distinct, since the action's key is built from the mode
// alone.
const TEntreeSelection kClasses[] = {
    {"DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", 7, false},
    {"Repartitiondesmatiresparclasse1", 9, false},
    {"ElevePromuParClasse", 10, true},
    {"EleveRedoublantParClasse", 11, true},
    {"EleveExcluParClasse", 12, true},
    {"EleveDemissionaireParClasse", 13, true},
    {"Dcisionduconseildeclasse1", 14, false},
};
// Numbered independently of kClasses: mode 7 stands in both tables, but here its key comes from
// TSelectNiv::CleAction and its action takes a level.
const TEntreeSelection kNiveaux[] = {
    {"ElevePromuParNiveau", 4, true},          {"EleveRedoublantParNiveau", 5, true},
    {"EleveExcluParNiveau", 6, true},          {"EleveDemissionaireParNiveau", 7, true},
    {"TraitementDecisionConseilDisciplineMenuItem", 8, false},
};

using TActionClasse = void (*)(QWidget*, const TChoixClasse&);
using TActionNiveau = void (*)(QWidget*, const TChoixNiveau&);

// Registers what follows the choice of a class. The picker's answer travels in the menu context,
// and TChoixClasse::De turns it back into a typed choice before the action is called. The action
// is a plain function pointer, so a static function or a lambda without capture fits, but not a
// lambda that captures.
void ActionClasse(int mode, TActionClasse action)
{
    MenuRegistry::Register(TSelectCls::CleAction(mode),
                           [action](const TMenuContext& c) { action(c.Owner, TChoixClasse::De(c)); });
}

// The same for the level picker, with its own key and its own type of choice.
void ActionNiveau(int mode, TActionNiveau action)
{
    MenuRegistry::Register(TSelectNiv::CleAction(mode),
                           [action](const TMenuContext& c) { action(c.Owner, TChoixNiveau::De(c)); });
}

} // namespace

void RegisterResultsForms()
{
    // The item names are lookup keys, not texts shown to the user. They have to be kept letter for
    // letter, odd spellings included, or the menu item no longer finds its callback.
    MenuRegistry::Register(QStringLiteral("ouslepersonnel1"),
                           [](const TMenuContext& context) { TImp_ListePersonnelForm::Imprimer(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Listedesmatires1"),
                           [](const TMenuContext& context) { Timp_listematiere::Imprimer(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Listedesclasses1"),
                           [](const TMenuContext& context) { Timp_listclasse::Imprimer(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ParametresDerogationMenuItem"),
                           [](const TMenuContext& context) { TFormListeDerogation::Ouvrir(context.Owner); });

    // The class picker from its menu items, and what it does on the class picked in each mode.
    // A mode's action opens under the right of the menu item of its mode.
    for (const TEntreeSelection& e : kClasses) {
        // The entry is captured by value, so each callback keeps its own item, mode and export
        // flag after the loop has moved on. For "ElevePromuParClasse" that is mode 10 with the
        // export box, and the action for the class picked is the one registered below with 10,
        // ListesFinAnnee::ClassePromus.
        MenuRegistry::Register(QLatin1String(e.Item), [e](const TMenuContext& context) {
            TSelectCls::Ouvrir(context.Owner, e.Mode, e.Export);
        });
        // The action has no menu item of its own, so its key is attached to the item that opened
        // the picker.
        MenuRegistry::Rattacher(TSelectCls::CleAction(e.Mode), QLatin1String(e.Item));
    }
    // These two printouts take separate arguments, so a small lambda unpacks the choice; the
    // preview flag goes only to the absences summary. The ListesFinAnnee functions below already
    // have the signature of TActionClasse and are passed as they are.
    ActionClasse(7, [](QWidget* owner, const TChoixClasse& c) { TImp_Resume_Absense::Imprimer(owner, c.Code, c.Apercu); });
    ActionClasse(9, [](QWidget* owner, const TChoixClasse& c) { TFormImprimeMatiereParClasse::Imprimer(owner, c.Code); });
    ActionClasse(10, ListesFinAnnee::ClassePromus);
    ActionClasse(11, ListesFinAnnee::ClasseRedoublants);
    ActionClasse(12, ListesFinAnnee::ClasseExclus);
    ActionClasse(13, ListesFinAnnee::ClasseDemissionnaires);
    ActionClasse(14, ListesFinAnnee::ClasseDecisionsConseil);

    // The level picker likewise.
    for (const TEntreeSelection& e : kNiveaux) {
        // Only the mode is passed on here: unlike TSelectCls::Ouvrir, this call takes no export
        // flag.
        MenuRegistry::Register(QLatin1String(e.Item), [e](const TMenuContext& context) { TSelectNiv::Ouvrir(context.Owner, e.Mode); });
        MenuRegistry::Rattacher(TSelectNiv::CleAction(e.Mode), QLatin1String(e.Item));
    }
    // One call for each mode of kNiveaux, 4 to 8.
    ActionNiveau(4, ListesFinAnnee::NiveauPromus);
    ActionNiveau(5, ListesFinAnnee::NiveauRedoublants);
    ActionNiveau(6, ListesFinAnnee::NiveauExclus);
    ActionNiveau(7, ListesFinAnnee::NiveauDemissionnaires);
    ActionNiveau(8, ListesFinAnnee::NiveauDecisions);

    // The student lists.
    MenuRegistry::Register(QStringLiteral("ScolariteImprimerListeDesElevesInscritsMenuItem"), [](const TMenuContext& context) {
        // Both student lists open the same criteria dialog; the title and the last argument, 0
        // here and 3 for the new students, are all that tells them apart.
        TFormCriteImpressionListeDesELeves::Ouvrir(context.Owner, QStringLiteral("LISTE DES ELEVES"), 0);
    });
    MenuRegistry::Register(QStringLiteral("Listedesnouveauxlves1"), [](const TMenuContext& context) {
        TFormCriteImpressionListeDesELeves::Ouvrir(context.Owner, QStringLiteral("LISTE DES NOUVEAUX ELEVES"), 3);
    });

    // The marks and results printouts, the marks-entry status and the class conduct sheet.
    MenuRegistry::Register(QStringLiteral("NotesImprimerNotesParClasseMenuItem"),
                           [](const TMenuContext& context) { TNoteChoixClasse::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesImprimerResultatsDesElevesMenuItem"),
                           [](const TMenuContext& context) { TResultatEleve::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesImprimerBilanPedagogiqueMenuItem"),
                           [](const TMenuContext& context) { TBilanPedagogique::Ouvrir(context.Owner); });
    // One dialog serves two menu items: false is passed for the detail by class, true for the
    // summary of all classes.
    MenuRegistry::Register(QStringLiteral("Dtaillparclasse1"),
                           [](const TMenuContext& context) { TFormParamEtatSaisieNote::Ouvrir(context.Owner, false); });
    MenuRegistry::Register(QStringLiteral("Rsumtouteslesclasses1"),
                           [](const TMenuContext& context) { TFormParamEtatSaisieNote::Ouvrir(context.Owner, true); });
    MenuRegistry::Register(QStringLiteral("DisciplineImprimerBorderauConduiteDisciplinaireMenuItem"),
                           [](const TMenuContext& context) { TFormBordoreauDiscipline::Ouvrir(context.Owner); });

    // The statistics per subject (and per teacher) and the general statistics.
    MenuRegistry::Register(QStringLiteral("NotesImprimerStatistiquesParMatiereMenuItem"),
                           [](const TMenuContext& context) { TStatistiques::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("MenuItemStatistiques"),
                           [](const TMenuContext& context) { TFormSelectSession::Ouvrir(context.Owner); });

    // Scholarships, the school's best students and the honour roll.
    MenuRegistry::Register(QStringLiteral("PropositionsDeBourseMenuItem"),
                           [](const TMenuContext& context) { TFormPropositionDeBourse::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Lespremiersdeltablissement1"),
                           [](const TMenuContext& context) { TFormNombreEleveBoursier::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("MenuItemTableauHonneu"),
                           [](const TMenuContext& context) { TFormCritereImpressionTableauHonneur::Ouvrir(context.Owner); });
}
