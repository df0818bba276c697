// The configuration file's text: lines 1 to 3 are skipped, then one integer is read.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

// The integer after the third line, as a byte (its low 8 bits); 0 when the text ends first.
// Nothing after the integer is read. Raises EInOutError naming fileName when the word found
// there is no integer, or when the stream fails.
uint8_t ParseConfigValue(std::istream& text, const std::string& fileName);
