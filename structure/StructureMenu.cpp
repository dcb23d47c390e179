#include "StructureMenu.h"

#include "UnitParametrerLesClasses.h"

void RegisterStructureForms()
{
    RegisterParametrerLesClasses();
}
