/*
 * Fills the menu registry with the callbacks that open the discipline screens. Each callback sits
 * under a key, either a menu item name or a key supplied by the student picker, and receives a
 * TMenuContext carrying the owner and the parameters. The picker is reached through one menu item
 * per call mode or through its own key with the mode as a parameter, and it hands the chosen
 * student to other forms through its action keys.
 */
#include "DisciplineMenu.h"

#include "BilanDisciplinaireU.h"
#include "EnregCDU.h"
#include "EnregDerogation.h"
#include "ImprimCDU.h"
#include "MenuRegistry.h"
#include "USelectExclusion.h"
#include "absenceelvpart.h"
#include "consultabscelvU.h"
#include "consultsancU.h"
#include "enregabselU.h"
#include "listinscU.h"
#include "selectdclsU.h"
#include "selectperiodeclsU.h"

void RegisterDisciplineForms()
{
    // The student picker, from each menu item of its call modes, and for the forms that open it
    // with the call mode as parameter "Appel".
    for (int mode = 1; mode <= 9; ++mode) {
        // A mode without a menu item gives an empty name and is skipped, so nothing is registered
        // under an empty key; the picker's own key below can still ask for that mode.
        const QString item = TListInsc::ElementMenu(mode);
        if (item.isEmpty()) continue;
        // The mode is captured by value because the callback runs after the loop variable is gone.
        MenuRegistry::Register(item, [mode](const TMenuContext& context) { TListInsc::Ouvrir(context.Owner, quint8(mode)); });
    }
    // A missing or non-numeric "Appel" converts to 0, which is outside the modes 1 to 9 of the
    // loop above.
    MenuRegistry::Register(TListInsc::Cle, [](const TMenuContext& context) {
        TListInsc::Ouvrir(context.Owner, quint8(context.Params.value(QStringLiteral("Appel")).toInt()));
    });
    TListInsc::RattacherAuMenu();
    // What the picker opens for the student picked.
    MenuRegistry::Register(TListInsc::CleAction(1), [](const TMenuContext& context) { TEnregCD::OuvrirPourEleve(context, false); });
    // Actions 1 and 2 open the same form and differ only in the flag, hence the lambdas; actions 3
    // and 4 register their functions directly.
    MenuRegistry::Register(TListInsc::CleAction(2), [](const TMenuContext& context) { TEnregCD::OuvrirPourEleve(context, true); });
    MenuRegistry::Register(TListInsc::CleAction(3), TFormEnregDerogation::OuvrirPourEleve);
    MenuRegistry::Register(TListInsc::CleAction(4), TAbscElvPart::OuvrirPourEleve);

    // Absences.
    MenuRegistry::Register(QStringLiteral("DisciplineAbsenceEleveEnregistrerMenuItem"),
                           [](const TMenuContext& context) { TAbscEleve::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("DisciplineAbsenceEleveConsulterMenuItem"),
                           [](const TMenuContext& context) { TConsultAbsElv::Ouvrir(context.Owner); });
    // Late arrivals and detentions.
    MenuRegistry::Register(QStringLiteral("DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem"),
                           [](const TMenuContext& context) { TSelectdcls::Ouvrir(context.Owner, 2); });
    // Sanctions consultation and cancellation.
    MenuRegistry::Register(QStringLiteral("DisciplineSanctionConsulterMenuItem"),
                           [](const TMenuContext& context) { TConsultSanc::Ouvrir(context.Owner); });
    // Printouts.
    MenuRegistry::Register(QStringLiteral("DisciplineImprimerBilanDisciplinaireMenuItem"),
                           [](const TMenuContext& context) { TBilanDisciplinaire::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("DisciplineImprimerReleveConduiteDisciplinaireMenuItem"),
                           [](const TMenuContext& context) { TSelectPeriodeCls::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("DisciplineImprimerElevesTradiuitsAuCDMenuItem"),
                           [](const TMenuContext& context) { TImprimCD::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("DisciplineImprimerExclusionsTemporairesMenuItem"),
                           [](const TMenuContext& context) { TSelectExclusion::Ouvrir(context.Owner, 0); });
    // Same form as the item above: 0 asks for the temporary exclusions, 1 for the definitive ones.
    MenuRegistry::Register(QStringLiteral("DisciplineImprimerExclusionsDefinitivesMenuItem"),
                           [](const TMenuContext& context) { TSelectExclusion::Ouvrir(context.Owner, 1); });
}
