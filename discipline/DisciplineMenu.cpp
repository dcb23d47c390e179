#include "DisciplineMenu.h"

#include "MenuRegistry.h"

void RegisterDisciplineForms()
{
}
