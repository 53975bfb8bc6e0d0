// The resources of the framework tests' own little program: a main menu
// and a document menu, accelerators, a tool bar, a form, and the strings
// that name them.
#pragma once

#include "afx/resources.h"

namespace testapp {

constexpr UINT IDR_TESTFRAME = 128;
constexpr UINT IDR_TESTTYPE = 129;
constexpr UINT IDD_TESTFORM = 101;

// Controls of the form.
constexpr int IDC_GO = 2001;
constexpr int IDC_REPEAT = 2002;
constexpr int IDC_LEVEL = 2003;

// Commands of the test program.
constexpr UINT ID_TEST_HANDLED = 32771;   // handled by the view
constexpr UINT ID_TEST_UNHANDLED = 32772; // handled by nobody
constexpr UINT ID_TEST_FRAME = 32773;     // handled by the main frame
constexpr UINT ID_TEST_DISABLED = 32774;  // handled, but its update disables it

const afx::ResourceTable& Resources();

} // namespace testapp
