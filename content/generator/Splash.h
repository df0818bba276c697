#pragma once
#include "content/generator/Output.h"
#include "content/generator/Text.h"

namespace content {

// The exit picture: "scr/splash.bmp", 1024x768, 24-bit.
void WriteSplash(const Output& out, Fonts& fonts);

} // namespace content
