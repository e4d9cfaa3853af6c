#include "console/program_end.h"
