#include "runtime/fatal_end.h"
