/*
 * Calls FcInit from a thread that uses nothing of the object, and ignores its result.
 */
#include "fontwarmup.h"

#include <fontconfig/fontconfig.h>

afx::CFontWarmUp::CFontWarmUp() : m_thread([] { FcInit(); }) {}
