#include "ResultsMenu.h"

#include "ListeDerogation.h"
#include "MenuRegistry.h"
#include "imp_listclasseU.h"
#include "imp_listenseignt.h"
#include "imp_listmatiere.h"

void RegisterResultsForms()
{
    MenuRegistry::Register(QStringLiteral("ouslepersonnel1"),
                           [](const TMenuContext& context) { TImp_ListePersonnelForm::Imprimer(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Listedesmatires1"),
                           [](const TMenuContext& context) { Timp_listematiere::Imprimer(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Listedesclasses1"),
                           [](const TMenuContext& context) { Timp_listclasse::Imprimer(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ParametresDerogationMenuItem"),
                           [](const TMenuContext& context) { TFormListeDerogation::Ouvrir(context.Owner); });
}
