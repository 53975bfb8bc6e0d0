// The application's sound device as the documents reach it: the device the
// application object holds for the whole run (CCorvaleApp::m_pDirectSound),
// null while none is open.
#pragma once

#include "dsound/dsound.h"

IDirectSound* AppSoundDevice();
