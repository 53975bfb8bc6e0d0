// The application framework: a document/view framework on Qt 6 widgets,
// offering only what Corvale uses. Program code includes the header of the
// part it needs; this one lists the parts and includes nothing. No public
// header includes a Qt header. The framework stands on the desktop-service
// layers, which know no widget: careful files (files/files.h), the
// desktop's registration (xdg/xdg.h) and the single-instance channel
// (instance/instance.h).
//
// Application (app.h, cmdline.h): CWinApp runs the program: InitInstance,
// settings under a registry key, the recent-file list, one document
// template, the command line (a file to open; print, /dde and /unregister
// parsed), handing a later start's request to the running instance, and
// the desktop registration of the document type (registrationinfo.h: its
// facts from the resources, shared with the tool that makes the installed
// desktop files). OnFileOpen, OnAppExit and the recent-file commands are
// its own handlers.
//
// Commands (cmdtarget.h, commandids.h): message maps typed by their owner
// for commands, their update handlers and control notifications, routed
// view, document, template, frame, application; the framework's own ids.
//
// Documents (doc.h, doctemplate.h, view.h): CDocument opens a named file
// and lives while it has views; CMultiDocTemplate opens each document in a
// document window with its view; CView joins its document.
//
// Frames (frame.h, mdiframe.h, mdichild.h, mdiclient.h,
// createstruct.h, bars.h): the main frame with its menus (the Window list),
// tool bar and status bar (message pane, key-lock indicators); document
// windows with next/previous, cascade, tile and arrange; the active-window
// answer.
//
// Forms and dialogs (formview.h, dialog.h, controls.h, datax.h): a view or
// a modal dialog built from a dialog template; sliders and check boxes
// (CSliderCtrl, CButton) exchanged with members by DDX.
//
// Windows and resources (wnd.h, object.h, styles.h, rect.h, resources.h,
// messagebox.h, waitcursor.h): CWnd on one widget, run-time classes, the
// style bits the program's resources use, the resources handed over as
// data, AfxMessageBox, and the busy cursor CWaitCursor.
#pragma once
