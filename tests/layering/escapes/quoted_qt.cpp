// Names a Qt header in quotes.
#include "QSize"
