// The class library's base classes: the root object, components with owners, streams and string
// lists. Text is single-byte code page 1250; file names go through platform::ResolvePath.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Root of every class library object. Objects are freed with Free, which runs
// BeforeDestruction (the OnDestroy events) while the object is still whole, then deletes it.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual const char* ClassName() const { return "TObject"; }
    virtual void BeforeDestruction() {}
    void Free();
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Modifier keys and mouse buttons held during an input event.
enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(unsigned flags) : bits_(flags) {}
    constexpr bool Contains(TShiftStateFlag flag) const { return (bits_ & flag) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr unsigned Bits() const { return bits_; }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    unsigned bits_ = 0;
};

// A component belongs to its owner, which frees it when it is freed itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    const char* ClassName() const override { return "TComponent"; }
    void BeforeDestruction() override;

    // Test seams: the ownership that the freeing order follows.
    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Frees every owned component, the last created first.
    void DestroyComponents();

    std::string Name;
    intptr_t Tag = 0;

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
};

// Stream errors of the class library.
class EStreamError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EStreamError"; }
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
    const char* ClassName() const override { return "EFCreateError"; }
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
    const char* ClassName() const override { return "EFOpenError"; }
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
    const char* ClassName() const override { return "EReadError"; }
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
    const char* ClassName() const override { return "EWriteError"; }
};
class EStringListError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EStringListError"; }
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    const char* ClassName() const override { return "TStream"; }
    // Reads up to count bytes; returns how many were read.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes up to count bytes; returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // New position, counted from the origin.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    virtual int64_t Size();
    // Exactly count bytes or EReadError / EWriteError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
};

class TMemoryStream : public TStream {
public:
    const char* ClassName() const override { return "TMemoryStream"; }
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }

    void SetSize(int64_t size);
    void Clear();
    // Test seam: the bytes in place.
    const void* Memory() const { return data_.data(); }
    void* Memory() { return data_.data(); }
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const std::string& fileName);

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

// File modes: fmCreate, or an open mode combined with a share mode (the share mode is kept for
// the shape of the calls; Linux does not lock here).
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
public:
    // Raises EFCreateError / EFOpenError when the file cannot be created or opened.
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;
    const char* ClassName() const override { return "TFileStream"; }
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    int fd_ = -1;
};

// An ordered list of single-byte strings. Text joins them with CR LF; reading text splits at
// CR LF, LF or CR.
class TStrings : public TObject {
public:
    const char* ClassName() const override { return "TStrings"; }
    int Count() const { return static_cast<int>(items_.size()); }
    // EStringListError "List index out of bounds (%d)" outside 0..Count-1.
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }

    virtual int Add(std::string value);
    void Clear() { items_.clear(); }

    std::string Text() const;
    void SetText(std::string_view text);
    void LoadFromStream(TStream& stream);

protected:
    std::vector<std::string> items_;
};

class TStringList : public TStrings {
public:
    const char* ClassName() const override { return "TStringList"; }
};
