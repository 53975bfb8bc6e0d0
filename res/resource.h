// Resource ids: shared resources (IDR_), dialogs (IDD_), controls (IDC_),
// commands (ID_) and strings, with the framework's standard ids the program
// names.
#pragma once

#include "wintypes.h"

// Shared resources: main menu, accelerators, tool bar, main icon, bitmap;
// and the wave document's menu and icon.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_WAVETYPE = 129;

// Dialogs.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_CORVALE_FORM = 101;

// Controls of the mixer form.
constexpr int IDC_PLAY = 1000;
constexpr int IDC_STOP = 1001;
constexpr int IDC_LOOP = 1003;
constexpr int IDC_PAN = 1005;
constexpr int IDC_VOLUME = 1006;
constexpr int IDC_POSITION_X = 1017;
constexpr int IDC_POSITION_Y = 1018;
constexpr int IDC_POSITION_Z = 1019;
constexpr int IDC_VELOCITY_X = 1020;
constexpr int IDC_VELOCITY_Y = 1021;
constexpr int IDC_VELOCITY_Z = 1022;
constexpr int IDC_STATIC = -1;

// The program's own commands.
constexpr UINT ID_SOUND_PLAYALL = 32771;
constexpr UINT ID_SOUND_STOPALL = 32772;

// The framework's commands the program's menus and tool bar use.
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_FILE16 = 57631;
constexpr UINT ID_WINDOW_NEW = 57648;
constexpr UINT ID_WINDOW_ARRANGE = 57649;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// System-menu and window-list commands (prompt strings only).
constexpr UINT AFX_IDS_SCSIZE = 61184;
constexpr UINT AFX_IDS_SCMOVE = 61185;
constexpr UINT AFX_IDS_SCMINIMIZE = 61186;
constexpr UINT AFX_IDS_SCMAXIMIZE = 61187;
constexpr UINT AFX_IDS_SCNEXTWINDOW = 61188;
constexpr UINT AFX_IDS_SCPREVWINDOW = 61189;
constexpr UINT AFX_IDS_SCCLOSE = 61190;
constexpr UINT AFX_IDS_SCRESTORE = 61202;
constexpr UINT AFX_IDS_SCTASKLIST = 61203;
constexpr UINT AFX_IDS_MDICHILD = 61215;

// Application strings.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
