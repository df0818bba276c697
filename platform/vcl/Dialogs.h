// The class library's simple dialogs.
#pragma once

#include <string>

// A message box with the text (code page 1250), the application title as caption, and OK.
void ShowMessage(const std::string& text);
