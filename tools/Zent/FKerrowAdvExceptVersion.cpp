/*
 * Reads a file's version resource and serves its strings by key. The bytes come from the file or
 * from FromBuffer, and ParseVersionInfo walks their block tree with a BlockWalker: first the root
 * header, then the fixed information checked by its signature, then the child blocks.
 * StringFileInfo tables fill AllStrings with "Key=value" lines tagged by table index, and fill
 * TableIds with each table's id. VarFileInfo's Translation values fill Translations. The flags are
 * then decoded, and FillCurrentTable copies table TableIndex into CurrentStrings, which
 * GetStringValue searches by a key number from 1 to 12.
 */
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/VersionInfo.h"

#include <array>
#include <cstring>

namespace {

// GetStringValue reads entry Index - 1, so 1 asks for "Comments" and 3 for "FileDescription".
constexpr std::array<const char*, 12> kKeyNames = {
    "Comments",     "CompanyName",    "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTradeMarks", "OriginalFilename",
    "ProductName",  "ProductVersion", "SpecialBuild",    "PrivateBuild"};

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;

char Utf16ToCp1250(uint16_t unit) {
    const int byte = cp1250_detail::FromCodePoint(unit);
    // Units are converted one at a time, so a surrogate pair is never joined, and any unit without
    // a byte becomes '?'.
    return byte < 0 ? '?' : static_cast<char>(byte);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

uint32_t HexValue(const std::string& digits) {
    uint32_t value = 0;
    for (char c : digits) {
        // Expects hex digits only; c | 0x20 lowers a letter, so "Ff" and "fF" both give 255.
        value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

// The state of one walk over the block tree. Every read is checked against the buffer: a block
// that runs past the data stops the walk there. Aligning may move the position past the end, so
// positions are compared with the size before anything is subtracted from it.
class BlockWalker {
public:
    // The walker holds a reference, so the buffer must outlive it and keep its size.
    BlockWalker(const std::vector<uint8_t>& buffer, bool wide) : data_(buffer), wide_(wide) {}

    std::size_t Pos = 0;
    // ReadBlockHeader only ever sets Stop; ParseVersionInfo clears it, and only when the fixed
    // signature matches.
    bool Stop = true;
    // The last header read.
    int Length = 0;
    int ValueLength = 0;
    int Type = 0;
    std::string Key;
    // The bytes from a block's start to its value: the two sizes, the type word in the wide form,
    // the key with its zero, and the padding. In the wide form a "Translation" key takes 6 + 24 =
    // 30 bytes, aligned to 32.
    int HeaderSize = 0;

    bool Wide() const { return wide_; }
    const uint8_t* At(std::size_t pos) const { return data_.data() + pos; }
    // count bytes from pos lie inside the data.
    bool Fits(std::size_t pos, std::size_t count) const {
        return pos <= data_.size() && data_.size() - pos >= count;
    }

    bool Word(std::size_t pos, uint16_t& out) const {
        if (!Fits(pos, 2)) {
            return false;
        }
        // Little-endian: bytes 0x34 0x12 give 0x1234.
        out = static_cast<uint16_t>(data_[pos] | (data_[pos + 1] << 8));
        return true;
    }
    bool Dword(std::size_t pos, uint32_t& out) const {
        uint16_t low = 0, high = 0;
        if (!Word(pos, low) || !Word(pos + 2, high)) {
            return false;
        }
        out = low | (static_cast<uint32_t>(high) << 16);
        return true;
    }

    void AlignToDword() {
        // Alignment is to offsets within the buffer, which is why ParseVersionInfo requires the
        // buffer itself to start on a 4-byte boundary.
        while (Pos % 4 != 0) {
            ++Pos;
        }
    }

    // A header is taken only when its block lies inside the data; otherwise the walk stops.
    bool ReadBlockHeader() {
        const std::size_t start = Pos;
        uint16_t length = 0, valueLength = 0, type = 1;
        // A length of 0 is refused, so a loop that advances by Length can never stand still. A
        // length running past the data also stops the walk.
        if (!Word(start, length) || length == 0 || !Fits(start, length)) {
            Stop = true;
            return false;
        }
        if (!Word(start + 2, valueLength)) {
            Stop = true;
            return false;
        }
        std::size_t p = start + 4;
        if (wide_ && !Word(p, type)) {
            Stop = true;
            return false;
        }
        if (wide_) {
            p += 2;
        }
        std::string key;
        if (!ReadKey(p, key)) {
            Stop = true;
            return false;
        }
        // Fields change only after every read has succeeded, so a failed header leaves the
        // previous one in place.
        Length = length;
        ValueLength = valueLength;
        Type = type;
        Key = std::move(key);
        Pos = p;
        AlignToDword();
        HeaderSize = static_cast<int>(Pos - start);
        return true;
    }

    // Text of a string block's value; false for a type that is neither text nor binary.
    bool ReadValue(std::string& value) {
        value.clear();
        if (Type == 1) {
            // In the wide form ValueLength counts characters and bounds the read. The narrow form
            // ignores it and reads to the first zero byte or the end of the data.
            if (ValueLength == 0) {
                return true;
            }
            if (wide_) {
                for (int i = 0; i < ValueLength; ++i) {
                    uint16_t unit = 0;
                    if (!Word(Pos + 2 * static_cast<std::size_t>(i), unit) || unit == 0) {
                        break; // cut at the first zero character, and at the end of the data
                    }
                    value.push_back(Utf16ToCp1250(unit));
                }
            } else {
                for (std::size_t p = Pos; p < data_.size() && data_[p] != 0; ++p) {
                    value.push_back(static_cast<char>(data_[p]));
                }
            }
            return true;
        }
        if (Type == 0) {
            // A binary value of 1 to 4 bytes becomes "$" plus hex, last byte first, so bytes 0x01
            // 0x02 give "$0201". Other lengths give an empty value but still succeed.
            if (ValueLength >= 1 && ValueLength <= 4 &&
                Fits(Pos, static_cast<std::size_t>(ValueLength))) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                value = "$";
                for (int i = ValueLength - 1; i >= 0; --i) {
                    const uint8_t b = data_[Pos + static_cast<std::size_t>(i)];
                    value.push_back(kHex[b >> 4]);
                    value.push_back(kHex[b & 15]);
                }
            }
            return true;
        }
        // Any other type makes ParseStringFileInfo stop the whole walk.
        return false;
    }

private:
    bool ReadKey(std::size_t& p, std::string& key) const {
        if (wide_) {
            for (;;) {
                uint16_t unit = 0;
                if (!Word(p, unit)) {
                    return false;
                }
                p += 2;
                if (unit == 0) {
                    return true;
                }
                key.push_back(Utf16ToCp1250(unit));
            }
        }
        for (;;) {
            // A key whose closing zero is not found before the data ends fails the header.
            if (p >= data_.size()) {
                return false;
            }
            const char c = static_cast<char>(data_[p++]);
            if (c == 0) {
                return true;
            }
            key.push_back(c);
        }
    }

    const std::vector<uint8_t>& data_;
    bool wide_;
};

// Walks the string tables that lie within length bytes from Pos. Each table key must carry no
// value and reduce to 8 hex digits, read as language and code page: "12345678" gives 0x1234 +
// 0x5678 * 65536 = 0x56781234. A failed header, a bad key or an unknown value type stops the whole
// walk.
void ParseStringFileInfo(BlockWalker& w, int length, TVersionStrings& all,
                         std::vector<uint32_t>& tableIds) {
    const std::size_t end = w.Pos + static_cast<std::size_t>(length);
    uint32_t table = 0;
    while (!w.Stop && w.Pos < end) {
        if (!w.ReadBlockHeader()) {
            return;
        }
        const std::string key = NormalizeTableKey(w.Key);
        if (w.ValueLength != 0 || key.size() != 8) {
            w.Stop = true;
            return;
        }
        const uint32_t language = HexValue(key.substr(0, 4));
        const uint32_t codePage = HexValue(key.substr(4, 4));
        tableIds.resize(table + 1);
        tableIds[table] = language + codePage * 65536;
        // Computed signed, so a header longer than its block gives an end behind Pos instead of a
        // huge unsigned value.
        const std::ptrdiff_t tableEnd =
            static_cast<std::ptrdiff_t>(w.Pos) + w.Length - w.HeaderSize;
        while (!w.Stop && static_cast<std::ptrdiff_t>(w.Pos) < tableEnd) {
            const std::size_t start = w.Pos;
            if (!w.ReadBlockHeader()) {
                break;
            }
            std::string value;
            if (!w.ReadValue(value)) {
                w.Stop = true;
                break;
            }
            // The next string starts Length bytes after this one, aligned, whatever ReadValue
            // consumed.
            w.Pos = start + static_cast<std::size_t>(w.Length);
            w.AlignToDword();
            // Each line is tagged with the table index, not the id; FillCurrentTable selects on
            // that index.
            all.push_back({w.Key + "=" + value, table});
        }
        ++table;
    }
}

// Reads the single child after VarFileInfo's header, and only a block keyed "Translation" yields
// values: ValueLength / 4 dwords, so 8 bytes give two entries.
void ParseVarFileInfo(BlockWalker& w, std::vector<uint32_t>& translations) {
    if (!w.ReadBlockHeader() || w.Key != "Translation") {
        return;
    }
    for (int i = 0; i < w.ValueLength / 4; ++i) {
        uint32_t value = 0;
        if (!w.Dword(w.Pos, value)) {
            w.Stop = true;
            return;
        }
        translations.push_back(value);
        w.Pos += 4;
    }
}

} // namespace

// Every "0x" is removed first, then anything but hex digits: "0x1234 0x5678" gives "12345678".
std::string NormalizeTableKey(std::string Key) {
    for (std::size_t at = Key.find("0x"); at != std::string::npos; at = Key.find("0x")) {
        Key.erase(at, 2);
    }
    std::string digits;
    for (char c : Key) {
        if (IsHexDigit(c)) {
            digits.push_back(c);
        }
    }
    return digits;
}

TFileVersionInfo::TFileVersionInfo(const std::string& FileName) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(FileName.c_str(), &handle);
    // A size of 0 means no version information, and ParseVersionInfo is not run; GetStringValue
    // returns empty while CurrentStrings is unset.
    if (size == 0) {
        return;
    }
    Buffer.resize(size);
    if (!GetFileVersionInfoA(FileName.c_str(), handle, size, Buffer.data())) {
        throw EOSError("A call to an OS function failed");
    }
    ParseVersionInfo();
}

std::unique_ptr<TFileVersionInfo> TFileVersionInfo::FromBuffer(std::vector<uint8_t> Buffer) {
    std::unique_ptr<TFileVersionInfo> info(new TFileVersionInfo());
    // FixedInfo will point into this buffer, so the buffer must not be resized or replaced after
    // parsing.
    info->Buffer = std::move(Buffer);
    info->ParseVersionInfo();
    return info;
}

void TFileVersionInfo::ParseVersionInfo() {
    // The lists are made before any check, so every early return leaves empty lists behind.
    AllStrings = std::make_unique<TVersionStrings>();
    CurrentStrings = std::make_unique<TVersionStrings>();
    if (reinterpret_cast<uintptr_t>(Buffer.data()) % 4 != 0) {
        throw EAssertionFailed("Assertion failure (tools\\Zent\\FKerrowAdvExceptFrm, line 683)");
    }
    uint16_t formWord = 0;
    // In the wide layout offset 4 holds the type word, 0 or 1, while in the narrow layout the key
    // text starts there. A value of 2 or more therefore means narrow, and a buffer too short to
    // probe counts as wide.
    const bool probe = BlockWalker(Buffer, true).Word(4, formWord);
    BlockWalker w(Buffer, !probe || formWord < 2);
    w.Stop = true;
    if (!w.ReadBlockHeader()) {
        return;
    }
    const std::size_t rootEnd = static_cast<std::size_t>(w.Length); // the root starts the buffer
    // A fixed information cut short by the end of the data counts as none.
    if (w.Key != "VS_VERSION_INFO" || w.ValueLength != static_cast<int>(kFixedInfoSize) ||
        !w.Fits(w.Pos, kFixedInfoSize)) {
        return;
    }
    // FixedInfo is set only here, after the fixed block proved whole, so DecodeFileFlags never
    // reads through an unset pointer.
    FixedInfo = w.At(w.Pos);
    uint32_t signature = 0;
    w.Dword(w.Pos, signature);
    // A wrong signature leaves Stop set, so no child block is read, yet the flags are still
    // decoded from the fixed block.
    w.Stop = signature != kFixedInfoSignature;
    w.Pos += kFixedInfoSize;
    w.AlignToDword();
    while (!w.Stop && w.Pos < rootEnd) {
        if (!w.ReadBlockHeader()) {
            break;
        }
        // Pos skips the child's own value. Remaining is what is left of the child after its header
        // and value, and it bounds the nested blocks.
        w.Pos += static_cast<std::size_t>(w.ValueLength);
        const auto remaining = static_cast<uint16_t>(w.Length - w.HeaderSize - w.ValueLength);
        if (w.Key == "StringFileInfo") {
            ParseStringFileInfo(w, remaining, *AllStrings, TableIds);
        } else if (w.Key == "VarFileInfo") {
            ParseVarFileInfo(w, Translations);
        } else {
            // A child with any other key ends the walk.
            break;
        }
    }
    DecodeFileFlags();
    FillCurrentTable();
}

void TFileVersionInfo::DecodeFileFlags() {
    FileFlags = 0;
    uint32_t mask = 0, flags = 0;
    std::memcpy(&mask, FixedInfo + 24, 4);
    std::memcpy(&flags, FixedInfo + 28, 4);
    // Only flags the mask declares valid count. Each set bit turns on the FileFlags bit at its
    // enum member's position.
    const uint32_t set = flags & mask;
    static constexpr std::array<std::pair<TFileFlag, uint32_t>, 6> kBits = {
        {{TFileFlag::Debug, 0x1},
         {TFileFlag::InfoInferred, 0x10},
         {TFileFlag::Patched, 0x4},
         {TFileFlag::PreRelease, 0x2},
         {TFileFlag::PrivateBuild, 0x8},
         {TFileFlag::SpecialBuild, 0x20}}};
    for (const auto& [member, bit] : kBits) {
        if (set & bit) {
            FileFlags |= 1u << static_cast<int>(member);
        }
    }
}

void TFileVersionInfo::FillCurrentTable() {
    CurrentStrings->clear();
    // A TableIndex beyond the known tables tags the lines with id 0. Lines are chosen by table
    // index, so other tables' strings are left out.
    const uint32_t id =
        static_cast<std::size_t>(TableIndex) < TableIds.size() ? TableIds[TableIndex] : 0;
    for (const auto& line : *AllStrings) {
        if (line.Object == static_cast<uint32_t>(TableIndex)) {
            CurrentStrings->push_back({line.Text, id});
        }
    }
}

std::string TFileVersionInfo::GetStringValue(int Index) const {
    // Empty when the info was never parsed or when Index falls outside 1 to 12.
    if (!CurrentStrings || Index < 1 || Index > static_cast<int>(kKeyNames.size())) {
        return "";
    }
    const std::string_view name = kKeyNames[static_cast<std::size_t>(Index - 1)];
    for (const auto& line : *CurrentStrings) {
        const auto eq = line.Text.find('=');
        const std::string_view lineName = std::string_view(line.Text).substr(0, eq);
        // Names match without regard to case and the first matching line wins; a line without '='
        // gives an empty value.
        if (SameText(lineName, name)) {
            return eq == std::string::npos ? "" : line.Text.substr(eq + 1);
        }
    }
    return "";
}
