#include "UniteCGrade.h"
