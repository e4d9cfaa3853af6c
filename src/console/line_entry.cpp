#include "console/line_entry.h"
