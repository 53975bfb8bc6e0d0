// Names a Qt header in quotes: the program's include path holds no Qt
// folder, so the compiler refuses it.
#include "QSize"
