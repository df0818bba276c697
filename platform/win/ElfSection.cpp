/*
 * Looks up one section by name in an ELF file's bytes. FindElfSection checks the magic and the
 * little-endian data flag, then picks 32- or 64-bit record types by class. Find reads the file
 * header, then the section-name table, then each section header in turn, and returns the first
 * section whose name matches exactly. Every read goes through FileBytes, which refuses any range
 * outside the bytes, so a cut or damaged file gives nothing instead of a read past the end.
 */
#include "platform/win/ElfSection.h"

#include <cstring>
#include <elf.h>

namespace platform {

namespace {

// The file's bytes; every read is checked against their end.
class FileBytes {
public:
    explicit FileBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const { return bytes_.size(); }
    bool Read(uint64_t offset, void* out, std::size_t size) const {
        // Checks the offset first so that the subtraction cannot wrap. With 100 bytes, offset 90
        // and size 16, 10 < 16 fails.
        if (offset > bytes_.size() || bytes_.size() - offset < size) {
            return false;
        }
        // An empty section reads into an empty vector, whose data() may be null.
        if (size != 0) {
            std::memcpy(out, bytes_.data() + offset, size);
        }
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
};

// Both ELF classes share the walk; only the record types differ.
template <typename Ehdr, typename Shdr>
std::optional<std::vector<uint8_t>> Find(const FileBytes& image, std::string_view name,
                                         std::size_t maxSize) {
    const uint64_t fileSize = image.Size();
    Ehdr header{};
    // A header entry size other than the record's own would misplace every header. shstrndx must
    // also name an existing section, which rules out e_shnum 0.
    if (!image.Read(0, &header, sizeof header) || header.e_shentsize != sizeof(Shdr) ||
        header.e_shstrndx >= header.e_shnum) {
        return std::nullopt;
    }
    auto sectionHeader = [&](uint64_t index, Shdr& out) {
        const uint64_t at = header.e_shoff + index * sizeof(Shdr);
        // Fails when offset plus index has wrapped below e_shoff.
        return at >= header.e_shoff && at + sizeof(Shdr) <= fileSize &&
               image.Read(at, &out, sizeof out);
    };
    Shdr names{};
    if (!sectionHeader(header.e_shstrndx, names) || names.sh_offset > fileSize ||
        names.sh_size > fileSize - names.sh_offset) {
        return std::nullopt;
    }
    std::vector<char> nameTable(names.sh_size);
    if (!image.Read(names.sh_offset, nameTable.data(), nameTable.size())) {
        return std::nullopt;
    }
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        Shdr section{};
        if (!sectionHeader(i, section)) {
            return std::nullopt;
        }
        // Names outside the table are skipped, and so are SHT_NOBITS sections, which take up no
        // bytes in the file.
        if (section.sh_name >= nameTable.size() || section.sh_type == SHT_NOBITS) {
            continue;
        }
        const char* sectionName = nameTable.data() + section.sh_name;
        const std::size_t room = nameTable.size() - section.sh_name;
        // strnlen is bounded by the table's end, so a name with no terminator is not read past it.
        // Comparing the length first makes the match exact: "foo" does not match "foobar".
        if (strnlen(sectionName, room) != name.size() ||
            std::memcmp(sectionName, name.data(), name.size()) != 0) {
            continue;
        }
        // A matching section that is too big or lies outside the file ends the search with
        // nothing. No later section of the same name is tried.
        if (section.sh_size > maxSize || section.sh_offset > fileSize ||
            section.sh_size > fileSize - section.sh_offset) {
            return std::nullopt;
        }
        std::vector<uint8_t> bytes(section.sh_size);
        if (!image.Read(section.sh_offset, bytes.data(), bytes.size())) {
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<uint8_t>>
FindElfSection(std::span<const uint8_t> file, std::string_view sectionName, std::size_t maxSize) {
    const FileBytes image(file);
    unsigned char ident[EI_NIDENT];
    if (!image.Read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
        ident[EI_DATA] != ELFDATA2LSB) {
        return std::nullopt;
    }
    if (ident[EI_CLASS] == ELFCLASS64) {
        return Find<Elf64_Ehdr, Elf64_Shdr>(image, sectionName, maxSize);
    }
    if (ident[EI_CLASS] == ELFCLASS32) {
        return Find<Elf32_Ehdr, Elf32_Shdr>(image, sectionName, maxSize);
    }
    return std::nullopt;
}

} // namespace platform
