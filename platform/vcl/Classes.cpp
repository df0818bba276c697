/*
 * Implements the owner tree of components, byte streams over memory and over POSIX files, and a
 * list of strings. A component registers with its owner when constructed, and an owner frees its
 * children newest first when it is destroyed. TStream's buffer helpers throw when Read or Write
 * moves fewer bytes than asked. TMemoryStream keeps a byte vector and a position, and TFileStream
 * keeps a descriptor opened on the path that ResolvePath gives. TStrings splits text at CR, LF or
 * CRLF and joins items with CRLF.
 */
#include "platform/vcl/Classes.h"

#include "platform/win/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

// Deletes this, so the object must have come from new.
void TObject::Free() {
    BeforeDestruction();
    delete this;
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_ != nullptr) {
        owner_->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        owner_->RemoveComponent(this);
    }
}

void TComponent::BeforeDestruction() {}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // The child's owner is cleared before it is freed, so its destructor does not call
        // RemoveComponent on this list while the list is being emptied.
        last->owner_ = nullptr;
        last->Free();
    }
}

void TComponent::InsertComponent(TComponent* component) {
    components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    std::erase(components_, component);
}

// --- streams ---

int64_t TStream::Size() {
    // Seeks to the end and back, so it costs three seeks and leaves the position as it was.
    const int64_t position = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A zero count succeeds without calling Read.
    if (count != 0 && Read(buffer, count) != count) {
        throw EReadError("Stream read error");
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) {
        throw EWriteError("Stream write error");
    }
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // The position can lie past the end after a Seek, and a negative count is possible; both read
    // nothing.
    const int64_t available = std::max<int64_t>(0, Size() - position_);
    const int64_t n = std::clamp<int64_t>(count, 0, available);
    if (n > 0) {
        std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
        position_ += n;
    }
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) {
        return 0;
    }
    // Writing past the end grows the vector. Any gap between the old end and the position is
    // filled with zero bytes.
    if (position_ + count > Size()) {
        data_.resize(static_cast<std::size_t>(position_ + count));
    }
    std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
    // The position is clamped at 0, but it may go past the end.
    position_ = std::max<int64_t>(0, base + offset);
    return position_;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<std::size_t>(std::max<int64_t>(0, size)));
    // Shrinking the stream pulls the position back to the new end.
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
    // Copies the whole source from its start. ReadBuffer throws EReadError on a short read.
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    SetSize(size);
    stream.ReadBuffer(data_.data(), size);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    // The file closes when file leaves scope, whether the load ends normally or by an exception.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
    const std::string path = platform::ResolvePath(fileName);
    if (mode == fmCreate) {
        // Creates the file, or truncates an existing one, with permissions 0644.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            throw EFCreateError(Format("Cannot create file \"%s\". %s",
                                       {fileName, std::string_view(std::strerror(errno))}));
        }
        return;
    }
    // Only the low two bits of mode choose the access; any other bits are ignored.
    const int access = (mode & 3) == fmOpenWrite       ? O_WRONLY
                       : (mode & 3) == fmOpenReadWrite ? O_RDWR
                                                       : O_RDONLY;
    fd_ = ::open(path.c_str(), access | O_CLOEXEC);
    struct stat st {};
    // POSIX lets a directory be opened read-only. Here that counts as a failure with EISDIR, so
    // the message names it as a directory.
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        errno = EISDIR;
    }
    if (fd_ < 0) {
        throw EFOpenError(Format("Cannot open file \"%s\". %s",
                                 {fileName, std::string_view(std::strerror(errno))}));
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Loops over short reads and stops at end of file or on an error, returning the bytes read so far.
int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<uint8_t*>(buffer) + done,
                                 static_cast<std::size_t>(count - done));
        if (n <= 0) {
            break;
        }
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, static_cast<const uint8_t*>(buffer) + done,
                                  static_cast<std::size_t>(count - done));
        if (n <= 0) {
            break;
        }
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(fd_, offset, whence);
    // A failed seek is reported as position 0.
    return position < 0 ? 0 : position;
}

// --- string lists ---

static void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) {
        // For example, index 5 gives "List index out of bounds (5)".
        throw EStringListError(Format("List index out of bounds (%d)", {int64_t{index}}));
    }
}

const std::string& TStrings::Strings(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

int TStrings::Add(std::string value) {
    items_.push_back(std::move(value));
    return Count() - 1;
}

// Every item is followed by CRLF, the last one included: ["a","b"] gives "a\r\nb\r\n".
std::string TStrings::Text() const {
    std::string text;
    for (const std::string& item : items_) {
        text += item;
        text += "\r\n";
    }
    return text;
}

void TStrings::SetText(std::string_view text) {
    items_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        items_.emplace_back(text.substr(start, end - start));
        // CRLF counts as one break, but a lone CR or LF is also a break. So "a\r\nb" gives
        // ["a","b"], "a\n\nb" gives ["a","","b"], and a final break adds no empty item.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
}

void TStrings::LoadFromStream(TStream& stream) {
    // Reads from the current position to the end. A short Read shortens the text to what arrived.
    const int64_t size = stream.Size() - stream.Position();
    std::string text(static_cast<std::size_t>(std::max<int64_t>(0, size)), '\0');
    text.resize(
        static_cast<std::size_t>(stream.Read(text.data(), static_cast<int64_t>(text.size()))));
    SetText(text);
}
