#include "console/screen_output.h"
