/*
 * Reads one group of a QSettings-style INI text into a map, and writes such a group back while
 * keeping the text of the other lines. Reading follows the headers line by line and undoes the
 * escaping of names and values; writing builds a whole new section with the matching escapes and
 * splices it in where the group stood. Both recognise a group by comparing the trimmed header line
 * with the same escaped header. The texts are passed in and returned as strings, so loading and
 * saving them is the caller's part.
 */
#include "files/profilefile.h"

#include "files/textlines.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kByteArrayPrefix = "@ByteArray(";
// A file written by an editor may start with UTF-8's byte-order mark; it
// belongs to no line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

bool IsHeader(std::string_view line)
{
    // The closing bracket is not required: a line such as "[abc" still ends the group before it,
    // though it matches no group's header.
    const std::string_view trimmed = files::TrimmedText(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

// A group or key name as the file spells it: letters, digits, '_', '-' and
// '.' as they are, anything else as %XX.
std::string EscapedName(const std::string& name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : name) {
        // std::isalnum is undefined for negative values, which a plain char may hold for bytes
        // from 0x80 up.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '_' || c == '-' || c == '.') {
            escaped += c;
        } else {
            // High half first: '/' is 0x2F and becomes "%2F".
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

// A name as read: each %XX back to its byte, %UXXXX to its character.
std::string UnescapedName(std::string_view name)
{
    const auto hexValue = [](std::string_view digits, unsigned& value) {
        // A failed attempt may leave a partial number behind, so each call starts again from zero.
        value = 0;
        for (const char c : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                           ? c - '0'
                                                           : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        return true;
    };
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned value = 0;
        // The bound makes sure all six characters are there. "%U00E9" gives U+00E9, added as the
        // UTF-8 bytes C3 A9; i moves on by five and the loop's own step makes the sixth.
        if (name[i] == '%' && i + 5 < name.size() && name[i + 1] == 'U' && hexValue(name.substr(i + 2, 4), value)) {
            plain += QString(QChar(static_cast<char16_t>(value))).toUtf8().toStdString();
            i += 5;
        } else if (name[i] == '%' && i + 2 < name.size() && hexValue(name.substr(i + 1, 2), value)) {
            plain += static_cast<char>(value);
            i += 2;
        } else {
            // A '%' that starts no complete escape is kept as it is, so "%G1" stays "%G1".
            plain += name[i];
        }
    }
    return plain;
}

// Built piece by piece: GCC 12 warns falsely about "[" + name + "]".
std::string GroupHeader(const std::string& group)
{
    std::string header(1, '[');
    header.append(EscapedName(group)).append(1, ']');
    return header;
}

std::string HexOf(unsigned value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    // Runs at least once, so that zero gives "0" and not an empty string. Digits come lowest first
    // and go in front: 0x1F gives "f", then "1f".
    do {
        digits.insert(digits.begin(), kHex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

// QSettings' escaping of one value's characters. With text (UTF-8) the
// characters from DEL up are written as they are; a byte string's are
// escaped as \xNN.
std::string EscapedCharacters(std::string_view value, bool text)
{
    std::string escaped;
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // A reader takes as many hex digits after \x as it finds, so a hex digit right after a
        // numeric escape must be escaped too. The flag stays set through a run of them: byte 0x01
        // followed by "ab" becomes \x1\x61\x62, where \x1ab would read as one character.
        if (escapeNextIfHexDigit && std::isxdigit(byte)) {
            escaped += "\\x" + HexOf(byte);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (c) {
        case '\0':
            escaped += "\\0";
            escapeNextIfHexDigit = true;
            break;
        case '\a': escaped += "\\a"; break;
        case '\b': escaped += "\\b"; break;
        case '\f': escaped += "\\f"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        case '\v': escaped += "\\v"; break;
        case '"':
        case '\\':
            escaped += '\\';
            escaped += c;
            break;
        default:
            if (byte <= 0x1F || (byte >= 0x7F && !text)) {
                escaped += "\\x" + HexOf(byte);
                escapeNextIfHexDigit = true;
            } else {
                escaped += c;
            }
        }
    }
    // Unquoted, a comma would make QSettings read a list, and outer spaces would be trimmed on
    // reading. Only spaces need checking at the ends, since tabs and line breaks are already
    // escaped.
    if (needsQuotes || (!escaped.empty() && (escaped.front() == ' ' || escaped.back() == ' ')))
        escaped = '"' + escaped + '"';
    return escaped;
}

bool IsUtf8(const std::string& bytes)
{
    // Invalid sequences decode to U+FFFD, which encodes to other bytes than those that came in, so
    // the round trip shows them.
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text.toUtf8().toStdString() == bytes;
}

// The characters of a stored value: quotes and escapes undone, the spaces
// around it outside quotes dropped.
QString UnescapedCharacters(const QString& stored)
{
    QString value;
    bool inQuotes = false;
    const qsizetype size = stored.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = stored[i];
        // Quotes may open and close anywhere in the value and are dropped; an escaped one never
        // gets here, because the backslash branch consumes it.
        if (c == u'"') {
            inQuotes = !inQuotes;
            continue;
        }
        // A backslash with nothing after it is kept as a plain character.
        if (c != u'\\' || i + 1 == size) {
            value += c;
            continue;
        }
        const QChar next = stored[++i];
        switch (next.unicode()) {
        case 'a': value += u'\a'; break;
        case 'b': value += u'\b'; break;
        case 'f': value += u'\f'; break;
        case 'n': value += u'\n'; break;
        case 'r': value += u'\r'; break;
        case 't': value += u'\t'; break;
        case 'v': value += u'\v'; break;
        case 'x': {
            char16_t unit = 0;
            // Characters beyond ASCII are replaced by 'g', no hex digit, which ends the number and
            // keeps std::isxdigit within its valid range.
            while (i + 1 < size && std::isxdigit(stored[i + 1].unicode() < 128 ? stored[i + 1].unicode() : 'g'))
                unit = static_cast<char16_t>(unit * 16 + QString(stored[++i]).toUInt(nullptr, 16));
            value += QChar(unit);
            break;
        }
        default:
            // Octal, with as many digits as follow: \0 gives NUL and \101 gives 65, 'A'.
            if (next >= u'0' && next <= u'7') {
                char16_t unit = static_cast<char16_t>(next.unicode() - '0');
                while (i + 1 < size && stored[i + 1] >= u'0' && stored[i + 1] <= u'7')
                    unit = static_cast<char16_t>(unit * 8 + (stored[++i].unicode() - '0'));
                value += QChar(unit);
            } else {
                value += next;
            }
        }
    }
    return value;
}

} // namespace

std::string files::ProfileFilePath(const std::string& organization, const std::string& application)
{
    const std::string config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    // Without an organization the file lies directly in the configuration folder, with no
    // subfolder.
    return config + "/" + (organization.empty() ? application : organization + "/" + application) + ".conf";
}

std::string files::EscapedProfileValue(const std::string& bytes)
{
    // Bytes that are not UTF-8 are stored as a byte array: the single byte FF becomes
    // @ByteArray(\xff), which UnescapedProfileValue reads as U+00FF and turns back into FF through
    // Latin-1.
    if (!IsUtf8(bytes)) {
        std::string latin1 = std::string(kByteArrayPrefix) + bytes + ")";
        return EscapedCharacters(latin1, false);
    }
    // A text that starts with '@' gets another, so it is not read as a type.
    return EscapedCharacters(!bytes.empty() && bytes.front() == '@' ? "@" + bytes : bytes, true);
}

std::string files::UnescapedProfileValue(std::string_view stored)
{
    // QSettings drops only ASCII blanks around a value outside its quotes;
    // any other character, Unicode white space included, is the value's.
    const std::string_view bare = files::TrimmedText(stored);
    const QString value = UnescapedCharacters(QString::fromUtf8(bare.data(), static_cast<qsizetype>(bare.size())));
    // Passing data() alone works because the prefix views a null-terminated literal. The length
    // taken leaves out the prefix's 11 characters and the final ')': "@ByteArray(ab)" has 14, so 2
    // remain.
    if (value.startsWith(QLatin1String(kByteArrayPrefix.data())) && value.endsWith(u')'))
        return value
            .mid(static_cast<qsizetype>(kByteArrayPrefix.size()),
                 value.size() - static_cast<qsizetype>(kByteArrayPrefix.size()) - 1)
            .toLatin1()
            .toStdString();
    // Undoes the '@' added by EscapedProfileValue. A text that itself reads "@ByteArray(x)" is
    // stored with "@@" and so misses the byte array test above.
    if (value.startsWith(QLatin1String("@@")))
        return value.mid(1).toUtf8().toStdString();
    // Any other '@' marks a typed value, which has no plain text here and reads as empty.
    if (value.startsWith(u'@'))
        return {};
    return value.toUtf8().toStdString();
}

std::map<std::string, std::string> files::ProfileGroupValues(std::string_view text, const std::string& group)
{
    const std::string header = GroupHeader(group);
    std::map<std::string, std::string> values;
    bool inGroup = false;
    for (const std::string_view line : files::TextLines(WithoutByteOrderMark(text))) {
        if (IsHeader(line)) {
            inGroup = files::TrimmedText(line) == header;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Only the first '=' separates, so "a=b=c" has the value "b=c".
        if (!inGroup || equals == std::string_view::npos)
            continue;
        const std::string key = UnescapedName(files::TrimmedText(line.substr(0, equals)));
        // The first of several equal keys wins, also when the group appears more than once.
        if (!values.count(key))
            values[key] = UnescapedProfileValue(line.substr(equals + 1));
    }
    return values;
}

std::string files::WithProfileGroup(std::string_view text, const std::string& group,
                                    const std::map<std::string, std::string>& values)
{
    const std::string header = GroupHeader(group);
    std::string section;
    // With no values the section stays empty, and the group is removed, header included.
    if (!values.empty()) {
        section = header + "\n";
        for (const auto& [key, value] : values)
            section += EscapedName(key) + "=" + EscapedProfileValue(value) + "\n";
    }

    // Every line outside the group as it was; the group where it was (its
    // blank line after it included), else at the end. A byte-order mark
    // stays where it was, in front of the first line.
    const std::string_view mark = text.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
    std::string result(mark);
    bool inGroup = false;
    bool placed = false;
    bool justPlaced = false;
    for (const std::string_view line : files::TextLines(WithoutByteOrderMark(text))) {
        if (IsHeader(line)) {
            inGroup = files::TrimmedText(line) == header;
            // The new section goes in at the group's first header; later headers of the same group
            // are dropped with their lines.
            if (inGroup && !placed) {
                result += section;
                placed = justPlaced = true;
            }
            if (inGroup)
                continue;
            // The old blank line went with the group's lines, so one is put back before the next
            // header. Setting x to 5 in "[a]\nx=1\n[b]\n" gives "[a]\nx=5\n\n[b]\n".
            if (justPlaced && !section.empty())
                result += "\n";
            justPlaced = false;
        }
        // Each kept line gets a newline, so a last line without one gains it; a '\r' is part of
        // the line and stays.
        if (!inGroup)
            result.append(line).append("\n");
    }
    if (!placed && !section.empty()) {
        // Compared with the mark's size, so that a text holding nothing but the mark gets no blank
        // line before its first group.
        if (result.size() > mark.size() && !result.ends_with("\n\n"))
            result += "\n";
        result += section;
    }
    return result;
}
