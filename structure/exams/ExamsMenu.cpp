/*
 * Registers the five exam forms through one call, so that a caller needs none of their headers.
 */
#include "ExamsMenu.h"

#include "UnitClasseSerie.h"
#include "UnitExamen.h"
#include "UnitParamCandidatExamen.h"
#include "UnitParamImprimeCandidatExamen.h"
#include "UnitSerie.h"

void RegisterExamForms()
{
    RegisterExamen();
    RegisterSerie();
    RegisterParamCandidatExamen();
    RegisterClasseSerie();
    RegisterParamImprimeCandidatExamen();
}
