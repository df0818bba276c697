// How the trigger actions read their parameters: numbers converted where used, switch values,
// direction words, object indices and ranges.
#pragma once

#include "game/uLevel.h"
#include "game/uPlayer.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace trigger_params {

// The parameter as a 32-bit number; raises EConvertError when it is not one.
inline int32_t Number(const ShortString<255>& param) {
    return StrToInt(Text(param));
}

// Switch values are the exact texts "0" and "1"; anything else leaves the target as it is.
inline std::optional<bool> SwitchValue(const ShortString<255>& param) {
    const std::string_view text = Text(param);
    if (text == "0") {
        return false;
    }
    if (text == "1") {
        return true;
    }
    return std::nullopt;
}

// The slot of a 1-based table, or nullptr for an index outside the table's capacity.
template <typename Table> auto* Slot(Table& table, int32_t index) {
    using Element = typename Table::value_type;
    if (index < 1 || static_cast<std::size_t>(index) >= table.size()) {
        return static_cast<Element*>(nullptr);
    }
    return &table[static_cast<std::size_t>(index)];
}

// Visits first..last of a table in rising order; the part of the range outside the table's
// capacity is skipped.
template <typename Table, typename Visit>
void ForRange(Table& table, int32_t first, int32_t last, Visit visit) {
    const int64_t lo = std::max<int64_t>(first, 1);
    const int64_t hi = std::min<int64_t>(last, static_cast<int64_t>(table.size()) - 1);
    for (int64_t i = lo; i <= hi; ++i) {
        visit(table[static_cast<std::size_t>(i)]);
    }
}

enum class Direction { Up, Down, Left, Right };

struct DirectionWord {
    Direction Dir;
    bool MovesTrigger; // "ut", "dt", "lt", "rt" move the firing trigger's box as well
};

inline std::optional<DirectionWord> ParseDirection(const ShortString<255>& param) {
    static constexpr std::pair<std::string_view, DirectionWord> words[] = {
        {"up", {Direction::Up, false}},     {"down", {Direction::Down, false}},
        {"left", {Direction::Left, false}}, {"right", {Direction::Right, false}},
        {"ut", {Direction::Up, true}},      {"dt", {Direction::Down, true}},
        {"lt", {Direction::Left, true}},    {"rt", {Direction::Right, true}},
    };
    const std::string_view text = Text(param);
    for (const auto& [word, meaning] : words) {
        if (text == word) {
            return meaning;
        }
    }
    return std::nullopt;
}

// Moves a point of integer coordinates.
inline void Shift(int32_t& x, int32_t& y, Direction dir, int32_t amount) {
    switch (dir) {
    case Direction::Up:
        y = WrapSub(y, amount);
        break;
    case Direction::Down:
        y = WrapAdd(y, amount);
        break;
    case Direction::Left:
        x = WrapSub(x, amount);
        break;
    case Direction::Right:
        x = WrapAdd(x, amount);
        break;
    }
}

// Moves a point of real coordinates, keeping its fraction.
inline void Shift(float& x, float& y, Direction dir, int32_t amount) {
    switch (dir) {
    case Direction::Up:
        y = static_cast<float>(y - static_cast<double>(amount));
        break;
    case Direction::Down:
        y = static_cast<float>(y + static_cast<double>(amount));
        break;
    case Direction::Left:
        x = static_cast<float>(x - static_cast<double>(amount));
        break;
    case Direction::Right:
        x = static_cast<float>(x + static_cast<double>(amount));
        break;
    }
}

} // namespace trigger_params
