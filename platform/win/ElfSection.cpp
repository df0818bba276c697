#include "platform/win/ElfSection.h"

#include <cstring>
#include <elf.h>
#include <fstream>

namespace platform {

namespace {

bool ReadAt(std::ifstream& file, uint64_t offset, void* out, std::size_t size) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(file.gcount()) == size;
}

// Both ELF classes share the walk; only the record types differ.
template <typename Ehdr, typename Shdr>
std::optional<std::vector<uint8_t>> Find(std::ifstream& file, uint64_t fileSize,
                                         std::string_view name, std::size_t maxSize) {
    Ehdr header{};
    if (!ReadAt(file, 0, &header, sizeof header) || header.e_shentsize != sizeof(Shdr) ||
        header.e_shstrndx >= header.e_shnum) {
        return std::nullopt;
    }
    auto sectionHeader = [&](uint64_t index, Shdr& out) {
        const uint64_t at = header.e_shoff + index * sizeof(Shdr);
        return at >= header.e_shoff && at + sizeof(Shdr) <= fileSize &&
               ReadAt(file, at, &out, sizeof out);
    };
    Shdr names{};
    if (!sectionHeader(header.e_shstrndx, names) || names.sh_offset > fileSize ||
        names.sh_size > fileSize - names.sh_offset) {
        return std::nullopt;
    }
    std::vector<char> nameTable(names.sh_size);
    if (!ReadAt(file, names.sh_offset, nameTable.data(), nameTable.size())) {
        return std::nullopt;
    }
    for (uint64_t i = 0; i < header.e_shnum; ++i) {
        Shdr section{};
        if (!sectionHeader(i, section)) {
            return std::nullopt;
        }
        if (section.sh_name >= nameTable.size() || section.sh_type == SHT_NOBITS) {
            continue;
        }
        const char* sectionName = nameTable.data() + section.sh_name;
        const std::size_t room = nameTable.size() - section.sh_name;
        if (strnlen(sectionName, room) != name.size() ||
            std::memcmp(sectionName, name.data(), name.size()) != 0) {
            continue;
        }
        if (section.sh_size > maxSize || section.sh_offset > fileSize ||
            section.sh_size > fileSize - section.sh_offset) {
            return std::nullopt;
        }
        std::vector<uint8_t> bytes(section.sh_size);
        if (!ReadAt(file, section.sh_offset, bytes.data(), bytes.size())) {
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<uint8_t>>
ReadElfSection(const std::string& linuxPath, std::string_view sectionName, std::size_t maxSize) {
    std::ifstream file(linuxPath, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    const auto end = file.tellg();
    if (end < static_cast<std::streamoff>(EI_NIDENT)) {
        return std::nullopt;
    }
    const auto fileSize = static_cast<uint64_t>(end);
    unsigned char ident[EI_NIDENT];
    if (!ReadAt(file, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
        ident[EI_DATA] != ELFDATA2LSB) {
        return std::nullopt;
    }
    if (ident[EI_CLASS] == ELFCLASS64) {
        return Find<Elf64_Ehdr, Elf64_Shdr>(file, fileSize, sectionName, maxSize);
    }
    if (ident[EI_CLASS] == ELFCLASS32) {
        return Find<Elf32_Ehdr, Elf32_Shdr>(file, fileSize, sectionName, maxSize);
    }
    return std::nullopt;
}

} // namespace platform
