// Planted for the layout check: runtime may not use the console.
#include "console/console.h"
