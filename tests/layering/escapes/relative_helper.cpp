// Reaches a test helper by a path relative to itself.
#include "../../support/scratch_files.h"
