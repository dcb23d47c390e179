#include "UniteCDecisionEleve.h"
