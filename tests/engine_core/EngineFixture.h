// The engine core's tests run on the shared headless fixture; their texts are built from code
// page 1250 literals.
#pragma once

#include "tests/support/HeadlessFixture.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using EngineTest = HeadlessTest;

// A code page 1250 literal as a string.
inline std::string Str(std::string_view text) {
    return std::string(text);
}
// Texts of mixed kinds (code page 1250 literals among them) as strings.
inline std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}
