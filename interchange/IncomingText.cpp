// Decoding a file's text, checking a field's characters, and reading HTML as plain text.
#include "IncomingText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "Cp1250.h"

namespace tarnel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Decodes the code point at `position` of valid-or-not UTF-8; nullopt where the bytes there are
// not a shortest-form encoding of a scalar value. Moves `position` past it.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& position) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(position);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        ++position;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (position + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(position + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (byte(position + i) & 0x3F);
    }
    const char32_t shortest = length == 3 ? 0x800 : (length == 4 ? 0x10000 : 0x80);
    if (codePoint < shortest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    position += length;
    return codePoint;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        if (!NextCodePoint(text, position)) {
            return false;
        }
    }
    return true;
}

std::string CodePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The character an entity's name (without & and ;) stands for, or nullopt for one not known.
std::optional<char32_t> EntityValue(std::string_view name) {
    static const std::map<std::string_view, char32_t> kNamed = {
        {"nbsp", U' '},  {"amp", U'&'},   {"lt", U'<'},     {"gt", U'>'},    {"quot", U'"'},
        {"apos", U'\''}, {"ndash", U'–'}, {"mdash", U'—'},  {"bdquo", U'„'}, {"ldquo", U'“'},
        {"rdquo", U'”'}, {"sbquo", U'‚'}, {"lsquo", U'‘'},  {"rsquo", U'’'}, {"hellip", U'…'},
        {"deg", U'°'},   {"times", U'×'}, {"divide", U'÷'}, {"sect", U'§'},  {"copy", U'©'},
    };
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6) {
            return std::nullopt;
        }
        char32_t value = 0;
        for (const char digit : digits) {
            int number = -1;
            if (digit >= '0' && digit <= '9') {
                number = digit - '0';
            } else if (hex && digit >= 'a' && digit <= 'f') {
                number = digit - 'a' + 10;
            } else if (hex && digit >= 'A' && digit <= 'F') {
                number = digit - 'A' + 10;
            }
            if (number < 0) {
                return std::nullopt;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(number);
        }
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return std::nullopt;
        }
        return value;
    }
    const auto found = kNamed.find(name);
    return found == kNamed.end() ? std::nullopt : std::optional(found->second);
}

bool IsBlockTag(std::string_view tag) {
    static const std::set<std::string, std::less<>> kBlocks = {
        "address", "blockquote", "br", "dd", "div", "dl",  "dt",    "h1", "h2", "h3", "h4", "h5",
        "h6",      "hr",         "li", "ol", "p",   "pre", "table", "td", "th", "tr", "ul"};
    if (tag.starts_with('/')) {
        tag.remove_prefix(1);
    }
    std::string name;
    for (const char c : tag) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            break;
        }
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kBlocks.contains(name);
}

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

}  // namespace

std::string DecodeIncomingText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        if (bytes.starts_with(kByteOrderMark)) {
            bytes.remove_prefix(kByteOrderMark.size());
        }
        return std::string(bytes);
    }
    return Cp1250ToUtf8(bytes);
}

std::optional<std::string> FieldProblem(std::string_view utf8) {
    for (std::size_t position = 0; position < utf8.size();) {
        const std::size_t start = position;
        const std::optional<char32_t> codePoint = NextCodePoint(utf8, position);
        if (!codePoint) {
            return "neplatné UTF-8";
        }
        if (*codePoint == U'\r' || *codePoint == U'\n') {
            return "zalomení řádku v textu (pole otázky má jen jeden řádek)";
        }
        if (*codePoint < 0x20 || (*codePoint >= 0x7F && *codePoint <= 0x9F)) {
            return "řídicí znak " + CodePointName(*codePoint) + " v textu";
        }
        if (!IsInCp1250(*codePoint)) {
            return "znak „" + std::string(utf8.substr(start, position - start)) + "“ (" +
                   CodePointName(*codePoint) + ") nemá ve Windows-1250 kód";
        }
    }
    return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string PlainTextOfHtml(std::string_view html) {
    std::string decoded;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            if (end != std::string_view::npos) {
                // A block's tag separates words (<br>, </p><p>); an inline one (<b>) does not.
                if (IsBlockTag(html.substr(i + 1, end - i - 1))) {
                    decoded += ' ';
                }
                i = end;
                continue;
            }
        }
        if (html[i] == '&') {
            const std::size_t end = html.find(';', i);
            if (end != std::string_view::npos && end - i <= 10) {
                if (const std::optional<char32_t> value =
                        EntityValue(html.substr(i + 1, end - i - 1))) {
                    AppendUtf8(decoded, *value);
                    i = end;
                    continue;
                }
            }
        }
        decoded += html[i];
    }
    std::string plain;
    bool space = false;
    for (const char c : decoded) {
        if (IsHtmlSpace(c)) {
            space = !plain.empty();
            continue;
        }
        if (space) {
            plain += ' ';
            space = false;
        }
        plain += c;
    }
    return plain;
}

std::size_t LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace tarnel
