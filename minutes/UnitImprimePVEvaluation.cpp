#include "UnitImprimePVEvaluation.h"
