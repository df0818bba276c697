/*
 * Reads a profile once into an ordered list of sections, each holding its key/value pairs in file
 * order. The lookups scan those lists in turn with case-insensitive matching. ReadInteger and
 * ReadBool are built on ReadString, so all three share its handling of missing sections and keys.
 */
#include "platform/vcl/IniFiles.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/PathResolver.h"

#include <fstream>
#include <iterator>

namespace {

// One pair of enclosing double or single quotes comes off a value.
std::string Unquote(std::string value) {
    // Both ends must be the same quote character and the value must be at least two long. So a
    // lone `"` or a mixed pair such as `"a'` stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

TIniFile::TIniFile(const std::string& FileName) : fileName_(FileName) {
    std::ifstream file(platform::ResolvePath(FileName), std::ios::binary);
    // A file that cannot be opened leaves sections_ empty, so every read returns its default.
    if (!file) {
        return;
    }
    // The whole file is read in binary, so CR LF endings reach Parse intact and are split there.
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    Parse(text);
}

TIniFile::TIniFile(const std::string& FileName, std::string_view Text) : fileName_(FileName) {
    Parse(Text);
}

void TIniFile::Parse(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // Each CR or LF ends a line. A CR LF pair yields an empty line between the two characters,
        // which the empty check below skips.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        // The line is already trimmed, so an indented ';' is still a comment.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // Anything after ']' is ignored. A '[' line with no ']' is dropped, so the keys that
            // follow go into the previous section.
            const std::size_t close = line.find(']');
            if (close != std::string::npos) {
                sections_.push_back({Trim(std::string_view(line).substr(1, close - 1)), {}});
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines without '=' are dropped, and so are keys that come before the first section
        // header.
        if (equals == std::string::npos || sections_.empty()) {
            continue;
        }
        // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
        const std::string key = Trim(std::string_view(line).substr(0, equals));
        // A line such as "=x" with an empty key is skipped. Duplicate keys are all stored, but
        // lookups return the first.
        if (!key.empty()) {
            sections_.back().Values.emplace_back(
                key, Unquote(Trim(std::string_view(line).substr(equals + 1))));
        }
    }
}

const TIniFile::Section* TIniFile::Find(std::string_view section) const {
    for (const Section& s : sections_) {
        if (SameText(s.Name, section)) {
            return &s;
        }
    }
    return nullptr;
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                 const std::string& Default) const {
    if (const auto* s = Find(Section)) {
        for (const auto& [key, value] : s->Values) {
            if (SameText(key, Ident)) {
                return value;
            }
        }
    }
    return Default;
}

int32_t TIniFile::ReadInteger(std::string_view Section, std::string_view Ident,
                              int32_t Default) const {
    // A missing key reads as an empty string, which header-documented behaviour turns into
    // Default.
    return StrToIntDef(ReadString(Section, Ident, std::string()), Default);
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const {
    // For example, a value of "2" reads as true, and "0" reads as false.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::ReadSections(TStrings& Strings) const {
    Strings.Clear();
    for (const Section& s : sections_) {
        Strings.Add(s.Name);
    }
}

bool TIniFile::ValueExists(std::string_view Section, std::string_view Ident) const {
    if (const auto* s = Find(Section)) {
        for (const auto& value : s->Values) {
            if (SameText(value.first, Ident)) {
                return true;
            }
        }
    }
    return false;
}
