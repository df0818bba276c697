// The bytes of a file on disk, read-only. Mapped rather than read, so that a search through a
// large program file reads only the pages it looks at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class MappedFile {
public:
    explicit MappedFile(const std::string& linuxPath);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Empty when the file cannot be opened, is not a regular file or is empty.
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform
