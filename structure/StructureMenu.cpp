#include "StructureMenu.h"

#include "StaffMenu.h"
#include "UnitParametrerLesClasses.h"

void RegisterStructureForms()
{
    RegisterParametrerLesClasses();
    RegisterStaffForms();
}
