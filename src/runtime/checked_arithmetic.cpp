#include "runtime/checked_arithmetic.h"
