/*
 * Answers registry reads for one key only. Opening the processor key under HKEY_LOCAL_MACHINE
 * fills two name maps from the platform's processor description, and reads then search those maps
 * without regard to case. Each OpenKeyReadOnly call starts with CloseKey, so values from an
 * earlier open never linger after a failed one.
 */
#include "platform/vcl/Registry.h"

#include "platform/win/SystemInfo.h"

namespace {
constexpr const char* kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    CloseKey();
    std::string key = Key;
    // One leading backslash is optional, so "\HARDWARE\..." matches as well.
    if (!key.empty() && key.front() == '\\') {
        key.erase(0, 1);
    }
    if (RootKey != HKEY_LOCAL_MACHINE || !SameText(key, kProcessorKey)) {
        return false;
    }
    std::string vendor, identifier;
    bool hasSpeed = false;
    DWORD speed = 0;
    if (!platform::ReadProcessorDescription(vendor, identifier, hasSpeed, speed)) {
        return false;
    }
    strings_["VendorIdentifier"] = vendor;
    strings_["Identifier"] = identifier;
    if (hasSpeed) {
        // "~MHz" exists only when the speed is known; otherwise ReadInteger throws for it.
        integers_["~MHz"] = static_cast<int>(speed);
    }
    open_ = true;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    strings_.clear();
    integers_.clear();
}

bool TRegistry::ValueExists(const std::string& Name) const {
    // The maps are ordered by exact name, but matching ignores case, so each lookup scans every
    // entry.
    for (const auto& [name, value] : strings_) {
        if (SameText(name, Name)) {
            return true;
        }
    }
    for (const auto& [name, value] : integers_) {
        if (SameText(name, Name)) {
            return true;
        }
    }
    return false;
}

std::string TRegistry::ReadString(const std::string& Name) const {
    for (const auto& [name, value] : strings_) {
        if (SameText(name, Name)) {
            return value;
        }
    }
    return "";
}

int TRegistry::ReadInteger(const std::string& Name) const {
    for (const auto& [name, value] : integers_) {
        if (SameText(name, Name)) {
            return value;
        }
    }
    // This is also reached when the name exists only as a string value.
    throw ERegistryException(Format("Invalid data type for '%s'", {std::string_view(Name)}));
}
