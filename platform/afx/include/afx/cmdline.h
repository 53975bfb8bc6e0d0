// CCommandLineInfo: what the program's command line asks for.
//
// Switches begin with '-' or '/': /p (print), /pt (print to; the file is
// followed by printer, driver and port), /dde (started by the shell for a
// request that follows) and /unregister (or /unregserver), matched without
// regard to case; unknown switches are ignored.
// Anything else is the file name (the first one) or, after /pt, the
// printer, driver and port. Because POSIX paths begin with '/', only '/'
// followed by letters alone is a switch: "/p" is, "/home/x.wav" is a file.
//
// "--help" and "--version" are answered before any of that, as Linux
// programs do: the run prints the usage or "<title> <version>" and ends.
#pragma once

#include "wintypes/wintypes.h"

#include <string>
#include <vector>

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    virtual ~CCommandLineInfo() = default;

    // One argument: bFlag when it was a switch (pszParam without its '-' or
    // '/'), bLast for the last argument.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    // Whether an argument is a switch (its name follows the first character).
    static bool IsSwitch(const std::string& argument);

    int m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

protected:
    void ParseParamFlag(const std::string& flag);
    void ParseParamNotFlag(const std::string& param);
    void ParseLast(BOOL bLast);
};

namespace afx {

// What the program prints for "--help" or "--version" among arguments (the
// program's name first), the first of them winning; empty when neither is
// there and the program is to run.
std::string CommandLineInformation(const std::vector<std::string>& arguments, const std::string& title);

} // namespace afx
