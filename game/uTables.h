// Resetting the game's fixed tables, which the fuzzing does before every input.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

// For a table whose records' start values are all zero bytes: one fill resets the whole table,
// where assigning record by record costs far more on the large tables.
template <typename Record, std::size_t N> void ClearTable(std::array<Record, N>& table) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(table.data()), 0, sizeof table);
}
