#include "ReportCardsMenu.h"

#include "MenuRegistry.h"
#include "selectcls_bulU.h"
#include "selectelv_bulU.h"

void RegisterReportCardsForms()
{
    // The main window checks the report-card format of the year before it runs these openers.
    MenuRegistry::Register(QStringLiteral("Individuel1"),
                           [](const TMenuContext& context) { TSelect_ElvBul::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Parclase1"),
                           [](const TMenuContext& context) { TSelectcls_Bul::Ouvrir(context.Owner); });
}
