// Resource ids: shared resources (IDR_), dialogs (IDD_), controls (IDC_),
// commands (ID_) and strings, with the framework's standard ids the program
// names (declared by the framework, commandids.h).
#pragma once

#include "afx/commandids.h"
#include "wintypes/wintypes.h"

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

// The framework's ids the program's menus, tool bar, status bar and strings
// use, declared by the framework.
using afx::ID_APP_ABOUT;
using afx::ID_APP_EXIT;
using afx::ID_FILE_CLOSE;
using afx::ID_FILE_MRU_FILE1;
using afx::ID_FILE_MRU_FILE16;
using afx::ID_FILE_OPEN;
using afx::ID_FILE_PRINT_SETUP;
using afx::ID_INDICATOR_CAPS;
using afx::ID_INDICATOR_EXT;
using afx::ID_INDICATOR_NUM;
using afx::ID_INDICATOR_OVR;
using afx::ID_INDICATOR_REC;
using afx::ID_INDICATOR_SCRL;
using afx::ID_NEXT_PANE;
using afx::ID_PREV_PANE;
using afx::ID_VIEW_STATUS_BAR;
using afx::ID_VIEW_TOOLBAR;
using afx::ID_WINDOW_ARRANGE;
using afx::ID_WINDOW_CASCADE;
using afx::ID_WINDOW_NEW;
using afx::ID_WINDOW_TILE_HORZ;

// System-menu and window-list commands (prompt strings only).
using afx::AFX_IDS_MDICHILD;
using afx::AFX_IDS_SCCLOSE;
using afx::AFX_IDS_SCMAXIMIZE;
using afx::AFX_IDS_SCMINIMIZE;
using afx::AFX_IDS_SCMOVE;
using afx::AFX_IDS_SCNEXTWINDOW;
using afx::AFX_IDS_SCPREVWINDOW;
using afx::AFX_IDS_SCRESTORE;
using afx::AFX_IDS_SCSIZE;
using afx::AFX_IDS_SCTASKLIST;

// Application strings.
using afx::AFX_IDS_APP_TITLE;
using afx::AFX_IDS_IDLEMESSAGE;
