// The configuration file's text: lines 1 to 3 are skipped, then one integer is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The integer after the third line, as a byte (its low 8 bits); 0 when the text ends first.
// Raises EInOutError naming fileName when the word found there is no integer.
uint8_t ParseConfigValue(std::string_view text, const std::string& fileName);
