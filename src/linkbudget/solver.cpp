#include "linkbudget/solver.h"
