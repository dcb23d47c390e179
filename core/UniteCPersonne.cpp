#include "UniteCPersonne.h"
