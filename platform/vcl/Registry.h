// The read-only registry reader. Linux has no registry: the one key the system reads, the first
// processor's description, is answered from /proc/cpuinfo; every other key does not open.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Classes.h"

#include <map>
#include <string>

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

class ERegistryException : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "ERegistryException"; }
};

class TRegistry : public TObject {
public:
    TRegistry() = default;
    const char* ClassName() const override { return "TRegistry"; }

    HKEY RootKey = HKEY_CURRENT_USER;
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();
    bool ValueExists(const std::string& Name) const;
    // A missing string value reads as empty.
    std::string ReadString(const std::string& Name) const;
    // ERegistryException "Invalid data type for '%s'" when the value is missing or not an integer.
    int ReadInteger(const std::string& Name) const;

private:
    bool open_ = false;
    std::map<std::string, std::string> strings_;
    std::map<std::string, int> integers_;
};
