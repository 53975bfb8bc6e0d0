// CCorvaleApp: the application object. It registers the wave document type,
// creates the main window, opens the sound device every document plays on,
// and opens a file named on the command line.
#pragma once

#include "afx/app.h"
#include "app/device_opening.h"
#include "dsound/dsound.h"

class CCorvaleApp : public CWinApp {
public:
    CCorvaleApp();

    BOOL InitInstance() override;
    // Creates the default device and sets normal cooperation on the main
    // window; each failure shows its message and gives FALSE.
    BOOL InitDirectSound();

    void OnAppAbout();

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    // The sound device, held for the whole run once created.
    IDirectSound* m_pDirectSound = nullptr;

private:
    CDeviceOpening m_deviceOpening;
};

extern CCorvaleApp theApp;
