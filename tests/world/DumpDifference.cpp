/*
 * Finds the first difference between two JSON dumps by walking both together, depth first.
 * FirstDifference compares kinds and plain values and passes arrays and objects to ArrayDifference
 * or ObjectDifference. These call FirstDifference again for each entry, with the path extended by
 * "/key" or "/index". Object keys are visited in the merged order MergedKeys builds, so a key that
 * only one side has is reported where it falls in that side's order.
 */
#include "tests/world/DumpDifference.h"

#include <algorithm>
#include <vector>

using nlohmann::ordered_json;

namespace {

// ordered_json keeps keys in insertion order, so this is the order the dump was written in.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// The keys of both objects in one order: now's, with each key only the stored dump has placed
// before the first key that follows it there.
std::vector<std::string> MergedKeys(const ordered_json& stored, const ordered_json& now) {
    const std::vector<std::string> storedKeys = Keys(stored);
    std::vector<std::string> merged;
    // next is the first stored index not yet passed; searches start there so the merge moves
    // forward through stored. Example: stored a,b,c,d and now a,c,e. a matches at 0, so next is 1.
    // c matches at 2 and b, which only stored has, goes in before it. e is not found from 3. The
    // tail then adds d, giving a,b,c,e,d.
    std::size_t next = 0;
    for (const std::string& key : Keys(now)) {
        const auto at = std::find(storedKeys.begin() + static_cast<std::ptrdiff_t>(next),
                                  storedKeys.end(), key);
        if (at != storedKeys.end()) {
            for (auto k = storedKeys.begin() + static_cast<std::ptrdiff_t>(next); k != at; ++k) {
                // Stored keys that now also has are skipped here, because the loop over now adds
                // them, so each key appears once.
                if (!now.contains(*k)) {
                    merged.push_back(*k);
                }
            }
            next = static_cast<std::size_t>(at - storedKeys.begin()) + 1;
        }
        merged.push_back(key);
    }
    for (std::size_t k = next; k < storedKeys.size(); ++k) {
        if (!now.contains(storedKeys[k])) {
            merged.push_back(storedKeys[k]);
        }
    }
    return merged;
}

std::string ObjectDifference(const ordered_json& stored, const ordered_json& now,
                             const std::string& path) {
    for (const std::string& key : MergedKeys(stored, now)) {
        const std::string inner = path + "/" + key;
        // The absence checks come first, so both lookups below find the key.
        if (!now.contains(key)) {
            return inner + ": stored " + stored[key].dump() + ", now absent";
        }
        if (!stored.contains(key)) {
            return inner + ": stored absent, now " + now[key].dump();
        }
        std::string difference = FirstDifference(stored[key], now[key], inner);
        if (!difference.empty()) {
            return difference;
        }
    }
    return {};
}

std::string ArrayDifference(const ordered_json& stored, const ordered_json& now,
                            const std::string& path) {
    // The shared prefix is compared first, so a changed entry is reported before a difference in
    // length. A length difference is reported at the array's own path.
    for (std::size_t i = 0; i < std::min(stored.size(), now.size()); ++i) {
        std::string difference = FirstDifference(stored[i], now[i], path + "/" + std::to_string(i));
        if (!difference.empty()) {
            return difference;
        }
    }
    if (stored.size() != now.size()) {
        return path + ": stored " + std::to_string(stored.size()) + " entries, now " +
               std::to_string(now.size());
    }
    return {};
}

} // namespace

std::string FirstDifference(const ordered_json& stored, const ordered_json& now,
                            const std::string& path) {
    // A number read back may come as another number type than the one dumped.
    const bool sameKind = stored.type() == now.type() || (stored.is_number() && now.is_number());
    // Kinds must match, except that any two numbers count as one kind. Plain values that differ
    // are reported; an empty path is shown as "/" for the root.
    if (!sameKind || (!stored.is_structured() && stored != now)) {
        return (path.empty() ? "/" : path) + ": stored " + stored.dump() + ", now " + now.dump();
    }
    // After the check above, a structured stored value means now has the same structure.
    if (stored.is_array()) {
        return ArrayDifference(stored, now, path);
    }
    if (stored.is_object()) {
        return ObjectDifference(stored, now, path);
    }
    return {};
}
