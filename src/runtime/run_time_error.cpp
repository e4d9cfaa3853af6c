#include "runtime/run_time_error.h"
