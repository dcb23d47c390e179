/*
 * Calls the registration function of each subsystem in turn, the shell's two first, so that one
 * call makes their forms known; no state is held here.
 */
#include "RegisterAllForms.h"

#include "DisciplineMenu.h"
#include "MarksMenu.h"
#include "MenuPrincipal.h"
#include "MinutesMenu.h"
#include "ReportCardsMenu.h"
#include "ResultsMenu.h"
#include "SettingsForms.h"
#include "StructureMenu.h"
#include "StudentsMenu.h"

void RegisterAllForms()
{
    RegisterShellForms();
    RegisterShellSettingsForms();
    RegisterMarksForms();
    RegisterResultsForms();
    RegisterStructureForms();
    RegisterStudentsForms();
    RegisterReportCardsForms();
    RegisterMinutesForms();
    RegisterDisciplineForms();
}
