// Reader of a file's version resource: fetches the raw block through the version library and
// walks it block by block, in both the 32-bit form (UTF-16 keys) and the 16-bit form
// (single-byte keys).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One "name=value" line with its object (a table number or a table identifier).
struct TVersionStringLine {
    std::string Text;
    uint32_t Object = 0;
};
using TVersionStrings = std::vector<TVersionStringLine>;

enum class TFileFlag { Debug, InfoInferred, Patched, PreRelease, PrivateBuild, SpecialBuild };

class TFileVersionInfo {
public:
    explicit TFileVersionInfo(const std::string& FileName);
    // Parses a raw version resource as the platform would deliver it.
    static std::unique_ptr<TFileVersionInfo> FromBuffer(std::vector<uint8_t> Buffer);

    std::vector<uint8_t> Buffer;
    const uint8_t* FixedInfo = nullptr; // 52 bytes inside Buffer, or none
    uint32_t FileFlags = 0;             // bit n set: member n of TFileFlag
    std::unique_ptr<TVersionStrings> AllStrings;
    std::unique_ptr<TVersionStrings> CurrentStrings; // absent: the file has no version resource
    std::vector<uint32_t> TableIds;                  // language | code page << 16
    int TableIndex = 0;
    std::vector<uint32_t> Translations;

    bool HasFlag(TFileFlag Flag) const { return (FileFlags >> static_cast<int>(Flag)) & 1u; }
    // Value of key-table name Index (1 to 12) in the selected table; empty when it lacks it.
    std::string GetStringValue(int Index) const;

private:
    TFileVersionInfo() = default;
    void ParseVersionInfo();
    void DecodeFileFlags();
    void FillCurrentTable();
};

// Deletes every "0x", then every character that is not a hexadecimal digit.
std::string NormalizeTableKey(std::string Key);
