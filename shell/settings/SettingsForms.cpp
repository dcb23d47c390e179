/*
 * Ties menu item names to the functions that open the settings screens. Each registered function
 * takes the menu context and passes on only its Owner, so the screens need nothing else from the
 * menu.
 */
#include "SettingsForms.h"

#include "ImportPhotosU.h"
#include "MenuRegistry.h"
#include "UnitListeDesClasses.h"
#include "UnitListeParametres.h"
#include "UnitParamReport.h"

void RegisterShellSettingsForms()
{
    // Two menu items open the same parameter list, so they share this function.
    const auto parametres = [](const TMenuContext& context) { TFormListeParametres::Ouvrir(context.Owner); };
    MenuRegistry::Register(QStringLiteral("Modifierlesparamtres1"), parametres);
    MenuRegistry::Register(QStringLiteral("ParamtresCentraliss1"), parametres);
    MenuRegistry::Register(QStringLiteral("ParamtrespropresTALVENReport1"),
                           [](const TMenuContext& context) { TFormParamReport::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ParamtrerLesClassesMenuItem"),
                           [](const TMenuContext& context) { TFormListeDesClasses::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ScolariteEleveChargerLesPhotosMenuItem"), [](const TMenuContext& context) {
        ScolariteEleveChargerLesPhotosMenuItemClick(context.Owner);
    });
}
