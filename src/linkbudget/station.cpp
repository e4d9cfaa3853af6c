#include "linkbudget/station.h"
