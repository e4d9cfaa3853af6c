#include "console/line_editor.h"
