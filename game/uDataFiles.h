// The globals of the main form's data-file methods (sprite sets, music cues, configuration file).
#pragma once

extern bool DetailedBackground; // chosen by the configuration file's fourth line

// Puts the globals above back to their start values.
void ResetDataFilesGlobals();
