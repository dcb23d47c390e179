#include "MinutesMenu.h"

#include "MenuRegistry.h"

void RegisterMinutesForms()
{
}
