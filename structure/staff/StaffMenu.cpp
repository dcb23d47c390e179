/*
 * Runs the registration function of each of the six staff modules in turn, so that a caller needs
 * only this one call.
 */
#include "StaffMenu.h"

#include "ConsultationEnseignant.h"
#include "CreerCompteEnseignant.h"
#include "CriterImpressionListepersonnelU.h"
#include "FonctionPersonnel.h"
#include "UniteGrade.h"
#include "enregpersU.h"
#include "listpersU.h"

void RegisterStaffForms()
{
    RegisterConsultationEnseignant();
    RegisterEnregPers();
    RegisterUniteGrade();
    RegisterFonctionPersonnel();
    RegisterCriterImpressionListepersonnel();
    RegisterCreerCompteEnseignant();
}
