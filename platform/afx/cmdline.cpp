/*
 * Turns the program's arguments into one shell command, a file name and printer names, or into
 * text to print for --version and --help. ParseParam takes one argument at a time: a flag selects
 * the command, and any other argument fills the next free name. The argument passed with bLast
 * settles the command, so it has to come last.
 */
#include "afx/cmdline.h"

#include "afx/resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsLetters(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

} // namespace

bool CCommandLineInfo::IsSwitch(const std::string& argument)
{
    if (argument.size() < 2)
        return false;
    if (argument.front() == '-')
        return true;
    // "/dde" is a switch, but "/home/a.wav" is not: its second slash and its dot are not letters,
    // so it stays a file name.
    return argument.front() == '/' && IsLetters(argument.substr(1));
}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    const std::string param = pszParam ? pszParam : "";
    if (bFlag)
        ParseParamFlag(Lowercase(param));
    else
        ParseParamNotFlag(param);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const std::string& flag)
{
    if (flag == "pt") {
        m_nShellCommand = FilePrintTo;
    } else if (flag == "p") {
        m_nShellCommand = FilePrint;
    } else if (flag == "dde") {
        m_nShellCommand = FileDDE;
    } else if (flag == "unregister" || flag == "unregserver") {
        m_nShellCommand = AppUnregister;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const std::string& param)
{
    // Names fill in order of arrival: file, printer, driver, port. The last three are taken only
    // once "pt" has been seen, so the flag must precede them; a further name is dropped.
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = param;
}

// A file named without a request is opened.
void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // Only the FileNew command gives way to opening, so a print or DDE request that names a file
    // stays as it is.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

std::string afx::CommandLineInformation(const std::vector<std::string>& arguments, const std::string& title)
{
    // Index 0 is the program itself. The first of the two options found decides the text, and an
    // empty result means neither was given.
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == "--version")
            return title + " " + Resources().version.productVersion + "\n";
        if (arguments[index] == "--help") {
            const std::string program = std::filesystem::path(arguments.front()).filename().string();
            return "Usage: " + program +
                   " [FILE]\n"
                   "Opens FILE, a wave file, in " +
                   title +
                   ": in the one already running, if there is one.\n"
                   "  --help     print this text and end\n"
                   "  --version  print the version and end\n";
        }
    }
    return {};
}
