// The first place, in the dump's own order, where two state dumps differ.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The path and both values of the first difference; empty when the dumps agree. A key that only
// one side has (in a table: an entry that holds its start value on the other side) is reported
// where it falls in that side's order.
std::string FirstDifference(const nlohmann::ordered_json& stored, const nlohmann::ordered_json& now,
                            const std::string& path = "");
