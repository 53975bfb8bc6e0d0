/*
 * Builds the text of a desktop entry and reads values back out of one. Writing passes each Exec
 * argument through two layers: quoting with backslashes and doubled percent signs, then the string
 * escapes used for other values. Reading the program back undoes those layers in reverse, so a
 * change to one side needs its counterpart on the other. The functions work on strings alone and
 * keep no state.
 */
#include "xdg/desktopentry.h"

#include "files/textlines.h"

#include <string_view>

namespace {

// The entry format's string escapes (applied after any quoting).
std::string EscapedString(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    // Only a leading space needs \s: readers skip blanks after the equals sign, so it would
    // otherwise be lost.
    if (!escaped.empty() && escaped.front() == ' ')
        escaped.replace(0, 1, "\\s");
    return escaped;
}

std::string UnescapedString(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is kept as it is; an unknown escape further on loses
        // its backslash but keeps its character.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        switch (text[++i]) {
        case 's': plain += ' '; break;
        case 'n': plain += '\n'; break;
        case 't': plain += '\t'; break;
        case 'r': plain += '\r'; break;
        default: plain += text[i];
        }
    }
    return plain;
}

// An empty value drops the whole line, which is how optional keys stay out of the entry.
std::string Line(const char* key, const std::string& value)
{
    return value.empty() ? std::string() : std::string(key) + "=" + EscapedString(value) + "\n";
}

} // namespace

std::string xdg::QuoteExecArgument(const std::string& argument)
{
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view escapedInQuotes = "\"`$\\";

    std::string quoted;
    const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    // For example, /a b$c becomes "/a b\$c" here, and the string escapes then double the
    // backslash: "/a b\\$c".
    for (const char c : argument) {
        // A percent sign starts a field code in Exec, so a literal one is doubled, quoted or not.
        if (c == '%')
            quoted += '%';
        else if (needsQuotes && escapedInQuotes.find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    if (needsQuotes)
        quoted = '"' + quoted + '"';
    return EscapedString(quoted);
}

std::string xdg::DesktopEntryText(const DesktopEntryInfo& info)
{
    std::string mimeTypes;
    for (const std::string& type : info.mimeTypes)
        mimeTypes.append(type).append(";");
    std::string exec = QuoteExecArgument(info.programPath);
    if (!info.shellSwitch.empty())
        exec.append(" ").append(QuoteExecArgument(info.shellSwitch));
    // Appended raw, since quoting would turn the field code into a literal %%f.
    exec += " %f";

    // The entry format has no key for a program's version (its Version key
    // is the format's own): the version record goes into extension keys.
    return "[Desktop Entry]\n"
           "Type=Application\n" +
           Line("Name", info.name) + Line("GenericName", info.genericName) + Line("Comment", info.comment) +
           "Exec=" + exec + "\n" + Line("MimeType", mimeTypes) + Line("Icon", info.iconName) +
           Line("Categories", info.categories) + Line("Keywords", info.keywords) + "Terminal=false\n" +
           Line("X-File-Version", info.fileVersion) + Line("X-Product-Version", info.productVersion) +
           (info.writtenAtStart ? std::string(kWrittenAtStartKey) + "=true\n" : std::string());
}

std::string xdg::DesktopEntryValue(const std::string& entryText, std::string_view key)
{
    bool inEntry = false;
    for (const std::string_view line : files::TextLines(entryText)) {
        // Any group header switches the state, so a same-named key in another group is ignored.
        // The '=' must follow the key directly: Name does not match Name[de]=.
        if (line.starts_with('['))
            inEntry = line.starts_with("[Desktop Entry]");
        else if (inEntry && line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
    }
    return {};
}

std::string xdg::ExecProgramOf(const std::string& entryText)
{
    // Undo the string escapes, then read the first argument: quoted with
    // its backslash escapes, or up to the first space.
    const std::string exec = UnescapedString(DesktopEntryValue(entryText, "Exec"));
    std::string program;
    if (!exec.empty() && exec.front() == '"') {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // argument.
        for (std::size_t i = 1; i < exec.size() && exec[i] != '"'; ++i)
            program += exec[i] == '\\' && i + 1 < exec.size() ? exec[++i] : exec[i];
    } else {
        program = exec.substr(0, exec.find(' '));
    }
    std::string unpercented;
    // On a doubled percent sign, i++ yields the first and the loop steps past the second; a single
    // one stays.
    for (std::size_t i = 0; i < program.size(); ++i)
        unpercented += program[i] == '%' && i + 1 < program.size() && program[i + 1] == '%' ? program[i++] : program[i];
    return unpercented;
}
