// Reaches a private header of the framework by a path relative to itself.
#include "../../../platform/afx/cmdui.h"
