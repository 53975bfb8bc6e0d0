// Includes OpenAL directly.
#include <AL/al.h>
