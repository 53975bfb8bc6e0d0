// CAboutDlg: the About box (dialog IDD_ABOUTBOX): the program's icon, name
// and version, and an OK button that closes it.
#pragma once

#include "afx/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
