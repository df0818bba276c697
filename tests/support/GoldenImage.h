// Golden pictures: a frame compared pixel for pixel with its stored picture.
#pragma once

#include "harness/FrameImage.h"

#include <filesystem>
#include <string>

namespace golden {

// VORBEL_UPDATE_GOLDEN=1: stored pictures and dumps are written anew instead of compared.
bool Updating();

// Compares frame with goldenDir/name.png, colour channels byte for byte. With
// VORBEL_UPDATE_GOLDEN=1 the frame is stored there instead. A missing picture or a mismatch fails
// the test and leaves name.actual.png (and name.diff.png) in workDir for a person to look at.
void ExpectMatches(const std::string& name, const harness::FrameImage& frame,
                   const std::filesystem::path& goldenDir, const std::filesystem::path& workDir);

} // namespace golden
