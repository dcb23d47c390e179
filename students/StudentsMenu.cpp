#include "StudentsMenu.h"

#include "MenuRegistry.h"

void RegisterStudentsForms()
{
}
