// Profile (INI) files, read-only: "[section]" lines, then "key=value" lines. Sections keep the
// order of the file; section and key names match without regard to case; the first of equal
// names wins. A missing or unreadable file reads as a file without sections. The file is read
// once, when the object is created; its name goes through platform::ResolvePath.
#pragma once

#include "platform/vcl/Classes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TIniFile : public TObject {
public:
    explicit TIniFile(const std::string& FileName);
    // A profile already read: Text is the file's contents, FileName only its name.
    TIniFile(const std::string& FileName, std::string_view Text);
    const char* ClassName() const override { return "TIniFile"; }

    const std::string& FileName() const { return fileName_; }

    // The value of Ident in Section with blanks and one pair of enclosing quotes removed;
    // Default when there is no such key.
    std::string ReadString(std::string_view Section, std::string_view Ident,
                           const std::string& Default) const;
    // The value as a decimal (or "0x"/"$" hexadecimal) integer; Default when the key is missing
    // or its value is no integer.
    int32_t ReadInteger(std::string_view Section, std::string_view Ident, int32_t Default) const;
    // ReadInteger with Default as 0 or 1, then anything but 0 is true.
    bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;

    // Replaces the contents of Strings with the section names, in file order.
    void ReadSections(TStrings& Strings) const;
    bool ValueExists(std::string_view Section, std::string_view Ident) const;

private:
    struct Section {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Values;
    };
    const Section* Find(std::string_view section) const;
    void Parse(std::string_view text);

    std::string fileName_;
    std::vector<Section> sections_;
};
