// Reaches a private header of the framework that includes Qt, by a path
// relative to itself.
#include "../../../platform/afx/mdiarea.h"
