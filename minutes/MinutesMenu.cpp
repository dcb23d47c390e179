/*
 * Gathers the registration calls of four dialogs behind one function, so that its caller needs
 * only this header.
 */
#include "MinutesMenu.h"

#include "ImprimePV.h"
#include "MenuRegistry.h"
#include "SelectClasseBulletinEvaluation.h"
#include "UnitParamImpressionPVEvaluation.h"
#include "selectelv_bul_evaluationU.h"

void RegisterMinutesForms()
{
    RegisterImprimePV();
    RegisterParamImpressionPVEvaluation();
    RegisterSelectEleveBuletinEvaluation();
    RegisterSelectClasseBulletinEvaluation();
}
