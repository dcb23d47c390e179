#include "ReportCardsMenu.h"

#include "MenuRegistry.h"

void RegisterReportCardsForms()
{
}
